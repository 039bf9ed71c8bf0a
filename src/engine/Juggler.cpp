/*
 * Keeps a list of tweens and runs each by the scheduler time that passed since its own last run.
 * Removal only empties an entry and deletes its tween later; advance() erases empty entries after
 * its loop, so a tween's callback may add or remove tweens while the list is being walked. add()
 * and advance() arm a repeating tick on the scheduler, and advance() stops it once the list is
 * empty.
 */
#include "engine/Juggler.h"

#include "core/Debug.h"

#include "engine/Tween.h"

#include <algorithm>

Juggler::Juggler() = default;

Juggler::~Juggler()
{
    stopTicking();
    for (Entry &e : m_entries)
        delete e.tween.data();
}

Juggler *Juggler::instance()
{
    static Juggler *j = new Juggler; // lives for the process
    return j;
}

void Juggler::add(Tween *tween)
{
    if (!tween || contains(tween))
        return;
    Entry e;
    e.tween = tween;
    // Time before this moment is not charged to the tween: added at 1010 ms and advanced at 1016
    // ms, it runs 6 ms.
    e.lastMs = Scheduler::nowMs();
    m_entries.push_back(e);
    ensureTicking();
    emit tweenAdded();
}

void Juggler::remove(Tween *tween)
{
    if (!tween)
        return;
    for (Entry &e : m_entries)
        if (e.tween == tween) {
            // The entry stays in the vector, because a tween's callback may call this while
            // advance() walks it by index; deleteLater() likewise lets the running tween return
            // first.
            e.tween = nullptr;
            tween->deleteLater();
        }
}

void Juggler::removeTweens(QObject *target)
{
    if (!target)
        return;
    for (Entry &e : m_entries)
        if (e.tween && e.tween->target() == target) {
            e.tween->deleteLater();
            e.tween = nullptr;
        }
}

void Juggler::removeByOwner(QObject *owner)
{
    if (!owner)
        return;
    for (Entry &e : m_entries)
        if (e.tween && e.tween->owner() == owner) {
            e.tween->deleteLater();
            e.tween = nullptr;
        }
}

void Juggler::purge()
{
    for (Entry &e : m_entries)
        if (e.tween) {
            e.tween->deleteLater();
            e.tween = nullptr;
        }
}

bool Juggler::containsTweens(QObject *target) const
{
    return std::any_of(m_entries.begin(), m_entries.end(), [target](const Entry &e) {
        return e.tween && !e.tween->isComplete() && e.tween->target() == target;
    });
}

bool Juggler::contains(const Tween *tween) const
{
    // Finished tweens still count until they are cleared. An emptied entry equals null, which is
    // why add() tests for null first.
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [tween](const Entry &e) { return e.tween == tween; });
}

int Juggler::count() const
{
    return int(std::count_if(m_entries.begin(), m_entries.end(), [](const Entry &e) {
        return e.tween && !e.tween->isComplete() && e.tween->target() && e.tween->owner();
    }));
}

Tween *Juggler::tween(QObject *target, double seconds, const QVariantMap &properties, QObject *owner)
{
    // The transition goes to the constructor, so the loop skips it. A key that is none of the four
    // options is taken as a property to animate.
    auto *t = new Tween(target, seconds, properties.value(QStringLiteral("transition"), QStringLiteral("linear")).toString(), owner);
    for (auto it = properties.begin(); it != properties.end(); ++it) {
        const QString &k = it.key();
        if (k == QLatin1String("transition"))
            continue;
        if (k == QLatin1String("delay"))
            t->setDelay(it.value().toDouble());
        else if (k == QLatin1String("repeatCount"))
            t->setRepeatCount(it.value().toInt());
        else if (k == QLatin1String("reverse"))
            t->setReverse(it.value().toBool());
        else
            t->animate(k.toUtf8().constData(), it.value().toDouble());
    }
    add(t);
    return t;
}

