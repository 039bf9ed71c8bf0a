#include "game/TableSettings.h"

#include "core/Config.h"
#include "core/Global.h"
#include "engine/Juggler.h"
#include "engine/Quad.h"
#include "engine/Stage.h"
#include "engine/TextField.h"
#include "engine/Tween.h"
#include "engine/sound/SoundManager.h"
#include "game/PersonalizeTableSettings.h"
#include "game/SoundSettings.h"
#include "game/SpeedSettings.h"
#include "ui/Button.h"
#include "ui/ButtonFactory.h"

#include <QGraphicsSceneMouseEvent>

namespace {
// The transparent area beside the open panel: it swallows the tap and closes.
class TapOutsideQuad : public Quad
{
public:
    TapOutsideQuad(std::function<void()> onTap, QGraphicsItem *parent)
        : Quad(10, 10, Qt::transparent, parent), tapped(std::move(onTap))
    {
        setAcceptedMouseButtons(Qt::LeftButton);
    }
    std::function<void()> tapped;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *e) override { e->accept(); }
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *e) override
    {
        e->accept();
        if (tapped)
            tapped();
    }
};
} // namespace

TableSettings::TableSettings(QGraphicsItem *parent)
    : Sprite(parent)
{
    const qreal u = Global::SCALEFACTOR;
    outside = new TapOutsideQuad([this] { hideMe(); }, this);
    outside->setAlpha(0);
    outside->setVisible(false);
    background = new Quad(10, 10, QColor(0xFFFFFF), this);
    titleBar = new Quad(10, 40 * u, QColor(0x389839), this);
    auto *titleText = new TextField(300 * u, 40 * u, QStringLiteral("CONFIGURAÇÕES"), QStringLiteral("Arial"), 16 * u,
                                    Qt::white, true);
    titleText->setName(QStringLiteral("title"));
    titleText->setPos(50 * u, 0);
    titleText->setVAlign(TextField::VCenter);
    addChild(titleText);
    Button *close = ButtonFactory::createButton(ButtonFactory::YELLOW_BUTTON, this, QStringLiteral("<"), false, 35, 35, 16);
    close->setPos(3 * u, 3 * u);
    connect(close, &Button::triggered, this, [this] { hideMe(); });
    const int w = int(panelWidth());
    soundSettings = new SoundSettings(w, 65 * u, this);
    speedSettings = new SpeedSettings(w, 65 * u, this);
    personalizeTableSettings = new PersonalizeTableSettings(w, 200 * u, this);
    leaveButton = ButtonFactory::createButton(ButtonFactory::RED_BUTTON, this, QStringLiteral("Abandonar jogo"), false, 200, 40, 16);
    connect(leaveButton, &Button::triggered, this, [this] {
        if (onLeave)
            onLeave();
    });
    if (Stage *stage = Stage::current())
        connect(stage, &Stage::resized, this, [this] { layout(); });
    layout();
    setX(Global::WIDTH);
}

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
    background->setWidth(w);
    background->setHeight(Global::HEIGHT);
    titleBar->setWidth(w);
    // The tap-outside area covers the whole screen from the panel's open position.
    outside->setWidth(Global::WIDTH);
    outside->setHeight(Global::HEIGHT);
    outside->setPos(-(Global::WIDTH - w), 0);
    const qreal top = 46 * u;
    if (landscape) {
        const qreal half = w / 2;
        personalizeTableSettings->setPos(0, top);
        personalizeTableSettings->layout(half);
        soundSettings->setBounds(half);
        speedSettings->setBounds(half);
        soundSettings->setPos(half, top);
        speedSettings->setPos(half, top + soundSettings->currentHeight);
        leaveButton->setPos(half + (half - leaveButton->width()) / 2, Global::HEIGHT - leaveButton->height() - 12 * u);
    } else {
        soundSettings->setBounds(w);
        speedSettings->setBounds(w);
        soundSettings->setPos(0, top);
        speedSettings->setPos(0, top + soundSettings->currentHeight);
        personalizeTableSettings->setPos(0, top + soundSettings->currentHeight + speedSettings->currentHeight);
        personalizeTableSettings->layout(w);
        leaveButton->setPos((w - leaveButton->width()) / 2, Global::HEIGHT - leaveButton->height() - 12 * u);
    }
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
    outside->setVisible(true);
    open = true;
    slideTo(Global::WIDTH - panelWidth());
}

void TableSettings::hideMe()
{
    outside->setVisible(false);
    open = false;
    slideTo(Global::WIDTH);
}
