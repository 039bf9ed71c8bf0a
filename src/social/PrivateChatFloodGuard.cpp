/*
 * Counts attempts against the clock values its caller passes in, and looks at the times only once
 * the count exceeds MAX_MESSAGES.
 */
#include "social/PrivateChatFloodGuard.h"

PrivateChatFloodGuard::PrivateChatFloodGuard(qint64 nowMs) : initTimeToCheck(nowMs) {}

bool PrivateChatFloodGuard::maxMessagesOnChatReached(qint64 now)
{
    if (++totalMessages <= MAX_MESSAGES)
        return false;
    // The attempt that restarts the window passes uncounted.
    auto restart = [&] {
        initTimeToCheck = now;
        lastTimeLocked = 0;
        totalMessages = 0;
        return false;
    };
    if (lastTimeLocked > 0)
        return now - lastTimeLocked < MAX_TIME ? true : restart();
    if (now - initTimeToCheck < MAX_TIME) {
        lastTimeLocked = now;
        return true;
    }
    return restart();
}
