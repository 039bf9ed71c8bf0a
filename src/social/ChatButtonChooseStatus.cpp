/*
 * Draws one selectable status row, partly with child items and partly by hand. The icon and label
 * are children created by build() when the row first reaches the stage, while the background and
 * the mark are painted in paint(). The size comes straight from the global width and scale, so a
 * resize of the stage runs layout() again. That connection lives only while the row is on the
 * stage.
 */
#include "social/ChatButtonChooseStatus.h"

#include "core/Global.h"
#include "engine/Stage.h"
#include "engine/TextField.h"
#include "social/ChatStatusIcon.h"
#include "ui/Skin.h"
#include "ui/UiAssets.h"

#include <QPainter>

ChatButtonChooseStatus::ChatButtonChooseStatus(const QString &status, QGraphicsItem *parent)
    : Sprite(parent), m_status(status)
{
}

void ChatButtonChooseStatus::onAddedToStage()
{
    build();
    if (Stage *stage = Stage::current())
        m_resize = connect(stage, &Stage::resized, this, [this](int, int) { layout(); });
}

void ChatButtonChooseStatus::onRemovedFromStage()
{
    disconnect(m_resize);
}

void ChatButtonChooseStatus::build()
{
    // Coming back to the stage calls this again; the flag keeps a second icon and label from being
    // created.
    if (m_built)
        return;
    m_built = true;
    const qreal s = Global::SCALEFACTOR;
    m_background = UiAssets::texture(QStringLiteral("bg_chat_friends"));
    m_mark = UiAssets::texture(QStringLiteral("ico_chat_ok"));
    m_icon = new ChatStatusIcon(this);
    m_icon->setStatus(m_status);
    m_label = new TextField(Global::WIDTH, 50 * s, m_status, QStringLiteral("Arial"), 12 * s, Qt::black);
    m_label->setParentItem(this);
    m_label->setHAlign(TextField::Left);
    m_label->setVAlign(TextField::VCenter);
    layout();
}

QRectF ChatButtonChooseStatus::contentRect() const
{
    return QRectF(0, 0, Global::WIDTH, 50 * Global::SCALEFACTOR);
}

void ChatButtonChooseStatus::layout()
{
    const qreal s = Global::SCALEFACTOR;
    // Announced before anything moves, because contentRect() follows the global sizes and the
    // row's area may have changed with them.
    contentGeometryChanging();
    // Centres an icon taken as 12 units high: at a scale of 1 its top is (50 - 12) / 2 = 19.
    m_icon->setPos(5 * s, (50 * s - 12 * s) / 2);
    m_label->setPos(30 * s, 0);
    // Leaves 30 units free on each side, on the left for the icon and on the right for the mark.
    m_label->setBoxSize(Global::WIDTH - 60 * s, 50 * s);
    update();
}

void ChatButtonChooseStatus::setIsSelected(bool selected)
{
    m_selected = selected;
    update();
}

void ChatButtonChooseStatus::paint(QPainter *p, const QStyleOptionGraphicsItem *, QWidget *)
{
    const qreal s = Global::SCALEFACTOR;
    const int tf = std::max(1, Global::TEXTURE_FACTOR);
    const QRectF r = contentRect();
    if (!m_background.isNull())
        Skin::scale9(QStringLiteral("bg_chat_friends"), m_background, QRectF(20 * tf, 20 * tf, 20 * tf, 10 * tf)).paint(p, r);
    if (m_selected && !m_mark.isNull()) {
        p->setRenderHint(QPainter::SmoothPixmapTransform);
        // The mark is 20 by 16 units and ends 10 units from the right edge: at a width of 320 and
        // a scale of 1 it starts at 290, 17.
        p->drawPixmap(QRectF(r.width() - 10 * s - 20 * s, (r.height() - 16 * s) / 2, 20 * s, 16 * s), m_mark,
                      QRectF(m_mark.rect()));
    }
}
