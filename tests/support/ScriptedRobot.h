#pragma once

#include "offline/robots/CanastaBaseRobot.h"

class TurnScript;

// A robot seat driven by the test's turn script, through the server's own operations
// called with the robot's name.
class ScriptedRobot : public CanastaBaseRobot
{
public:
    ScriptedRobot(const QString &name, LocalServer *server, TurnScript *script);
    void turnStart(bool simulation) override;
    int turns() const { return m_turns; }

private:
    TurnScript *m_script = nullptr;
    int m_turns = 0;
};
