/*
 * Moves numbers on a target, by property name or through a setter, from start to end values along
 * an easing curve. advanceTime() adds the passed time to m_currentTime, eases the elapsed share of
 * the pass and has apply() write the values. The time is negative while a delay runs, and
 * m_currentCycle is -1 until the first pass begins, when readStartValues() fetches the starts.
 * Callbacks may delete the tween, so advanceTime() watches itself through a guarded pointer.
 */
#include "engine/Tween.h"

#include <QHash>
#include <QVariant>
#include <QtMath>

namespace {
struct TransitionTable {
    QHash<QString, QEasingCurve::Type> map;
    TransitionTable()
    {
        map.insert(QStringLiteral("linear"), QEasingCurve::Linear);
        map.insert(QStringLiteral("easeIn"), QEasingCurve::InCubic);
        map.insert(QStringLiteral("easeOut"), QEasingCurve::OutCubic);
        map.insert(QStringLiteral("easeInOut"), QEasingCurve::InOutCubic);
        map.insert(QStringLiteral("easeOutIn"), QEasingCurve::OutInCubic);
        map.insert(QStringLiteral("easeInBack"), QEasingCurve::InBack);
        map.insert(QStringLiteral("easeOutBack"), QEasingCurve::OutBack);
        map.insert(QStringLiteral("easeInOutBack"), QEasingCurve::InOutBack);
        map.insert(QStringLiteral("easeOutInBack"), QEasingCurve::OutInBack);
        map.insert(QStringLiteral("easeInElastic"), QEasingCurve::InElastic);
        map.insert(QStringLiteral("easeOutElastic"), QEasingCurve::OutElastic);
        map.insert(QStringLiteral("easeInOutElastic"), QEasingCurve::InOutElastic);
        map.insert(QStringLiteral("easeOutInElastic"), QEasingCurve::OutInElastic);
        map.insert(QStringLiteral("easeInBounce"), QEasingCurve::InBounce);
        map.insert(QStringLiteral("easeOutBounce"), QEasingCurve::OutBounce);
        map.insert(QStringLiteral("easeInOutBounce"), QEasingCurve::InOutBounce);
        map.insert(QStringLiteral("easeOutInBounce"), QEasingCurve::OutInBounce);
    }
};
const TransitionTable &table()
{
    // Built on first use, so a lookup also works while other static objects are still being
    // constructed.
    static const TransitionTable t;
    return t;
}
} // namespace

QEasingCurve Tween::curveFor(const QString &transition)
{
    QEasingCurve c(table().map.value(transition, QEasingCurve::Linear));
    if (c.type() == QEasingCurve::InElastic || c.type() == QEasingCurve::OutElastic
        || c.type() == QEasingCurve::InOutElastic || c.type() == QEasingCurve::OutInElastic) {
        c.setAmplitude(1.0);
        c.setPeriod(0.3);
    }
    return c;
}

bool Tween::isKnownTransition(const QString &transition)
{
    return table().map.contains(transition);
}

// Without an owner the target takes that role. A later reset() changes the target but not the
// owner.
Tween::Tween(QObject *target, double timeSeconds, const QString &transition, QObject *owner)
    : m_owner(owner ? owner : target)
{
    reset(target, timeSeconds, transition);
}

Tween::~Tween() = default;

void Tween::reset(QObject *target, double timeSeconds, const QString &transition)
{
    m_target = target;
    // The floor keeps the divisions by m_totalTime defined when a time of zero or less is given.
    m_totalTime = qMax(0.0001, timeSeconds);
    m_currentTime = 0;
    m_transitionName = transition;
    m_curve = curveFor(transition);
    m_props.clear();
    // Marks the first pass as not begun, so start values are read afresh from the new target.
    m_currentCycle = -1;
    m_complete = false;
}

void Tween::animate(const char *property, double endValue)
{
    Prop p;
    p.name = property;
    p.end = endValue;
    // A property given twice keeps the last end value.
    for (Prop &q : m_props)
        if (!q.setter && q.name == p.name) {
            q.end = endValue;
            return;
        }
    m_props.push_back(std::move(p));
}

