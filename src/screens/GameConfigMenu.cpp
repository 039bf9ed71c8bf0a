/*
 * Draws a bar with two pairs of buttons, one for a game's type and one for its number of players,
 * and keeps the choices in the shared store. A press writes the store and then restyles the pair
 * from what the store now holds, so the menu has no copy of the choice that could drift from it.
 * Entering the stage refreshes both pairs and starts following its size; leaving it ends that.
 */
#include "screens/GameConfigMenu.h"

#include "core/Global.h"
#include "core/MultiLanguage.h"
#include "core/SharedObjectManager.h"
#include "engine/Quad.h"
#include "engine/Stage.h"
#include "ui/Button.h"
#include "ui/ButtonFactory.h"
#include "ui/Skin.h"
#include "ui/UiAssets.h"
#include "ui/UiControl.h"

namespace {
constexpr int kFontSize = 11;

// A stored value as text; nothing, 0 and an empty text read as nothing.
QString storedText(const QString &key)
{
    const QVariant v = SharedObjectManager::getData(key);
    if (!v.isValid() || v.isNull())
        return QString();
    // Trimming comes before the comparison, so " 0 " also reads as nothing and " 2 " as "2".
    const QString text = v.toString().trimmed();
    if (text.isEmpty() || text == QLatin1String("0"))
        return QString();
    return text;
}

// Either button may be null and is then skipped. The light labels are applied after the theme
// change, so that the theme does not have the last word on them.
void selectPair(Button *selected, Button *other)
{
    if (selected)
        ButtonFactory::changeButtonTheme(selected, ButtonFactory::BLUE_BUTTON, kFontSize);
    if (other) {
        ButtonFactory::changeButtonTheme(other, ButtonFactory::TRANSPARENT_BUTTON, kFontSize);
        // The choice not taken sits straight on the bar's dark shade: its label is light
        // there, as on the blue button, or it can hardly be read.
        const TextFormat light = ButtonFactory::currentLightFormat();
        // Default, Disabled and Down all get the same format, so the label keeps its light colour
        // in those states too.
        other->labelFormats.setDefault(light);
        other->labelFormats.setValue(ControlState::Disabled, false, light);
        other->labelFormats.setValue(ControlState::Down, false, light);
        other->invalidate();
    }
    if (selected)
        selected->setSelected(true);
    if (other)
        other->setSelected(false);
}
} // namespace

// The portrait sizes are measured on a 320 by 480 design and the landscape sizes on a 480 by 320
// one; barSize() converts them to the stage.
GameConfigMenu::GameConfigMenu(qreal _portWidth, qreal _portHeight, qreal _lsWidth, qreal _lsHeight,
                               const QString &_game, QGraphicsItem *parent)
    : Sprite(parent), portWidth(_portWidth), portHeight(_portHeight), lsWidth(_lsWidth), lsHeight(_lsHeight), m_game(_game)
{
    setName(QStringLiteral("GameConfigMenu"));
    // Falls back to 1 when no positive factor is set, so the grid below cannot collapse. A factor
    // of 2 turns each 4 into 8.
    const qreal TF = Global::TEXTURE_FACTOR > 0 ? Global::TEXTURE_FACTOR : 1;
    configBg = new Quad(1, 1, Qt::black);
    configBg->setAlpha(0.3);
    addChild(configBg);
    const QPixmap frame = UiAssets::texture(QStringLiteral("bg_btn_game_config"));
    // The frames are added before the buttons and so lie behind them, and they take no touches
    // themselves.
    for (QPointer<UiControl> *f : {&scale9ImageGameType, &scale9ImagePlayerNumber}) {
        *f = new UiControl;
        (*f)->backgroundSkin = Skin::scale9(QStringLiteral("bg_btn_game_config"), frame, QRectF(4 * TF, 4 * TF, 4 * TF, 4 * TF), 1);
        (*f)->setTouchable(false);
        addChild(*f);
    }
    // All four start blue and without a size. resize() gives them their sizes, and the right theme
    // for each comes from the store when the menu enters the stage.
    m_raid = ButtonFactory::createButton(ButtonFactory::BLUE_BUTTON, this, MultiLanguage::getLanguage(QStringLiteral("beat")), false, 0, 0, kFontSize);
    m_points = ButtonFactory::createButton(ButtonFactory::BLUE_BUTTON, this, MultiLanguage::getLanguage(QStringLiteral("points")), false, 0, 0, kFontSize);
    m_individual = ButtonFactory::createButton(ButtonFactory::BLUE_BUTTON, this, MultiLanguage::getLanguage(QStringLiteral("individual")), false, 0, 0, kFontSize);
    m_pair = ButtonFactory::createButton(ButtonFactory::BLUE_BUTTON, this, MultiLanguage::getLanguage(QStringLiteral("pair")), false, 0, 0, kFontSize);
    // The lambdas below keep their own copies of the two keys, so a press does not build them
    // again.
    const QString typeKey = SharedObjectManager::gameTypeKey(m_game);
    const QString numberKey = SharedObjectManager::playerNumberKey(m_game);
    connect(m_raid, &Button::triggered, this, [this, typeKey] { choose(typeKey, BEAT); });
    connect(m_points, &Button::triggered, this, [this, typeKey] { choose(typeKey, POINTS); });
    connect(m_individual, &Button::triggered, this, [this, numberKey] { choose(numberKey, 2); });
    connect(m_pair, &Button::triggered, this, [this, numberKey] { choose(numberKey, 4); });
    resize();
}

