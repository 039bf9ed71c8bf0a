/*
 * Plays registered sounds by id and tracks each playback in an Entry that holds the channel
 * weakly, the sound strongly and the volume asked for. playSound files the entry under its id; a
 * replaced or removed entry whose channel still plays moves to m_untracked, where muteAll can
 * reach it. A completed channel drops out of both containers. The remembered volume is kept apart
 * from the channel's own, which is how unmuting restores it.
 */
#include "engine/sound/SoundManager.h"

#include <stdexcept>

#include "core/Debug.h"
#include "core/Scheduler.h"
#include "core/SharedObjectManager.h"
#include "engine/Juggler.h"
#include "engine/Tween.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundBackend.h"

namespace {
[[noreturn]] void fail(const QString &message)
{
    throw std::runtime_error(message.toStdString());
}
QString notPlaying(const QString &id)
{
    return QStringLiteral("This sound (id = ") + id + QStringLiteral(" ) is not currently playing");
}
} // namespace

SoundManager::SoundManager(int type, QObject *parent) : QObject(parent), m_type(type)
{
    Q_ASSERT(type == SOUND_MANAGER_TYPE_SOUND || type == SOUND_MANAGER_TYPE_MUSIC);
}

SoundManager::~SoundManager()
{
    // Tween callbacks capture this, so they must be gone before the player is.
    Juggler::instance()->removeByOwner(this);
}

QString SoundManager::settingsKey() const
{
    return m_type == SOUND_MANAGER_TYPE_MUSIC ? SharedObjectManager::SHARED_MUSIC_SETTINGS
                                              : SharedObjectManager::SHARED_SOUND_SETTINGS;
}

void SoundManager::loadConfigs()
{
    const QVariant stored = SharedObjectManager::getData(settingsKey());
    if (!stored.isValid() || stored.isNull()) {
        SharedObjectManager::setData(settingsKey(), true);
        _isMuted = false;
    } else {
        _isMuted = !stored.toBool();
    }
}

void SoundManager::addSound(const QString &id, std::shared_ptr<Sound> sound)
{
    sounds.insert(id, std::move(sound));
}

bool SoundManager::addSoundFile(const QString &id, const QString &filePath)
{
    SoundBackend *backend = SoundBackend::instance();
    std::shared_ptr<Sound> sound;
    if (!filePath.isEmpty())
        sound = m_type == SOUND_MANAGER_TYPE_MUSIC ? backend->loadMusic(filePath) : backend->loadEffect(filePath);
    // One test covers both an empty path and a file the backend refused.
    if (!sound) {
        Debug::print(QStringLiteral("SoundManager: no usable sound file for ") + id);
        return false;
    }
    addSound(id, std::move(sound));
    return true;
}

bool SoundManager::soundIsAdded(const QString &id) const
{
    return sounds.contains(id);
}

bool SoundManager::soundIsPlaying(const QString &id) const
{
    const EntryPtr entry = currPlayingSounds.value(id);
    return entry && entry->channel;
}

void SoundManager::playSound(const QString &id, double volume, int repetitions, double panning)
{
    const auto it = sounds.constFind(id);
    // A null pointer registered through addSound counts as unknown too.
    if (it == sounds.constEnd() || !*it) {
        fail(QStringLiteral("The sound you are trying to play (") + id
             + QStringLiteral(") is not in the Sound Manager. Try adding it to the Sound Manager first."));
    }
    const std::shared_ptr<Sound> sound = *it;
    SoundChannel *channel = sound->play(repetitions, SoundTransform{_isMuted ? 0.0 : volume, panning});
    if (!channel)
        return;

    auto entry = std::make_shared<Entry>();
    entry->channel = channel;
    // The entry shares ownership, so removeSound can drop the registration while this playback
    // still holds its sound.
    entry->sound = sound;
    // Remembered even while muted: a play at 0.8 then starts its channel at 0, and muteAll(false)
    // later raises it to 0.8.
    entry->volume = volume;
    connect(channel, &SoundChannel::soundComplete, this, [this, channel] { onChannelComplete(channel); });

    // Must come before the insert, which overwrites the old entry; otherwise muteAll would lose
    // the earlier playback.
    if (const EntryPtr earlier = currPlayingSounds.value(id))
        keepUntracked(earlier);
    currPlayingSounds.insert(id, entry);
}

void SoundManager::stopSound(const QString &id)
{
    // The entry is taken out by hand because stop() emits no soundComplete() that would clear it.
    const EntryPtr entry = currPlayingSounds.take(id);
    if (entry && entry->channel)
        entry->channel->stop();
}

void SoundManager::stopAllSounds()
{
    // Works on a copy of the keys, since stopSound removes from the hash.
    const QStringList ids = currPlayingSounds.keys();
    for (const QString &id : ids)
        stopSound(id);
}

void SoundManager::muteAll(bool mute, bool canSaveShared)
{
    pruneUntracked();
    auto apply = [mute](const EntryPtr &e) {
        if (e->channel)
            e->channel->setVolume(mute ? 0.0 : e->volume);
    };
    for (const EntryPtr &e : std::as_const(currPlayingSounds))
        apply(e);
    for (const EntryPtr &e : std::as_const(m_untracked))
        apply(e);
    if (canSaveShared)
        SharedObjectManager::setData(settingsKey(), !mute);
    _isMuted = mute;
}

