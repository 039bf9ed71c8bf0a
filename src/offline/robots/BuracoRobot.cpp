#include "offline/robots/BuracoRobot.h"

#include "offline/LocalServer.h"
#include "offline/robots/RobotCards.h"
#include "rules/MeldRules.h"

namespace {

// The cards of a meld's suit (that of its first natural card) with a second 2 of it;
// none when the meld has no natural card.
CardList suitCardsOf(const CardList &cards, const CardList &meld)
{
    for (const ICard *c : meld)
        if (!c->isJoker())
            return RobotCards::bySuitSecondWild(cards, c);
    return MeldRules::cardsByNipeWithSecondWild(cards, QString());
}

int wildsIn(const CardList &cards)
{
    int n = 0;
    for (const ICard *c : cards)
        n += c->isJoker() ? 1 : 0;
    return n;
}

} // namespace

bool BuracoRobot::verifyToTakeGarbage()
{
    const CardList &pile = server()->getGarbageCards();
    // A big pile is worth taking whatever it holds.
    if (pile.size() > 10)
        return true;
    // A short hand whose every card would feed an opposing meld: better the pile.
    const CardList &hand = *myCards();
    if (hand.size() <= 4 && pile.size() >= 2) {
        const auto theirs = getOpponentCardGames();
        bool all = true;
        for (ICard *c : hand) {
            bool fits = false;
            if (theirs)
                for (const auto &m : std::as_const(*theirs))
                    fits = fits || !bestGame2(m->cards(), CardList{c}).isEmpty();
            all = all && fits;
        }
        if (all)
            return true;
    }
    // The pile alone holds a meld.
    return !pile.isEmpty() && !rules().getBestPossibilities(pile).isEmpty();
}

bool BuracoRobot::verifyCardGamesToTakeGarbage()
{
    const CardList &pile = server()->getGarbageCards();
    const auto melds = getMyCardGames();
    if (pile.isEmpty() || !melds)
        return false;
    const CardList pileWilds = MeldRules::jokersFromCardList(pile);
    for (const auto &m : std::as_const(*melds)) {
        CardList candidates = suitCardsOf(pile, m->cards());
        if (!pileWilds.isEmpty() && wildsIn(candidates) + wildsIn(m->cards()) <= 1
            && !candidates.contains(pileWilds.first()))
            candidates.append(pileWilds.first());
        // A card the meld holds already adds nothing (but an ace or a wild card may).
        RobotCards::FaceSet own;
        for (const ICard *c : m->cards())
            own.insert(c);
        for (qsizetype i = candidates.size() - 1; i >= 0; --i) {
            const ICard *c = candidates[i];
            if (!c->isAce() && !c->isJoker() && own.contains(c))
                candidates.removeAt(i);
        }
        if (!candidates.isEmpty() && !bestGame2(m->cards(), candidates).isEmpty())
            return true;
    }
    return false;
}

bool BuracoRobot::verifyHandCardsToTakeGarbage()
{
    const CardList &pile = server()->getGarbageCards();
    if (pile.isEmpty())
        return false;
    const CardList all = *myCards() + pile;
    const CardList allWilds = MeldRules::jokersFromCardList(all);
    for (const char suit : {'P', 'C', 'E', 'O'}) {
        CardList candidates = RobotCards::bySuitSecondWild(all, suit);
        if (candidates.size() < rules().variant().maxGameSize && wildsIn(candidates) <= 1 && !allWilds.isEmpty()
            && !candidates.contains(allWilds.first()))
            candidates.append(allWilds.first());
        const CardList best = bestGame(candidates);
        for (ICard *c : best)
            if (pile.contains(c))
                return true;
    }
    return false;
}

bool BuracoRobot::verifyToTakeGarbageOneCard()
{
    // No take once the stock is empty: the hand ends before the pile could be used.
    if (server()->mountCards().isEmpty())
        return false;
    // The last card and a one-card pile, the dead pile taken and no clean canasta: only
    // for a clean canasta made of the two.
    const CardList &pile = server()->getGarbageCards();
    const CardList &hand = *myCards();
    if (hand.size() != 1 || pile.size() != 1 || !_hasDeadBought || _hasCleanCanastra)
        return true;
    if (const auto melds = getMyCardGames())
        for (const auto &m : std::as_const(*melds)) {
            CardList base = m->cards();
            QList<CardList> better = rules().getBestPossibilities2(base, CardList{hand.first(), pile.first()});
            if (!better.isEmpty() && rules().isCleanCanasta(better.first()))
                return true;
        }
    return false;
}
