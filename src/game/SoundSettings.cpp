/*
 * Keeps one three-way choice as two stored flags, sound and vibration. A tap writes both, so at
 * most one of them is true afterwards, and the constructor turns the pair back into an index.
 */
#include "game/SoundSettings.h"

#include "core/Global.h"
#include "core/SharedObjectManager.h"
#include "engine/sound/SoundManager.h"
#include "engine/sound/VibrationManager.h"
#include "ui/Button.h"

SoundSettings::SoundSettings(qreal currentWidth, qreal currentHeight, QGraphicsItem *parent)
    : SettingsChoiceRow(QStringLiteral("Sons"), {QStringLiteral("SOM"), QStringLiteral("VIBRAR"), QStringLiteral("DESLIGAR")},
                        QStringLiteral("icon_config_sounds"), QSizeF(20, 20), parent)
{
    Q_UNUSED(currentHeight);
    // Hidden instead of left out, so that "DESLIGAR" keeps index 2 on every device. It has to
    // happen before setBounds, which shares the width among visible choices.
    choices()[1]->setVisible(VibrationManager::isSupported());
    const QVariant vibration = SharedObjectManager::getData(SharedObjectManager::SHARED_VIBRATION_SETTINGS);
    const QVariant sound = SharedObjectManager::getData(SharedObjectManager::SHARED_SOUND_SETTINGS);
    // Vibration is asked first and wins if both flags are set.
    if (vibration.toBool())
        preselect(1);
    else if (!sound.isValid() || !sound.toBool())
        preselect(2);
    else
        preselect(0);
    setBounds(currentWidth);
}

void SoundSettings::apply(int i)
{
    SharedObjectManager::setData(SharedObjectManager::SHARED_SOUND_SETTINGS, i == 0);
    SharedObjectManager::setData(SharedObjectManager::SHARED_VIBRATION_SETTINGS, i == 1);
    if (Global::soundManager)
        Global::soundManager->muteAll(i != 0);
}
