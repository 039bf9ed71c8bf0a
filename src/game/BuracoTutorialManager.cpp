#include "game/BuracoTutorialManager.h"

#include "core/Config.h"
#include "core/Global.h"
#include "core/SharedObjectManager.h"
#include "engine/Quad.h"
#include "engine/Stage.h"
#include "engine/TextField.h"
#include "game/GameBuracoScreen.h"
#include "game/TutorialPointer.h"
#include "table/Mount.h"

namespace {
bool flag(const QString &key)
{
    return SharedObjectManager::getData(key).toBool();
}
} // namespace

BuracoTutorialManager::BuracoTutorialManager(GameBuracoScreen *gameInstance, QGraphicsItem *parent)
    : Sprite(parent), game(gameInstance)
{
    setAcceptedMouseButtons(Qt::NoButton);
    if (Stage *stage = Stage::current())
        connect(stage, &Stage::resized, this, [this] { stageResized(); });
}

bool BuracoTutorialManager::pointerShown() const
{
    for (int i = 0; i < numChildren(); ++i)
        if (auto *p = dynamic_cast<TutorialPointer *>(getChildAt(i)); p && !p->isDisposed())
            return true;
    return false;
}

QString BuracoTutorialManager::messageShown() const
{
    return message ? message->text() : QString();
}

void BuracoTutorialManager::clearHint()
{
    TutorialPointer::hidePointer(this);
    if (message)
        message->removeFromParent(true);
    message = nullptr;
}

void BuracoTutorialManager::initStep(const QString &newStep)
{
    Scheduler::stop(hintTimer);
    Scheduler::stop(resizeTimer);
    hintTimer = resizeTimer = 0;
    clearHint();
    step = newStep;
    if (step == GameBuracoScreen::GAME_STEP_PUT_GAME_OR_DISCARD && !flag(SharedObjectManager::SHARED_BURACO_TUTORIAL_DISCARD))
        hintTimer = Scheduler::after(this, Config::TUTORIAL_TIME_PUT_GAME_OR_DISCARD_STEP, [this] { startDiscardHint(); });
    else if (step == GameBuracoScreen::GAME_STEP_BUY_CARD && !flag(SharedObjectManager::SHARED_BURACO_TUTORIAL_BUY_CARD))
        hintTimer = Scheduler::after(this, Config::TUTORIAL_TIME_BUY_STEP, [this] { startStockHint(); });
}

void BuracoTutorialManager::startStockHint()
{
    if (!game || !game->mount)
        return;
    TutorialPointer::showPointer(game->mount->pos(), this);
}

void BuracoTutorialManager::startDiscardHint()
{
    if (!game || flag(SharedObjectManager::SHARED_BURACO_TUTORIAL_DISCARD))
        return;
    clearHint();
    const qreal u = Global::SCALEFACTOR;
    message = new TextField(Global::WIDTH, 30 * u, DISCARD_MESSAGE, QStringLiteral("Arial"), 16 * u, Qt::white, true);
    message->setHAlign(TextField::Center);
    message->setPos(0, Global::HEIGHT * 0.62);
    addChild(message);
    if (Quad *pile = game->clickGarbageQuad)
        TutorialPointer::showPointer(QPointF(pile->x() + pile->width() / 2, pile->y() + pile->height() / 2), this);
}

void BuracoTutorialManager::stageResized()
{
    clearHint();
    Scheduler::stop(resizeTimer);
    resizeTimer = 0;
    if (step == GameBuracoScreen::GAME_STEP_PUT_GAME_OR_DISCARD && !flag(SharedObjectManager::SHARED_BURACO_TUTORIAL_DISCARD))
        resizeTimer = Scheduler::after(this, 1000, [this] { startDiscardHint(); });
    else if (step == GameBuracoScreen::GAME_STEP_BUY_CARD && !flag(SharedObjectManager::SHARED_BURACO_TUTORIAL_BUY_CARD))
        resizeTimer = Scheduler::after(this, 1000, [this] { startStockHint(); });
}
