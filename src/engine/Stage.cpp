#include "engine/Stage.h"

#include "core/Scheduler.h"
#include "engine/Juggler.h"

#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLWidget>
#include <QResizeEvent>

namespace {
Stage *g_current = nullptr;
}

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
        setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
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
    }
    void keyReleaseEvent(QKeyEvent *e) override
    {
        emit m_stage->keyReleased(e->key());
        QGraphicsView::keyReleaseEvent(e);
    }

private:
    Stage *m_stage;
};

bool Stage::openGLAvailable()
{
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")
        || qEnvironmentVariableIntValue("LUMPAVETA_RASTER") == 1)
        return false;
    QOpenGLContext ctx;
    if (!ctx.create())
        return false;
    QOffscreenSurface surface;
    surface.create();
    const bool ok = surface.isValid() && ctx.makeCurrent(&surface);
    if (ok)
        ctx.doneCurrent();
    return ok;
}

Stage::Stage(int width, int height, QObject *parent)
    : QObject(parent), m_width(qMax(1, width)), m_height(qMax(1, height))
{
    if (!g_current)
        g_current = this;
    m_scene = new StageScene(this);
    m_scene->setItemIndexMethod(QGraphicsScene::NoIndex);
    m_scene->setSceneRect(0, 0, m_width, m_height);
    m_scene->setBackgroundBrush(m_color);
    m_root = new Sprite;
    m_root->setObjectName(QStringLiteral("stageRoot"));
    m_scene->addItem(m_root);

    m_view = new StageView(m_scene, this);
    m_openGL = openGLAvailable();
    if (m_openGL)
        m_view->setViewport(new QOpenGLWidget);
    m_view->resize(m_width, m_height);
}

Stage::~Stage()
{
    stop();
    if (g_current == this)
        g_current = nullptr;
    delete m_view;
    m_view = nullptr;
    // The scene (a child) deletes the items with it.
}

Stage *Stage::current()
{
    return g_current;
}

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

void Stage::dispatchResize(int width, int height)
{
    emit resized(width, height);
}

void Stage::step()
{
    Juggler::instance()->advance();
    emit enterFrame();
    if (m_view && m_view->isVisible())
        m_view->viewport()->update();
}

void Stage::start(int frameMs)
{
    if (m_frameTimer)
        return;
    m_frameTimer = Scheduler::every(this, qMax(1, frameMs), [this] { step(); });
}

void Stage::stop()
{
    if (!m_frameTimer)
        return;
    Scheduler::stop(m_frameTimer);
    m_frameTimer = 0;
}
