#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

class LocalServer;

// The simple legal turn every scripted seat plays: draw from the stock, lay what is
// valid (extensions of the side's melds first, then the best new meld, until nothing
// more fits), discard the first card of the hand; a player whose hand runs empty while
// his side's dead pile is still due takes it and goes on. Decisions read the server's
// state; moves go through the mover (the server's operations for a robot seat, the
// facade for the human's).
class TurnScript
{
public:
    struct Mover {
        std::function<void()> draw;
        std::function<void()> takeDead;
        std::function<void(const QStringList &codes, const QString &id, int points, bool canasta, bool clean)> meld;
        std::function<void(const QString &code)> discard;
    };

    // Plays name's whole turn on server.
    void playTurn(LocalServer *server, const QString &name, const Mover &mover);

    // A script turned off plays nothing (tests that move the seats themselves).
    void setEnabled(bool on) { m_enabled = on; }
    bool enabled() const { return m_enabled; }

    // Moves played so far, all seats.
    int moves() const { return m_moves; }

private:
    void layWhatIsValid(LocalServer *server, const QString &name, const Mover &mover);
    QString nextId(LocalServer *server, const QString &name);

    QHash<QString, int> m_counters;
    int m_moves = 0;
    bool m_enabled = true;
};
