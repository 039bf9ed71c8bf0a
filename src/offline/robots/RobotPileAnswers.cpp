#include "offline/robots/RobotPileAnswers.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Debug.h"
#include "offline/robots/RobotCards.h"
#include "offline/robots/RobotMemo.h"
#include "rules/MeldRules.h"

namespace {

// The answers of each game's rules (a handful of objects that live as long as the app),
// for the calling thread. An answer is the places of its cards: 0 for the top card,
// k + 1 for candidates[k]. (About 150 kB a game once full.)
struct Answers
{
    RobotMemo::Table<char> table{size_t(1) << 12, 8, 4};
    std::string key;
};

Answers &answersOf(const MeldRules &rules)
{
    thread_local std::vector<std::pair<const MeldRules *, std::unique_ptr<Answers>>> all;
    for (auto &[r, answers] : all)
        if (r == &rules)
            return *answers;
    all.emplace_back(&rules, std::make_unique<Answers>());
    return *all.back().second;
}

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
    Answers &answers = answersOf(rules);
    std::string &key = answers.key;
    key.resize(size_t(candidates.size() + 1));
    char *at = key.data();
    *at++ = RobotCards::faceOf(top);
    for (const ICard *c : candidates)
        *at++ = RobotCards::faceOf(c);
    std::span<const char> found;
    if (answers.table.find(key, found)) {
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
    answers.table.remember(key, std::span<const char>(places.data(), places.size()));
    return answer;
}
