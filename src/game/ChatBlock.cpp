/*
 * Stores when the chat block ends and compares that with a clock made of one wall-clock reading
 * plus the scheduler's elapsed time. start() writes the end; isBlocked() and remainingMs() read it
 * back through storedEnd(), which separates a missing or non-numeric value from a real one.
 */
#include "game/ChatBlock.h"

#include "core/Config.h"
#include "core/Scheduler.h"
#include "core/SharedObjectManager.h"

#include <QDateTime>

namespace {
struct Anchor
{
    const Scheduler *scheduler = nullptr;
    qint64 schedulerMs = 0;
    qint64 epochMs = 0;
};
} // namespace

qint64 ChatBlock::now()
{
    static Anchor anchor;
    const Scheduler *s = Scheduler::instance();
    // Readings of two scheduler instances cannot be compared, so a new instance gets a new anchor.
    if (anchor.scheduler != s) {
        anchor = {s, s->now(), QDateTime::currentMSecsSinceEpoch()};
    }
    return anchor.epochMs + (s->now() - anchor.schedulerMs);
}

static qint64 storedEnd(bool *ok)
{
    const QVariant v = SharedObjectManager::getData(SharedObjectManager::SHARED_BLOCK_CHAT_TIME);
    *ok = false;
    if (!v.isValid() || v.isNull())
        return 0;
    return v.toLongLong(ok);
}

bool ChatBlock::isBlocked()
{
    bool ok = false;
    const qint64 end = storedEnd(&ok);
    return ok && end >= now();
}

void ChatBlock::start()
{
    SharedObjectManager::setData(SharedObjectManager::SHARED_BLOCK_CHAT_TIME,
                                 now() + Scheduler::delayOf(Config::CONFIG_BLOCK_CHAT_TIME));
}

qint64 ChatBlock::remainingMs()
{
    bool ok = false;
    const qint64 end = storedEnd(&ok);
    return ok ? qMax<qint64>(0, end - now()) : 0;
}

QString ChatBlock::formatRemaining(qint64 ms)
{
    // 3725000 ms is 3725 s and gives "01:02:05"; hours may pass 99.
    const qint64 s = qMax<qint64>(0, ms) / 1000;
    auto two = [](qint64 n) { return QString::number(n).rightJustified(2, QLatin1Char('0')); };
    return two(s / 3600) + QLatin1Char(':') + two((s / 60) % 60) + QLatin1Char(':') + two(s % 60);
}
