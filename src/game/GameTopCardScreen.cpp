/*
 * Plays the table variant where the pile's top card is taken alone and must be melded before the
 * rest of the pile follows. A pile tap in the drawing step puts that card in
 * currentCardBoughtFromGarbage; a meld containing it leads to heldCardJustified(), which takes the
 * rest and moves the step on, and otherwise putBackHeldCard() returns it. The step stays
 * GAME_STEP_BUY_CARD while the card is held, so tap handlers test the step and the held card
 * together. For other players m_otherHeld records the same phase, and settleBeforeTakeover()
 * resolves it if it is still unfinished.
 */
#include "game/GameTopCardScreen.h"

#include "core/Debug.h"
#include "core/Global.h"
#include "core/MultiLanguage.h"
#include "core/SharedObjectManager.h"
#include "core/data/Player.h"
#include "engine/sound/SoundManager.h"
#include "net/Server.h"
#include "rules/RuleClass.h"
#include "table/BuracoSTBLCardHandler.h"
#include "table/Card.h"
#include "table/CardGame.h"
#include "table/PlayerInfo.h"

namespace {
QString myName()
{
    return Global::player ? Global::player->getUserObjName() : QString();
}
} // namespace

GameTopCardScreen::GameTopCardScreen(QGraphicsItem *parent) : GameBuracoScreen(parent) {}

// The two keys listed here have built-in wording, used when the translation is empty or merely
// echoes the key; other keys go to the base class.
QString GameTopCardScreen::text(const QString &key)
{
    static const QHash<QString, QString> fallback = {
        {QStringLiteral("justifyGarbage"),
         QStringLiteral("Você deve justificar a compra do lixo ou devolver a carta e comprar do monte")},
        {QStringLiteral("beatWithoutCanasta"), QStringLiteral("Você não pode bater sem uma canastra")},
    };
    if (fallback.contains(key)) {
        const QString t = MultiLanguage::getLanguage(key);
        return t.isEmpty() || t == key ? fallback.value(key) : t;
    }
    return GameBuracoScreen::text(key);
}

const RuleClass &GameTopCardScreen::rules() const
{
    return RuleClass::forGameType(gameLetter());
}

void GameTopCardScreen::newCardHandler()
{
    cardHandler = std::make_unique<BuracoSTBLCardHandler>(myGamesContainer, opponentGamesContainer, myHandContainer,
                                                          opponentHandContainer, garbageContainer,
                                                          myGamesMarkerContainer, opponentMarkerContainer,
                                                          scoreContainer);
}

// False when the held card was the pile's only card, since nothing is then left to follow it into
// the hand.
bool GameTopCardScreen::holdingOverPile() const
{
    return currentCardBoughtFromGarbage && cardHandler && !cardHandler->garbage.isEmpty();
}

// ---------------------------------------------------------------------------------------
// Taking, holding and putting back the top card

void GameTopCardScreen::clearGarbageFirstCard(const QString &playerName)
{
    // Serves the local player and the others alike; an unknown name or an empty pile is logged and
    // changes nothing.
    const auto player = getPlayerByName(playerName);
    if (!player || !cardHandler) {
        Debug::print(QStringLiteral("GameTopCardScreen.clearGarbageFirstCard: ") + playerName
                     + QStringLiteral(" is not seated"));
        return;
    }
    if (cardHandler->garbage.isEmpty()) {
        Debug::print(QStringLiteral("GameTopCardScreen.clearGarbageFirstCard: the pile is empty"));
        return;
    }
    lastBuyer = playerName;
    if (Global::soundManager)
        Global::soundManager->playSound(QStringLiteral("carta_comprar"));
    // The card and its name are read before the handler call below changes the pile.
    Card *top = cardHandler->garbage.last();
    const bool me = player->itsMe();
    // A take by the local player wipes the record, because the local held card is tracked in
    // currentCardBoughtFromGarbage instead.
    m_otherHeld = me ? OtherHeld() : OtherHeld{playerName, top->cardName(), false};
    // Only the local hand shows a selection.
    if (me)
        top->select();
    cardHandler->clearGarbageFirstCard(player);
    if (me) {
        QPointer<Card> card(top);
        connect(top, &Sprite::tapped, this, [this, card] {
            if (card)
                cardClicked(card);
        });
    }
    if (PlayerInfo *w = getPlayerInfoByName(playerName))
        w->updateTotalCards(cardHandler->getTotalCardsOfPlayer(player));
}

