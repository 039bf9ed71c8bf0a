/*
 * Builds the Tranca card once in the constructor, hides its options bar, and leaves all placement
 * to resize(), which runs at the end of construction, on entering the stage, on each stage resize
 * while the card is there, and when the lobby lays itself out. Sizes come from the global screen
 * size rather than from the parent, so cardSize() gives the owner the same figures that resize()
 * uses. PLAY only calls the function handed in, and the gear only flips the bar's visibility.
 */
#include "screens/HomeGameTrancaDisplay.h"

#include "core/Global.h"
#include "core/MultiLanguage.h"
#include "engine/Image.h"
#include "engine/Stage.h"
#include "screens/GameConfigMenu.h"
#include "ui/Button.h"
#include "ui/ButtonFactory.h"
#include "ui/UiAssets.h"

namespace {
Texture textureOf(const QString &name)
{
    const QPixmap pm = UiAssets::texture(name);
    return Texture(pm, pm.rect(), name);
}
} // namespace

HomeGameTrancaDisplay::HomeGameTrancaDisplay(const QString &, std::function<void()> playButtonTrigger, QGraphicsItem *parent)
    : Sprite(parent), _playButtonTrigger(std::move(playButtonTrigger))
{
    setName(QStringLiteral("HomeGameTrancaDisplay"));
    // The portrait picture is loaded first, and m_backgroundName records it so that resize() can
    // tell whether the other one is needed.
    m_backgroundName = _gameTypeBG + QLatin1Char('v');
    _background = new Image(textureOf(m_backgroundName));
    addChild(_background);
    _gameLogo = new Image(textureOf(QStringLiteral("display_logo_tranca")));
    addChild(_gameLogo);
    _playButton = ButtonFactory::createButton(ButtonFactory::BLUE_BUTTON, this, MultiLanguage::getLanguage(QStringLiteral("PLAY")), true, 180, 50);
    connect(_playButton, &Button::triggered, this, [this] {
        // Calling an empty std::function throws, so a card built without an action ignores PLAY.
        if (_playButtonTrigger)
            _playButtonTrigger();
    });
    // Tranca keeps its options under the Buraco keys.
    _gameConfig = new GameConfigMenu(294, 40, 454, 40, GameConfigMenu::BURACO);
    _gameConfig->setVisible(false);
    addChild(_gameConfig);
    _buttonConfig = ButtonFactory::createButton(ButtonFactory::GAME_CONFIG_BUTTON, this, QString(), false, 30, 30);
    connect(_buttonConfig, &Button::triggered, this, &HomeGameTrancaDisplay::toggleGameConfig);
    resize();
}

void HomeGameTrancaDisplay::toggleGameConfig()
{
    if (_gameConfig)
        _gameConfig->setVisible(!_gameConfig->isVisible());
}

void HomeGameTrancaDisplay::onAddedToStage()
{
    // Size changes are not followed while the card is off the stage, so it catches up here.
    resize();
    if (Stage *stage = Stage::current()) {
        // Dropping the earlier connection first keeps a card that is added twice from resizing
        // twice per event.
        QObject::disconnect(m_resize);
        m_resize = connect(stage, &Stage::resized, this, [this](int, int) { resize(); });
    }
}

void HomeGameTrancaDisplay::onRemovedFromStage()
{
    QObject::disconnect(m_resize);
}

QSizeF HomeGameTrancaDisplay::cardSize() const
{
    const qreal W = Global::WIDTH, H = Global::HEIGHT;
    // A 320 by 480 portrait screen at scale 1 gives about 310 by 367. The lower bound of 1 keeps
    // the height positive on very low windows.
    return {(W >= H ? 0.9791 : 0.9687) * W, std::max<qreal>(1, H - 113 * Global::SCALEFACTOR)};
}

void HomeGameTrancaDisplay::resize()
{
    const qreal SF = Global::SCALEFACTOR;
    const bool landscape = Global::WIDTH >= Global::HEIGHT;
    const QString bg = _gameTypeBG + (landscape ? QLatin1Char('h') : QLatin1Char('v'));
    // The texture is fetched again only when the orientation changes, not on every resize.
    if (bg != m_backgroundName) {
        m_backgroundName = bg;
        _background->setTexture(textureOf(bg));
    }
    const QSizeF size = cardSize();
    const qreal w = size.width(), h = size.height();
    _background->setScale(1);
    const QRectF b = _background->localBounds();
    if (b.width() > 0 && b.height() > 0) {
        // Each axis is stretched on its own, so the picture fills the card exactly and its
        // proportions may change.
        _background->setScaleX(w / b.width());
        _background->setScaleY(h / b.height());
    }
    _gameLogo->setScale(1);
    const QRectF lb = _gameLogo->localBounds();
    const qreal playH = _playButton->height();
    if (landscape) {
        if (lb.width() > 0)
            _gameLogo->setScale(std::min(w * 0.42 / lb.width(), h * 0.5 / lb.height()));
        _gameLogo->setPos(w * 0.25 - _gameLogo->width() / 2, h / 2 - _gameLogo->height() / 2);
        _playButton->setPos(w * 0.75, h / 2);
    } else {
        // The smaller ratio wins, so the logo keeps its proportions and fits both limits: 70% of
        // the width and 30% of the height.
        if (lb.width() > 0)
            _gameLogo->setScale(std::min(w * 0.7 / lb.width(), h * 0.3 / lb.height()));
        // Logo, gap and button are centred as one stack. With h 367, logo 110, button 50 and scale
        // 1, used is 176 and top 95.5. The button is placed by its centre, at 246.5, while the
        // logo is placed by its top left corner.
        const qreal used = _gameLogo->height() + 16 * SF + playH;
        const qreal top = (h - used) / 2;
        _gameLogo->setPos(w / 2 - _gameLogo->width() / 2, top);
        _playButton->setPos(w / 2, top + _gameLogo->height() + 16 * SF + playH / 2);
    }
    // The bar is resized before barSize() is read, otherwise it would be centred by its old width.
    _gameConfig->resize();
    _gameConfig->setPos(w / 2 - _gameConfig->barSize().width() / 2, 0);
    _buttonConfig->setPos(4 * SF, 4 * SF);
}
