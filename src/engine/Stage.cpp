/*
 * Runs the display stage: it chooses raster or OpenGL drawing, turns window input into stage
 * signals and drives the frame clock. Mouse events pass through the scene subclass and key events
 * through the view subclass, each emitting a Stage signal before Qt's own handling. A resize of
 * the view comes back into setSize(), which updates the scene and emits nativeResized(). Frames
 * run from a single scheduler timer held in m_frameTimer. It is armed when framesWanted() fires on
 * a started stage, and it stops itself after a frame that leaves nothing to animate.
 */
#include "engine/Stage.h"

#include "core/Debug.h"
#include "core/Scheduler.h"
#include "engine/Juggler.h"

#include <QDir>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>
#include <QResizeEvent>
#include <optional>

namespace {
Stage *g_current = nullptr;

// "--opengl" on the command line or LUMPAVETA_OPENGL=1: OpenGL even on a software
// renderer.
bool openGLForced()
{
    // The variable must parse as the number 1; unset or non-numeric text reads as 0.
    if (qEnvironmentVariableIntValue("LUMPAVETA_OPENGL") == 1)
        return true;
    // The first argument is the program itself, so the search starts at the second.
    const QStringList args = QCoreApplication::arguments();
    return args.size() > 1 && args.mid(1).contains(QStringLiteral("--opengl"));
}

// The renderer of an OpenGL context made here; none when no context can be had.
// Asked once per process: making a context is costly.
const std::optional<QString> &probedRenderer()
{
    // The static initialiser runs on the first call and later calls reuse its result, failures
    // included. An empty optional means no usable context, while an empty string means a context
    // that gave no renderer name.
    static const std::optional<QString> renderer = []() -> std::optional<QString> {
        QOpenGLContext ctx;
        if (!ctx.create())
            return std::nullopt;
        // A context needs a surface to become current, and GL strings can only be read while it
        // is. The surface takes the context's actual format so that the two match.
        QOffscreenSurface surface;
        surface.setFormat(ctx.format());
        surface.create();
        if (!surface.isValid() || !ctx.makeCurrent(&surface))
            return std::nullopt;
        const auto *name = reinterpret_cast<const char *>(ctx.functions()->glGetString(GL_RENDERER));
        // The name is copied into a QString before the context goes away, since the GL string
        // belongs to it.
        QString text = name ? QString::fromLatin1(name) : QString();
        ctx.doneCurrent();
        return text;
    }();
    return renderer;
}

// Whether this machine can have an accelerated OpenGL at all. On Linux that needs a
// GPU device node; without one every context is a software one, and making a context
// only to learn so loads the whole software renderer (tens of MiB and a few hundred
// ms at start).
bool gpuDevicePresent()
{
#if defined(Q_OS_LINUX) && !defined(Q_OS_ANDROID)
    const QDir dri(QStringLiteral("/dev/dri"));
    // Device nodes are neither plain files nor directories to QDir, so the System filter is needed
    // to list them.
    if (!dri.entryList({QStringLiteral("renderD*"), QStringLiteral("card*")}, QDir::System).isEmpty())
        return true;
    return QFileInfo::exists(QStringLiteral("/dev/nvidiactl"));
#else
    return true;
#endif
}

// The flag is shared by all callers, so only the first line passed in the whole process is
// printed, whatever later calls say.
void logPathOnce(const QString &line)
{
    static bool logged = false;
    if (logged)
        return;
    logged = true;
    Debug::print(line);
}
} // namespace

// Reports left-button touches to the stage before the base class delivers the event to an item, so
// stage listeners hear of a touch first. Other buttons still reach the items but emit nothing.
class StageScene : public QGraphicsScene
{
public:
    explicit StageScene(Stage *stage) : QGraphicsScene(stage), m_stage(stage) {}

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *e) override
    {
        if (e->button() == Qt::LeftButton)
            emit m_stage->touched(TouchEvent::Began, e->scenePos());
        QGraphicsScene::mousePressEvent(e);
    }
    void mouseMoveEvent(QGraphicsSceneMouseEvent *e) override
    {
        // A move event carries no single button, so the held ones are tested; plain hovering emits
        // nothing.
        if (e->buttons() & Qt::LeftButton)
            emit m_stage->touched(TouchEvent::Moved, e->scenePos());
        QGraphicsScene::mouseMoveEvent(e);
    }
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *e) override
    {
        if (e->button() == Qt::LeftButton)
            emit m_stage->touched(TouchEvent::Ended, e->scenePos());
        QGraphicsScene::mouseReleaseEvent(e);
    }

