/*
 * Plays sounds of known length through SoundManager on a virtual clock and checks which ids count
 * as playing, how loud each channel is and what is stored in the settings. Most tests use
 * SilentSound, which keeps its channels within reach, so a playback can be looked at even after
 * the manager has let go of its id. The wanted volume of an id and the volume of its channel are
 * two things: muting brings the second to 0 and leaves the first. Each test starts with its own
 * settings folder. The last tests cover the Qt effect backend and vibration.
 */
#include <QtTest>

#include <QTemporaryDir>
#include <memory>
#include <stdexcept>

#include "core/Scheduler.h"
#include "core/SharedObjectManager.h"
#include "engine/sound/QtEffectSound.h"
#include "engine/sound/QtSoundBackend.h"
#include "engine/sound/SilentSound.h"
#include "engine/sound/SoundManager.h"
#include "engine/sound/VibrationDevice.h"
#include "engine/sound/VibrationManager.h"

namespace {
// Runs f and returns the text of the std::runtime_error it throws. If nothing is thrown the marker
// text comes back, which matches no expected message, so the comparison fails. Exceptions of other
// types are not caught here.
template <typename F>
QString errorOf(F f)
{
    try {
        f();
    } catch (const std::runtime_error &e) {
        return QString::fromStdString(e.what());
    }
    return QStringLiteral("<no error>");
}

// Writes down the requested durations, so a test can check what reached the device.
class FakeVibrator : public VibrationDevice
{
public:
    bool isSupported() const override { return true; }
    void vibrate(int ms) override { calls.append(ms); }
    QList<int> calls;
};
} // namespace

class tst_SoundManager : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Shared with the player, so a test can still reach the sounds and their channels after the
    // player has removed them. Each makePlayer() call puts new ones here.
    std::shared_ptr<SilentSound> m_tictac, m_theme, m_click;

    // An effects player with three sounds of 1 s, 10 s and 0.2 s.
    std::unique_ptr<SoundManager> makePlayer(int type = SoundManager::SOUND_MANAGER_TYPE_SOUND)
    {
        auto p = std::make_unique<SoundManager>(type);
        m_tictac = std::make_shared<SilentSound>(QStringLiteral("tictac"), 1000);
        m_theme = std::make_shared<SilentSound>(QStringLiteral("theme1"), 10000);
        m_click = std::make_shared<SilentSound>(QStringLiteral("ui_click4"), 200);
        p->addSound(SoundManager::SOUND_TIC_TAC, m_tictac);
        p->addSound(SoundManager::MUSIC_THEME1, m_theme);
        p->addSound(SoundManager::SOUND_CLICK, m_click);
        return p;
    }

