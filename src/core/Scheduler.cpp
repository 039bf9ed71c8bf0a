#include "core/Scheduler.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <exception>

#include "core/Debug.h"

namespace {
Scheduler *g_installed = nullptr;
Scheduler::ErrorHandler g_errorHandler;

Scheduler *defaultScheduler()
{
    static RealScheduler *s = new RealScheduler; // lives for the process
    return s;
}
} // namespace

qint64 Scheduler::delayOf(double ms)
{
    if (!(ms > 0))
        return 0;
    if (ms >= double(MAX_DELAY_MS))
        return MAX_DELAY_MS;
    return qint64(ms);
}

void Scheduler::setErrorHandler(ErrorHandler handler)
{
    g_errorHandler = std::move(handler);
}

void Scheduler::runGuarded(const Callback &fn)
{
    QString text;
    try {
        fn();
        return;
    } catch (const std::exception &e) {
        text = QString::fromUtf8(e.what());
    } catch (...) {
        text = QStringLiteral("unknown error");
    }
    Debug::print(QStringLiteral("timer: a callback failed: ") + text);
    if (g_errorHandler) {
        try {
            g_errorHandler(text);
        } catch (...) {
            Debug::print(QStringLiteral("timer: the error report failed too"));
        }
    }
}

Scheduler::~Scheduler()
{
    // (Read only: an empty table is walked without being made.)
    for (auto it = m_watched.cbegin(); it != m_watched.cend(); ++it)
        QObject::disconnect(it.value());
}

Scheduler *Scheduler::instance()
{
    return g_installed ? g_installed : defaultScheduler();
}

void Scheduler::setInstance(Scheduler *s)
{
    g_installed = s;
}

Scheduler::TimerId Scheduler::arm(QObject *owner, qint64 delayMs, Callback fn, bool repeat)
{
    Q_ASSERT_X(owner, "Scheduler::arm", "every timer needs an owner");
    if (!owner || !fn)
        return 0;
    delayMs = qBound<qint64>(0, delayMs, MAX_DELAY_MS);
    // Ids only grow, so a new timer goes in last.
    const TimerId id = m_nextId++;
    Entry &e = m_timers.emplace_back();
    e.id = id;
    e.owner = owner;
    e.ownerKey = owner;
    e.due = now() + delayMs;
    e.period = repeat ? qMax<qint64>(1, delayMs) : 0;
    e.seq = m_nextSeq++;
    e.fn = std::move(fn);
    enqueue(Key{e.due, e.seq}, id);
    watchOwner(owner);
    scheduleWake();
    return id;
}

std::vector<Scheduler::Entry>::iterator Scheduler::placeOf(TimerId id)
{
    return std::lower_bound(m_timers.begin(), m_timers.end(), id,
                            [](const Entry &e, TimerId wanted) { return e.id < wanted; });
}

const Scheduler::Entry *Scheduler::entryOf(TimerId id) const
{
    const auto it = const_cast<Scheduler *>(this)->placeOf(id);
    return it != m_timers.end() && it->id == id ? &*it : nullptr;
}

void Scheduler::enqueue(const Key &key, TimerId id)
{
    // A new key has the highest arm order, so it goes after every key due no later;
    // most often that is the end.
    auto at = m_queue.end();
    while (at != m_queue.begin() && key < std::prev(at)->key)
        --at;
    m_queue.insert(at, Queued{key, id});
}

void Scheduler::dequeue(const Key &key)
{
    const auto it = std::lower_bound(m_queue.begin(), m_queue.end(), key,
                                     [](const Queued &q, const Key &k) { return q.key < k; });
    if (it != m_queue.end() && !(key < it->key))
        m_queue.erase(it);
}

void Scheduler::watchOwner(QObject *owner)
{
    // Timers come in runs of one owner: the last one watched needs no lookup.
    if (owner == m_lastWatched)
        return;
    m_lastWatched = owner;
    if (m_watched.contains(owner))
        return;
    m_watched.insert(owner, QObject::connect(owner, &QObject::destroyed, [this, owner] {
        m_watched.remove(owner);
        if (m_lastWatched == owner)
            m_lastWatched = nullptr;
        cancelAll(owner);
    }));
}