void GameTopCardScreen::insertCardToGarbage(const QString &cardCode, const QString &seat, const QString &playerName,
                                            bool isReturnCard)
{
    // A card going to the pile from the holder, whether returned or discarded, ends his hold.
    if (playerName == m_otherHeld.player)
        m_otherHeld = OtherHeld();
    GameBuracoScreen::insertCardToGarbage(cardCode, seat, playerName, isReturnCard);
}

void GameTopCardScreen::insertNewCardGame(const QString &cardCodes, const QString &cardGameId, const QString &seat)
{
    if (!m_otherHeld.player.isEmpty()) {
        const auto holder = getPlayerByName(m_otherHeld.player);
        // Marks the card as laid only when the meld is at the holder's seat. The codes are split
        // at the commas so that whole codes are compared, not parts of longer ones.
        if (holder && holder->getGameLocale() == seat
            && cardCodes.split(QLatin1Char(',')).contains(m_otherHeld.code))
            m_otherHeld.laid = true;
    }
    GameBuracoScreen::insertNewCardGame(cardCodes, cardGameId, seat);
}

void GameTopCardScreen::clearGarbage(const QString &playerName)
{
    if (playerName == m_otherHeld.player)
        m_otherHeld = OtherHeld();
    GameBuracoScreen::clearGarbage(playerName);
}

void GameTopCardScreen::settleBeforeTakeover()
{
    // Copied and cleared first, so a hold is settled at most once. Nothing more happens unless the
    // holder is the player on turn.
    const OtherHeld held = m_otherHeld;
    m_otherHeld = OtherHeld();
    if (held.player.isEmpty() || held.player != currentPlayerOnTurn || !cardHandler)
        return;
    const auto holder = getPlayerByName(held.player);
    if (!holder)
        return;
    if (held.laid) {
        // He laid it: the rest of the pile, whose take never came, is his.
        Debug::print(QStringLiteral("GameTopCardScreen: the rest of the pile goes to ") + held.player
                     + QStringLiteral(", who justified its top card"));
        GameBuracoScreen::clearGarbage(held.player);
        return;
    }
    // Held and not laid: the card goes back on the pile, and his turn starts afresh.
    Debug::print(QStringLiteral("GameTopCardScreen: the top card ") + held.code + QStringLiteral(" held by ")
                 + held.player + QStringLiteral(" goes back on the pile"));
    GameBuracoScreen::insertCardToGarbage(held.code, holder->getGameLocale(), held.player, true);
    // Undoes what clearGarbageFirstCard() recorded when the card was taken.
    lastBuyer.clear();
}

// The caller must ensure there is a card handler and a non-empty pile, as garbageClicked() does.
void GameTopCardScreen::takeGarbageFirstCard()
{
    SharedObjectManager::setData(QStringLiteral("tutorialBuyGarbage"), true);
    Card *top = cardHandler->garbage.last();
    QPointer<GameTopCardScreen> self(this);
    if (Global::server)
        Global::server->callGarbageToHandFirstCard(top->cardName());
    // The screen, the handler and the top card are checked again after the server call; if any is
    // gone or different, the local take is dropped.
    if (!self || !cardHandler || cardHandler->garbage.isEmpty() || cardHandler->garbage.last() != top)
        return;
    // Set before the card moves, so code running during the move already sees it as held.
    currentCardBoughtFromGarbage = top;
    top->setFirstCardGargabe();
    clearGarbageFirstCard(myName());
}