private slots:
    void init()
    {
        // init() runs before each test function and each data row, so a setting stored by one row
        // is not seen by the next.
        m_dir = std::make_unique<QTemporaryDir>();
        SharedObjectManager::setup(m_dir->path());
    }
    void cleanup()
    {
        // Closed while its folder still exists: the next init() replaces m_dir, and that deletes
        // the old folder.
        SharedObjectManager::close();
        // vibration() registers a local object, so the pointer must not stay set for later tests.
        VibrationManager::setDevice(nullptr);
    }

    void storedSettingDecidesTheMuteState_data()
    {
        // An invalid QVariant in the stored column stands for a setting that was never written.
        QTest::addColumn<int>("type");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("muted");
        QTest::addColumn<double>("heard");
        const int fx = SoundManager::SOUND_MANAGER_TYPE_SOUND, music = SoundManager::SOUND_MANAGER_TYPE_MUSIC;
        QTest::newRow("effects, absent") << fx << QVariant() << false << 1.0;
        QTest::newRow("effects, off") << fx << QVariant(false) << true << 0.0;
        QTest::newRow("effects, on") << fx << QVariant(true) << false << 1.0;
        QTest::newRow("music, absent") << music << QVariant() << false << 1.0;
        QTest::newRow("music, off") << music << QVariant(false) << true << 0.0;
    }
    void storedSettingDecidesTheMuteState()
    {
        QFETCH(int, type);
        QFETCH(QVariant, stored);
        QFETCH(bool, muted);
        QFETCH(double, heard);
        // Declared before the player here and in the other tests, so the player is destroyed first
        // and its tweens and playbacks never outlive the virtual clock.
        ScopedVirtualScheduler vs;
        auto p = makePlayer(type);
        const QString key = type == SoundManager::SOUND_MANAGER_TYPE_MUSIC ? QStringLiteral("musicSettings")
                                                                          : QStringLiteral("soundSettings");
        QCOMPARE(p->settingsKey(), key);
        // For an absent setting nothing is written, so that loadConfigs() meets a missing key and
        // not an empty value.
        if (stored.isValid())
            SharedObjectManager::setData(key, stored);
        p->loadConfigs();
        QCOMPARE(p->isMuted(), muted);
        // Loading fills in a missing setting with true, so the key exists afterwards. A value
        // already stored is left as it was.
        QCOMPARE(SharedObjectManager::getData(key), stored.isValid() ? stored : QVariant(true));
        p->playSound(SoundManager::MUSIC_THEME1);
        // The channel carries what is heard, 0 when muted, while the manager still reports the
        // wanted volume of 1 on the next line.
        QCOMPARE(p->getSoundChannel(SoundManager::MUSIC_THEME1)->volume(), heard);
        QCOMPARE(p->getSoundVolume(SoundManager::MUSIC_THEME1), 1.0);
    }

    void muteAllStoresOnlyWhenAsked()
    {
        ScopedVirtualScheduler vs;
        auto p = makePlayer();
        p->loadConfigs();
        p->playSound(SoundManager::MUSIC_THEME1, 0.6);
        // The second argument says whether to store the choice. With false the channel goes silent
        // but the setting stays true.
        p->muteAll(true, false);
        QCOMPARE(SharedObjectManager::getData(QStringLiteral("soundSettings")), QVariant(true));
        QCOMPARE(p->getSoundChannel(SoundManager::MUSIC_THEME1)->volume(), 0.0);
        // Started while muted: silent, but remembers what was asked.
        p->playSound(SoundManager::SOUND_CLICK, 0.3);
        QCOMPARE(p->getSoundChannel(SoundManager::SOUND_CLICK)->volume(), 0.0);
        // Each channel returns to the volume asked for it, 0.6 and 0.3, including the one that was
        // started during the mute.
        p->muteAll(false);
        QCOMPARE(SharedObjectManager::getData(QStringLiteral("soundSettings")), QVariant(true));
        QCOMPARE(p->getSoundChannel(SoundManager::MUSIC_THEME1)->volume(), 0.6);
        QCOMPARE(p->getSoundChannel(SoundManager::SOUND_CLICK)->volume(), 0.3);
        p->muteAll();
        // The setting means that sound is on, the reverse of muted, so muting stores false. Called
        // without arguments, muteAll() both mutes and stores.
        QCOMPARE(SharedObjectManager::getData(QStringLiteral("soundSettings")), QVariant(false));
        QVERIFY(p->isMuted());
    }

    // A second play of an id takes over its entry: stopSound reaches only the new
    // playback, the old one plays to its end, but a mute still silences it.
    void replacedPlaybackPlaysOnButObeysMute()
    {
        ScopedVirtualScheduler vs;
        auto p = makePlayer();
        p->playSound(SoundManager::SOUND_TIC_TAC, 0.8);
        vs->advance(500);
        p->playSound(SoundManager::SOUND_TIC_TAC, 0.5);
        QCOMPARE(m_tictac->playCount(), 2);
        // Taken from the sound and not from the manager, because the manager hands out only the
        // newer channel for this id.
        QPointer<SoundChannel> first = m_tictac->channels().at(0), second = m_tictac->channels().at(1);
        QCOMPARE(p->getSoundChannel(SoundManager::SOUND_TIC_TAC), second.data());

        p->muteAll(true, false);
        QCOMPARE(first->volume(), 0.0);
        p->muteAll(false, false);
        // The replaced playback keeps its own volume: it returns to 0.8, not to the 0.5 of the one
        // that took its entry.
        QCOMPARE(first->volume(), 0.8);
        QCOMPARE(p->untrackedCount(), 1);

        p->stopSound(SoundManager::SOUND_TIC_TAC);
        QVERIFY(!second->isPlaying());
        QVERIFY(first->isPlaying());
        QVERIFY(!p->soundIsPlaying(SoundManager::SOUND_TIC_TAC));
        // 500 + 600 = 1100 ms, past the first playback's length of 1000, so it ends by itself.
        vs->advance(600);
        // The channel may already be deleted after its end, in which case the QPointer is null;
        // both outcomes are fine.
        QVERIFY(!first || !first->isPlaying());
        QCOMPARE(p->untrackedCount(), 0);
    }

    void endOfPlaybackRemovesOnlyItsOwnEntry()
    {
        ScopedVirtualScheduler vs;
        auto p = makePlayer();
        p->playSound(SoundManager::SOUND_TIC_TAC);
        vs->advance(900);
        p->playSound(SoundManager::SOUND_TIC_TAC);
        // Now at 1100 ms. The first playback ended at 1000, but the entry belongs to the second,
        // begun at 900, and must survive that end.
        vs->advance(200); // the first ends
        QVERIFY(p->soundIsPlaying(SoundManager::SOUND_TIC_TAC));
        // Now at 2000 ms; the second playback ended at 900 + 1000 = 1900.
        vs->advance(900); // the second ends
        QVERIFY(!p->soundIsPlaying(SoundManager::SOUND_TIC_TAC));

        p->playSound(SoundManager::SOUND_CLICK, 1, 3); // 3 x 200 ms
        // The third argument is the number of plays: 3 x 200 = 600 ms. At 599 the sound still
        // plays, and one more millisecond ends it.
        vs->advance(599);
        QVERIFY(p->soundIsPlaying(SoundManager::SOUND_CLICK));
        vs->advance(1);
        QVERIFY(!p->soundIsPlaying(SoundManager::SOUND_CLICK));
    }

    void noFreeChannelRecordsNothing()
    {
        ScopedVirtualScheduler vs;
        auto p = makePlayer();
        // The sound now gives out no channel. Playing it must not throw and must not leave an
        // entry that no end of playback would ever remove.
        m_click->setChannelsAvailable(false);
        p->playSound(SoundManager::SOUND_CLICK);
        QVERIFY(!p->soundIsPlaying(SoundManager::SOUND_CLICK));
    }

    void tweensFollowTheClockAndTheMuteState()
    {
        ScopedVirtualScheduler vs;
        auto p = makePlayer();
        p->playSound(SoundManager::MUSIC_THEME1, 1);
        p->tweenVolume(SoundManager::MUSIC_THEME1, 0, 2);
        vs->advance(1000);
        // One of the two seconds has passed, so the volume is halfway from 1 to 0. The 0.02 of
        // slack equals 40 ms of this tween, since it falls by 0.5 a second.
        QVERIFY(qAbs(p->getSoundVolume(SoundManager::MUSIC_THEME1) - 0.5) < 0.02);
        QCOMPARE(p->getSoundChannel(SoundManager::MUSIC_THEME1)->volume(), p->getSoundVolume(SoundManager::MUSIC_THEME1));
        // The tween goes on under the mute: at 1.5 s the wanted volume has come down to 0.25, but
        // the channel must stay at 0 and not be raised by the next step.
        p->muteAll(true, false);
        vs->advance(500);
        QVERIFY(qAbs(p->getSoundVolume(SoundManager::MUSIC_THEME1) - 0.25) < 0.02);
        QCOMPARE(p->getSoundChannel(SoundManager::MUSIC_THEME1)->volume(), 0.0);
        p->muteAll(false, false);
        // 1000 + 500 + 600 = 2100 ms, just past the end of the tween.
        vs->advance(600);
        QCOMPARE(p->getSoundVolume(SoundManager::MUSIC_THEME1), 0.0);
        QCOMPARE(p->getSoundChannel(SoundManager::MUSIC_THEME1)->volume(), 0.0);

        // setVolume sets the channel whatever the mute state.
        p->muteAll(true, false);
        p->setVolume(SoundManager::MUSIC_THEME1, 0.7);
        QCOMPARE(p->getSoundTransform(SoundManager::MUSIC_THEME1).volume, 0.7);
    }

    void crossFadeSwapsTheTracks()
    {
        ScopedVirtualScheduler vs;
        auto p = makePlayer();
        // With this many plays the theme cannot run out during the test, so it can only stop
        // through the cross fade.
        p->playSound(SoundManager::MUSIC_THEME1, 1, 9999);
        p->crossFade(SoundManager::MUSIC_THEME1, SoundManager::SOUND_TIC_TAC, 0.5, 0.8, 5);
        QCOMPARE(m_tictac->playCount(), 1);
        // The new track starts at once but silent, and rises from there.
        QCOMPARE(p->getSoundChannel(SoundManager::SOUND_TIC_TAC)->volume(), 0.0);
        // Half of the 0.5 s fade: the old track has gone from 1 to 0.5, the new one from 0 to 0.4
        // on its way to 0.8.
        vs->advance(250);
        QVERIFY(qAbs(p->getSoundVolume(SoundManager::MUSIC_THEME1) - 0.5) < 0.05);
        QVERIFY(qAbs(p->getSoundVolume(SoundManager::SOUND_TIC_TAC) - 0.4) < 0.05);
        vs->advance(300);
        // At 550 ms the faded track has been stopped, not left playing at volume 0.
        QVERIFY(!p->soundIsPlaying(SoundManager::MUSIC_THEME1));
        QCOMPARE(p->getSoundVolume(SoundManager::SOUND_TIC_TAC), 0.8);

        // The sound to fade out must be playing; the fade-in has started by then.
        p->stopAllSounds();
        QCOMPARE(errorOf([&] { p->crossFade(SoundManager::MUSIC_THEME1, SoundManager::SOUND_CLICK); }),
                 QStringLiteral("This sound (id = theme1 ) is not currently playing"));
        QVERIFY(p->soundIsPlaying(SoundManager::SOUND_CLICK));
    }

    void misuseThrowsTheDocumentedMessages()
    {
        ScopedVirtualScheduler vs;
        auto p = makePlayer();
        // The texts are compared in full, spaces included, so rewording a message in SoundManager
        // breaks this test.
        QCOMPARE(errorOf([&] { p->playSound(QStringLiteral("nada")); }),
                 QStringLiteral("The sound you are trying to play (nada) is not in the Sound Manager. Try adding it to the Sound Manager first."));
        QCOMPARE(errorOf([&] { p->removeSound(QStringLiteral("nada")); }),
                 QStringLiteral("The sound you are trying to remove is not in the sound manager"));
        QCOMPARE(errorOf([&] { p->setVolume(QStringLiteral("turn"), 1); }),
                 QStringLiteral("This sound (id = turn ) is not currently playing"));
        QCOMPARE(errorOf([&] { p->tweenVolume(QStringLiteral("turn")); }),
                 QStringLiteral("This sound (id = turn ) is not currently playing"));
        QCOMPARE(errorOf([&] { p->getSoundChannel(QStringLiteral("turn")); }),
                 QStringLiteral("You are trying to get a non-existent soundChannel. Play the sound first in order to assign a channel."));
        QCOMPARE(errorOf([&] { p->getSoundTransform(QStringLiteral("turn")); }),
                 QStringLiteral("You are trying to get a non-existent soundTransform. Play the sound first in order to assign a transform."));
        QCOMPARE(errorOf([&] { p->getSoundVolume(QStringLiteral("turn")); }),
                 QStringLiteral("You are trying to get a non-existent volume. Play the sound first in order to assign a volume."));
        // Unlike the calls above, stopping a sound that is not playing is allowed and does not
        // throw.
        p->stopSound(QStringLiteral("turn")); // not playing: nothing
    }

    void removeAndDispose()
    {
        ScopedVirtualScheduler vs;
        auto p = makePlayer();
        p->playSound(SoundManager::SOUND_TIC_TAC);
        // Removing a sound while it plays drops the sound and its entry but does not stop the
        // playback.
        p->removeSound(SoundManager::SOUND_TIC_TAC);
        QVERIFY(!p->soundIsAdded(SoundManager::SOUND_TIC_TAC));
        QVERIFY(!p->soundIsPlaying(SoundManager::SOUND_TIC_TAC));
        QVERIFY(m_tictac->channels().at(0)->isPlaying());
        // The channel no longer has an id in the manager, yet the mute still has to reach it.
        p->muteAll(true, false);
        QCOMPARE(m_tictac->channels().at(0)->volume(), 0.0);

        p->playSound(SoundManager::MUSIC_THEME1);
        p->tweenVolume(SoundManager::MUSIC_THEME1, 0, 1);
        // Disposed with a tween still running on the theme, so the clock has something to fire if
        // the tween were not dropped.
        p->dispose();
        QVERIFY(!p->soundIsAdded(SoundManager::MUSIC_THEME1));
        QVERIFY(!p->soundIsPlaying(SoundManager::MUSIC_THEME1));
        vs->advance(2000); // the dropped tween does not fire into anything
    }

    // The real effect backend: a WAV's length is read from its header, and a playback
    // ends after that length on the scheduler even where no audio device reports it.
    void qtEffectsEndOnTheClock()
    {
        QTemporaryDir dir;
        const QString wav = dir.filePath(QStringLiteral("beep.wav"));
        {
            // 0.25 s of 16-bit mono silence at 8000 Hz, with an extra chunk before "data".
            QFile f(wav);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QDataStream out(&f);
            // WAV numbers are little-endian, while QDataStream writes big-endian unless told
            // otherwise.
            out.setByteOrder(QDataStream::LittleEndian);
            // 8000 samples a second x 2 bytes x 0.25 s = 4000 bytes.
            const quint32 dataBytes = 4000;
            // The tags go directly to the file and the numbers through the stream. QDataStream
            // does not buffer its writes, so the two stay in order.
            f.write("RIFF");
            // The size counts all that follows this field: 4 for WAVE, 24 for the fmt chunk, 12
            // for LIST, 8 for the data header and the data itself, 4048 in all.
            out << quint32(4 + 24 + 12 + 8 + dataBytes);
            f.write("WAVEfmt ");
            // In order: chunk length, PCM, one channel, samples a second, bytes a second, bytes
            // per sample frame and bits per sample. They must agree: 8000 x 2 = 16000.
            out << quint32(16) << quint16(1) << quint16(1) << quint32(8000) << quint32(16000) << quint16(2) << quint16(16);
            // This chunk moves the data header away from its usual place, so a reader has to step
            // from chunk to chunk instead of trusting a fixed offset.
            f.write("LIST");
            out << quint32(4);
            f.write("INFO");
            f.write("data");
            out << dataBytes;
            f.write(QByteArray(int(dataBytes), '\0'));
        }
        // The end of the block has closed the file, so all of it is written by now. 4000 bytes at
        // 16000 a second make 250 ms.
        QCOMPARE(QtEffectSound::wavDurationMs(wav), 250);
        // A file that cannot be read gives -1, which cannot be mistaken for a length.
        QCOMPARE(QtEffectSound::wavDurationMs(dir.filePath(QStringLiteral("none.wav"))), -1);

        ScopedVirtualScheduler vs;
        QtSoundBackend backend;
        QVERIFY(!backend.loadEffect(dir.filePath(QStringLiteral("none.wav"))));
        SoundManager p(SoundManager::SOUND_MANAGER_TYPE_SOUND);
        QVERIFY(p.addSoundFile(SoundManager::SOUND_LOCK, wav));
        // A sound that cannot be loaded is refused and leaves no entry behind, so the id still
        // counts as not added.
        QVERIFY(!p.addSoundFile(SoundManager::SOUND_TURN, QString()));
        QVERIFY(!p.soundIsAdded(SoundManager::SOUND_TURN));
        p.playSound(SoundManager::SOUND_LOCK, 1, 2);
        QVERIFY(p.soundIsPlaying(SoundManager::SOUND_LOCK));
        // Two plays of 250 ms end at 500, so 1000 ms is well past the end.
        vs->advance(1000);
        QVERIFY(!p.soundIsPlaying(SoundManager::SOUND_LOCK));
    }

    void vibration()
    {
        // No device is set at this point, so vibration is unsupported and the request on the next
        // line is dropped without an error.
        QVERIFY(!VibrationManager::isSupported());
        VibrationManager::vibrate(300); // quietly nothing
        FakeVibrator fake;
        VibrationManager::setDevice(&fake);
        QVERIFY(VibrationManager::isSupported());
        VibrationManager::vibrate(300);
        // Only the second request is in the list; the one made before the device was set has not
        // been saved up for it.
        QCOMPARE(fake.calls, QList<int>{300});
    }
};

// Runs on a plain QCoreApplication, so this test needs no display.
QTEST_GUILESS_MAIN(tst_SoundManager)
#include "tst_SoundManager.moc"
