/*
 * Moves card objects between the players' hands, the discard pile and both teams' melds, and lays
 * out each place after a change. A move arrives as comma-separated codes; each code is matched to
 * a hand card, which is reparented, turned face up and taken off the hand's list before hand and
 * destination are arranged again. Taking from the pile runs the other way, through
 * distributeCardsToPlayer(). The handler owns the melds, while cards are passed around as plain
 * pointers. The scale of each side's melds carries over from one layout to the next.
 */
#include "table/BuracoCardHandler.h"

#include "core/Config.h"
#include "core/Debug.h"
#include "core/Global.h"
#include "core/RandomSource.h"
#include "core/data/Player.h"
#include "engine/Sprite.h"
#include "table/Card.h"
#include "table/CanastaMarker.h"
#include "table/CardGame.h"

#include <algorithm>

namespace {
bool isLandscape()
{
    return Global::WIDTH > Global::HEIGHT;
}
} // namespace

BuracoCardHandler::BuracoCardHandler(Sprite *myGamesContainer, Sprite *opponentGamesContainer, Sprite *myHandContainer,
                                     Sprite *opponentHandContainer, Sprite *garbageContainer,
                                     Sprite *myGamesmarkerContainers, Sprite *opponentMarkerContainers,
                                     Sprite *scoreContainer)
    : m_myGamesContainer(myGamesContainer), m_opponentGamesContainer(opponentGamesContainer),
      m_myHandContainer(myHandContainer), m_opponentHandContainer(opponentHandContainer),
      m_garbageContainer(garbageContainer), m_myGamesMarkerContainer(myGamesmarkerContainers),
      m_opponentMarkerContainer(opponentMarkerContainers), m_scoreContainer(scoreContainer)
{
}

BuracoCardHandler::~BuracoCardHandler() = default;

void BuracoCardHandler::distributeCardsToPlayer(const std::shared_ptr<Player> &player, const QList<Card *> &newCards,
                                                const CardPosition *originPosition)
{
    if (!player)
        return;
    playSound(QStringLiteral("carta_comprar"));
    Sprite *target = player->itsMe() ? m_myHandContainer.data() : m_opponentHandContainer.data();
    // The cards change layer before the base class lays out the hand, since an item's position is
    // relative to its parent. If the layer is gone, they stay under their present parent.
    if (target)
        for (Card *c : newCards)
            target->addChild(c);
    CardHandler::distributeCardsToPlayer(player, newCards, originPosition);
}

// The pointers are borrowed and last only as long as the handler keeps the melds. They come in
// order of creation, which is also the order in which layRows() fills the rows.
QList<CardGame *> BuracoCardHandler::myGames() const
{
    QList<CardGame *> out;
    for (const auto &g : m_myGames)
        out << g.get();
    return out;
}

QList<CardGame *> BuracoCardHandler::opponentGames() const
{
    QList<CardGame *> out;
    for (const auto &g : m_opponentGames)
        out << g.get();
    return out;
}

// In the player's hand, in layout order, the first card of the code (for the local
// player a selected one); failing that, one of the hand's face-down cards at random.
Card *BuracoCardHandler::chooseCard(const std::shared_ptr<Player> &player, const QString &code)
{
    const QList<Card *> hand = cards.value(nameOf(player));
    const bool me = player && player->itsMe();
    for (Card *c : hand)
        if (c->cardName() == code && (!me || c->isSelected()))
            return c;
    // The callers give the chosen card its real code with changeCard(), so the random pick affects
    // only the spot from which the card leaves the hand.
    QList<Card *> closed;
    for (Card *c : hand)
        if (c->cardName() == QLatin1String("XX"))
            closed << c;
    if (closed.isEmpty())
        return nullptr;
    return closed.at(RandomSource::nextInt(int(closed.size())));
}

void BuracoCardHandler::removeFromHand(const std::shared_ptr<Player> &player, Card *card)
{
    auto it = cards.find(nameOf(player));
    // Looking the hand up with find() avoids creating an empty entry for an unknown player. Only
    // the list changes; the card object lives on in its new place.
    if (it != cards.end())
        it->removeAll(card);
}