// Leaves the step alone, so the player still has to draw. The mark and the pointer are cleared
// before the card moves, and its code is copied first because the server call needs it afterwards.
void GameTopCardScreen::putBackHeldCard()
{
    Card *held = currentCardBoughtFromGarbage.data();
    if (!held || !Global::player)
        return;
    held->unsetFirstCardGargabe();
    currentCardBoughtFromGarbage = nullptr;
    const QString code = held->cardName();
    insertCardToGarbage(code, Global::player->getGameLocale(), myName(), true);
    if (Global::server)
        Global::server->callCardToGarbage(code, true);
}

// Must run after the justifying meld was sent, so the server hears of the meld before the request
// for the pile.
void GameTopCardScreen::heldCardJustified()
{
    if (Card *held = currentCardBoughtFromGarbage.data())
        held->unsetFirstCardGargabe();
    currentCardBoughtFromGarbage = nullptr;
    SharedObjectManager::setData(QStringLiteral("tutorialBuyGarbage"), true);
    QPointer<GameTopCardScreen> self(this);
    // The codes are taken while the pile is still full. If the held card was its only card there
    // is nothing to request, but the step still advances and clearGarbage() still runs.
    if (cardHandler && !cardHandler->garbage.isEmpty() && Global::server)
        Global::server->callGarbageToHand(Card::codesOf(cardHandler->garbage));
    if (!self)
        return;
    setCurrentGameStep(GAME_STEP_PUT_GAME_OR_DISCARD);
    clearGarbage(myName());
}

// ---------------------------------------------------------------------------------------
// Taps

void GameTopCardScreen::mountClicked()
{
    // Holding the top card counts as having drawn, so the stock is refused until the card is laid
    // or put back.
    if (_currentGameStep == GAME_STEP_BUY_CARD && currentCardBoughtFromGarbage) {
        showMessage(text(QStringLiteral("alreadyBought")));
        return;
    }
    GameBuracoScreen::mountClicked();
}

void GameTopCardScreen::tableClicked()
{
    // The one case in which a table tap during the drawing step tries to place a meld: it is how
    // the held card gets justified.
    if (_currentGameStep == GAME_STEP_BUY_CARD && currentCardBoughtFromGarbage) {
        verifyPutGame();
        return;
    }
    GameBuracoScreen::tableClicked();
}

void GameTopCardScreen::garbageClicked()
{
    if (_currentGameStep == GAME_STEP_NOT_YOUR_TURN) {
        showMessage(text(QStringLiteral("notYourTurn")));
        return;
    }
    if (_currentGameStep == GAME_STEP_BUY_CARD && !currentCardBoughtFromGarbage && _gameStarted) {
        if (!cardHandler || cardHandler->garbage.isEmpty()) {
            showMessage(QStringLiteral("Não tem cartas no lixo"));
            return;
        }
        takeGarbageFirstCard();
        return;
    }
    // With a top card held, a second pile tap ends up here and either puts that card back or is
    // refused.
    discartCard();
}

void GameTopCardScreen::discartCard()
{
    Card *card = cardToDiscard();
    if (!card)
        return;
    // While a card is held, the only one accepted on the pile is that same card, and it counts as
    // a return rather than a discard.
    if (currentCardBoughtFromGarbage) {
        if (card == currentCardBoughtFromGarbage.data())
            putBackHeldCard();
        else
            showMessage(text(QStringLiteral("justifyGarbage")));
        return;
    }
    // Nothing is discarded before the draw (a pile tap once the hand is over, say).
    if (_currentGameStep == GAME_STEP_BUY_CARD) {
        showMessage(text(QStringLiteral("mustBuyCard")));
        return;
    }
    GameBuracoScreen::discartCard();
}

// ---------------------------------------------------------------------------------------
// Melds

int GameTopCardScreen::meldPoints(const QList<Card *> &result) const
{
    CardList l = Card::asCardList(result);
    return rules().calculateTotal(l);
}

