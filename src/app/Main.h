#pragma once

#include "app/RotationTracker.h"
#include "engine/Sprite.h"

#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>

#include "app/Preloader.h"
class QAccelerometer;

// The engine root: sets the texture density, creates the theme, loads the image and
// sound folders behind the splash, builds the four display layers, registers every
// screen, asks the portal for the start-up configuration and, on its answer, shows
// the first screen, creates the hidden main tab bar and the sound players, and starts
// handling the back key. On Android it turns the display from the accelerometer.
class Main : public Sprite
{
    Q_OBJECT
public:
    explicit Main(QGraphicsItem *parent = nullptr);
    ~Main() override;

    // Turns the layer tree to an orientation ("landscape", "landscapeMirror",
    // "portraitMirror"; anything else is portrait).
    void forceRotate(const QString &rotate);
    void keyboardOpened();
    void keyboardClosed();

    // The orientation of the latest accelerometer reading; null for a level one.
    QString orientationSelected() const { return m_rotation.orientationSelected(); }
    QString appliedOrientation() const { return m_rotation.applied(); }

    // Feeds one accelerometer reading (sensor time in ms).
    void onReading(double accelX, double accelY, qint64 timeMs);
    // Handles a key press that reached the root (back key) and a key release (menu key).
    void onKeyPressed(int qtKey);
    void onKeyReleased(int qtKey);

    Preloader *preloader() const { return m_preloader; }
    bool isRunning() const { return m_running; }

    // The class each screen id is built from in this edition.
    static QString screenClassFor(const QString &id, const QString &appKey);
    // The factory of an entry or account screen built so far (empty for the others).
    static std::function<class Screen *(const QVariant &)> entryScreenFactory(const QString &id, const QString &appKey);

    // Exits the application (the "Sim" of the exit alert). Tests replace it.
    static inline std::function<void()> exitApplication;

protected:
    void onAddedToStage() override;

private:
    void onProgress(double ratio);
    void onConfigAnswered(bool ok);
    void registerScreens();
    void startRotationHandling();
    void showExitAlert();

    QPointer<Preloader> m_preloader;
    RotationTracker m_rotation;
    QAccelerometer *m_accelerometer = nullptr;
    bool m_configRequested = false;
    bool m_running = false;
    bool m_rotationStarted = false;
};
