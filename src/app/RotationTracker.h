#pragma once

#include <QString>
#include <optional>

// The display turning of Android builds, as a pure state machine: the device's own
// rotation is off there, so the app turns its whole layer tree from accelerometer
// readings. An orientation must be held for more than 500 ms before the display turns.
class RotationTracker
{
public:
    static inline const QString LANDSCAPE = QStringLiteral("landscape");
    static inline const QString LANDSCAPE_MIRROR = QStringLiteral("landscapeMirror");
    static inline const QString PORTRAIT = QStringLiteral("portrait");
    static inline const QString PORTRAIT_MIRROR = QStringLiteral("portraitMirror");

    // Where the layer tree goes for an orientation, for a device stage of w x h
    // (the device's own size, never swapped).
    struct Geometry {
        double rotationDegrees = 0;
        double x = 0;
        double y = 0;
        int width = 0;  // the new Global::WIDTH
        int height = 0; // the new Global::HEIGHT
    };
    static Geometry geometryFor(const QString &rotate, int w, int h);

    // The orientation of one reading; a null string for a level device.
    static QString orientationOf(double accelX, double accelY);

    // Feeds one reading taken at sensor time timeMs. Returns the orientation to apply
    // (to pass to forceRotate; null for a level device, which means portrait) when the
    // display must turn now, and records it as applied. Readings while the soft keyboard is open are
    // dropped entirely.
    std::optional<QString> feed(double accelX, double accelY, qint64 timeMs, bool keyboardOpened);

    // Records an orientation applied by other means (the keyboard, the menu key).
    void setApplied(const QString &rotate) { m_applied = rotate; }

    const QString &orientationSelected() const { return m_selected; }
    const QString &applied() const { return m_applied; }

private:
    QString m_selected;          // null at start
    QString m_applied;           // null at start
    std::optional<qint64> m_firstTime;
};
