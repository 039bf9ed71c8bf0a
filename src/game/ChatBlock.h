#pragma once

#include <QString>
#include <QtGlobal>

// The table chat's block: its end is stored under "blockChatTime" as milliseconds
// since the epoch, so it outlasts tables and restarts. The clock is the scheduler's,
// anchored once to the wall clock, so virtual time moves it too.
class ChatBlock
{
public:
    // Milliseconds since the epoch, as the scheduler's clock runs.
    static qint64 now();
    // Blocked while a stored end lies at or after now; none (or one that is not a
    // number) is not blocked.
    static bool isBlocked();
    // Stores now plus the block time.
    static void start();
    // What is left of the block, 0 when none runs.
    static qint64 remainingMs();
    // Hours, minutes and seconds, at least two digits each, joined by ":".
    static QString formatRemaining(qint64 ms);
};