// cards are those being laid now and result is the whole meld afterwards. Adding one card to a
// meld of six sends one code, but points and flags are worked out over seven.
void GameTopCardScreen::sendMeld(const QList<Card *> &cards, const QList<Card *> &result, const QString &cardGameId)
{
    const int points = meldPoints(result);
    CardList l = Card::asCardList(result);
    const bool canasta = rules().isCanasta(l);
    // Rebuilt because the rule functions take the list by non-const reference and may reorder it.
    l = Card::asCardList(result);
    const bool clean = rules().isCleanCanasta(l);
    const bool red3 = meldIsRed3(result);
    // The meld goes out first and then (through the placement) any dead-pile request.
    QPointer<GameTopCardScreen> self(this);
    if (Global::server)
        Global::server->callCreateCardGame(Card::codesOf(cards), cardGameId, points, canasta, clean, red3);
    // The server call may have ended this screen, so no member is touched before this check.
    if (!self || !Global::player)
        return;
    insertNewCardGame(Card::codesOf(cards).join(QLatin1Char(',')), cardGameId, Global::player->getGameLocale());
}

void GameTopCardScreen::verifyPutGame()
{
    if (!cardHandler || !Global::player)
        return;
    QList<Card *> selected = cardHandler->getMySelectedCards();
    // On success selected comes back in the order the rules arranged it, and that order is what
    // gets sent.
    if (!canPlayGame(selected, QString()))
        return;
    SharedObjectManager::setData(QStringLiteral("tutorialPutGame"), true);
    // Read before the meld is placed, as this number becomes the new meld's id.
    const QString id = QString::number(CardGame::cardGameCounter);
    // Worked out before sending, while the selection and the held card are still as the player
    // left them.
    const bool justifies = currentCardBoughtFromGarbage && selected.contains(currentCardBoughtFromGarbage.data());
    QPointer<GameTopCardScreen> self(this);
    sendMeld(selected, selected, id);
    if (!self)
        return;
    if (justifies)
        heldCardJustified();
    // heldCardJustified() also calls the server, so the screen is checked once more.
    if (self)
        newMeldPlaced(selected);
}

void GameTopCardScreen::gameClicked(const QString &cardGameId)
{
    if (_currentGameStep == GAME_STEP_NOT_YOUR_TURN) {
        showMessage(text(QStringLiteral("notYourTurn")));
        return;
    }
    // With a top card held the tap goes on, since extending a meld can justify it too.
    if (_currentGameStep == GAME_STEP_BUY_CARD && !currentCardBoughtFromGarbage) {
        showMessage(text(QStringLiteral("mustBuyCard")));
        return;
    }
    QList<Card *> selected, result;
    if (!Global::player || !extensionOf(cardGameId, selected, result))
        return;
    const bool justifies = currentCardBoughtFromGarbage && selected.contains(currentCardBoughtFromGarbage.data());
    QPointer<GameTopCardScreen> self(this);
    sendMeld(selected, result, cardGameId);
    if (self && justifies)
        heldCardJustified();
}

// True means the play must be refused. With nothing held, any play passes; with a card held, a
// play that leaves it out does not.
bool GameTopCardScreen::verifyGarbageFirstCardUnused(const QList<Card *> &cards, const QString &cardGameId) const
{
    Card *held = currentCardBoughtFromGarbage.data();
    if (!held)
        return false;
    if (!cards.contains(held))
        return true;
    // The held card may extend an existing meld only by itself: selected alone it passes, selected
    // with a second card it is refused. A new meld has an empty id and is free of this limit.
    return !cardGameId.isEmpty() && cardHandler && cardHandler->getMySelectedCards().size() > 1;
}

