/*
 * Builds a game's lobby card with its rules, a play button and an options bar that a small button
 * shows or hides. The constructor creates the children once; resize() then computes every position
 * from the global stage size, working upwards from the icon row at the bottom and fitting the logo
 * and the play button into what is left above. Presses on play go to the callback given by the
 * card's creator, and the options bar works under the key prefix chosen from the game type.
 */
#include "screens/HomeGameDisplay.h"

#include "core/Global.h"
#include "core/MultiLanguage.h"
#include "engine/Image.h"
#include "engine/Stage.h"
#include "engine/TextField.h"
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

// Scales an image to fit w x h, keeping its proportions.
void fitImage(Image *img, qreal w, qreal h)
{
    img->setScale(1);
    const QRectF b = img->localBounds();
    // An image without a size stays at scale 1, which avoids a division by zero.
    if (b.width() <= 0 || b.height() <= 0)
        return;
    // The smaller ratio wins, so neither side exceeds the box: 200 x 100 in 100 x 80 takes 0.5 and
    // becomes 100 x 50.
    img->setScale(std::min(w / b.width(), h / b.height()));
}

// Stretches an image over w x h.
void fillImage(Image *img, qreal w, qreal h)
{
    img->setScale(1);
    const QRectF b = img->localBounds();
    if (b.width() <= 0 || b.height() <= 0)
        return;
    // Separate factors fill the box exactly and may change the proportions.
    img->setScaleX(w / b.width());
    img->setScaleY(h / b.height());
}
} // namespace

QList<HomeGameDisplay::Rule> HomeGameDisplay::rulesOf(const QString &gameType)
{
    if (gameType == GAME_BURACO_FECHADO)
        return {{"ico_suja", "dirtyBeat"}, {"ico_trash_closed", "thrashClose"}, {"ico_joker", "withJoker"}, {"ico_trinca", "withTriplet"}};
    if (gameType == GAME_BURACO_STBL)
        return {{"ico_limpa", "cleanBeat"}, {"ico_trash_closed", "thrashClose"}, {"ico_joker", "withJoker"},
                {"ico_trinca", "withoutTriplet", true}};
    // Also the answer for an unknown game type. An entry with a third value of true is drawn
    // dimmed.
    return {{"ico_limpa", "cleanBeat"}, {"ico_trash_open", "thrashOpen"}, {"ico_joker", "withoutJoker", true},
            {"ico_trinca", "withoutTriplet", true}};
}

QString HomeGameDisplay::configPrefixOf(const QString &gameType)
{
    if (gameType == GAME_BURACO_FECHADO)
        return GameConfigMenu::BURACO_FECHADO;
    if (gameType == GAME_BURACO_STBL)
        return GameConfigMenu::BURACO_STBL;
    // The same fallback as in rulesOf(), so rules and stored options agree for an unknown type.
    return GameConfigMenu::BURACO;
}

HomeGameDisplay::HomeGameDisplay(const QString &gameType, std::function<void()> playButtonTrigger, QGraphicsItem *parent)
    : Sprite(parent), m_gameType(gameType), _playButtonTrigger(std::move(playButtonTrigger))
{
    setName(QStringLiteral("HomeGameDisplay_") + gameType);
    _gameTypeBG = QStringLiteral("bg_") + gameType + QLatin1Char('_');
    // Remembers the name of the loaded texture, which lets resize() load another only when the
    // orientation changes.
    m_backgroundName = _gameTypeBG + _oriantation;
    _background = new Image(textureOf(m_backgroundName));
    addChild(_background);
    _gameLogo = new Image(textureOf(QStringLiteral("display_logo_") + gameType));
    addChild(_gameLogo);
    const qreal SF = Global::SCALEFACTOR;
    for (const Rule &r : rulesOf(gameType)) {
        auto *icon = new Image(textureOf(r.icon));
        auto *caption = new TextField(80 * SF, 15 * SF, MultiLanguage::getLanguage(r.captionKey), QStringLiteral("Arial"), 8 * SF,
                                      Qt::white, true);
        caption->setHAlign(TextField::Center);
        caption->setAutoScale(true);
        caption->setWordWrap(false);
        if (r.dimmed) {
            icon->setAlpha(0.2);
            caption->setAlpha(0.2);
        }
        addChild(icon);
        addChild(caption);
        // The two lists grow together: resize() uses one index for an icon and its caption.
        m_icons << icon;
        m_captions << caption;
    }
    _playButton = ButtonFactory::createButton(ButtonFactory::BLUE_BUTTON, this, MultiLanguage::getLanguage(QStringLiteral("PLAY")), true, 180, 50);
    connect(_playButton, &Button::triggered, this, [this] {
        // The callback may be empty, in which case a press does nothing.
        if (_playButtonTrigger)
            _playButtonTrigger();
    });
    _gameConfig = new GameConfigMenu(294, 40, 454, 40, configPrefixOf(gameType));
    _gameConfig->setVisible(false);
    addChild(_gameConfig);
    _buttonConfig = ButtonFactory::createButton(ButtonFactory::GAME_CONFIG_BUTTON, this, QString(), false, 30, 30);
    connect(_buttonConfig, &Button::triggered, this, &HomeGameDisplay::toggleGameConfig);
    // Has to come last, because resize() uses the background, logo, buttons and options bar
    // without checking them for null.
    resize();
}

