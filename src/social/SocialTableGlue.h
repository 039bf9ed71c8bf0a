#pragma once

#include "table/TableSocial.h"

// The table's social pieces from the social screens: the friendship request panel and
// the notice that a request was accepted. The app installs one at start.
class SocialTableGlue : public TableSocial
{
public:
    Sprite *makeFriendRequestPopup(QObject *table, const QString &userName, const QString &photoPath,
                                   std::function<void(const QString &)> confirm) override;
    Sprite *makeFriendRequestConfirmPopup(QObject *table, const QString &userName, const QString &photoPath) override;
    void slideIn(Sprite *popup) override;
};