// Shows the message for the first check that fails and returns false. The order matters:
// passesEarly() can skip the later checks, but never the meld's validity or the held card's
// justification.
bool GameTopCardScreen::canPlayGame(QList<Card *> &cards, const QString &cardGameId)
{
    CardList l = Card::asCardList(cards);
    if (rules().verifyGame(l) != rules().VERIFY_GAME_RESPONSE_VALID) {
        showMessage(text(QStringLiteral("invalidGame")));
        return false;
    }
    // The caller's list is rewritten in the order verifyGame() left, even if a later check refuses
    // the play. The cast holds because the list was built from Card pointers.
    cards.clear();
    for (ICard *c : l)
        cards << static_cast<Card *>(c);
    if (verifyGarbageFirstCardUnused(cards, cardGameId)) {
        showMessage(text(QStringLiteral("justifyGarbage")));
        return false;
    }
    if (passesEarly(cards))
        return true;
    if (myLastDiscardIsFromGarbage()) {
        showMessage(text(QStringLiteral("cantDiscardBoughtCard")));
        return false;
    }
    const QString refusal = beatRefusal(cards, cardGameId);
    if (!refusal.isEmpty()) {
        showMessage(text(refusal));
        return false;
    }
    return true;
}

// True when the held card would be the only one left after the selection is laid, no pile remains
// to follow it, and the rules find no place for it in the local melds.
bool GameTopCardScreen::myLastDiscardIsFromGarbage()
{
    Card *held = currentCardBoughtFromGarbage.data();
    if (!cardHandler || !held || holdingOverPile())
        return false;
    QList<Card *> rest;
    for (Card *c : cardHandler->getMyCards())
        if (!c->isSelected())
            rest << c;
    if (rest.size() != 1 || rest.first() != held)
        return false;
    QList<CardList> games;
    for (CardGame *g : cardHandler->myGames())
        games << Card::asCardList(g->gameCards());
    return !rules().verifyEligibleCardCardsInAllGames(games, held);
}

// Tells whether this play would end the hand without a meld that satisfies the given canasta test.
// An available dead pile makes it false, because play then continues.
bool GameTopCardScreen::goesOutWithout(const QList<Card *> &cards, const QString &cardGameId,
                                       bool (*canasta)(CardList &)) const
{
    if (!cardHandler)
        return false;
    int unselected = 0;
    for (Card *c : cardHandler->getMyCards())
        if (!c->isSelected())
            ++unselected;
    // One remaining card still counts as going out, since it can be discarded: with four cards in
    // hand and three selected, one is left and the test goes on.
    if (unselected > 1 || hasDeadAvailable())
        return false;
    CardList l = Card::asCardList(cards);
    if (canasta(l))
        return false;
    for (CardGame *g : cardHandler->myGames()) {
        // The meld being extended is skipped because cards was already tested in its place.
        if (g->cardGameId == cardGameId)
            continue;
        CardList gl = Card::asCardList(g->gameCards());
        if (canasta(gl))
            return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------
// Dead pile, automatic draw, new hand

void GameTopCardScreen::verifyBuyDead(bool fromNewCardGame)
{
    // sendMeld() places the meld before heldCardJustified() fetches the rest of the pile, so an
    // empty hand at this moment is not final and must not trigger the dead pile.
    if (fromNewCardGame && holdingOverPile())
        return;
    GameBuracoScreen::verifyBuyDead(fromNewCardGame);
}

void GameTopCardScreen::automaticBuyCard()
{
    // A card still held when the automatic draw comes goes back first. The selection is reduced to
    // that card alone, and the step is set to drawing again before the base class draws.
    if (Card *held = currentCardBoughtFromGarbage.data(); held && cardHandler) {
        for (Card *c : cardHandler->getMyCards())
            c->unselect();
        held->select();
        putBackHeldCard();
        setCurrentGameStep(GAME_STEP_BUY_CARD);
    }
    GameBuracoScreen::automaticBuyCard();
}

void GameTopCardScreen::clearTable()
{
    // A hand the server ended during the drawing step leaves no held card behind: the
    // next hand's draw and pile taps must work.
    if (Card *held = currentCardBoughtFromGarbage.data())
        held->unsetFirstCardGargabe();
    currentCardBoughtFromGarbage = nullptr;
    m_otherHeld = OtherHeld();
    GameBuracoScreen::clearTable();
}
