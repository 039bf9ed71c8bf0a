#include "table/CardHandler.h"

#include "core/SharedObjectManager.h"

void CardHandler::loadCurrentSortPattern()
{
    const QVariant v = SharedObjectManager::getData(SharedObjectManager::SHARED_SORT_CARD);
    if (!v.isValid() || v.toString().isEmpty()) {
        currentSortPattern = QStringLiteral("suit");
        SharedObjectManager::setData(SharedObjectManager::SHARED_SORT_CARD, currentSortPattern);
    } else {
        currentSortPattern = v.toString();
    }
}
