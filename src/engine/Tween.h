#pragma once

#include <QByteArray>
#include <QEasingCurve>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

// A tween moves numeric properties of a target object to end values over a time in
// seconds, along a named transition. It runs on the shared clock (Juggler), which
// takes its time from the scheduler, so tests drive it with virtual time.
//
//   auto *t = new Tween(card, 0.4, "easeInOut");
//   t->animate("x", 120); t->animate("alpha", 1);
//   t->setOnComplete([] { ... });
//   Juggler::instance()->add(t);
//
// Properties are Qt properties of the target (Sprite has x, y, alpha, scaleX, scaleY,
// scale, rotation in radians, pivotX, pivotY, width, height); a setter function can be
// animated too with animateWith(). Start values are read when the tween starts (after
// its delay). A tween belongs to an owner (its target unless told otherwise) and is
// dropped, without its callbacks, when either is destroyed.
//
// Transition names: "linear", "easeIn", "easeOut", "easeInOut", "easeOutIn", and the
// same four with the suffixes "Back", "Elastic" and "Bounce" ("easeInBack",
// "easeOutElastic", "easeInOutBounce", ...). An unknown name counts as "linear".
class Tween : public QObject
{
    Q_OBJECT
public:
    Tween(QObject *target, double timeSeconds, const QString &transition = QStringLiteral("linear"),
          QObject *owner = nullptr);
    ~Tween() override;

    void animate(const char *property, double endValue);
    // Animates through a setter from a fixed start value.
    void animateWith(std::function<void(double)> setter, double from, double to);
    void moveTo(double x, double y) { animate("x", x); animate("y", y); }
    void scaleTo(double s) { animate("scaleX", s); animate("scaleY", s); }
    void fadeTo(double alpha) { animate("alpha", alpha); }

    void setDelay(double seconds) { m_currentTime = m_currentTime + m_delay - seconds; m_delay = seconds; }
    double delay() const { return m_delay; }
    // 1 plays once; 0 repeats without end.
    void setRepeatCount(int n) { m_repeatCount = n; }
    void setRepeatDelay(double seconds) { m_repeatDelay = seconds; }
    void setReverse(bool r) { m_reverse = r; }
    void setRoundToInt(bool r) { m_roundToInt = r; }

    void setOnStart(std::function<void()> f) { m_onStart = std::move(f); }
    void setOnUpdate(std::function<void()> f) { m_onUpdate = std::move(f); }
    void setOnRepeat(std::function<void()> f) { m_onRepeat = std::move(f); }
    void setOnComplete(std::function<void()> f) { m_onComplete = std::move(f); }

    QObject *target() const { return m_target; }
    QObject *owner() const { return m_owner; }
    double totalTime() const { return m_totalTime; }
    double currentTime() const { return m_currentTime; }
    double progress() const;            // eased, 0..1
    bool isComplete() const { return m_complete; }
    QString transition() const { return m_transitionName; }

    // Moves the tween by passedTime seconds. The juggler calls this.
    void advanceTime(double passedTime);
    // Rewinds to the start with a new target and time (reuses the tween).
    void reset(QObject *target, double timeSeconds, const QString &transition = QStringLiteral("linear"));

    // The easing curve of a transition name.
    static QEasingCurve curveFor(const QString &transition);
    static bool isKnownTransition(const QString &transition);

private:
    struct Prop {
        QByteArray name;
        std::function<void(double)> setter;
        double start = 0;
        double end = 0;
        bool fixedStart = false;
    };
    void readStartValues();
    void apply(double ratio);

    QPointer<QObject> m_target;
    QPointer<QObject> m_owner;
    std::vector<Prop> m_props;
    QEasingCurve m_curve;
    QString m_transitionName;
    double m_totalTime = 0;
    double m_currentTime = 0;
    double m_delay = 0;
    double m_repeatDelay = 0;
    int m_repeatCount = 1;
    int m_currentCycle = -1;
    bool m_reverse = false;
    bool m_roundToInt = false;
    bool m_complete = false;
    std::function<void()> m_onStart, m_onUpdate, m_onRepeat, m_onComplete;
};
