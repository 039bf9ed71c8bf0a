/*
 * Builds the in-match settings panel and moves it in and out at the right edge of the screen. The
 * constructor creates the children once, and layout() alone sizes and places them, at first and
 * again on each stage resize. The flag open ties the parts together: showMe() and hideMe() set it
 * and start a slide, while layout() reads it to put the panel straight at its open or closed x.
 * Taps on the area beside the panel and on the close button both end in hideMe().
 */
#include "game/TableSettings.h"

#include "core/Config.h"
#include "core/Global.h"
#include "engine/Juggler.h"
#include "engine/Image.h"
#include "engine/Quad.h"
#include "engine/Scale9Image.h"
#include "engine/Stage.h"
#include "engine/TextField.h"
#include "engine/Tween.h"
#include "engine/sound/SoundManager.h"
#include "game/PersonalizeTableSettings.h"
#include "game/SoundSettings.h"
#include "game/SpeedSettings.h"
#include "table/TableImages.h"
#include "ui/Button.h"
#include "ui/ButtonFactory.h"

#include <QGraphicsSceneMouseEvent>

namespace {
// The transparent area beside the open panel: it swallows the tap and closes.
class TapOutsideQuad : public Quad
{
public:
    // The 10 x 10 size is only a start value; layout() stretches the area over the screen.
    TapOutsideQuad(std::function<void()> onTap, QGraphicsItem *parent)
        : Quad(10, 10, Qt::transparent, parent), tapped(std::move(onTap))
    {
        setAcceptedMouseButtons(Qt::LeftButton);
    }
    std::function<void()> tapped;

protected:
    // Accepting the press makes this item the mouse grabber, so the release arrives here too and
    // the items below get neither.
    void mousePressEvent(QGraphicsSceneMouseEvent *e) override { e->accept(); }
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *e) override
    {
        e->accept();
        if (tapped)
            tapped();
    }
};
} // namespace

// Children stack in the order they are created, so the tap area comes first and lies under the
// panel's own controls.
TableSettings::TableSettings(QGraphicsItem *parent)
    : Sprite(parent)
{
    const qreal u = Global::SCALEFACTOR;
    outside = new TapOutsideQuad([this] { hideMe(); }, this);
    outside->setAlpha(0);
    outside->setVisible(false);
    background = TableImages::nineSlice(QStringLiteral("whiteBackground"), QRect(10, 10, 5, 5), 100, 100, this);
    titleBar = TableImages::nineSlice(QStringLiteral("titleBackground"), QRect(10, 10, 5, 5), 100, 40, this);
    titleText = new TextField(300 * u, 40 * u, QStringLiteral("CONFIGURAÇÕES"), QStringLiteral("Arial"), 16 * u, Qt::white, true);
    titleText->setName(QStringLiteral("title"));
    titleText->setHAlign(TextField::Left);
    titleText->setVAlign(TextField::VCenter);
    titleText->setPos(48 * u, 0);
    addChild(titleText);
    // The close control: the back picture, and over it an invisible button with a
    // generous touch area.
    Button *back = ButtonFactory::createButton(ButtonFactory::GRAY_BACK_BUTTON, this, QString(), false, 35, 35);
    back->setTouchable(false);
    back->setPos(3 * u, 3 * u);
    Button *close = ButtonFactory::createButton(ButtonFactory::YELLOW_BUTTON, this, QString(), false, 35, 35);
    close->setAlpha(0);
    close->setMinTouchSize(50 * u);
    close->setPos(3 * u, 3 * u);
    connect(close, &Button::triggered, this, [this] { hideMe(); });
    const int w = int(panelWidth());
    soundSettings = new SoundSettings(w, 65 * u, this);
    speedSettings = new SpeedSettings(w, 65 * u, this);
    personalizeTableSettings = new PersonalizeTableSettings(w, 200 * u, this);
    leaveButton = ButtonFactory::createButton(ButtonFactory::RED_BUTTON, this, QStringLiteral("Abandonar jogo"), false, 200, 40, 16);
    // The leave icon over the button at its left edge, as high as the button.
    leaveIcon = TableImages::image(QStringLiteral("ico_off"), 40, 40, this);
    leaveIcon->setTouchable(false);
    // onLeave is looked up at the click, so it may be set after construction; while it is empty
    // the button does nothing.
    connect(leaveButton, &Button::triggered, this, [this] {
        if (onLeave)
            onLeave();
    });
    if (Stage *stage = Stage::current())
        connect(stage, &Stage::resized, this, [this] { layout(); });
    // Runs only after every child exists, because layout() uses them without null checks.
    layout();
    setX(Global::WIDTH);
}

