/*
 * Uses one number from 0 to 2 as button index, stored value and speed. A tap sets the matching
 * animation factor and stores the index; the constructor only shows the stored speed and does not
 * touch Config.
 */
#include "game/SpeedSettings.h"

#include "core/Config.h"
#include "core/SharedObjectManager.h"

SpeedSettings::SpeedSettings(int currentWidth, int currentHeight, QGraphicsItem *parent)
    : SettingsChoiceRow(QStringLiteral("Velocidade das animações"),
                        {QStringLiteral("LENTO"), QStringLiteral("MÉDIO"), QStringLiteral("RÁPIDO")},
                        QStringLiteral("icon_velo"), QSizeF(25, 25), parent)
{
    Q_UNUSED(currentHeight);
    bool ok = false;
    const int stored = SharedObjectManager::getData(SharedObjectManager::SHARED_CARDS_SPEED).toInt(&ok);
    // A value that is missing, not a number or out of range, such as 5, selects "MÉDIO".
    preselect(ok && stored >= 0 && stored <= 2 ? stored : 1);
    setBounds(currentWidth);
}

double SpeedSettings::factorOf(int speed)
{
    return speed == 0 ? 3.0 : speed == 2 ? 0.5 : 1.0;
}

void SpeedSettings::apply(int i)
{
    Config::setAnimationSpeed(factorOf(i));
    SharedObjectManager::setData(SharedObjectManager::SHARED_CARDS_SPEED, i);
}
