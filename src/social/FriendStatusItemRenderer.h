#pragma once

#include "ui/DefaultListItemRenderer.h"
#include "ui/RoundImageLoader.h"

#include <QPointer>

class ChatStatusIcon;
class RoundImageLoader;
class TextField;

// A friend row of the chat friend list: presence icon, circular photo and user name,
// 50 design units high. Its item is a friend item ("user", "avatarUrl", "status").
class FriendStatusItemRenderer : public DefaultGroupedListItemRenderer
{
    Q_OBJECT
public:
    explicit FriendStatusItemRenderer(QGraphicsItem *parent = nullptr);
    void setData(const QVariantMap &d) override;
    void setStatus(const QString &status);
    QString user() const;

    ChatStatusIcon *statusIcon() const { return m_icon; }
    RoundImageLoader *photo() const { return m_photo; }

protected:
    QSizeF measure() override;
    void layoutContent() override;

private:
    ChatStatusIcon *m_icon = nullptr;
    TextField *m_name = nullptr;
    QPointer<RoundImageLoader> m_photo;
};
