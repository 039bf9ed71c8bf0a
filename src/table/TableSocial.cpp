/*
 * Gives callers the installed social service, or a static default when none is set; the default's
 * panel makers return null, so their callers must check.
 */
#include "table/TableSocial.h"

namespace {
TableSocial g_default;
TableSocial *g_current = nullptr;
} // namespace

TableSocial *TableSocial::instance()
{
    return g_current ? g_current : &g_default;
}

void TableSocial::setInstance(TableSocial *s)
{
    g_current = s;
}

Sprite *TableSocial::makeFriendRequestPopup(QObject *, const QString &, const QString &, std::function<void(const QString &)>)
{
    return nullptr;
}

Sprite *TableSocial::makeFriendRequestConfirmPopup(QObject *, const QString &, const QString &)
{
    return nullptr;
}
