/*
 * Fits a screen to the stage when it enters and whenever the stage is resized. Entry has a fixed
 * order: base class styling, initialize() on the first visit, the size, relayout(), then the
 * resize connection.
 */
#include "ui/navigation/Screen.h"

#include "core/Global.h"
#include "engine/Stage.h"
#include "engine/TextField.h"
#include "ui/navigation/ScreenNavigator.h"

Screen::Screen(QGraphicsItem *parent) : UiControl(parent) {}

Screen::~Screen() = default;

bool Screen::isActiveScreen() const
{
    return m_owner && m_owner->activeScreen() == this;
}

void Screen::onAddedToStage()
{
    UiControl::onAddedToStage();
    if (!m_initialized) {
        // Set before the call, so entering the stage again from within initialize() cannot run it
        // twice.
        m_initialized = true;
        initialize();
    }
    setSize(Global::WIDTH, Global::HEIGHT);
    relayout();
    if (Stage *stage = Stage::current()) {
        // Drops any earlier connection, so one resize never causes two layouts.
        QObject::disconnect(m_resize);
        m_resize = connect(stage, &Stage::resized, this, [this](int w, int h) {
            setSize(w, h);
            relayout();
        });
    }
}

void Screen::onRemovedFromStage()
{
    // A screen off the stage ignores resizes; its next entry reads the global size afresh.
    QObject::disconnect(m_resize);
    UiControl::onRemovedFromStage();
}

PlaceholderScreen::PlaceholderScreen(QGraphicsItem *parent) : Screen(parent) {}

void PlaceholderScreen::initialize()
{
    m_title = new TextField(Global::WIDTH, 40 * Global::SCALEFACTOR, screenID(), QStringLiteral("SourceSansProSemibold"),
                            20 * Global::SCALEFACTOR, Qt::white);
    addChild(m_title);
}

void PlaceholderScreen::relayout()
{
    if (!m_title)
        return;
    m_title->setText(screenID());
    m_title->setBoxSize(Global::WIDTH, 40 * Global::SCALEFACTOR);
    m_title->setPos(0, (Global::HEIGHT - 40 * Global::SCALEFACTOR) / 2);
}