void BuracoCardHandler::insertCardToGarbage(const QString &cardCodes, const QString &, const std::shared_ptr<Player> &player,
                                            bool, std::function<void()> garbageClickedCallback)
{
    if (!player)
        return;
    Debug::print(QStringLiteral("BuracoCardHandler, insertCardToGarbage, ") + nameOf(player));
    playSound(QStringLiteral("carta_pornamesa"));
    // Each card leaves the hand's list before the next code is looked up, so a code given twice
    // takes two different cards. Empty parts are skipped, and a code without a matching card does
    // not stop the rest.
    for (const QString &code : cardCodes.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        Card *c = chooseCard(player, code);
        if (!c) {
            Debug::print(QStringLiteral("BuracoCardHandler, insertCardToGarbage, no card for ") + code);
            continue;
        }
        if (m_garbageContainer)
            m_garbageContainer->addChild(c);
        // All earlier tap handlers are dropped first; otherwise a card would still react as it did
        // in the hand, or collect one more callback each time it came back to the pile. The card
        // is also the context of the new connection, which therefore ends with it.
        QObject::disconnect(c, &Sprite::tapped, nullptr, nullptr);
        QObject::connect(c, &Sprite::tapped, c, [garbageClickedCallback] {
            if (garbageClickedCallback)
                garbageClickedCallback();
        });
        c->unselect();
        c->changeCard(code);
        c->open();
        removeFromHand(player, c);
        garbage << c;
    }
    reorganizeCards(player);
    reorganizeGarbage();
    for (Card *c : garbage)
        if (Sprite *p = c->parentSprite())
            p->addChild(c);
}

void BuracoCardHandler::reorganizeGarbage()
{
    const double w = Global::WIDTH;
    const double h = Global::HEIGHT;
    const double sf = Global::SCALEFACTOR;
    const int n = int(garbage.size());
    // An empty pile must return here, because the step below divides by the number of cards.
    if (n == 0) {
        _garbageWidth = 0;
        return;
    }
    // The cards share the width available to the pile, but never lie more than 20 design units
    // apart. On a portrait stage 600 wide with a scale factor of 1, 360 is shared: 10 cards would
    // get 36 and are held to 20, while 30 cards get 12.
    double step = isLandscape() ? (w * 0.8 - w * Config::CONFIG_GARBAGE_X_PERCENT()) / n : w * 0.6 / n;
    step = std::min(step, GARBAGE_DISTANCE * sf);
    const int x0 = int(w * Config::CONFIG_GARBAGE_X_PERCENT());
    const int y = int(h * Config::CONFIG_GARBAGE_Y_PERCENT);
    int width = 0;
    for (int i = 0; i < n; ++i) {
        Card *c = garbage.at(i);
        if (Sprite *p = c->parentSprite())
            p->addChild(c);
        c->setPositionWithTween(CardPosition(x0 + i * step, y, 0, 1, 1), Config::CONFIG_CARD_TO_GARBAGE_TIME());
        width = int(width + step);
    }
    // The loop added one step for each card, but the last card shows its full width instead. With
    // 30 cards at a step of 12 this gives 360 - 12 = 348 plus one card width.
    width = int(width + Card::CARD_WIDTH * sf - step);
    _garbageWidth = width;
}

void BuracoCardHandler::clearGarbage(const std::shared_ptr<Player> &player)
{
    if (!player)
        return;
    // The copy keeps the cards at hand once the pile's list is emptied, so they are not listed in
    // both places while being dealt out.
    const QList<Card *> pile = garbage;
    garbage.clear();
    // The pile's handlers go before the cards are dealt out; disconnecting afterwards would also
    // remove any handler attached on the way into the hand.
    for (Card *c : pile)
        QObject::disconnect(c, &Sprite::tapped, nullptr, nullptr);
    distributeCardsToPlayer(player, pile, nullptr);
    // Cards lie face up in the pile, so they are turned down when they enter another player's
    // hand.
    if (!player->itsMe())
        for (Card *c : pile)
            c->close();
}

