/*
 * Adds the red-3 and locked-pile rules to the top-card screen. Delivered cards arm a delayed run
 * that selects one red 3 and sends it through the ordinary meld check; the placed meld arms a
 * delayed stock draw, whose card comes back through distributeMyCards. Both timer lists and the
 * awaited count belong to one hand and are dropped together by cancelRed3Timers. The other
 * overrides give the base class the going-out refusal, the points of a meld and the turn hints.
 */
#include "game/GameTrancaScreen.h"

#include "core/Config.h"
#include "core/Global.h"
#include "core/data/EventObjectTO.h"
#include "core/data/Player.h"
#include "net/Server.h"
#include "rules/TrancaRule.h"
#include "rules/TrancaScoreUtils.h"
#include "table/Card.h"
#include "table/CardGame.h"
#include "table/Mount.h"
#include "table/TrancaCardHandler.h"
#include "ui/AutoClosePopup.h"


GameTrancaScreen::GameTrancaScreen(QGraphicsItem *parent) : GameTopCardScreen(parent)
{
    Global::gameType = QStringLiteral("T");
}

// m_handStarted turns true in clearTable, so a handler built before the first hand is the base one
// and has no cardsDelivered callback: no red-3 run can start from it.
void GameTrancaScreen::newCardHandler()
{
    if (!m_handStarted) {
        GameTopCardScreen::newCardHandler();
        return;
    }
    auto handler = std::make_unique<TrancaCardHandler>(myGamesContainer, opponentGamesContainer, myHandContainer,
                                                       opponentHandContainer, garbageContainer, myGamesMarkerContainer,
                                                       opponentMarkerContainer, scoreContainer);
    QPointer<GameTrancaScreen> self(this);
    handler->cardsDelivered = [self] {
        if (self)
            self->armRed3Run();
    };
    cardHandler = std::move(handler);
}

bool GameTrancaScreen::pileLocked() const
{
    // The top card is the last of the list. The emptiness test must come before last(), and an
    // empty pile counts as unlocked.
    return cardHandler && !cardHandler->garbage.isEmpty() && cardHandler->garbage.last()->isBlack3();
}

// ---------------------------------------------------------------------------------------
// Timers of the red 3s

void GameTrancaScreen::dropFired(QList<Scheduler::TimerId> &ids)
{
    // An id that is no longer armed has fired or been stopped. With three ids of which the first
    // has fired, the other two stay in their order.
    ids.erase(std::remove_if(ids.begin(), ids.end(), [](Scheduler::TimerId id) { return !Scheduler::instance()->isArmed(id); }),
              ids.end());
}

int GameTrancaScreen::armedOf(const QList<Scheduler::TimerId> &ids)
{
    return int(std::count_if(ids.begin(), ids.end(), [](Scheduler::TimerId id) { return Scheduler::instance()->isArmed(id); }));
}

int GameTrancaScreen::owedReplacements() const
{
    return armedOf(m_replacementDraws);
}

int GameTrancaScreen::pendingRed3Runs() const
{
    return armedOf(m_red3Runs);
}

void GameTrancaScreen::armRed3Run()
{
    dropFired(m_red3Runs);
    m_red3Runs << Scheduler::after(this, Config::CONFIG_DISTRIBUTE_CARD_TIME(), [this] { automaticPlayRed3(); });
}

void GameTrancaScreen::sendReplacementDraw()
{
    currentBuyOrigin = QStringLiteral("mount");
    // Counted before the request goes out, so that an answer coming back within the call finds the
    // count at 1 and lowers it to 0.
    ++m_replacementsAwaited;
    if (Global::server)
        Global::server->callSimulateServerSort(1, QVariant(), false);
}

void GameTrancaScreen::cancelRed3Timers()
{
    for (Scheduler::TimerId id : std::as_const(m_red3Runs))
        Scheduler::stop(id);
    for (Scheduler::TimerId id : std::as_const(m_replacementDraws))
        Scheduler::stop(id);
    m_red3Runs.clear();
    m_replacementDraws.clear();
    m_replacementsAwaited = 0;
}

void GameTrancaScreen::distributeMyCards(const QStringList &cardCodes)
{
    // One delivery settles one draw, however many codes it brings: with two draws sent, the first
    // answer leaves 1. The test keeps a delivery nobody awaited, such as the deal, from taking the
    // count below zero.
    if (m_replacementsAwaited > 0)
        --m_replacementsAwaited;
    GameTopCardScreen::distributeMyCards(cardCodes);
}

void GameTrancaScreen::notifyEvent(std::shared_ptr<EventObjectTO> event)
{
    // The hand is over: nothing of it may be drawn or laid under the result sheet.
    if (event && (event->getEventType() == QLatin1String("gameOver")
                  || event->getEventType() == QLatin1String("gameOverMissingPoints")))
        cancelRed3Timers();
    GameTopCardScreen::notifyEvent(std::move(event));
}

void GameTrancaScreen::clearTable()
{
    cancelRed3Timers();
    // Set before the base call, so that a handler built while the table is being cleared is
    // already the Tranca one.
    m_handStarted = true;
    GameTopCardScreen::clearTable();
}