void Tween::animateWith(std::function<void(double)> setter, double from, double to)
{
    Prop p;
    p.setter = std::move(setter);
    p.start = from;
    p.end = to;
    // Keeps readStartValues() from replacing the given start. Setters cannot be compared, so each
    // call adds an entry.
    p.fixedStart = true;
    m_props.push_back(std::move(p));
}

double Tween::progress() const
{
    // The clamp makes a running delay count as 0. A reversed pass is not mirrored here, and Back
    // or Elastic curves can return values outside 0..1.
    return m_curve.valueForProgress(qBound(0.0, m_currentTime / m_totalTime, 1.0));
}

void Tween::readStartValues()
{
    for (Prop &p : m_props) {
        if (p.fixedStart || !m_target)
            continue;
        bool ok = false;
        p.start = m_target->property(p.name.constData()).toDouble(&ok);
        Q_ASSERT_X(ok, "Tween", "the target has no numeric property of that name");
        // With asserts disabled, equal start and end values hold the property at its end value for
        // the whole tween.
        if (!ok)
            p.start = p.end;
    }
}

void Tween::apply(double ratio)
{
    for (const Prop &p : m_props) {
        // From 5 to 10 at ratio 0.5 gives 7.5, which m_roundToInt turns into 8.
        double v = p.start + (p.end - p.start) * ratio;
        if (m_roundToInt)
            v = std::round(v);
        if (p.setter)
            p.setter(v);
        else if (m_target)
            m_target->setProperty(p.name.constData(), v);
    }
}

void Tween::advanceTime(double passedTime)
{
    QPointer<Tween> self(this);
    // Time beyond the end of a pass carries over into the next one (a repeat). The
    // passes run one after another here, so a long pause of an endless tween cannot
    // nest a call per pass.
    for (;;) {
        if (m_complete || passedTime < 0)
            return;
        const double previousTime = m_currentTime;
        // The rest includes any delay still to run. An endless tween of 1 s given 2.5 s at time 0,
        // with no repeat delay, finishes two passes, carrying over 1.5 s and then 0.5 s, and stops
        // halfway through the third.
        const double restTime = m_totalTime - m_currentTime;
        const double carryOver = passedTime > restTime ? passedTime - restTime : 0.0;
        m_currentTime += passedTime;

        if (m_currentTime <= 0)
            return;               // still in the delay
        if (m_currentTime > m_totalTime)
            m_currentTime = m_totalTime;

        // True only for the first pass; repeats keep the start values read here, although the
        // properties have moved since.
        if (m_currentCycle < 0 && previousTime <= 0 && m_currentTime > 0) {
            m_currentCycle++;
            readStartValues();
            if (m_onStart) {
                m_onStart();
                if (!self)
                    return;
            }
        }

        double ratio = m_currentTime / m_totalTime;
        // Cycles count from 0, so the second, fourth and later even passes run backwards. The
        // ratio is flipped before easing: a quarter into a backward "easeIn" pass the curve gets
        // 0.75 and gives about 0.42.
        const bool reversed = m_reverse && (m_currentCycle % 2 == 1);
        if (reversed)
            ratio = 1.0 - ratio;
        apply(m_curve.valueForProgress(ratio));

        if (m_onUpdate) {
            m_onUpdate();
            if (!self)
                return;
        }

        if (previousTime < m_totalTime && m_currentTime >= m_totalTime) {
            // The count includes the pass just finished: 3 drops to 2, then to 1, and the third
            // pass completes the tween.
            if (m_repeatCount == 0 || m_repeatCount > 1) {
                // Starting below zero makes the next pass wait out the repeat delay through the
                // same check as the first delay.
                m_currentTime = -m_repeatDelay;
                m_currentCycle++;
                if (m_repeatCount > 1)
                    m_repeatCount--;
                if (m_onRepeat) {
                    m_onRepeat();
                    if (!self)
                        return;
                }
            } else {
                // Set before the callback so that isComplete() is already true inside it. No
                // member is touched afterwards, because the callback may delete the tween.
                m_complete = true;
                if (m_onComplete)
                    m_onComplete();
                return;
            }
        }
        if (!(carryOver > 0) || !self || m_complete)
            return;
        passedTime = carryOver;
    }
}