QString GameConfigMenu::storedGameType(const QString &game)
{
    const QString text = storedText(SharedObjectManager::gameTypeKey(game));
    // Nothing stored, or BEAT itself, gives BEAT; every other text gives POINTS, even one the menu
    // never writes.
    return text.isEmpty() || text == BEAT ? BEAT : POINTS;
}

int GameConfigMenu::storedPlayerNumber(const QString &game)
{
    // Only "2" selects two players. A fresh store, or a stray value such as "3", reads as 4, so
    // the pair button is the default. The number written by choose() matches because it is
    // compared as text.
    return storedText(SharedObjectManager::playerNumberKey(game)) == QLatin1String("2") ? 2 : 4;
}

void GameConfigMenu::choose(const QString &key, const QVariant &value)
{
    SharedObjectManager::setData(key, value);
    // The key's ending decides which pair is refreshed, so this relies on gameTypeKey() giving
    // keys that end in "GameType"; with another ending the wrong pair would be restyled.
    if (key.endsWith(QLatin1String("GameType")))
        verifyGameTypeButtonStats();
    else
        verifyPlayerNumberButtonStats();
}

void GameConfigMenu::verifyGameTypeButtonStats()
{
    if (storedGameType(m_game) == BEAT)
        selectPair(m_raid, m_points);
    else
        selectPair(m_points, m_raid);
}

void GameConfigMenu::verifyPlayerNumberButtonStats()
{
    if (storedPlayerNumber(m_game) == 2)
        selectPair(m_individual, m_pair);
    else
        selectPair(m_pair, m_individual);
}

void GameConfigMenu::onAddedToStage()
{
    // The store is read at each entry, so a choice changed while the menu was off the stage shows
    // up.
    verifyGameTypeButtonStats();
    verifyPlayerNumberButtonStats();
    resize();
    if (Stage *stage = Stage::current()) {
        // Dropping the old connection first keeps a repeated entry from leaving two handlers on
        // the stage.
        QObject::disconnect(m_resize);
        m_resize = connect(stage, &Stage::resized, this, [this](int, int) { resize(); });
    }
}

void GameConfigMenu::onRemovedFromStage()
{
    QObject::disconnect(m_resize);
}

QSizeF GameConfigMenu::barSize() const
{
    const qreal W = Global::WIDTH, H = Global::HEIGHT;
    // Width and height are scaled separately, and a square stage counts as landscape. An lsWidth
    // of 240 and an lsHeight of 40 on a 960 by 640 stage give 480 by 80.
    if (W >= H)
        return {lsWidth / 480.0 * W, lsHeight / 320.0 * H};
    return {portWidth / 320.0 * W, portHeight / 480.0 * H};
}

void GameConfigMenu::resize()
{
    const QSizeF size = barSize();
    const qreal w = size.width(), h = size.height();
    configBg->setSize(w, h);
    // Two frames side by side, each holding its pair side by side.
    const qreal margin = h * 0.1;
    // Three margins go across: left, between the frames and right. A bar of 300 by 50 has a margin
    // of 5, frames of 142.5 by 40, an inner margin of 3.2 and buttons of 68.05 by 33.6.
    const qreal frameW = (w - 3 * margin) / 2, frameH = h - 2 * margin;
    const qreal inner = frameH * 0.08;
    const qreal buttonW = (frameW - 2 * inner) / 2, buttonH = frameH - 2 * inner;
    struct Frame {
        UiControl *frame;
        Button *first, *second;
    };
    const Frame frames[] = {{scale9ImageGameType, m_raid, m_points}, {scale9ImagePlayerNumber, m_individual, m_pair}};
    qreal x = margin;
    for (const Frame &f : frames) {
        f.frame->setSize(frameW, frameH);
        f.frame->setPos(x, margin);
        f.first->setSize(buttonW, buttonH);
        f.first->setPos(x + inner, margin + inner);
        f.second->setSize(buttonW, buttonH);
        // The second button starts where the first ends, with no gap between them.
        f.second->setPos(x + inner + buttonW, margin + inner);
        // In the 300 wide bar the second frame starts at 5 + 142.5 + 5 = 152.5 and ends at 295,
        // one margin before the edge.
        x += frameW + margin;
    }
}
