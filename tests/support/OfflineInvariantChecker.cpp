/*
 * Watches a running offline game and collects descriptions of broken rules instead of stopping at
 * the first. checkState inspects the server's cards, melds, turn and scores at one moment, while
 * onClientCall and onEvent follow what the client is shown. Those two share m_handEnded, which an
 * end-of-hand event sets and a call that starts a hand clears. The robot checks also compare the
 * state with that of the previous check, so they depend on being called regularly through the
 * game.
 */
#include "OfflineInvariantChecker.h"

#include "core/GameType.h"
#include "core/data/GameObjectTO.h"
#include "offline/LocalServer.h"
#include "offline/robots/CanastaBaseRobot.h"
#include "rules/MeldRules.h"
#include "rules/TrancaRule.h"
#include "rules/TrancaScoreUtils.h"

namespace {

// Event types that change the cards or the game; onEvent reports them if they come after the hand
// has ended.
const QSet<QString> &moveEvents()
{
    static const QSet<QString> s{QStringLiteral("cardBought"), QStringLiteral("cardDiscarted"),
                                 QStringLiteral("garbageBought"), QStringLiteral("createNewGame"),
                                 QStringLiteral("updateGame"), QStringLiteral("dead1Bought"),
                                 QStringLiteral("dead2Bought"), QStringLiteral("distributeAllCards")};
    return s;
}

// With two seats each seat is its own side. With four, N and S make one side, and whatever else
// comes in counts as "LO".
QString sideOf(const QString &seat, int seats)
{
    if (seats == 2)
        return seat;
    return (seat == u"N" || seat == u"S") ? QStringLiteral("NS") : QStringLiteral("LO");
}

} // namespace

void OfflineInvariantChecker::fail(const QString &where, const QString &what)
{
    // Keeps the first 50 failures and drops the rest, since one broken state tends to be reported
    // again at each later check.
    if (m_failures.size() < 50)
        m_failures << where + QStringLiteral(": ") + what;
}

