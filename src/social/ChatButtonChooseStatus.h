#pragma once

#include "engine/Sprite.h"

#include <QPixmap>

class ChatStatusIcon;
class TextField;

// A row of the status screen: the presence icon and name of one status, and a mark
// while it is the chosen one. 50 design units high, the width of the screen.
class ChatButtonChooseStatus : public Sprite
{
    Q_OBJECT
public:
    static inline const QString ONLINE = QStringLiteral("ONLINE");
    static inline const QString OFFLINE = QStringLiteral("OFFLINE");
    static inline const QString AWAY = QStringLiteral("AWAY");
    static inline const QString BUSY = QStringLiteral("BUSY");

    explicit ChatButtonChooseStatus(const QString &status, QGraphicsItem *parent = nullptr);
    QString status() const { return m_status; }
    bool isSelected() const { return m_selected; }
    void setIsSelected(bool selected);
    void build();

    void paint(QPainter *p, const QStyleOptionGraphicsItem *, QWidget *) override;

protected:
    void onAddedToStage() override;
    void onRemovedFromStage() override;
    QRectF contentRect() const override;

private:
    void layout();
    QString m_status;
    bool m_selected = false;
    bool m_built = false;
    ChatStatusIcon *m_icon = nullptr;
    TextField *m_label = nullptr;
    QPixmap m_background;
    QPixmap m_mark;
    QMetaObject::Connection m_resize;
};
