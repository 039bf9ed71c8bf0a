#pragma once

#include "core/Scheduler.h"

#include <QString>

class GameBuracoScreen;

// The timed side of the local player's turn while a match is played online: after the
// drawing time the screen draws for him, after the discarding time it discards a card
// at random, and 3.6 s before either the warning "tictac" sounds. Every automatic play
// is counted over the screen's whole life; when the count reaches the configured limit
// the player is told that he was disconnected for inactivity and the match goes on
// offline. Offline (a match played offline from the start, or taken over) nothing is
// armed.
//
// The timers belong to the screen, so they die with it.
class AutomaticPlays
{
public:
    static constexpr qint64 TIC_TAC_BEFORE_MS = 3600;
    static inline const QString DEFAULT_LIMIT = QStringLiteral("3");

    explicit AutomaticPlays(GameBuracoScreen *screen) : m_screen(screen) {}

    // Cancels both timers and, in a step the local player must end, arms them again
    // from zero (online only).
    void verify(const QString &step, bool online);
    // Cancels the pending automatic play and its warning, and stops the sound.
    void cancel();

    // The automatic plays of the screen's open Buraco turn.
    void automaticBuyCard();
    void automaticDiscard();
    void timeToPlayTicTac();

    int automaticPlayed() const { return m_automaticPlayed; }
    // Stores the count; at the limit the player is told and the match goes offline.
    void setAutomaticPlayed(int value);

    // The configured limit: a whole number of at least 1, else the default 3.
    static int limitOf(const QString &text);

    Scheduler::TimerId stepTimer = 0;
    Scheduler::TimerId timerToPlayTicTac = 0;
    // Scheduler time of the latest warning sound (-1: none yet).
    qint64 lastTicTacAtMs = -1;

private:
    GameBuracoScreen *m_screen;
    int m_automaticPlayed = 0;
};
