#pragma once

#include "social/FriendshipPopup.h"

class Check;

// Another player at the table asks for the player's friendship: "Aceitar" answers the
// game server, "Rejeitar" sends nothing and, with the box ticked, keeps that user's
// requests from showing again on this device.
class FriendRequestPopup : public FriendshipPopup
{
    Q_OBJECT
public:
    FriendRequestPopup(FriendshipTable *table, const QString &userName, const QString &photoPath,
                       QGraphicsItem *parent = nullptr);

    void accept();
    void reject();
    Button *acceptButton() const { return m_accept; }
    Button *rejectButton() const { return m_reject; }
    Check *blockBox() const { return m_block; }

    // The stored list of user names whose requests are not shown.
    static QStringList blockedUsers();
    static bool isBlocked(const QString &userName);

protected:
    qreal boxWidth() const override { return 230; }
    qreal boxHeight() const override { return 150; }
    qreal bandWidth() const override { return 230; }
    QString title() const override { return QStringLiteral("Convite de Amizade"); }
    QString sentence() const override { return QStringLiteral("quer ser seu amigo (a)."); }
    void buildExtras() override;
    void paint(QPainter *p, const QStyleOptionGraphicsItem *o, QWidget *w) override;

private:
    Button *m_accept = nullptr;
    Button *m_reject = nullptr;
    Check *m_block = nullptr;
};