// Call this between moves, when no card is in transit and no robot is in the middle of its turn;
// otherwise a passing state is reported as a failure.
void OfflineInvariantChecker::checkState(const QString &where)
{
    LocalServer *s = m_server;
    if (!s || !s->gameObject())
        return;
    const int seats = s->gameObject()->getMaxPlayers() == 2 ? 2 : 4;

    // Cards conserved.
    const CardList deck = s->allDeckCards();
    // Before a deck exists there is nothing to count, so the card and meld checks are skipped.
    if (!deck.isEmpty()) {
        const int expected = GameTypes::deckSize(s->gameType());
        if (deck.size() != expected)
            fail(where, QStringLiteral("deck of %1 cards, %2 expected").arg(deck.size()).arg(expected));
        // Counts by card object, not by face, so two cards of the same suit and rank are told
        // apart.
        QHash<const ICard *, int> seen;
        const auto count = [&seen](const CardList &l) {
            for (const ICard *c : l)
                ++seen[c];
        };
        count(s->mountCards());
        count(s->deadCards());
        count(s->garbageCards());
        for (const auto &h : s->playersCards())
            if (h)
                count(*h);
        // Players can share one meld list. Each list is visited once by its address, or a shared
        // meld's cards would seem to lie in two places.
        QSet<const LocalServer::MeldList *> meldLists;
        for (const auto &m : s->tableCards())
            if (m && !meldLists.contains(m.get())) {
                meldLists.insert(m.get());
                for (const auto &meld : std::as_const(*m))
                    count(meld->cards());
            }
        int placed = 0;
        for (auto it = seen.cbegin(); it != seen.cend(); ++it) {
            placed += it.value();
            if (it.value() != 1)
                fail(where, QStringLiteral("card %1 is in %2 places").arg(it.key()->id()).arg(it.value()));
        }
        const QSet<const ICard *> deckSet(deck.cbegin(), deck.cend());
        // A set drops repeats, so it is smaller than the deck exactly when some object occurs
        // twice.
        if (deckSet.size() != deck.size())
            fail(where, QStringLiteral("the deck holds one card object twice"));
        for (auto it = seen.cbegin(); it != seen.cend(); ++it)
            if (!deckSet.contains(it.key()))
                fail(where, QStringLiteral("card %1 is not of the deck").arg(it.key()->id()));
        // Both numbers are needed. Say 104 cards are expected, one is lost and another lies in two
        // places: 104 places are filled, but only 103 different cards are seen.
        if (placed != expected || seen.size() != expected)
            fail(where, QStringLiteral("%1 cards in play, %2 expected").arg(placed).arg(expected));

        // Melds: valid, ids unique per side, declared points those of the score table.
        for (const LocalServer::MeldList *list : std::as_const(meldLists)) {
            // Fresh for each list, so the two sides may use the same meld id.
            QSet<QString> ids;
            for (const auto &meld : *list) {
                if (ids.contains(meld->id()))
                    fail(where, QStringLiteral("meld id %1 twice on one side").arg(meld->id()));
                ids.insert(meld->id());
                // The rules work on a copy, so whatever they do to the list cannot reach the meld
                // itself.
                CardList copy = meld->cards();
                // Points are compared only for a valid meld. In Tranca a meld of red threes may
                // differ from the table by exactly RED3_WITH_CANASTA, in either direction.
                if (s->rules().verify(copy) != MeldRules::Verdict::Valid)
                    fail(where, QStringLiteral("meld %1 is not valid").arg(meld->id()));
                else if (m_checkDeclaredPoints && meld->cardGamePoints() != s->rules().calculateTotal(copy)
                         && !(s->gameType() == GameType::Tranca && TrancaRule::isRed3(copy)
                              && qAbs(meld->cardGamePoints() - s->rules().calculateTotal(copy))
                                     == TrancaScoreUtils::RED3_WITH_CANASTA))
                    fail(where, QStringLiteral("meld %1 declares %2 points, the table counts %3")
                                    .arg(meld->id())
                                    .arg(meld->cardGamePoints())
                                    .arg(s->rules().calculateTotal(copy)));
            }
        }
    }

    // Dead piles and their takers.
    const qsizetype dead = s->deadCards().size();
    // The piles hold 11 cards each and are taken whole: 22 means both are left, 11 one, 0 none.
    if (!deck.isEmpty() && dead != 22 && dead != 11 && dead != 0)
        fail(where, QStringLiteral("dead piles hold %1 cards").arg(dead));
    QHash<QString, int> takers;
    // Takers are added up by side, so two partners who each took a pile count as 2 and are
    // reported.
    for (const QString &name : s->deadBuyers())
        ++takers[sideOf(s->getPlayer(name).value(QStringLiteral("gameLocale")).toString(), seats)];
    for (auto it = takers.cbegin(); it != takers.cend(); ++it)
        if (it.value() > 1)
            fail(where, QStringLiteral("side %1 took %2 dead piles").arg(it.key()).arg(it.value()));

    // The player in turn.
    if (s->isDealt() && !s->isHandOver()) {
        if (s->playerInTurn().isEmpty() || s->getPlayer(s->playerInTurn()).isEmpty())
            fail(where, QStringLiteral("nobody seated is in turn (\"%1\")").arg(s->playerInTurn()));
    } else if (!s->playerInTurn().isEmpty()) {
        fail(where, QStringLiteral("%1 is in turn while no hand runs").arg(s->playerInTurn()));
    }

    if (m_checkRobots)
        checkRobots(where);

    // Partners' accumulated points.
    if (seats == 4) {
        const auto &acc = s->currentAccumulatedPoints();
        for (const auto &[a, b] : {std::pair{"N", "S"}, std::pair{"L", "O"}}) {
            const QString na = s->getPlayerByLocale(QString::fromLatin1(a)).value(QStringLiteral("name")).toString();
            const QString nb = s->getPlayerByLocale(QString::fromLatin1(b)).value(QStringLiteral("name")).toString();
            // Compared only when both partners have an entry, so a score table that is not filled
            // yet passes.
            if (acc.contains(na) && acc.contains(nb) && acc.value(na) != acc.value(nb))
                fail(where, QStringLiteral("partners %1 and %2 hold %3 and %4 points")
                                .arg(na, nb)
                                .arg(acc.value(na))
                                .arg(acc.value(nb)));
        }
    }
}

