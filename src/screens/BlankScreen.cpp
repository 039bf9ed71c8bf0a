/*
 * Creates two quads at a provisional 1 by 1 size; relayout() gives them their real one.
 */
#include "screens/BlankScreen.h"

#include "core/Global.h"

BlankScreen::BlankScreen(QGraphicsItem *parent) : Screen(parent) {}

void BlankScreen::initialize()
{
    m_background = new Quad(1, 1, Qt::white);
    addChild(m_background);
    m_header = new Quad(1, 1, QColor(0x33, 0x33, 0x33));
    addChild(m_header);
}

void BlankScreen::relayout()
{
    // Null before initialize(), so an early relayout() is harmless.
    if (m_background)
        m_background->setSize(Global::WIDTH, Global::HEIGHT);
    if (m_header)
        m_header->setSize(Global::WIDTH, Global::HEIGHT / 10.0);
}
