#include "app/RotationTracker.h"

RotationTracker::Geometry RotationTracker::geometryFor(const QString &rotate, int w, int h)
{
    if (rotate == LANDSCAPE)
        return {90, double(w), 0, h, w};
    if (rotate == LANDSCAPE_MIRROR)
        return {-90, 0, double(h), h, w};
    if (rotate == PORTRAIT_MIRROR)
        return {180, double(w), double(h), w, h};
    return {0, 0, 0, w, h};
}

QString RotationTracker::orientationOf(double accelX, double accelY)
{
    if (accelX > 0.5)
        return LANDSCAPE;
    if (accelX < -0.5)
        return LANDSCAPE_MIRROR;
    if (accelY > 0.5)
        return PORTRAIT;
    if (accelY < -0.5)
        return PORTRAIT_MIRROR;
    return QString();
}

std::optional<QString> RotationTracker::feed(double accelX, double accelY, qint64 timeMs, bool keyboardOpened)
{
    if (keyboardOpened)
        return std::nullopt;
    const QString o = orientationOf(accelX, accelY);
    // A level reading at start equals the initial null, which has no first time:
    // nothing turns until a reading differs.
    if (o == m_selected) {
        if (m_firstTime && timeMs - *m_firstTime > 500 && m_applied != m_selected) {
            m_applied = m_selected;
            return m_selected; // a null orientation turns the display to portrait
        }
        return std::nullopt;
    }
    m_selected = o;
    m_firstTime = timeMs;
    return std::nullopt;
}