// Animates from the remembered volume, not the channel's. While muted the tween still moves
// entry->volume, so a later unmute picks up wherever the tween has got to.
void SoundManager::tweenVolume(const QString &id, double volume, double tweenDuration)
{
    const EntryPtr entry = playingEntry(id, notPlaying(id));
    SoundChannel *channel = entry->channel;
    Juggler *clock = Juggler::instance();
    // A newer tween of the same playback replaces the one still running.
    clock->removeTweens(channel);
    auto *tween = new Tween(channel, tweenDuration, QStringLiteral("linear"), this);
    // Held weakly so that the tween does not keep the entry of an ended playback alive; once the
    // entry is gone the callback does nothing.
    std::weak_ptr<Entry> weak = entry;
    tween->animateWith(
        [this, weak](double v) {
            const EntryPtr e = weak.lock();
            if (!e)
                return;
            e->volume = v;
            if (!_isMuted && e->channel)
                e->channel->setVolume(v);
        },
        entry->volume, volume);
    clock->add(tween);
}

// fadeOutId must be playing, as tweenVolume throws otherwise.
void SoundManager::crossFade(const QString &fadeOutId, const QString &fadeInId, double tweenDuration,
                             double fadeInVolume, int fadeInRepetitions)
{
    // A sound started here is silent until its tween raises it; one already playing fades from its
    // remembered volume instead.
    if (!soundIsPlaying(fadeInId))
        playSound(fadeInId, 0, fadeInRepetitions);
    tweenVolume(fadeOutId, 0, tweenDuration);
    tweenVolume(fadeInId, fadeInVolume, tweenDuration);
    // The duration is in seconds, so the default 2 becomes 2000 milliseconds.
    Scheduler::after(this, Scheduler::delayOf(tweenDuration * 1000), [this, fadeOutId] { stopSound(fadeOutId); });
}

void SoundManager::setVolume(const QString &id, double volume)
{
    const EntryPtr entry = playingEntry(id, notPlaying(id));
    entry->volume = volume;
    entry->channel->setVolume(volume);
}

void SoundManager::setGlobalVolume(double volume)
{
    for (const EntryPtr &e : std::as_const(currPlayingSounds)) {
        e->volume = volume;
        if (e->channel)
            e->channel->setVolume(volume);
    }
}

SoundChannel *SoundManager::getSoundChannel(const QString &id) const
{
    return playingEntry(id, QStringLiteral("You are trying to get a non-existent soundChannel. Play the sound "
                                           "first in order to assign a channel."))
        ->channel;
}

SoundTransform SoundManager::getSoundTransform(const QString &id) const
{
    return playingEntry(id, QStringLiteral("You are trying to get a non-existent soundTransform. Play the sound "
                                           "first in order to assign a transform."))
        ->channel->soundTransform();
}

double SoundManager::getSoundVolume(const QString &id) const
{
    return playingEntry(id, QStringLiteral("You are trying to get a non-existent volume. Play the sound first in "
                                           "order to assign a volume."))
        ->volume;
}

void SoundManager::removeSound(const QString &id)
{
    if (!sounds.contains(id))
        fail(QStringLiteral("The sound you are trying to remove is not in the sound manager"));
    sounds.remove(id);
    if (const EntryPtr entry = currPlayingSounds.take(id))
        keepUntracked(entry);
}

void SoundManager::dispose()
{
    // Tweens and the pending stops of crossFade are cancelled before the containers are emptied.
    // No channel is told to stop.
    Juggler::instance()->removeByOwner(this);
    Scheduler::instance()->cancelAll(this);
    sounds.clear();
    currPlayingSounds.clear();
    m_untracked.clear();
}

int SoundManager::untrackedCount() const
{
    // Being const, this cannot prune, so it skips entries whose channel has been deleted.
    int n = 0;
    for (const EntryPtr &e : m_untracked)
        n += e->channel ? 1 : 0;
    return n;
}

// The common guard of the calls that need a live channel: on return the entry and its channel are
// both non-null, so callers use them unchecked. The QPointer turns null when the channel is
// deleted, so an entry left in the hash after that still counts as not playing.
SoundManager::EntryPtr SoundManager::playingEntry(const QString &id, const QString &errorMessage) const
{
    const EntryPtr entry = currPlayingSounds.value(id);
    if (!entry || !entry->channel)
        fail(errorMessage);
    return entry;
}

// Keeps the entry only if its channel still plays. Pruning on each call stops the list from
// growing with ended playbacks.
void SoundManager::keepUntracked(const EntryPtr &entry)
{
    if (entry->channel && entry->channel->isPlaying())
        m_untracked.append(entry);
    pruneUntracked();
}

// Matches by channel rather than by id, because the id may already belong to a newer playback that
// must stay tracked.
void SoundManager::onChannelComplete(SoundChannel *channel)
{
    for (auto it = currPlayingSounds.begin(); it != currPlayingSounds.end();) {
        if ((*it)->channel == channel)
            it = currPlayingSounds.erase(it);
        else
            ++it;
    }
    m_untracked.removeIf([channel](const EntryPtr &e) { return e->channel == channel; });
}

void SoundManager::pruneUntracked()
{
    m_untracked.removeIf([](const EntryPtr &e) { return !e->channel || !e->channel->isPlaying(); });
}