void Juggler::advance()
{
    const qint64 now = Scheduler::nowMs();
    if (m_lastAdvanceMs >= 0 && now > m_lastAdvanceMs)
        m_elapsed += double(now - m_lastAdvanceMs) / 1000.0;
    m_lastAdvanceMs = now;
    // Each tween runs by the time since it last ran, so a tween added between two
    // frames gets exactly the time it has been on the clock.
    const size_t n = m_entries.size();
    // n is fixed beforehand so tweens added by callbacks wait for the next frame; the size is
    // tested again because a callback that calls advance() can shrink the list.
    for (size_t i = 0; i < n && i < m_entries.size(); ++i) {
        Entry &e = m_entries[i];
        if (!e.tween)
            continue;
        qint64 delta = now - e.lastMs;
        // Stored before the tween runs, so a nested advance() does not give it the same time
        // twice.
        e.lastMs = now;
        if (delta <= 0)
            continue;      // no time passed (or a new clock started behind us)
        QPointer<Tween> t = e.tween;
        if (!t->target() || !t->owner())
            continue;      // dropped below
        runGuarded(t, double(delta) / 1000.0);
    }
    // Drop finished tweens and those whose owner or target is gone.
    for (Entry &e : m_entries) {
        if (!e.tween)
            continue;
        if (e.tween->isComplete() || !e.tween->target() || !e.tween->owner()) {
            e.tween->deleteLater();
            e.tween = nullptr;
        }
    }
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(), [](const Entry &e) { return !e.tween; }),
                    m_entries.end());
    if (m_entries.empty())
        stopTicking();
    else
        ensureTicking();
}

void Juggler::advanceTime(double seconds)
{
    if (seconds <= 0)
        return;
    // Entries keep their lastMs, so the next advance() still gives the full scheduler time on top
    // of this step.
    m_elapsed += seconds;
    const size_t n = m_entries.size();
    for (size_t i = 0; i < n && i < m_entries.size(); ++i) {
        QPointer<Tween> t = m_entries[i].tween;
        if (t && t->target() && t->owner())
            runGuarded(t, seconds);
    }
}

void Juggler::runGuarded(const QPointer<Tween> &t, double seconds)
{
    // An error in one tween's callbacks stays inside this frame: it is written to the
    // debug output and that tween is dropped; the other tweens go on.
    try {
        t->advanceTime(seconds);
        return;
    } catch (const std::exception &e) {
        Debug::print(QStringLiteral("ERRO INTERNO: ") + QString::fromLocal8Bit(e.what()));
    } catch (...) {
        Debug::print(QStringLiteral("ERRO INTERNO: erro desconhecido"));
    }
    if (t)
        remove(t);
}

void Juggler::ensureTicking()
{
    if (m_entries.empty())
        return;
    Scheduler *s = Scheduler::instance();
    // The token is held by this object and by the armed callback, so a use count of 1 means the
    // scheduler has let the callback go and a new tick is needed; a different scheduler instance
    // needs one too.
    if (m_tickOwner && m_tickToken && m_tickToken.use_count() > 1 && m_tickScheduler == s)
        return;
    stopTicking();
    m_tickOwner = new QObject;
    m_tickToken = std::make_shared<int>(0);
    m_tickScheduler = s;
    const qint64 now = s->now();
    // An entry at 5000 ms on a new clock that reads 40 ms is set to 40, so an advance at 56 ms
    // runs it 16 ms instead of skipping it.
    for (Entry &e : m_entries)
        if (e.lastMs > now)
            e.lastMs = now;   // a fresh clock: start counting from its now
    std::shared_ptr<int> token = m_tickToken;
    Scheduler::every(m_tickOwner, FRAME_MS, [this, token] { advance(); });
}

void Juggler::stopTicking()
{
    // Deleting the owner cancels its timer in whichever scheduler still holds it.
    delete m_tickOwner;
    m_tickOwner = nullptr;
    m_tickToken.reset();
    m_tickScheduler = nullptr;
}
