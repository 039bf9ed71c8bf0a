#include "table/Card.h"

#include "core/SharedObjectManager.h"

void Card::selectBack(int back)
{
    currentBack = back;
    SharedObjectManager::setData(SharedObjectManager::SHARED_CARD_BACKSIDE, back);
}

void Card::loadShared()
{
    const QVariant v = SharedObjectManager::getData(SharedObjectManager::SHARED_CARD_BACKSIDE);
    bool ok = false;
    const int back = v.isValid() ? v.toInt(&ok) : 0;
    if (!ok || back <= 0)
        selectBack(1);
    else
        currentBack = back;
}
