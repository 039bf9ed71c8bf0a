#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class MeldRules;

// What the robots of one game have asked the meld engine, kept for the questions that
// come again: the engine reads nothing of a card but its face, so the same faces in
// the same order always get the same answer, whichever robot, turn or hand asks. Each
// thread keeps its own memory for each game's rules (robots play on the thread of
// their server), bounded: past MAX_ENTRIES answers a map starts again.
class RobotMemo
{
public:
    static constexpr size_t MAX_ENTRIES = size_t(1) << 15;

    // The calling thread's memory of the robots playing by rules.
    static RobotMemo &of(const MeldRules &rules);

    // bestGame()/bestGame2(): key the faces of base and candidates, value the places
    // in candidates of the answer's cards, in the answer's order.
    std::unordered_map<std::string, std::string> answers;
    // The discard ranking's weights of a list's cards (by place), by a key of the
    // ranking's table, the kind of list and the faces.
    std::unordered_map<std::string, std::vector<int>> weights;
    // Facts of a meld read on a copy of its cards (total, kind), by the faces and the
    // question.
    std::unordered_map<std::string, int> facts;
    // The key being built, kept to spare its memory.
    std::string key;

    template<typename Map, typename Value>
    static auto &remember(Map &map, const std::string &key, Value &&value)
    {
        if (map.size() >= MAX_ENTRIES)
            map.clear();
        return map.emplace(key, std::forward<Value>(value)).first->second;
    }
};
