#include "table/TableBackground.h"

#include "core/SharedObjectManager.h"

void TableBackground::loadShared()
{
    const QVariant v = SharedObjectManager::getData(SharedObjectManager::SHARED_TABLE_BACKGROUND);
    bool ok = false;
    const int bg = v.isValid() ? v.toInt(&ok) : 0;
    currentBackground = (!ok || bg <= 0) ? 1 : bg;
}