// Lays one red 3 a run and arms the next. With two red 3s among seven cards, the first two runs
// lay them and the third finds none and ends the chain. Another step or a one-card hand ends it
// too; the next delivery arms a new run.
void GameTrancaScreen::automaticPlayRed3()
{
    if (_currentGameStep != GAME_STEP_PUT_GAME_OR_DISCARD || !cardHandler || !Global::player)
        return;
    const QList<Card *> hand = cardHandler->getMyCards();
    for (Card *c : hand)
        c->unselect();
    cardHandler->reorganizeCards(Global::player);
    Card *red3 = nullptr;
    for (Card *c : hand)
        if (c->isRed3()) {
            red3 = c;
            break;
        }
    // The last card of the hand stays: laying it would go out without the canasta
    // that going out needs; the player decides.
    if (!red3 || hand.size() == 1)
        return;
    cardHandler->selectCard(red3);
    // The meld check runs a long way through the screen; the guarded pointer tells whether the
    // screen still exists before a timer is armed on it.
    QPointer<GameTrancaScreen> self(this);
    verifyPutGame();
    if (self)
        armRed3Run();
}

void GameTrancaScreen::newMeldPlaced(const QList<Card *> &cards)
{
    if (!TrancaCardHandler::isLoneRed3(cards))
        return;
    dropFired(m_replacementDraws);
    m_replacementDraws << Scheduler::after(this, Config::CONFIG_DISTRIBUTE_CARD_TIME(), [this] { sendReplacementDraw(); });
}

// ---------------------------------------------------------------------------------------
// Taps and checks

void GameTrancaScreen::garbageClicked()
{
    if (_currentGameStep == GAME_STEP_BUY_CARD && !currentCardBoughtFromGarbage && _gameStarted && pileLocked()) {
        showMessage(LOCKED_PILE);
        return;
    }
    GameTopCardScreen::garbageClicked();
}

void GameTrancaScreen::discartCard()
{
    // A replacement card owed for a red 3 comes before the turn ends.
    const bool discards = cardHandler && cardHandler->getMySelectedCards().size() == 1 && !currentCardBoughtFromGarbage
                          && _currentGameStep == GAME_STEP_PUT_GAME_OR_DISCARD;
    // Draws already sent leave the list first; otherwise they would be asked for a second time
    // below.
    dropFired(m_replacementDraws);
    if (discards && !m_replacementDraws.isEmpty()) {
        const QList<Scheduler::TimerId> owed = m_replacementDraws;
        // The list is emptied before the loop and a copy is walked, so calls made during a draw
        // cannot change what is being iterated. Two owed draws give two requests, then the
        // discard.
        m_replacementDraws.clear();
        QPointer<GameTrancaScreen> self(this);
        for (Scheduler::TimerId id : owed) {
            Scheduler::stop(id);
            sendReplacementDraw();
            if (!self)
                return;
        }
    }
    GameTopCardScreen::discartCard();
}

// Passes only while at least one card of the hand is unselected, that is, while laying the red 3
// leaves a card behind.
bool GameTrancaScreen::passesEarly(const QList<Card *> &cards) const
{
    if (!TrancaCardHandler::isLoneRed3(cards) || !cardHandler)
        return false;
    // A red 3 that is the hand's last card goes through the going-out check.
    for (Card *c : cardHandler->getMyCards())
        if (!c->isSelected())
            return true;
    return false;
}

bool GameTrancaScreen::verifyBeatWithoutCleanCanasta(const QList<Card *> &cards, const QString &cardGameId)
{
    // Laying the held card brings the rest of the pile to the hand, so this play cannot empty it
    // and the canasta test does not apply.
    if (holdingOverPile())
        return false;
    return goesOutWithout(cards, cardGameId, &TrancaRule::isCleanCanasta);
}

QString GameTrancaScreen::beatRefusal(const QList<Card *> &cards, const QString &cardGameId)
{
    return verifyBeatWithoutCleanCanasta(cards, cardGameId) ? QStringLiteral("beatWithoutCleanCanasta") : QString();
}

int GameTrancaScreen::meldPoints(const QList<Card *> &result) const
{
    // The red-3 points depend on the canastas of the whole side, so its melds on the table are
    // gathered as well as the meld being scored.
    QList<CardList> side;
    if (cardHandler)
        for (CardGame *g : cardHandler->myGames())
            side << Card::asCardList(g->gameCards());
    CardList l = Card::asCardList(result);
    return TrancaScoreUtils::calculateTotalWithRed3Points(l, TrancaRule::hasAnyCanasta(side));
}

bool GameTrancaScreen::meldIsRed3(const QList<Card *> &result) const
{
    return TrancaCardHandler::isLoneRed3(result);
}

// ---------------------------------------------------------------------------------------
// Reminder and glow

void GameTrancaScreen::showMyTurnMessage()
{
    const bool pileOffered = cardHandler && !cardHandler->garbage.isEmpty() && !pileLocked();
    lastMessage = pileOffered ? QStringLiteral("Compre do monte ou do lixo") : QStringLiteral("Compre do monte");
    _autoCloseMyTurnMessage = AutoClosePopup::show(lastMessage, 2147483647, -1, -1, autoCloseContainer);
}

void GameTrancaScreen::showMountAndGarbageGlow()
{
    if (!pileLocked()) {
        GameTopCardScreen::showMountAndGarbageGlow();
        return;
    }
    // The pile's glow is switched off explicitly, since it may still be showing from an earlier
    // turn when the pile was open.
    if (mount)
        mount->setGlow();
    if (garbageGlow)
        garbageGlow->setVisible(false);
}
