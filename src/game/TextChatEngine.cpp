/*
 * Counts chat attempts and refuses bursts by the scheduler's clock: maxMessagesOnChatReached()
 * counts and decides, restart() opens a fresh window.
 */
#include "game/TextChatEngine.h"

#include "core/Scheduler.h"

QString TextChatEngine::alertText()
{
    return QStringLiteral("Aguarde alguns segundos para enviar novas mensagens.");
}

TextChatEngine::TextChatEngine()
    : initTimeToCheck(Scheduler::nowMs())
{
}

void TextChatEngine::restart(qint64 now)
{
    initTimeToCheck = now;
    lastTimeLocked = 0;
    locked = false;
    totalMessages = 0;
}

bool TextChatEngine::maxMessagesOnChatReached()
{
    ++totalMessages;
    if (totalMessages <= MAX_MESSAGES)
        return false;
    const qint64 now = Scheduler::nowMs();
    lastTimeToCheck = now;
    // Refused attempts do not move lastTimeLocked: a lock set at 4000 refuses until 8999, and an
    // attempt at 9000 passes.
    if (locked) {
        if (now - lastTimeLocked < MAX_TIME)
            return true;
        restart(now);
        return false;
    }
    if (now - initTimeToCheck < MAX_TIME) {
        lastTimeLocked = now;
        locked = true;
        return true;
    }
    restart(now);
    return false;
}
