#include "screens/MenuFooter.h"

#include "core/Global.h"
#include "engine/Quad.h"
#include "engine/Stage.h"
#include "engine/TextField.h"

MenuFooter::MenuFooter(QGraphicsItem *parent) : Sprite(parent) {}

void MenuFooter::init()
{
    m_band = new Quad(1, 1, QColor(0x1d, 0x5e, 0x1d));
    addChild(m_band);
    iconChatCount = new TextField(20, 20, QStringLiteral("0"), QStringLiteral("SourceSansPro"), 12, Qt::white);
    iconChatCount->setVisible(false);
    addChild(iconChatCount);
    m_selected = 0;
    layout();
}

void MenuFooter::onAddedToStage()
{
    layout();
    if (Stage *stage = Stage::current()) {
        QObject::disconnect(m_resize);
        m_resize = connect(stage, &Stage::resized, this, [this](int, int) { layout(); });
    }
}

void MenuFooter::layout()
{
    const qreal h = 45 * Global::SCALEFACTOR;
    if (m_band)
        m_band->setSize(Global::WIDTH, h);
    setPos(0, Global::HEIGHT - h);
}