void OfflineInvariantChecker::onClientCall(const QString &name)
{
    // These calls open a new hand and are the only place where the end mark is cleared. Any other
    // call passed in after the end is reported.
    if (name == u"startGame" || name == u"reStart" || name == u"playAgain") {
        m_handEnded = false;
        m_endEventsThisHand = 0;
        return;
    }
    if (m_handEnded)
        fail(QStringLiteral("client"), QStringLiteral("%1 shown after the end of the hand").arg(name));
}

void OfflineInvariantChecker::onEvent(const QVariantMap &event)
{
    const QString type = event.value(QStringLiteral("eventType")).toString();
    if (type == u"distributeAllCards" && m_server && !m_handEnded) {
        // Nobody has moved yet (the stock holds what the deal left): hands of 11.
        const qsizetype players = m_server->players().size();
        // A full deal leaves the deck less two dead piles and 11 cards a player: for 104 cards and
        // four players, 104 - 22 - 44 = 38. A smaller stock or a card on the pile means play has
        // begun, and hands may then differ from 11.
        const bool untouched = m_server->mountCards().size()
                                   == GameTypes::deckSize(m_server->gameType()) - 22 - 11 * players
                               && m_server->garbageCards().isEmpty();
        if (untouched)
            for (auto it = m_server->playersCards().cbegin(); it != m_server->playersCards().cend(); ++it)
                if (it.value() && it.value()->size() != 11)
                    fail(QStringLiteral("deal"), QStringLiteral("%1 holds %2 cards").arg(it.key()).arg(it.value()->size()));
        // Checked even after play has begun, since the number of hands does not change with the
        // moves.
        if (m_server->playersCards().size() != players)
            fail(QStringLiteral("deal"), QStringLiteral("%1 hands for %2 players").arg(m_server->playersCards().size()).arg(players));
    }
    if (type == u"gameOver" || type == u"gameOverMissingPoints") {
        // Counted per hand to catch a repeated end; m_handsEnded runs on across hands and is not
        // reset with it.
        ++m_endEventsThisHand;
        ++m_handsEnded;
        if (m_endEventsThisHand > 1)
            fail(QStringLiteral("client"), QStringLiteral("a second end-of-hand event in one hand"));
        m_handEnded = true;
        checkBoards(event);
        if (m_checkRobots)
            checkGoingOut(event);
        return;
    }
    if (m_handEnded && moveEvents().contains(type))
        fail(QStringLiteral("client"), QStringLiteral("event %1 after the end of the hand").arg(type));
}

// Checks that each board adds up and that the going-out bonus stands on the right side.
void OfflineInvariantChecker::checkBoards(const QVariantMap &event)
{
    const QVariantMap win = event.value(QStringLiteral("winnerScoreBoard")).toMap();
    const QVariantMap lose = event.value(QStringLiteral("loserScoreBoard")).toMap();
    for (const QVariantMap &b : {win, lose}) {
        int sum = 0;
        // Penalties have to come as negative rows, because the rows are simply added: 120 for
        // cards, 100 for going out and -30 for the hand must give a total of 190. A missing row
        // counts as 0.
        for (const char *k : {"cardPoints", "handPoints", "beatPoints", "deadBoughtPoints", "royalCanastaPoints",
                              "halfRoyalCanastaPoints", "cleanCanastaPoints", "canastaPoints", "red3Points"})
            sum += b.value(QString::fromLatin1(k)).toInt();
        if (sum != b.value(QStringLiteral("totalGamePoints")).toInt())
            fail(QStringLiteral("board"), QStringLiteral("total %1 is not the sum of its rows, %2")
                                              .arg(b.value(QStringLiteral("totalGamePoints")).toInt())
                                              .arg(sum));
    }
    // The ending player's side: the winner's board unless the other side won.
    const QString a = event.value(QStringLiteral("playerName")).toString();
    const QString winner = event.value(QStringLiteral("winner")).toString();
    QString partnerA;
    if (m_server)
        partnerA = m_server->getPartner(a).value(QStringLiteral("name")).toString();
    // If N ends the hand and S is named winner, N's side has the winner's board; if L is named, it
    // has the loser's. An empty winner is treated as a win for the ending side.
    const bool aWins = winner.isEmpty() || winner == a || (!partnerA.isEmpty() && winner == partnerA);
    const QVariantMap boardA = aWins ? win : lose;
    const QVariantMap boardB = aWins ? lose : win;
    if (boardB.value(QStringLiteral("beatPoints")).toInt() != 0)
        fail(QStringLiteral("board"), QStringLiteral("the going-out bonus on the side that did not end the hand"));
    // The exact bonus is required for gameOver only: 100 when isBatida is set, otherwise 0. For
    // gameOverMissingPoints just the other side's zero is checked.
    if (event.value(QStringLiteral("eventType")).toString() == u"gameOver") {
        const int expected = event.value(QStringLiteral("isBatida")).toBool() ? 100 : 0;
        if (boardA.value(QStringLiteral("beatPoints")).toInt() != expected)
            fail(QStringLiteral("board"), QStringLiteral("going-out bonus %1 on the ending side, %2 expected")
                                              .arg(boardA.value(QStringLiteral("beatPoints")).toInt())
                                              .arg(expected));
    }
}

