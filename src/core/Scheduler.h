#pragma once

#include <QObject>
#include <QHash>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

class QTimer;

// The one place every one-shot or repeating timer of the app goes through.
//
// - Timers due at the same moment fire in the order they were armed.
// - A 0 ms timer is still deferred: it never fires inside arm(), and a timer armed
//   while timers fire waits for the next pass, so a chain of 0 ms timers lets the
//   event loop run (paint, input) between its links instead of freezing it.
// - Every timer belongs to an owner (a QObject); it is cancelled when the owner is
//   destroyed, so nothing fires into a dead object. cancelAll(owner) drops them all.
// - now() is the scheduler's clock in milliseconds; the tween clock reads it too.
//
// RealScheduler runs on one QTimer and the wall clock. VirtualScheduler's time only
// moves when a test advances it, jumping straight to the next due timer, so a whole
// match with its real delays runs at CPU speed.
class Scheduler
{
public:
    using TimerId = quint64;
    using Callback = std::function<void()>;
    // About 285 000 years: "never" for any timer of the app.
    static constexpr qint64 MAX_DELAY_MS = qint64(1) << 53;

    virtual ~Scheduler();

    // A delay given as a real number of milliseconds (the real tunables of Config) as
    // a timer delay: the fraction dropped, not-a-number and negatives 0, anything
    // beyond MAX_DELAY_MS (infinity included) MAX_DELAY_MS.
    static qint64 delayOf(double ms);

    // The scheduler in force (a RealScheduler unless one was installed).
    static Scheduler *instance();
    // Installs s (not owned) as the scheduler in force; nullptr restores the default.
    static void setInstance(Scheduler *s);

    // Shorthands on instance().
    static TimerId after(QObject *owner, qint64 delayMs, Callback fn) { return instance()->arm(owner, delayMs, std::move(fn), false); }
    static TimerId every(QObject *owner, qint64 periodMs, Callback fn) { return instance()->arm(owner, periodMs, std::move(fn), true); }
    static void stop(TimerId id) { if (id) instance()->cancel(id); }
    static qint64 nowMs() { return instance()->now(); }

    // Where an exception thrown by a timer's callback goes. It never leaves the
    // scheduler: it is logged, handed to this handler (the app reports it as a fatal
    // exception) and the other due timers still fire. None: only the log line.
    using ErrorHandler = std::function<void(const QString &text)>;
    static void setErrorHandler(ErrorHandler handler);

    // Arms a timer owned by owner (must not be null). A repeating timer fires every
    // delayMs (at least 1 ms apart). A negative delay counts as 0; a delay beyond
    // MAX_DELAY_MS as MAX_DELAY_MS (the clock never overflows). Returns a non-zero id.
    TimerId arm(QObject *owner, qint64 delayMs, Callback fn, bool repeat = false);
    // Cancels one timer; unknown or already fired ids are ignored.
    void cancel(TimerId id);
    // Cancels every timer of owner.
    void cancelAll(QObject *owner);
    bool isArmed(TimerId id) const { return entryOf(id) != nullptr; }
    int pendingCount() const { return int(m_timers.size()); }
    // The id of the timer whose callback runs now (the innermost one while passes nest);
    // 0 outside every callback.
    TimerId firingId() const { return m_firing; }

    virtual qint64 now() const = 0;

protected:
    struct Entry {
        TimerId id = 0;
        QPointer<QObject> owner;
        QObject *ownerKey = nullptr;
        qint64 due = 0;
        qint64 period = 0;
        quint64 seq = 0;
        Callback fn;
    };
    // Runs every timer due at or before `until` that was armed before this pass, in
    // (due, arm order) order; returns how many fired.
    int fireDue(qint64 until);
    // Runs one callback; an exception it throws is reported, not passed on.
    static void runGuarded(const Callback &fn);
    // Due time of the earliest timer, or -1 when none is armed.
    qint64 nextDue() const;
    virtual void scheduleWake() = 0;
    // Runs after every timer callback of fireDue (the virtual scheduler's test hook).
    virtual void afterCallback() {}

private:
    struct Key {
        qint64 due;
        quint64 seq;
        bool operator<(const Key &o) const { return due != o.due ? due < o.due : seq < o.seq; }
    };
    struct Queued {
        Key key;
        TimerId id;
    };
    void watchOwner(QObject *owner);
    const Entry *entryOf(TimerId id) const;
    // Where the entry of id is (or would go) in m_timers.
    std::vector<Entry>::iterator placeOf(TimerId id);
    void enqueue(const Key &key, TimerId id);
    void dequeue(const Key &key);
    // The armed timers in id order (ids only grow, so a new one goes last) and the
    // queue in (due, arm order) order: a handful of timers is the common case, and
    // flat lists keep arming and firing free of per-timer allocations.
    std::vector<Entry> m_timers;
    std::vector<Queued> m_queue;
    QHash<QObject *, QMetaObject::Connection> m_watched;
    QObject *m_lastWatched = nullptr;
    quint64 m_nextId = 1;
    quint64 m_nextSeq = 1;
    TimerId m_firing = 0;
};

class RealScheduler : public Scheduler
{
public:
    RealScheduler();
    ~RealScheduler() override;
    qint64 now() const override;

protected:
    void scheduleWake() override;

private:
    std::unique_ptr<QObject> m_host;
    QTimer *m_timer = nullptr;
};

class VirtualScheduler : public Scheduler
{
public:
    explicit VirtualScheduler(qint64 startMs = 0) : m_now(startMs) {}
    qint64 now() const override { return m_now; }

    // Moves time forward by ms, firing everything due on the way in order.
    void advance(qint64 ms);
    // Fires the earliest due timer (and any due with it), moving time to it.
    // Returns false when nothing is armed.
    bool runNext();
    // Runs timers until none is armed or time has moved by maxMs; returns the
    // number of timer firings.
    int runUntilIdle(qint64 maxMs = 24LL * 3600 * 1000);

    // Runs after every timer callback (tests check their invariants there); none by
    // default. A callback that throws still runs it.
    void setAfterEachCallback(Callback fn) { m_afterEach = std::move(fn); }

protected:
    void scheduleWake() override {}
    void afterCallback() override
    {
        if (m_afterEach)
            m_afterEach();
    }

private:
    qint64 m_now;
    Callback m_afterEach;
};

// Installs a VirtualScheduler for the lifetime of a test scope.
class ScopedVirtualScheduler
{
public:
    explicit ScopedVirtualScheduler(qint64 startMs = 0) : m_sched(startMs) { Scheduler::setInstance(&m_sched); }
    ~ScopedVirtualScheduler() { Scheduler::setInstance(nullptr); }
    VirtualScheduler *operator->() { return &m_sched; }
    VirtualScheduler &get() { return m_sched; }

private:
    VirtualScheduler m_sched;
};
