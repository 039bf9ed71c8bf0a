/*
 * Plays a robot's turn by handing the shared TurnScript a set of moves that call the server under
 * this robot's name; the script decides, the lambdas only carry out.
 */
#include "ScriptedRobot.h"

#include "TurnScript.h"
#include "offline/LocalServer.h"

ScriptedRobot::ScriptedRobot(const QString &name, LocalServer *server, TurnScript *script)
    : CanastaBaseRobot(name, server), m_script(script)
{
}

void ScriptedRobot::turnStart(bool simulation)
{
    // Neither a simulated turn nor a robot without a script counts in turns().
    if (simulation || !m_script)
        return;
    ++m_turns;
    LocalServer *s = server();
    const QString n = name();
    TurnScript::Mover mover;
    mover.draw = [s, n] { s->simulateServerSort(1, QString(), false, n); };
    mover.takeDead = [s, n] { s->simulateServerSort(11, QStringLiteral("dead1"), false, n); };
    mover.meld = [s, n](const QStringList &codes, const QString &id, int points, bool canasta, bool clean) {
        s->createCardGame(codes.join(QLatin1Char(',')), id, points, canasta, clean, false, n);
    };
    mover.discard = [s, n](const QString &code) { s->cardToGarbage(code, false, n); };
    m_script->playTurn(s, n, mover);
}
