#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <memory>
#include <vector>

#include "core/Scheduler.h"

class Tween;

// The shared animation clock. It advances every tween it holds once per frame by the
// time the scheduler's clock moved since the last frame, so tests that advance a
// virtual scheduler move the tweens with it. While it holds anything it ticks itself
// on the scheduler every FRAME_MS; the stage's frame loop may also call advance(),
// which only moves the clock by the time that passed.
//
// The juggler owns the tweens added to it: a finished tween is deleted after its
// completion callback; a tween whose owner or target is destroyed is dropped.
class Juggler : public QObject
{
    Q_OBJECT
public:
    static constexpr int FRAME_MS = 16;

    Juggler();
    ~Juggler() override;

    // The app's one clock.
    static Juggler *instance();

    // Takes ownership. Adding a tween twice does nothing.
    void add(Tween *tween);
    // Stops and deletes the tween (no completion callback). Unknown tweens are ignored.
    void remove(Tween *tween);
    // Stops every tween animating target / belonging to owner.
    void removeTweens(QObject *target);
    void removeByOwner(QObject *owner);
    void purge();
    bool containsTweens(QObject *target) const;
    bool contains(const Tween *tween) const;
    int count() const;
    // Whether it holds any tween at all (running, finished or dropped, until the next
    // frame clears it).
    bool hasTweens() const { return !m_entries.empty(); }

    // Shorthand: a tween of target over seconds; properties maps names to end values,
    // with optional keys "transition" (text), "delay", "repeatCount", "reverse".
    Tween *tween(QObject *target, double seconds, const QVariantMap &properties, QObject *owner = nullptr);

    // Moves the clock to the scheduler's now.
    void advance();
    // Moves every tween by seconds (the clock's own frame step uses this).
    void advanceTime(double seconds);
    double elapsedTime() const { return m_elapsed; }

signals:
    // A tween came onto the clock: whoever runs frames on demand starts them again.
    void tweenAdded();

private:
    void ensureTicking();
    void runGuarded(const QPointer<Tween> &t, double seconds);

    struct Entry {
        QPointer<Tween> tween;
        qint64 lastMs = 0;      // scheduler time up to which this tween has run
    };
    void stopTicking();

    std::vector<Entry> m_entries;
    double m_elapsed = 0;
    qint64 m_lastAdvanceMs = -1;
    QObject *m_tickOwner = nullptr;
    std::shared_ptr<int> m_tickToken;   // shared with the armed tick; alone once it is gone
    Scheduler *m_tickScheduler = nullptr;
};