void BuracoCardHandler::clearGarbageFirstCard(const std::shared_ptr<Player> &player)
{
    if (!player || garbage.isEmpty())
        return;
    // The card taken is the last in the list, the one discarded most recently, because
    // insertCardToGarbage() appends.
    Card *top = garbage.takeLast();
    QObject::disconnect(top, &Sprite::tapped, nullptr, nullptr);
    distributeCardsToPlayer(player, {top}, nullptr);
    if (!player->itsMe())
        top->close();
}

CardGame *BuracoCardHandler::getCardGameByCardGameId(const QString &id) const
{
    if (CardGame *g = getCardGameByCardGameId(id, true))
        return g;
    return getCardGameByCardGameId(id, false);
}

CardGame *BuracoCardHandler::getCardGameByCardGameId(const QString &id, bool isMyGame) const
{
    // Both choices are member vectors of the same type, so the loop refers to the chosen one
    // directly; a copy would be impossible with unique_ptr elements.
    for (const auto &g : isMyGame ? m_myGames : m_opponentGames)
        if (g->cardGameId == id)
            return g.get();
    return nullptr;
}

void BuracoCardHandler::insertNewCardGame(const QString &cardCodes, const QString &cardGameId, bool isMyGame,
                                          const std::shared_ptr<Player> &player,
                                          std::function<void(const QString &)> gameClickedCallback)
{
    if (!player)
        return;
    Debug::print(QStringLiteral("BuracoCardHandler, insertNewCardGame, _auxCardGame = ") + cardCodes);
    Debug::print(QStringLiteral("BuracoCardHandler, insertNewCardGame, cardGameId = ") + cardGameId);
    Debug::print(QStringLiteral("BuracoCardHandler, insertNewCardGame, isMyGame = ")
                 + (isMyGame ? QStringLiteral("true") : QStringLiteral("false")));
    Debug::print(QStringLiteral("BuracoCardHandler, insertNewCardGame, _player = ") + nameOf(player));
    // The counter rises with each call that has a player, even one that extends a meld or finds no
    // card. The list of last placed cards starts afresh, so it describes this move alone.
    CardGame::cardGameCounter += 1;
    lastCardsPlacedInTheGame.clear();
    Sprite *container = isMyGame ? m_myGamesContainer.data() : m_opponentGamesContainer.data();
    QList<Card *> moved;
    for (const QString &code : cardCodes.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        Card *c = chooseCard(player, code);
        if (!c) {
            Debug::print(QStringLiteral("BuracoCardHandler, insertNewCardGame, no card for ") + code);
            continue;
        }
        if (container) {
            // The card keeps its place on the screen as it changes container.
            const QPointF scenePos = c->scenePos();
            container->addChild(c);
            c->setPos(container->mapFromScene(scenePos));
        }
        QObject::disconnect(c, &Sprite::tapped, nullptr, nullptr);
        c->unselect();
        c->changeCard(code);
        c->open();
        c->setBuyed();
        removeFromHand(player, c);
        moved << c;
        lastCardsPlacedInTheGame << c;
    }
    // When no code found a card, stopping here keeps an empty meld from being created; the hand is
    // still laid out again.
    if (moved.isEmpty()) {
        reorganizeCards(player);
        return;
    }
    CardGame::orderByRules(moved);
    // Only the side the move names: the other team's cards never join a local meld.
    CardGame *game = getCardGameByCardGameId(cardGameId, isMyGame);
    if (game) {
        game->addCards(moved);
        game->putInTableOrder();
    } else {
        auto made = std::make_unique<CardGame>(moved, cardGameId, isMyGame,
                                               isMyGame ? m_myGamesMarkerContainer.data() : m_opponentMarkerContainer.data(),
                                               m_scoreContainer.data());
        // The plain pointer is taken before the move, which leaves made empty.
        game = made.get();
        (isMyGame ? m_myGames : m_opponentGames).push_back(std::move(made));
    }
    // This runs for an extended meld as well as a new one, so the meld is given the callback of
    // the latest move.
    if (isMyGame)
        game->defineClickListener(gameClickedCallback);
    reorganizeCards(player);
    reorganizeGames();
}

