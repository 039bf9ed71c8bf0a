#pragma once

#include "ui/DefaultListItemRenderer.h"
#include "ui/RoundImageLoader.h"

#include <QPointer>

class TextField;

// A tile of the friends grid: the friend's circular photo and the user name under it.
// Its item carries "user" and "avatarUrl".
class FriendsListItemRenderer : public DefaultListItemRenderer
{
    Q_OBJECT
public:
    explicit FriendsListItemRenderer(QGraphicsItem *parent = nullptr);
    void setData(const QVariantMap &d) override;

    // The user name shown.
    QString username;
    RoundImageLoader *photo() const { return m_photo; }

protected:
    QSizeF measure() override;

private:
    TextField *m_name = nullptr;
    QPointer<RoundImageLoader> m_photo;
};