void HomeGameDisplay::toggleGameConfig()
{
    if (_gameConfig)
        _gameConfig->setVisible(!_gameConfig->isVisible());
}

void HomeGameDisplay::onAddedToStage()
{
    // Stage resizes are not followed while the card is off the stage, so the layout is brought up
    // to date here.
    resize();
    if (Stage *stage = Stage::current()) {
        QObject::disconnect(m_resize);
        m_resize = connect(stage, &Stage::resized, this, [this](int, int) { resize(); });
    }
}

void HomeGameDisplay::onRemovedFromStage()
{
    QObject::disconnect(m_resize);
}

QSizeF HomeGameDisplay::cardSize() const
{
    const qreal W = Global::WIDTH, H = Global::HEIGHT;
    // A square stage counts as landscape, as it does in resize(). A 480 x 320 stage gives a card
    // of about 470 x 185, a 320 x 480 one about 310 x 260.
    if (W >= H)
        return {0.9791 * W, 0.5781 * H};
    return {0.9687 * W, 0.5416 * H};
}

void HomeGameDisplay::resize()
{
    const qreal SF = Global::SCALEFACTOR;
    const bool landscape = Global::WIDTH >= Global::HEIGHT;
    _oriantation = landscape ? QStringLiteral("h") : QStringLiteral("v");
    const QString bg = _gameTypeBG + _oriantation;
    if (bg != m_backgroundName) {
        m_backgroundName = bg;
        _background->setTexture(textureOf(bg));
    }
    const QSizeF size = cardSize();
    const qreal w = size.width(), h = size.height();
    fillImage(_background, w, h);
    _background->setPos(0, 0);

    // The row of the four icons with their captions along the bottom.
    const qreal iconSize = 38 * SF;
    const qreal captionH = 15 * SF;
    // Top of the icon row, leaving 6% of the height below the captions: h = 200 at SF = 1 gives
    // 200 - 38 - 15 - 12 = 135.
    const qreal rowTop = h - iconSize - captionH - 0.06 * h;
    const qreal slot = w / 4;
    for (int i = 0; i < m_icons.size(); ++i) {
        Image *icon = m_icons[i];
        TextField *caption = m_captions[i];
        fitImage(icon, iconSize, iconSize);
        // Centre of the slot: on a card 400 wide the icons are centred at 50, 150, 250 and 350.
        const qreal cx = slot * i + slot / 2;
        icon->setPos(cx - icon->width() / 2, rowTop);
        // 40 * SF is half the caption's width of 80 * SF, which centres it under the icon.
        caption->setPos(cx - 40 * SF, rowTop + iconSize + 2 * SF);
    }
    const qreal playW = _playButton->width(), playH = _playButton->height();
    // The logo is placed by its top left corner but the play button by its centre. In landscape
    // they share the space above the row, centred at a quarter and three quarters of the width,
    // both 10 units below the middle.
    if (landscape) {
        const qreal upper = rowTop;
        fitImage(_gameLogo, w * 0.42, upper * 0.7);
        _gameLogo->setPos(w * 0.25 - _gameLogo->width() / 2, upper / 2 - _gameLogo->height() / 2 + 10 * SF);
        _playButton->setPos(w * 0.75, upper / 2 + 10 * SF);
    } else {
        fitImage(_gameLogo, w * 0.6, rowTop * 0.45);
        // Stacks logo, gap and button as one block. With SF = 1, rowTop = 150, a 60 high logo and
        // a 50 high button, the block is 118, the logo starts at 16 + 8 = 24 and the button's
        // centre is at 117.
        const qreal used = _gameLogo->height() + 8 * SF + playH;
        const qreal top = (rowTop - used) / 2 + 8 * SF;
        _gameLogo->setPos(w / 2 - _gameLogo->width() / 2, top);
        _playButton->setPos(w / 2, top + _gameLogo->height() + 8 * SF + playH / 2);
    }
    Q_UNUSED(playW);
    // Resized before barSize() is read, so that the centring uses the bar's new width.
    _gameConfig->resize();
    _gameConfig->setPos(w / 2 - _gameConfig->barSize().width() / 2, 0);
    _buttonConfig->setPos(4 * SF, 4 * SF);
}
