#include "offline/robots/RobotPileAnswers.h"

#include <string>

#include "core/Debug.h"
#include "offline/robots/RobotCards.h"
#include "offline/robots/RobotMemo.h"
#include "rules/MeldRules.h"

namespace {

// Most candidates an answer's places can name.
constexpr qsizetype MOST_CANDIDATES = 250;

} // namespace

CardList RobotPileAnswers::cheapestAround(const MeldRules &rules, ICard *top, const CardList &candidates)
{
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