void OfflineInvariantChecker::checkRobots(const QString &where)
{
    LocalServer *s = m_server;
    for (const auto &robot : s->robots()) {
        if (s->isDealt() && robot->myCards() != s->getPlayerCards(robot->name()))
            fail(where, QStringLiteral("%1's hand is not the server's").arg(robot->name()));
        // Equal counts mean that each started turn was closed, which holds only while no robot is
        // moving.
        if (robot->turnsStarted() != robot->turnsEnded())
            fail(where, QStringLiteral("a turn of %1 did not end").arg(robot->name()));
    }
    // The pile's previous top card in a robot's hand: taken and not laid. (A fresh
    // deck or a refilled stock makes the old card meaningless.)
    if (m_lastTop && s->gameType() != GameType::Buraco && s->mountCards().size() <= m_lastMount) {
        for (const auto &robot : s->robots()) {
            // Looks for that very card object in the hand, while the search below accepts any card
            // with the same code.
            if (!robot->myCards() || !robot->myCards()->contains(m_lastTop))
                continue;
            // The server moves cards by code: the laid or returned card may be the top
            // card's twin.
            bool laid = false;
            for (const ICard *c : s->garbageCards())
                laid = laid || c->getAsString() == m_lastTop->getAsString();
            if (const auto melds = s->getPlayerCardGames(robot->name()))
                for (const auto &m : std::as_const(*melds))
                    for (const ICard *c : m->cards())
                        laid = laid || c->getAsString() == m_lastTop->getAsString();
            if (!laid)
                fail(where, QStringLiteral("%1 took the pile and kept its top card %2 in the hand")
                                .arg(robot->name(), m_lastTop->getAsString()));
        }
    }
    // Stored last, because the check above needs the values of the previous call.
    m_lastTop = s->garbageCards().isEmpty() ? nullptr : s->garbageCards().last();
    m_lastMount = s->mountCards().size();
}

// Judges robots only, and only when the hand ended by going out; a human player's name finds no
// robot and is passed over.
void OfflineInvariantChecker::checkGoingOut(const QVariantMap &event)
{
    if (!m_server || !event.value(QStringLiteral("isBatida")).toBool())
        return;
    const QString name = event.value(QStringLiteral("playerName")).toString();
    if (!m_server->getRobot(name))
        return;
    // In BuracoFechado any canasta allows going out; in the other games it has to be a clean one.
    // One that qualifies is enough.
    const bool anyCanasta = m_server->gameType() == GameType::BuracoFechado;
    bool held = false;
    if (const auto melds = m_server->getPlayerCardGames(name))
        for (const auto &m : std::as_const(*melds)) {
            CardList cards = m->cards();
            held = held || (anyCanasta ? m_server->rules().isCanasta(cards) : m_server->rules().isCleanCanasta(cards));
        }
    if (!held)
        fail(QStringLiteral("going out"), QStringLiteral("%1 went out without the required canasta").arg(name));
}
