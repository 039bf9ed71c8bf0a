#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointF>

#include "engine/Sprite.h"

class QGraphicsScene;
class QGraphicsView;
class QWidget;

// The display engine's stage: one QGraphicsScene shown by one QGraphicsView.
//
// The view draws through a QOpenGLWidget viewport where an accelerated OpenGL
// context can be had and through the raster viewport otherwise: the offscreen
// platform of the tests, LUMPAVETA_RASTER=1, a machine without a GPU device, or a
// context whose renderer is software (llvmpipe and the like draw slower than the
// raster engine and cost far more).
// "--opengl" or LUMPAVETA_OPENGL=1 takes OpenGL whenever a context exists. The path
// taken is logged once. The scene's rectangle is the stage size; root() is the
// sprite everything else hangs below.
//
// Painting is Graphics View's own: an item that changes marks its region and the
// view repaints that region on the next turn of the event loop; a still stage
// paints nothing. setDrawingPaused() holds every repaint back.
//
// Frames: step() runs one frame (the tween clock and enterFrame). Frames are only
// needed while framesNeeded() holds (a tween on the clock or a listener of
// enterFrame); framesWanted() tells the frame loop when that starts again.
// start()/stop() run such a loop on the scheduler.
//
// Resize: a native resize of the view changes the stage size and emits
// nativeResized(); the app decides what the logical size is and then calls
// dispatchResize(), which emits resized() for every screen to lay itself out again.
class Stage : public QObject
{
    Q_OBJECT
public:
    // Creates the stage; the first one created becomes current().
    explicit Stage(int width, int height, QObject *parent = nullptr);
    ~Stage() override;

    static Stage *current();

    QGraphicsScene *scene() const { return m_scene; }
    QGraphicsView *view() const { return m_view; }
    // The top of the display tree (on the stage from the start).
    Sprite *root() const { return m_root; }
    bool usesOpenGL() const { return m_openGL; }

    int stageWidth() const { return m_width; }
    int stageHeight() const { return m_height; }
    // Sets the stage size (scene rectangle); emits nativeResized when it changed.
    void setSize(int width, int height);
    QColor color() const { return m_color; }
    void setColor(const QColor &c);

    // Shows the view as the application window, sized to the stage.
    void show();
    // Emits resized(width, height): the stage's "resize" event.
    void dispatchResize(int width, int height);

    // One frame: advances the shared tween clock and emits enterFrame. What changed
    // repaints by itself.
    void step();
    // Whether frames have work to do: a tween on the clock or a listener of enterFrame.
    bool framesNeeded() const;
    // Runs step() every frameMs on the scheduler while frames are needed, and again
    // from the moment they are, until stop().
    void start(int frameMs = 16);
    void stop();
    bool isRunning() const { return m_running; }

    // Keys the app handles itself: their presses and releases that reach the stage
    // are accepted, so the platform's own handling (Android's back key closing the
    // app) does not run. None at start.
    void setHandledKeys(const QList<int> &keys) { m_handledKeys = keys; }
    bool handlesKey(int key) const { return m_handledKeys.contains(key); }

    // While paused the view repaints nothing; resuming repaints it whole.
    void setDrawingPaused(bool paused);
    bool drawingPaused() const { return m_drawingPaused; }

    // Whether the stage draws with OpenGL here (see above); logs its choice once.
    static bool openGLAvailable();
    // Whether an OpenGL renderer name is a software one.
    static bool isSoftwareRenderer(const QString &renderer);

signals:
    void resized(int width, int height);
    void nativeResized(int width, int height);
    void enterFrame();
    // Frames are needed again after a stretch without (a tween started, a listener
    // of enterFrame came).
    void framesWanted();
    // Every touch on the stage, before the item under it sees it (gestures).
    void touched(TouchEvent::Phase phase, QPointF scenePos);
    // Key presses and releases that reach the view (key code, Qt::Key).
    void keyPressed(int key);
    void keyReleased(int key);

protected:
    void connectNotify(const QMetaMethod &signal) override;

private:
    friend class StageView;
    void armLoop();

    friend class StageScene;

    QGraphicsScene *m_scene = nullptr;
    QGraphicsView *m_view = nullptr;
    Sprite *m_root = nullptr;
    int m_width = 0;
    int m_height = 0;
    bool m_openGL = false;
    QColor m_color = QColor(0x33, 0x33, 0x33);
    QList<int> m_handledKeys;
    bool m_drawingPaused = false;
    bool m_running = false;
    int m_frameMs = 16;
    quint64 m_frameTimer = 0;
};