// Landscape leaves 1/16 of the screen free, portrait 1/8: a 960 x 640 screen gives 900, a 640 x
// 960 one 560. Equal sides count as portrait.
qreal TableSettings::panelWidth() const
{
    const bool landscape = Global::WIDTH > Global::HEIGHT;
    return Global::WIDTH * (landscape ? 1 - 0.0625 : 1 - 0.125);
}

void TableSettings::layout()
{
    const qreal u = Global::SCALEFACTOR;
    const qreal w = panelWidth();
    const bool landscape = Global::WIDTH > Global::HEIGHT;
    background->setSize(w, Global::HEIGHT);
    titleBar->setSize(w, 40 * u);
    // The title starts at 48 units and keeps 8 free at the right, hence 56; a very narrow panel
    // gets a box of width 0, not a negative one.
    titleText->setBoxSize(qMax<qreal>(0, w - 56 * u), 40 * u);
    // The tap-outside area covers the whole screen from the panel's open position.
    outside->setWidth(Global::WIDTH);
    outside->setHeight(Global::HEIGHT);
    // The position is relative to the panel: with a screen of 960 and a panel of 900 the open
    // panel stands at x = 60, so -60 is the screen's left edge.
    outside->setPos(-(Global::WIDTH - w), 0);
    const qreal top = 46 * u;
    if (landscape) {
        // Two columns: the personalise block on the left at full height; the sound row,
        // the speed choices one under the other and the leave button on the right.
        const qreal half = w / 2;
        personalizeTableSettings->setPos(0, top);
        personalizeTableSettings->layout(half, true, Global::HEIGHT - top);
        // Both setBounds() calls come before currentHeight is read, so a height they change is
        // already in the offsets below.
        soundSettings->setBounds(half);
        speedSettings->setBounds(half, true);
        soundSettings->setPos(half, top);
        speedSettings->setPos(half, top + soundSettings->currentHeight);
        leaveButton->setPos(half + (half - leaveButton->width()) / 2, Global::HEIGHT - leaveButton->height() - 12 * u);
    } else {
        // One column, the leave button at the bottom.
        soundSettings->setBounds(w);
        speedSettings->setBounds(w);
        soundSettings->setPos(0, top);
        speedSettings->setPos(0, top + soundSettings->currentHeight);
        personalizeTableSettings->setPos(0, top + soundSettings->currentHeight + speedSettings->currentHeight);
        personalizeTableSettings->layout(w, false);
        leaveButton->setPos((w - leaveButton->width()) / 2, Global::HEIGHT - leaveButton->height() - 12 * u);
    }
    leaveIcon->setPos(leaveButton->x(), leaveButton->y() + (leaveButton->height() - leaveIcon->height()) / 2);
    // A slide still running would go on to a target worked out for the old width. It is dropped
    // and the panel jumps to its end position.
    Juggler::instance()->removeTweens(this);
    setX(open ? Global::WIDTH - w : Global::WIDTH);
}

void TableSettings::slideTo(qreal x)
{
    auto *t = new Tween(this, Config::CONFIG_TABLE_SETTINGS_ANIMATION_TIME, QStringLiteral("easeOut"), this);
    t->animate("x", x);
    Juggler::instance()->add(t);
}

void TableSettings::showMe()
{
    // open is set before the slide starts, so a resize during the slide lands the panel at its
    // open place.
    outside->setVisible(true);
    open = true;
    slideTo(Global::WIDTH - panelWidth());
}

void TableSettings::hideMe()
{
    // The tap area goes at once, not at the end of the slide, so the table takes taps while the
    // panel is still moving out.
    outside->setVisible(false);
    open = false;
    slideTo(Global::WIDTH);
}
