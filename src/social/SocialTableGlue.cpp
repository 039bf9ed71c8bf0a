#include "social/SocialTableGlue.h"

#include "social/FriendRequestComfirmPopup.h"
#include "social/FriendRequestPopup.h"
#include "social/FriendshipTable.h"

#include <QObject>

namespace {

// The table as the panels see it. It lives as a child of the table, so it goes with it;
// the panels let go of it as soon as the table is destroyed, before its children are.
class TableFriendship : public QObject, public FriendshipTable
{
public:
    TableFriendship(QObject *table, std::function<void(const QString &)> confirm)
        : QObject(table), m_table(table), m_confirm(std::move(confirm))
    {
    }
    void confirmFriendRequest(const QString &userName) override
    {
        if (m_confirm)
            m_confirm(userName);
    }
    QObject *tableObject() override { return m_table; }

private:
    QObject *m_table;
    std::function<void(const QString &)> m_confirm;
};

} // namespace

Sprite *SocialTableGlue::makeFriendRequestPopup(QObject *table, const QString &userName, const QString &photoPath,
                                                std::function<void(const QString &)> confirm)
{
    if (!table)
        return nullptr;
    return new FriendRequestPopup(new TableFriendship(table, std::move(confirm)), userName, photoPath);
}

Sprite *SocialTableGlue::makeFriendRequestConfirmPopup(QObject *table, const QString &userName, const QString &photoPath)
{
    if (!table)
        return nullptr;
    return new FriendRequestComfirmPopup(new TableFriendship(table, {}), userName, photoPath);
}

void SocialTableGlue::slideIn(Sprite *popup)
{
    if (auto *panel = qobject_cast<FriendshipPopup *>(popup))
        panel->slideIn();
}
