/*
 * Supplies the sizes and the Portuguese texts of a notice that a friendship request was accepted;
 * drawing, the close button and the sliding come from the base class, and no further controls are
 * added.
 */
#pragma once

#include "social/FriendshipPopup.h"

// A player at the table has accepted the player's friendship request.
class FriendRequestComfirmPopup : public FriendshipPopup
{
    Q_OBJECT
public:
    FriendRequestComfirmPopup(FriendshipTable *table, const QString &userName, const QString &photoPath,
                              QGraphicsItem *parent = nullptr);

protected:
    qreal boxWidth() const override { return 180; }
    qreal boxHeight() const override { return 75; }
    qreal bandWidth() const override { return 180; }
    QString title() const override { return QStringLiteral("Convite Aceito!"); }
    QString sentence() const override { return QStringLiteral("agora é seu amigo (a)."); }
};
