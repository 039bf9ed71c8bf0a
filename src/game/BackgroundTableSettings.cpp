/*
 * Opens the table picker on the stored felt, silently, and applies each choice; an index that
 * choose() refuses falls back to 1.
 */
#include "game/BackgroundTableSettings.h"

#include "core/SharedObjectManager.h"
#include "table/TableBackground.h"

BackgroundTableSettings::BackgroundTableSettings(int currentWidth, int currentHeight, QGraphicsItem *parent)
    : ThumbnailPicker(QStringLiteral("Mudar fundo da mesa"), QStringLiteral("tableTexture"), 5, 61, 45, 5, parent)
{
    Q_UNUSED(currentHeight);
    layout(currentWidth);
    bool ok = false;
    const int stored = SharedObjectManager::getData(SharedObjectManager::SHARED_TABLE_BACKGROUND).toInt(&ok);
    // An absent, unreadable or zero setting starts at 1.
    clickBG(ok && stored != 0 ? stored : 1, false);
}

void BackgroundTableSettings::clickBG(int index, bool playSound)
{
    if (!choose(index, playSound)) {
        index = 1;
        choose(1, playSound);
    }
    TableBackground::setBackground(index);
}
