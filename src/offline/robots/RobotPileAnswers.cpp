#include "offline/robots/RobotPileAnswers.h"

#include <string>

#include "core/Debug.h"
#include "offline/robots/RobotCards.h"
#include "offline/robots/RobotMemo.h"
#include "offline/robots/RobotPile.h"
#include "rules/MeldRules.h"

namespace {

// Most candidates an answer's places can name.
constexpr qsizetype MOST_CANDIDATES = 250;

// Whether the engine lists no meld of the top card and some of the candidates, read
// from the cards alone: every meld holds MIN_GAME_SIZE cards or more (where no red
// three lies alone), and a meld of a natural top card is a run of its suit or (where
// the rules have them) a meld of its number. A run needs the two other places of a
// window of three places around it (v-2 v-1, v-1 v+1 or v+1 v+2, an ace standing high
// or low) filled, each by a natural card of its suit of that value or a wild card; a
// meld of its number two more cards, each a natural card of that number or a wild
// card. False where it cannot tell; never for
// more candidates than the engine searches (it says why it answers nothing then).
bool listsNone(const MeldRules &rules, const ICard *top, const CardList &candidates)
{
    const MeldVariant &v = rules.variant();
    if (v.loneRedThree || candidates.size() > MeldRules::MAX_SEARCH_CANDIDATES)
        return false;
    if (candidates.size() < MeldRules::MIN_GAME_SIZE - 1)
        return true;
    const ICard::Facts *f = top->facts();
    if (!f || f->wild || f->jokerCard || f->suitRank >= 4 || f->number < 1 || f->number > 14)
        return false;
    // The values of the suit's natural cards (an ace at 14 and 1), the natural cards of
    // the top card's number and the wild cards.
    quint32 values = 0;
    int sameNumber = 0;
    int wilds = 0;
    for (const ICard *c : candidates) {
        const ICard::Facts *g = c->facts();
        if (!g)
            return false;
        if (g->wild || g->jokerCard) {
            ++wilds;
            continue;
        }
        if (g->suitRank == f->suitRank && g->number >= 1 && g->number <= 14)
            values |= RobotPile::valueBits(g->number);
        sameNumber += g->number == f->number ? 1 : 0;
    }
    // A run needs the two other places of a window of three around the top card.
    constexpr int MORE = MeldRules::MIN_GAME_SIZE - 1;
    const bool ace = f->ace || f->number == 14 || f->number == 1;
    return !RobotPile::runWindowFilled(values, f->number, ace, wilds) && (!v.sameRankMelds || sameNumber + wilds < MORE);
}

} // namespace

CardList RobotPileAnswers::cheapestAround(const MeldRules &rules, ICard *top, const CardList &candidates)
{
    if (listsNone(rules, top, candidates))
        return {};
    const auto ask = [&rules, top, &candidates] {
        // The meld of the top card alone, in a list kept from search to search.
        thread_local CardList base;
        base.clear();
        base.append(top);
        const QList<CardList> found = rules.getBestPossibilities2(base, candidates);
        return found.isEmpty() ? CardList() : found.last();
    };
    // Only cards whose faces never change are asked by their faces.
    bool faces = top->facts() != nullptr && candidates.size() <= MOST_CANDIDATES;
    for (qsizetype i = 0; faces && i < candidates.size(); ++i)
        faces = candidates[i]->facts() != nullptr;
    if (!faces)
        return ask();
    RobotMemo &memo = RobotMemo::of(rules);
    std::string &key = memo.aroundKey;
    key.resize(size_t(candidates.size() + 1));
    char *at = key.data();
    *at++ = RobotCards::faceOf(top);
    for (const ICard *c : candidates)
        *at++ = RobotCards::faceOf(c);
    std::span<const char> found;
    if (memo.around.find(key, found)) {
        CardList out(qsizetype(found.size()));
        ICard **to = out.data();
        for (const char place : found)
            *to++ = place == 0 ? top : candidates[qsizetype(quint8(place)) - 1];
        return out;
    }
    // A search that wrote a log line is asked again the next time (and writes it again).
    const qint64 lines = Debug::lineCount();
    const CardList answer = ask();
    if (Debug::lineCount() != lines)
        return answer;
    std::string places;
    places.reserve(size_t(answer.size()));
    for (ICard *c : answer) {
        if (c == top) {
            places.push_back(char(0));
            continue;
        }
        const qsizetype k = candidates.indexOf(c);
        if (k < 0)
            return answer; // a card of neither: nothing to remember it by
        places.push_back(char(quint8(k + 1)));
    }
    memo.around.remember(key, std::span<const char>(places.data(), places.size()));
    return answer;
}
