#pragma once

#include "engine/Sprite.h"

#include <QPixmap>
#include <QString>

// The presence icon of a chat status, 12 x 12 design units. Any status but the three
// online ones shows the offline icon.
class ChatStatusIcon : public Sprite
{
    Q_OBJECT
public:
    static inline const QString ONLINE = QStringLiteral("ONLINE");
    static inline const QString OFFLINE = QStringLiteral("OFFLINE");
    static inline const QString AWAY = QStringLiteral("AWAY");
    static inline const QString BUSY = QStringLiteral("BUSY");

    explicit ChatStatusIcon(QGraphicsItem *parent = nullptr);
    void setStatus(const QString &status);
    QString getStatus() const { return _status; }
    // The texture shown for a status.
    static QString textureFor(const QString &status);
    QString textureName() const { return m_texture; }

    void paint(QPainter *p, const QStyleOptionGraphicsItem *, QWidget *) override;

protected:
    QRectF contentRect() const override;

private:
    QString _status = OFFLINE;
    QString m_texture;
    QPixmap m_pixmap;
};
