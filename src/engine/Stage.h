#pragma once

#include <QColor>
#include <QObject>
#include <QPointF>

#include "engine/Sprite.h"

class QGraphicsScene;
class QGraphicsView;
class QWidget;

// The display engine's stage: one QGraphicsScene shown by one QGraphicsView.
//
// The view draws through a QOpenGLWidget viewport where an OpenGL context can be
// had (a real window) and through the raster viewport otherwise (the offscreen
// platform of the tests, or LUMPAVETA_RASTER=1). The scene's rectangle is the
// stage size; root() is the sprite everything else hangs below.
//
// Frames: step() runs one frame (the tween clock, enterFrame, a repaint). The app's
// frame loop calls it; start()/stop() run that loop on the scheduler.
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

    // One frame: advances the shared tween clock, emits enterFrame, repaints.
    void step();
    // Runs step() every frameMs on the scheduler until stop().
    void start(int frameMs = 16);
    void stop();
    bool isRunning() const { return m_frameTimer != 0; }

    // Whether the current platform can have an OpenGL viewport.
    static bool openGLAvailable();

signals:
    void resized(int width, int height);
    void nativeResized(int width, int height);
    void enterFrame();
    // Every touch on the stage, before the item under it sees it (gestures).
    void touched(TouchEvent::Phase phase, QPointF scenePos);
    // Key presses and releases that reach the view (key code, Qt::Key).
    void keyPressed(int key);
    void keyReleased(int key);

private:
    friend class StageView;
    friend class StageScene;

    QGraphicsScene *m_scene = nullptr;
    QGraphicsView *m_view = nullptr;
    Sprite *m_root = nullptr;
    int m_width = 0;
    int m_height = 0;
    bool m_openGL = false;
    QColor m_color = QColor(0x33, 0x33, 0x33);
    quint64 m_frameTimer = 0;
};
