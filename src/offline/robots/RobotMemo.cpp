#include "offline/robots/RobotMemo.h"

RobotMemo &RobotMemo::find(const MeldRules &rules)
{
    // The games' rules are a handful of objects that live as long as the app.
    thread_local std::vector<std::pair<const MeldRules *, std::unique_ptr<RobotMemo>>> memos;
    for (auto &[r, memo] : memos)
        if (r == &rules)
            return *memo;
    memos.emplace_back(&rules, std::make_unique<RobotMemo>());
    return *memos.back().second;
}