void Scheduler::cancel(TimerId id)
{
    const auto it = placeOf(id);
    if (it == m_timers.end() || it->id != id)
        return;
    dequeue(Key{it->due, it->seq});
    m_timers.erase(it);
}

void Scheduler::cancelAll(QObject *owner)
{
    const auto gone = std::remove_if(m_timers.begin(), m_timers.end(), [this, owner](const Entry &e) {
        if (e.ownerKey != owner)
            return false;
        dequeue(Key{e.due, e.seq});
        return true;
    });
    m_timers.erase(gone, m_timers.end());
}

qint64 Scheduler::nextDue() const
{
    return m_queue.empty() ? -1 : m_queue.front().key.due;
}

int Scheduler::fireDue(qint64 until)
{
    // A callback may run a nested event loop (a wait for the keychain) that in turn
    // waits for a timer: passes may nest. Nothing below holds on to a queue position
    // or an entry across a callback, so a nested pass only takes timers off the queue
    // first. Timers armed (or re-armed) from here on belong to the next pass.
    const quint64 passStart = m_nextSeq;
    int fired = 0;
    while (!m_queue.empty()) {
        auto next = m_queue.end();
        for (auto q = m_queue.begin(); q != m_queue.end() && q->key.due <= until; ++q) {
            if (q->key.seq < passStart) {
                next = q;
                break;
            }
        }
        if (next == m_queue.end())
            break;
        const TimerId id = next->id;
        m_queue.erase(next);
        const auto it = placeOf(id);
        if (it == m_timers.end() || it->id != id)
            continue;
        Entry &e = *it;
        if (!e.owner) { // owner already gone
            m_timers.erase(it);
            continue;
        }
        // A one-shot timer's entry goes now: its callback moves out instead of copying.
        Callback fn = e.period > 0 ? e.fn : std::move(e.fn);
        if (e.period > 0) {
            e.due += e.period;
            e.seq = m_nextSeq++;
            enqueue(Key{e.due, e.seq}, id);
        } else {
            m_timers.erase(it);
        }
        ++fired;
        const TimerId outer = m_firing;
        m_firing = id;
        runGuarded(fn);
        m_firing = outer;
        afterCallback();
    }
    scheduleWake();
    return fired;
}

// --- RealScheduler ---------------------------------------------------------

namespace {
QElapsedTimer &wallClock()
{
    static QElapsedTimer t = [] { QElapsedTimer e; e.start(); return e; }();
    return t;
}
} // namespace

RealScheduler::RealScheduler()
    : m_host(std::make_unique<QObject>())
{
    m_timer = new QTimer(m_host.get());
    m_timer->setSingleShot(true);
    m_timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(m_timer, &QTimer::timeout, m_host.get(), [this] { fireDue(now()); });
}

RealScheduler::~RealScheduler() = default;

qint64 RealScheduler::now() const
{
    return wallClock().elapsed();
}

void RealScheduler::scheduleWake()
{
    const qint64 due = nextDue();
    if (due < 0) {
        m_timer->stop();
        return;
    }
    const qint64 wait = qMax<qint64>(0, due - now());
    if (!m_timer->isActive() || m_timer->remainingTime() > wait)
        m_timer->start(int(qMin<qint64>(wait, std::numeric_limits<int>::max())));
}

// --- VirtualScheduler ------------------------------------------------------

void VirtualScheduler::advance(qint64 ms)
{
    const qint64 target = m_now + qMax<qint64>(0, ms);
    for (;;) {
        const qint64 due = nextDue();
        if (due < 0 || due > target)
            break;
        m_now = qMax(m_now, due);
        fireDue(m_now);
    }
    m_now = target;
}

bool VirtualScheduler::runNext()
{
    const qint64 due = nextDue();
    if (due < 0)
        return false;
    m_now = qMax(m_now, due);
    fireDue(m_now);
    return true;
}

int VirtualScheduler::runUntilIdle(qint64 maxMs)
{
    const qint64 limit = m_now + maxMs;
    int fired = 0;
    for (;;) {
        const qint64 due = nextDue();
        if (due < 0 || due > limit)
            break;
        m_now = qMax(m_now, due);
        fired += fireDue(m_now);
    }
    return fired;
}