void BuracoCardHandler::reorganizeGames()
{
    reorganizeMyGames();
    reorganizeOpponentGames();
}

// With apply false this only measures; with apply true it also places the melds, using the same
// wrapping. For a row limit of 500, scale 1 and melds 240 wide, the second starts at 255 and ends
// at 495, so it fits; the third would start at 510 and opens a new row.
int BuracoCardHandler::layRows(const QList<CardGame *> &games, double s, bool apply)
{
    const double sf = Global::SCALEFACTOR;
    const int rowLimit = int(Global::WIDTH * Config::CONFIG_TABLE_GAMES_WIDTH_PERCENT);
    int x = 0;
    int rowY = 0;
    bool first = true;
    for (int i = 0; i < games.size(); ++i) {
        CardGame *g = games.at(i);
        const int gw = g->getWidth(s);
        // The first meld never wraps, so one wider than the limit stays in the top row instead of
        // leaving that row empty.
        if (!first && x + gw > rowLimit) {
            x = 0;
            rowY = int(rowY + Card::CARD_HEIGHT * sf * s + GAMES_DISTANCE * s);
        }
        first = false;
        if (apply)
            g->setCardsPosition(int(Card::CARD_WIDTH / 2 * sf * s + x), int(Card::CARD_HEIGHT / 2 * sf * s + rowY), s);
        // The advance comes from a virtual method, so a subclass can change the spacing for
        // measuring and placing alike.
        x = int(x + meldAdvance(games, i, s));
    }
    return rowY;
}

double BuracoCardHandler::meldAdvance(const QList<CardGame *> &games, int index, double s) const
{
    return games.at(index)->getWidth(s) + GAMES_DISTANCE * s;
}

void BuracoCardHandler::reorganizeSide(bool mine)
{
    const double sf = Global::SCALEFACTOR;
    const double h = Global::HEIGHT;
    const QList<CardGame *> games = mine ? myGames() : opponentGames();
    // A reference, so the reduced scale is kept for later layouts; nothing in this method raises
    // it again.
    double &scale = mine ? myGamesScale : opponentScale;
    // Shrinks by 0.95 until the rows fit, down to the floor, where they are laid out
    // once more and stay.
    for (;;) {
        const double s = scale;
        int limit;
        if (mine) {
            // One card height is taken off because rowY is the top of the last row, whose cards
            // must still fit below it.
            limit = int(h * Config::CONFIG_TABLE_GAMES_HEIGHT_PERCENT() - Card::CARD_HEIGHT * sf * s);
            // On a portrait stage the expanded hand needs 120 design units at the bottom, and e is
            // the room already free below the meld area. With a scale factor of 1 and e = 80, the
            // limit drops by 40.
            if (expandedHand && Global::WIDTH < Global::HEIGHT) {
                const int e = int(h * (1 - Config::CONFIG_TABLE_GAMES_Y_PERCENT()) - h * Config::CONFIG_TABLE_GAMES_HEIGHT_PERCENT());
                limit = int(limit - (120 * sf - e));
            }
        } else {
            limit = int(h * Config::CONFIG_TABLE_OPPONENT_GAMES_HEIGHT_PERCENT() - Card::CARD_HEIGHT * sf * s);
        }
        const int rowY = layRows(games, s, false);
        // The local rows may end exactly on their limit, while the other side must stay below its
        // own.
        const bool tooHigh = mine ? rowY > limit : rowY >= limit;
        if (tooHigh && s > MIN_GAMES_SCALE) {
            // From 1 the scale goes to 0.95, then 0.9025 and so on. Clamping to the floor makes
            // the test above fail there, which ends the loop even if the rows are still too high.
            scale = std::max(s * 0.95, MIN_GAMES_SCALE);
            continue;
        }
        layRows(games, s, true);
        break;
    }
    // Points are animated for the local side only, after its melds have received their final
    // positions.
    if (mine)
        for (CardGame *g : games)
            g->animatePointsIfNeed();
}

void BuracoCardHandler::reorganizeMyGames()
{
    reorganizeSide(true);
}

void BuracoCardHandler::reorganizeOpponentGames()
{
    reorganizeSide(false);
}
