#pragma once

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>

class ActivationController;
#include "app/Main.h"
class Stage;

// The application's entry object: prepares the device, opens the store, loads the
// stored look, starts the display engine with the engine root and drives it frame by
// frame; owns deactivation and activation.
class PortalLumpaveta : public QObject
{
    Q_OBJECT
public:
    // While false the frame loop does no drawing work at all (an interstitial covers
    // the app).
    static inline bool RENDER = true;
    // Set by the advert and social-login wrappers: the next activation only clears them.
    static inline bool DEACTIVATED_FROM_AD = false;
    static inline bool DEACTIVATED_FROM_FACEBOOK = false;

    // Per-edition identifiers, chosen by Global::APP_KEY (none when not configured).
    static QString FACEBOOK_APP_ID();
    static QString GOOGLE_GCM_PROJECT_NUMBER();
    static QString AIRSHIP_KEY();
    static QString AIRSHIP_SECRET();

    // windowSize: the size of the app's window on the desktop (the full screen on a
    // device).
    explicit PortalLumpaveta(QSize windowSize, QObject *parent = nullptr);
    ~PortalLumpaveta() override;

    Stage *stage() const { return m_stage; }
    Main *root() const { return m_root; }
    ActivationController *activation() const { return m_activation; }

    // One runtime frame: steps the engine unless RENDER is false; an error thrown by
    // the step is reported and the next frame runs as usual. Frames run only while
    // the stage needs them (a tween on the clock, a listener of its frames); a still
    // screen costs no frame work at all until something starts again.
    void frame();
    bool framesArmed() const { return m_frameTimer != 0; }
    int framesStepped() const { return m_framesStepped; }

    // Counts a tap of the hidden log gesture; the twentieth in a row copies the log.
    void countLogTap(qint64 nowMs);

    // The window size in force: "--window-size WxH" or LUMPAVETA_WINDOW_SIZE, else the
    // default.
    static QSize windowSizeSetting(const QStringList &arguments, QSize fallback = QSize(960, 540));

    // The window's title and icon of an edition (the icon is drawn here, a card with
    // the edition's letter on the stage colour).
    static QString windowTitleFor(const QString &appKey);
    static QIcon windowIconFor(const QString &appKey);

    bool eventFilter(QObject *watched, QEvent *event) override;

    // A change of the application's state (a Qt::ApplicationState). Only a hidden or
    // suspended application has left the foreground: a desktop window that merely
    // lost the focus stays active.
    void onApplicationState(int state);

private:
    void startEngine();
    void armFrames();
    void disarmFrames();
    void onNativeResize(int width, int height);

    Stage *m_stage = nullptr;
    QPointer<Main> m_root;
    ActivationController *m_activation = nullptr;
    quint64 m_frameTimer = 0;
    bool m_engineRunning = false;
    bool m_deactivated = false;
    int m_framesStepped = 0;
    int m_taps = 0;
    qint64 m_lastTapMs = -1;
};
