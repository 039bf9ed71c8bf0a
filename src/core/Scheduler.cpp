#include "core/Scheduler.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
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
    for (auto it = m_watched.begin(); it != m_watched.end(); ++it)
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
    // Ids only grow, so a new timer goes in last; so does its queue key most of the
    // time (the hints save the searches, a wrong one only costs the search).
    const TimerId id = m_nextId++;
    Entry &e = m_timers.try_emplace(m_timers.end(), id)->second;
    e.owner = owner;
    e.ownerKey = owner;
    e.due = now() + delayMs;
    e.period = repeat ? qMax<qint64>(1, delayMs) : 0;
    e.seq = m_nextSeq++;
    e.fn = std::move(fn);
    m_queue.emplace_hint(m_queue.end(), Key{e.due, e.seq}, id);
    watchOwner(owner);
    scheduleWake();
    return id;
}

void Scheduler::watchOwner(QObject *owner)
{
    if (m_watched.contains(owner))
        return;
    m_watched.insert(owner, QObject::connect(owner, &QObject::destroyed, [this, owner] {
        m_watched.remove(owner);
        cancelAll(owner);
    }));
}

void Scheduler::cancel(TimerId id)
{
    auto it = m_timers.find(id);
    if (it == m_timers.end())
        return;
    m_queue.erase(Key{it->second.due, it->second.seq});
    m_timers.erase(it);
}

void Scheduler::cancelAll(QObject *owner)
{
    for (auto it = m_timers.begin(); it != m_timers.end();) {
        if (it->second.ownerKey == owner) {
            m_queue.erase(Key{it->second.due, it->second.seq});
            it = m_timers.erase(it);
        } else {
            ++it;
        }
    }
}

qint64 Scheduler::nextDue() const
{
    return m_queue.empty() ? -1 : m_queue.begin()->first.due;
}

int Scheduler::fireDue(qint64 until)
{
    // A callback may run a nested event loop (a wait for the keychain) that in turn
    // waits for a timer: passes may nest. Nothing below holds on to a queue position
    // across a callback, so a nested pass only takes timers off the queue first.
    // Timers armed (or re-armed) from here on belong to the next pass.
    const quint64 passStart = m_nextSeq;
    int fired = 0;
    while (!m_queue.empty()) {
        auto next = m_queue.end();
        for (auto q = m_queue.begin(); q != m_queue.end() && q->first.due <= until; ++q) {
            if (q->first.seq < passStart) {
                next = q;
                break;
            }
        }
        if (next == m_queue.end())
            break;
        const TimerId id = next->second;
        m_queue.erase(next);
        auto it = m_timers.find(id);
        if (it == m_timers.end())
            continue;
        Entry &e = it->second;
        if (!e.owner) { // owner already gone
            m_timers.erase(it);
            continue;
        }
        // A one-shot timer's entry goes now: its callback moves out instead of copying.
        Callback fn = e.period > 0 ? e.fn : std::move(e.fn);
        if (e.period > 0) {
            e.due += e.period;
            e.seq = m_nextSeq++;
            m_queue.emplace(Key{e.due, e.seq}, id);
        } else {
            m_timers.erase(it);
        }
        ++fired;
        runGuarded(fn);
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
