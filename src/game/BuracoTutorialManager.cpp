/*
 * Shows a hint when the player lingers in a step whose tutorial flag is not yet stored. initStep
 * arms a timer; the stock hint then points at the mount until it is tapped, while the discard hint
 * runs in stages: a message, a first card tap, then the pointer at the pile. Taps arrive through
 * stored signal connections, which are dropped before new ones are made so that one tap is not
 * handled twice. A resize takes the hint down and starts it again after a delay. The flags are
 * only read here.
 */
#include "game/BuracoTutorialManager.h"

#include "core/Config.h"
#include "core/Global.h"
#include "core/SharedObjectManager.h"
#include "engine/Quad.h"
#include "engine/Stage.h"
#include "game/GameBuracoScreen.h"
#include "game/TutorialPointer.h"
#include "table/BuracoCardHandler.h"
#include "table/Card.h"
#include "table/Mount.h"
#include "ui/AutoClosePopup.h"

namespace {
bool flag(const QString &key)
{
    return SharedObjectManager::getData(key).toBool();
}
} // namespace

BuracoTutorialManager::BuracoTutorialManager(GameBuracoScreen *gameInstance, QGraphicsItem *parent)
    : Sprite(parent), game(gameInstance)
{
    // With no accepted buttons, presses pass through to the items beneath, which the hints ask the
    // player to tap.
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

QPointF BuracoTutorialManager::pointerTarget() const
{
    return pointerShown() ? lastTarget : QPointF();
}

QString BuracoTutorialManager::messageShown() const
{
    return message && AutoClosePopup::current() == message ? DISCARD_MESSAGE : QString();
}

void BuracoTutorialManager::pointAt(QGraphicsItem *item, const QPointF &local)
{
    if (!item)
        return;
    // The pointer is a child of this sprite, so the target is mapped into this sprite's
    // coordinates.
    lastTarget = mapFromItem(item, local);
    TutorialPointer::showPointer(lastTarget, this);
}

void BuracoTutorialManager::hidePointer()
{
    TutorialPointer::hidePointer(this);
}

void BuracoTutorialManager::removeMessage()
{
    // Another toast may have taken the place of the hint's message; that one is left alone and
    // only the reference is dropped.
    if (message && AutoClosePopup::current() == message)
        message->removeFromParent(true);
    message = nullptr;
}

void BuracoTutorialManager::initStep(const QString &newStep)
{
    // Both timers are stopped before the step changes, so a hint for the old step cannot start in
    // the new one.
    Scheduler::stop(hintTimer);
    Scheduler::stop(resizeTimer);
    hintTimer = resizeTimer = 0;
    hidePointer();
    step = newStep;
    // The discard message and the watches of a hint in progress stay: the table's own
    // toasts replace the message, and the watches end with their taps.
    if (step == GameBuracoScreen::GAME_STEP_PUT_GAME_OR_DISCARD && !flag(SharedObjectManager::SHARED_BURACO_TUTORIAL_DISCARD))
        hintTimer = Scheduler::after(this, Config::TUTORIAL_TIME_PUT_GAME_OR_DISCARD_STEP, [this] {
            hintTimer = 0;
            startDiscardHint();
        });
    else if (step == GameBuracoScreen::GAME_STEP_BUY_CARD && !flag(SharedObjectManager::SHARED_BURACO_TUTORIAL_BUY_CARD))
        hintTimer = Scheduler::after(this, Config::TUTORIAL_TIME_BUY_STEP, [this] {
            hintTimer = 0;
            startStockHint();
        });
}

void BuracoTutorialManager::startStockHint()
{
    if (!game || !game->mount)
        return;
    Mount *mount = game->mount;
    // pos() is given in the parent's coordinates, so the parent is the item to map from.
    pointAt(mount->parentItem(), mount->pos());
    stopWatchingStock();
    stockWatch = connect(mount, &Sprite::tapped, this, &BuracoTutorialManager::mountClick);
}

void BuracoTutorialManager::mountClick()
{
    // The table draws the card, stores the flag and changes the step.
    stopWatchingStock();
    hidePointer();
}

void BuracoTutorialManager::startDiscardHint()
{
    // The flag is read again because it may have been stored while the timer ran.
    if (!game || flag(SharedObjectManager::SHARED_BURACO_TUTORIAL_DISCARD))
        return;
    // Clears watches left by a hint that never got its first tap, so no card is connected twice.
    stopWatchingHand();
    if (game->cardHandler && Global::player) {
        game->cardHandler->reorganizeCards(Global::player);
        for (Card *c : game->cardHandler->getMyCards())
            if (c)
                c->unselect();
        watchHand(&BuracoTutorialManager::firstCardTap);
        // Unselected cards drop back into the row.
        game->cardHandler->reorganizeCards(Global::player);
    }
    message = AutoClosePopup::show(DISCARD_MESSAGE, DISCARD_MESSAGE_TIME, -1, -1, game->autoCloseContainer);
}

// The handler is a parameter so that one loop serves both the first and the further taps. Only
// cards in the hand at this moment are watched.
void BuracoTutorialManager::watchHand(void (BuracoTutorialManager::*onTap)())
{
    if (!game || !game->cardHandler)
        return;
    for (Card *c : game->cardHandler->getMyCards())
        if (c)
            cardWatches << connect(c, &Sprite::tapped, this, onTap);
}

void BuracoTutorialManager::stopWatchingHand()
{
    for (const QMetaObject::Connection &c : std::as_const(cardWatches))
        disconnect(c);
    cardWatches.clear();
}

void BuracoTutorialManager::stopWatchingPile()
{
    // Disconnecting an empty connection does nothing, so this may be called when no hint is up.
    disconnect(pileWatch);
    pileWatch = {};
}

void BuracoTutorialManager::stopWatchingStock()
{
    disconnect(stockWatch);
    stockWatch = {};
}

void BuracoTutorialManager::firstCardTap()
{
    // From now on a further tap on a card before the pile breaks the hint off.
    stopWatchingHand();
    watchHand(&BuracoTutorialManager::furtherCardTap);
    removeMessage();
    if (!game || !game->clickGarbageQuad)
        return;
    Quad *pile = game->clickGarbageQuad;
    // Aims at the centre of the pile: an x of 100 and a width of 60 give 130.
    pointAt(pile->parentItem(), QPointF(pile->x() + pile->width() / 2, pile->y() + pile->height() / 2));
    stopWatchingPile();
    pileWatch = connect(pile, &Sprite::tapped, this, &BuracoTutorialManager::garbageClick);
}

void BuracoTutorialManager::furtherCardTap()
{
    stopWatchingHand();
    stopWatchingPile();
    hidePointer();
    removeMessage();
    // Stopped before its id is overwritten, as the old timer could not be cancelled afterwards.
    Scheduler::stop(hintTimer);
    hintTimer = Scheduler::after(this, Config::TUTORIAL_TIME_PUT_GAME_OR_DISCARD_STEP_SECOND_CHANCE, [this] {
        hintTimer = 0;
        startDiscardHint();
    });
}

void BuracoTutorialManager::garbageClick()
{
    // The hint ends for this step whether or not the table takes the discard; the table
    // stores the flag when it does.
    stopWatchingPile();
    hidePointer();
    stopWatchingHand();
}

void BuracoTutorialManager::stageResized()
{
    removeMessage();
    // Each resize restarts the wait, so a run of resize events leads to one restart, after the
    // last of them.
    Scheduler::stop(resizeTimer);
    resizeTimer = 0;
    stopWatchingPile();
    stopWatchingStock();
    hidePointer();
    if (step == GameBuracoScreen::GAME_STEP_PUT_GAME_OR_DISCARD && !flag(SharedObjectManager::SHARED_BURACO_TUTORIAL_DISCARD)) {
        if (game && game->cardHandler)
            for (Card *c : game->cardHandler->getMyCards())
                if (c)
                    c->unselect();
        resizeTimer = Scheduler::after(this, RESIZE_DELAY, [this] {
            resizeTimer = 0;
            startDiscardHint();
        });
    } else if (step == GameBuracoScreen::GAME_STEP_BUY_CARD && !flag(SharedObjectManager::SHARED_BURACO_TUTORIAL_BUY_CARD)) {
        resizeTimer = Scheduler::after(this, RESIZE_DELAY, [this] {
            resizeTimer = 0;
            startStockHint();
        });
    }
}
