/*
 * Checks that a sound file is readable and wraps it as an effect or as music, after settling which
 * Qt media backend to use.
 */
#include "engine/sound/QtSoundBackend.h"

#include <QFileInfo>

#include "core/Debug.h"
#include "engine/sound/QtEffectSound.h"
#include "engine/sound/QtMusicSound.h"

QtSoundBackend::QtSoundBackend()
{
    chooseMediaBackend();
}

void QtSoundBackend::chooseMediaBackend()
{
    // A variable that is set but empty counts as unset. A second call changes nothing, since the
    // first has filled it.
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "gstreamer");
}

static bool readable(const QString &filePath)
{
    const QFileInfo info(filePath);
    if (info.isFile() && info.isReadable())
        return true;
    Debug::print(QStringLiteral("Sound file not found: ") + filePath);
    return false;
}

std::shared_ptr<Sound> QtSoundBackend::loadEffect(const QString &filePath)
{
    // Only access is checked here; a file with unplayable content shows up when it is played.
    if (!readable(filePath))
        return nullptr;
    return std::make_shared<QtEffectSound>(filePath);
}

std::shared_ptr<Sound> QtSoundBackend::loadMusic(const QString &filePath)
{
    if (!readable(filePath))
        return nullptr;
    return std::make_shared<QtMusicSound>(filePath);
}