private:
    Stage *m_stage;
};

// Shows the scene one to one from its top left corner and forwards resizes and keys to the stage.
// With no frame and no scroll bars the viewport is as large as the widget, so the size in a resize
// event is the stage size.
class StageView : public QGraphicsView
{
public:
    StageView(QGraphicsScene *scene, Stage *stage) : QGraphicsView(scene), m_stage(stage)
    {
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setFrameShape(QFrame::NoFrame);
        setAlignment(Qt::AlignLeft | Qt::AlignTop);
        setTransformationAnchor(QGraphicsView::NoAnchor);
        setResizeAnchor(QGraphicsView::NoAnchor);
        // Only what changed is repainted; the OpenGL viewport redraws whole frames.
        setViewportUpdateMode(QGraphicsView::SmartViewportUpdate);
        setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void resizeEvent(QResizeEvent *e) override
    {
        QGraphicsView::resizeEvent(e);
        m_stage->setSize(e->size().width(), e->size().height());
    }
    void keyPressEvent(QKeyEvent *e) override
    {
        emit m_stage->keyPressed(e->key());
        QGraphicsView::keyPressEvent(e);
        // Accepting comes after the base handler, which may have ignored the event; done earlier,
        // the base class could undo it.
        if (m_stage->handlesKey(e->key()))
            e->accept();
    }
    void keyReleaseEvent(QKeyEvent *e) override
    {
        emit m_stage->keyReleased(e->key());
        QGraphicsView::keyReleaseEvent(e);
        if (m_stage->handlesKey(e->key()))
            e->accept();
    }

private:
    Stage *m_stage;
};

// Matches by substring, ignoring case, so "llvmpipe (LLVM, 256 bits)" counts as software through
// "llvmpipe". An empty name counts as software too. New entries in the list must be lower case
// because the name is lowered first.
bool Stage::isSoftwareRenderer(const QString &renderer)
{
    const QString r = renderer.trimmed().toLower();
    if (r.isEmpty())
        return true;
    static const char *const software[] = {"llvmpipe", "softpipe", "swrast", "swiftshader", "software rasterizer",
                                           "lavapipe", "microsoft basic render", "gdi generic"};
    for (const char *name : software)
        if (r.contains(QLatin1String(name)))
            return true;
    return false;
}

// The tests run from cheapest to dearest, so a context is made only when nothing earlier has
// settled the answer. The platform test and LUMPAVETA_RASTER win over a forced OpenGL. Forcing
// skips the GPU device and software renderer tests, but a context must still be obtainable.
bool Stage::openGLAvailable()
{
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return false;
    if (qEnvironmentVariableIntValue("LUMPAVETA_RASTER") == 1) {
        logPathOnce(QStringLiteral("Desenho: raster (LUMPAVETA_RASTER=1)"));
        return false;
    }
    const bool forced = openGLForced();
    if (!forced && !gpuDevicePresent()) {
        logPathOnce(QStringLiteral("Desenho: raster (sem GPU)"));
        return false;
    }
    const std::optional<QString> &renderer = probedRenderer();
    if (!renderer) {
        logPathOnce(QStringLiteral("Desenho: raster (sem contexto OpenGL)"));
        return false;
    }
    if (!forced && isSoftwareRenderer(*renderer)) {
        logPathOnce(QStringLiteral("Desenho: raster (OpenGL por software: %1)").arg(*renderer));
        return false;
    }
    logPathOnce(QStringLiteral("Desenho: OpenGL (%1)").arg(*renderer));
    return true;
}

Stage::Stage(int width, int height, QObject *parent)
    : QObject(parent), m_width(qMax(1, width)), m_height(qMax(1, height))
{
    // A later stage does not replace the current one while that one lives.
    if (!g_current)
        g_current = this;
    m_scene = new StageScene(this);
    // Without an index, moving items costs no index upkeep; the scene searches its items linearly
    // instead.
    m_scene->setItemIndexMethod(QGraphicsScene::NoIndex);
    m_scene->setSceneRect(0, 0, m_width, m_height);
    m_scene->setBackgroundBrush(m_color);
    m_root = new Sprite;
    m_root->setObjectName(QStringLiteral("stageRoot"));
    m_scene->addItem(m_root);

    m_view = new StageView(m_scene, this);
    // The viewport is chosen once, here; m_openGL keeps the answer for the life of the stage.
    m_openGL = openGLAvailable();
    if (m_openGL) {
        m_view->setViewport(new QOpenGLWidget);
        m_view->setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    }
    m_view->resize(m_width, m_height);

    // A new tween and a new enterFrame listener both end in framesWanted(), so armLoop() has one
    // trigger for either.
    connect(Juggler::instance(), &Juggler::tweenAdded, this, &Stage::framesWanted);
    connect(this, &Stage::framesWanted, this, [this] { armLoop(); });
}

Stage::~Stage()
{
    stop();
    if (g_current == this)
        g_current = nullptr;
    // The view has no parent and must be deleted by hand. It goes before the scene it shows, which
    // QObject deletes later as a child.
    delete m_view;
    m_view = nullptr;
    // The scene (a child) deletes the items with it.
}

Stage *Stage::current()
{
    return g_current;
}

// Sizes below 1 are raised, so (0, -5) gives 1 by 1. The new size is stored before the view is
// resized: the view's resize event calls back in here, finds the size unchanged and returns, so
// nativeResized() is not emitted twice.
void Stage::setSize(int width, int height)
{
    width = qMax(1, width);
    height = qMax(1, height);
    if (width == m_width && height == m_height)
        return;
    m_width = width;
    m_height = height;
    m_scene->setSceneRect(0, 0, width, height);
    if (m_view && m_view->size() != QSize(width, height))
        m_view->resize(width, height);
    emit nativeResized(width, height);
}

void Stage::setColor(const QColor &c)
{
    m_color = c;
    m_scene->setBackgroundBrush(c);
    if (m_view) {
        QPalette pal = m_view->palette();
        pal.setColor(QPalette::Window, c);
        pal.setColor(QPalette::Base, c);
        m_view->setPalette(pal);
    }
}

void Stage::show()
{
    m_view->resize(m_width, m_height);
    m_view->show();
}

// Only relays the numbers; the stage's own width and height stay as they are, so a logical size
// may differ from them.
void Stage::dispatchResize(int width, int height)
{
    emit resized(width, height);
}

void Stage::setDrawingPaused(bool paused)
{
    if (paused == m_drawingPaused)
        return;
    m_drawingPaused = paused;
    if (!m_view)
        return;
    m_view->viewport()->setUpdatesEnabled(!paused);
    // Changes made during the pause were not painted, so one full update catches up.
    if (!paused)
        m_view->viewport()->update();
}

void Stage::step()
{
    // Tweens advance first, so enterFrame listeners see this frame's values.
    Juggler::instance()->advance();
    emit enterFrame();
}

bool Stage::framesNeeded() const
{
    return Juggler::instance()->hasTweens() || isSignalConnected(QMetaMethod::fromSignal(&Stage::enterFrame));
}

// Qt calls this after a connection is made, so framesNeeded() already counts the new listener when
// armLoop() asks.
void Stage::connectNotify(const QMetaMethod &signal)
{
    if (signal == QMetaMethod::fromSignal(&Stage::enterFrame))
        emit framesWanted();
}

void Stage::start(int frameMs)
{
    m_frameMs = qMax(1, frameMs);
    // Must be set before armLoop(), which does nothing on a stopped stage. With no work yet no
    // timer starts; framesWanted() arms it later.
    m_running = true;
    armLoop();
}

// May be called at any time: a nonzero m_frameTimer means the loop is already armed, so repeated
// signals never add a second timer.
void Stage::armLoop()
{
    if (!m_running || m_frameTimer || !framesNeeded())
        return;
    m_frameTimer = Scheduler::every(this, m_frameMs, [this] {
        step();
        // Checked after the step, since a tween may finish or a listener disconnect during it.
        // Clearing the id lets the next framesWanted() arm the loop again.
        if (!framesNeeded()) {
            Scheduler::stop(m_frameTimer);
            m_frameTimer = 0;
        }
    });
}

void Stage::stop()
{
    // Cleared even when no timer is active, so a later framesWanted() cannot restart the loop.
    m_running = false;
    if (!m_frameTimer)
        return;
    Scheduler::stop(m_frameTimer);
    m_frameTimer = 0;
}
