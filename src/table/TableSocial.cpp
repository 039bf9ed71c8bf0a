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
