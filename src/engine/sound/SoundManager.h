#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

#include "engine/sound/SoundChannel.h"

class Sound;

// A player of short sounds or music registered by id, with a mute state that the local
// store remembers ("soundSettings" for effects, "musicSettings" for music; true means
// on, absent counts as on). The app has two: Global::soundManager and
// Global::musicManager.
//
// Each id has at most one playing entry (channel, sound, the volume asked for). A new
// play of an id that is still playing takes over the entry; the earlier playback runs
// on to its end untracked by stopSound and the volume calls, but muteAll still reaches
// it, so nothing plays on audibly after a mute.
//
// Volume tweens run on the shared animation clock (Juggler) and belong to the player.
// Misuse (an unknown id, a sound that is not playing) throws std::runtime_error with the
// messages below; the callers do not catch it.
class SoundManager : public QObject
{
    Q_OBJECT
public:
    static constexpr int SOUND_MANAGER_TYPE_SOUND = 1;
    static constexpr int SOUND_MANAGER_TYPE_MUSIC = 2;

    static inline const QString SOUND_ROYAL_CANASTA = QStringLiteral("canastra_real1");
    static inline const QString SOUND_ROYAL_CANASTA_STAMP = QStringLiteral("canastra_real1_carimbo");
    static inline const QString SOUND_ROYAL_CANASTA_COMPLETE = QStringLiteral("canastra_real_complete");
    static inline const QString SOUND_CANASTA = QStringLiteral("canastra_suja2");
    static inline const QString SOUND_SHUFFLE = QStringLiteral("cartas_embaralhar");
    static inline const QString SOUND_ADD_FRIEND = QStringLiteral("adicionarAmigo");
    static inline const QString SOUND_CHAT_MESSAGE = QStringLiteral("chatMessage");
    static inline const QString SOUND_START_GAME = QStringLiteral("startgame");
    static inline const QString SOUND_LOSER = QStringLiteral("derrota");
    static inline const QString SOUND_DEAD = QStringLiteral("morto");
    static inline const QString SOUND_TURN = QStringLiteral("turn");
    static inline const QString SOUND_WINNER = QStringLiteral("vitoria_aplausos");
    static inline const QString SOUND_BUY_CARD = QStringLiteral("carta_comprar");
    static inline const QString SOUND_PUT_CARD = QStringLiteral("carta_pornamesa");
    static inline const QString SOUND_PUT_CARD_ON_GARBAGE = QStringLiteral("carta_pornamesa");
    static inline const QString SOUND_CLICK = QStringLiteral("ui_click4");
    static inline const QString SOUND_SELECT_CARD = QStringLiteral("selectCard");
    static inline const QString SOUND_WELCOME = QStringLiteral("welcome");
    static inline const QString SOUND_ADD_PLAYER = QStringLiteral("addPlayer");
    static inline const QString SOUND_TIC_TAC = QStringLiteral("tictac");
    static inline const QString SOUND_LOCK = QStringLiteral("lock");
    static inline const QString MUSIC_THEME1 = QStringLiteral("theme1");

    explicit SoundManager(int type, QObject *parent = nullptr);
    ~SoundManager() override;

    int type() const { return m_type; }
    // The store key of this player's setting.
    QString settingsKey() const;

    // Absent key: stores true and stays unmuted; otherwise muted = !stored value.
    void loadConfigs();

    void addSound(const QString &id, std::shared_ptr<Sound> sound);
    // Loads filePath through the sound backend in force (as an effect or as music,
    // after the player's type) and registers it under id. A file that cannot be used
    // is logged and registers nothing; returns whether the sound was added. Start-up
    // passes the asset manager's file of the same name.
    bool addSoundFile(const QString &id, const QString &filePath);
    bool soundIsAdded(const QString &id) const;
    bool soundIsPlaying(const QString &id) const;

    // Plays a registered sound from its start, repetitions times in a row, at volume
    // (0 while muted) and panning. Unknown id: throws "The sound you are trying to play
    // (<id>) is not in the Sound Manager. Try adding it to the Sound Manager first.".
    // When no channel is free nothing is recorded.
    void playSound(const QString &id, double volume = 1, int repetitions = 1, double panning = 0);
    // Stops id's playing entry and forgets it; nothing when id is not playing.
    void stopSound(const QString &id);
    void stopAllSounds();
    // Every playing channel to 0 (mute) or back to its remembered volume; stores
    // !mute under settingsKey() when canSaveShared.
    void muteAll(bool mute = true, bool canSaveShared = true);
    bool isMuted() const { return _isMuted; }

    // Moves the remembered volume of id's entry to volume over tweenDuration seconds;
    // the channel follows unless the player is muted. Not playing: throws "This sound
    // (id = <id> ) is not currently playing".
    void tweenVolume(const QString &id, double volume = 0, double tweenDuration = 2);
    // Starts fadeInId at volume 0 (when not playing), tweens fadeOutId to 0 and fadeInId
    // to fadeInVolume, and stops fadeOutId after tweenDuration seconds.
    void crossFade(const QString &fadeOutId, const QString &fadeInId, double tweenDuration = 2,
                   double fadeInVolume = 1, int fadeInRepetitions = 1);
    // Sets and remembers the volume of id's entry, whatever the mute state.
    void setVolume(const QString &id, double volume);
    void setGlobalVolume(double volume);

    SoundChannel *getSoundChannel(const QString &id) const;
    SoundTransform getSoundTransform(const QString &id) const;
    double getSoundVolume(const QString &id) const;

    // Forgets the registration of id and its playing entry (the channel plays on;
    // muteAll still reaches it). Unknown id: throws "The sound you are trying to remove
    // is not in the sound manager".
    void removeSound(const QString &id);
    // Forgets every registration and entry; the player is not used afterwards.
    void dispose();

    // Playbacks that muteAll reaches but no other call does (replaced or removed
    // entries still playing).
    int untrackedCount() const;

private:
    struct Entry {
        QPointer<SoundChannel> channel;
        std::shared_ptr<Sound> sound;
        double volume = 1;
    };
    using EntryPtr = std::shared_ptr<Entry>;

    EntryPtr playingEntry(const QString &id, const QString &errorMessage) const;
    void keepUntracked(const EntryPtr &entry);
    void onChannelComplete(SoundChannel *channel);
    void pruneUntracked();

    int m_type;
    bool _isMuted = false;
    QHash<QString, std::shared_ptr<Sound>> sounds;
    QHash<QString, EntryPtr> currPlayingSounds;
    QList<EntryPtr> m_untracked;
};
