#pragma once

#include "engine/Sprite.h"

#include <QPixmap>
#include <QString>

class RoundImageLoader;

// One message of the private chat: the author's photo, name and a balloon with the
// text. Own messages stand on the left in a green balloon, the friend's on the right
// in a blue one. The text is always plain (markup characters show as typed); only the
// flood alert is drawn as its markup says.
class PrivateChatMessageRow : public Sprite
{
    Q_OBJECT
public:
    PrivateChatMessageRow(const QString &photo, const QString &userName, const QString &displayName,
                          const QString &text, bool own, bool alert = false, QGraphicsItem *parent = nullptr);
    QString userName() const { return m_user; }
    QString text() const { return m_text; }
    bool isOwn() const { return m_own; }
    bool isRichText() const { return m_rich; }

    void paint(QPainter *p, const QStyleOptionGraphicsItem *, QWidget *) override;

protected:
    QRectF contentRect() const override { return QRectF(QPointF(0, 0), m_size); }

private:
    QString m_user, m_display, m_text;
    bool m_own = false;
    bool m_rich = false;
    QSizeF m_size;
    QRectF m_balloon, m_textRect;
    QPixmap m_balloonPixmap;
    RoundImageLoader *m_photo = nullptr;
};
