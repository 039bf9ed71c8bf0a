/*
 * Checks the key and value store that SharedObjectManager keeps in one file inside a given folder.
 * setup opens the folder and loads what is there, setData writes the change to disk at once, and
 * close ends the session, so most checks write, close, set up again and compare. The other tests
 * cover trouble: a file that cannot be read is moved aside, a failed write keeps its value in
 * memory, and a value of an unsupported type is refused. The open store is process-wide, so each
 * test gets its own folder and closes the store afterwards.
 */
#include "core/SharedObjectManager.h"

#include <QTimeZone>
#include <QtTest>

#include <functional>

class tst_SharedObjectManager : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // Runs for each data row too, so no row sees another's file. Replacing the object deletes
        // the previous folder, which cleanup has released by then.
        m_dir.reset(new QTemporaryDir);
        QVERIFY(m_dir->isValid());
    }
    void cleanup() { SharedObjectManager::close(); }

    void freshStoreIsEmpty()
    {
        SharedObjectManager::setup(m_dir->path());
        // An invalid QVariant means nothing was stored, which differs from a stored false or 0.
        QVERIFY(!SharedObjectManager::getData(SharedObjectManager::SHARED_SITE_USER).isValid());
        QVERIFY(SharedObjectManager::allData().isEmpty());
    }

    // The table of stored keys: each constant's key, spelt as the stored data has it.
    void keyTable_data()
    {
        // These texts are the names under which data already lies on users' disks. Changing one
        // would make the stored setting unreachable, so a constant may be renamed but not its
        // value.
        QTest::addColumn<QString>("constant");
        QTest::addColumn<QString>("key");
        using S = SharedObjectManager;
        QTest::newRow("store name") << S::SHARED_OBJECT_NAME << "PortalLumpaveta";
        QTest::newRow("card back") << S::SHARED_CARD_BACKSIDE << "cardBackside";
        QTest::newRow("sort") << S::SHARED_SORT_CARD << "sortCard";
        QTest::newRow("chat block") << S::SHARED_BLOCK_CHAT_TIME << "blockChatTime";
        QTest::newRow("blocked users") << S::SHARED_USERS_BLOCKED << "usersBlock";
        QTest::newRow("speed") << S::SHARED_CARDS_SPEED << "cardSpeed";
        QTest::newRow("background") << S::SHARED_TABLE_BACKGROUND << "tableBackground";
        QTest::newRow("sound") << S::SHARED_SOUND_SETTINGS << "soundSettings";
        QTest::newRow("music") << S::SHARED_MUSIC_SETTINGS << "musicSettings";
        QTest::newRow("vibration") << S::SHARED_VIBRATION_SETTINGS << "vibrationSettings";
        QTest::newRow("site user") << S::SHARED_SITE_USER << "SiteUser";
        QTest::newRow("auto login") << S::SHARED_AUTO_LOGIN_ENABLE << "autoLogin";
        QTest::newRow("server config") << S::SHARED_SERVER_CONFIG_BURACO << "serverConfigBuraco";
        QTest::newRow("tutorial draw") << S::SHARED_BURACO_TUTORIAL_BUY_CARD << "tutorialBuyCard";
        QTest::newRow("tutorial pile") << S::SHARED_BURACO_TUTORIAL_BUY_GARBAGE << "tutorialBuyGarbage";
        QTest::newRow("tutorial meld") << S::SHARED_BURACO_TUTORIAL_PUT_GAME << "tutorialPutGame";
        QTest::newRow("tutorial discard") << S::SHARED_BURACO_TUTORIAL_DISCARD << "tutorialDiscard";
        QTest::newRow("partner hint") << S::SHARED_PARTNER_TUTORIAL << "partnerTutorial";
        QTest::newRow("world cup") << S::SHARED_WORLD_CUP_BACKGROUNDS_SELECTED << "worldCupSelected";
        QTest::newRow("cross promotion") << S::SHARED_CROSS_PROMOTION_VIEWS << "crossPromotionViews";
        // Per-game keys are made by joining the game's name and a fixed ending.
        QTest::newRow("players") << S::playerNumberKey("Buraco") << "BuracoPlayerNumber";
        QTest::newRow("beat type") << S::gameTypeKey("BuracoFechado") << "BuracoFechadoGameType";
    }
    void keyTable()
    {
        QFETCH(QString, constant);
        QFETCH(QString, key);
        QCOMPARE(constant, key);
    }

    void typesSurviveReopen_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::newRow("false") << QVariant(false);
        QTest::newRow("true") << QVariant(true);
        // Must come back as an int, not as false.
        QTest::newRow("int 0") << QVariant(0);
        QTest::newRow("int") << QVariant(-42);
        // Too large for a 32-bit integer and with a fraction that a float would lose.
        QTest::newRow("real") << QVariant(1.5e12 + 0.25);
        QTest::newRow("text") << QVariant(QStringLiteral("número"));
        QTest::newRow("empty text") << QVariant(QString(""));
        // A leap day with milliseconds, so that neither is lost.
        QTest::newRow("date") << QVariant(QDateTime(QDate(2024, 2, 29), QTime(13, 14, 15, 16), Qt::UTC));
        QTest::newRow("array") << QVariant(QVariantList{QStringLiteral("ana"), 3, true});
        QTest::newRow("map") << QVariant(QVariantMap{{QStringLiteral("http://x/img.png"), 2},
                                                     {QStringLiteral("nested"), QVariantMap{{QStringLiteral("a"), 1.25}}}});
        // Every other kind of value the store keeps.
        QTest::newRow("uint") << QVariant(4000000000u);
        QTest::newRow("long") << QVariant(qint64(-1) << 40);
        // Above the largest signed 64-bit value, so storing it as signed would change it.
        QTest::newRow("ulong") << QVariant(quint64(1) << 63);
        // The length is given because the first byte is zero and would otherwise end the text.
        QTest::newRow("bytes") << QVariant(QByteArray("\0\1\2", 3));
        QTest::newRow("text list") << QVariant(QStringList{QStringLiteral("a"), QString(), QStringLiteral("")});
        QTest::newRow("day") << QVariant(QDate(1999, 12, 31));
        QTest::newRow("time") << QVariant(QTime(23, 59, 58, 999));
        QTest::newRow("local date") << QVariant(QDateTime(QDate(2024, 7, 1), QTime(8, 0), Qt::LocalTime));
        // The offset is in seconds: -10800 is three hours behind UTC.
        QTest::newRow("offset date") << QVariant(QDateTime(QDate(2024, 7, 1), QTime(8, 0), Qt::OffsetFromUTC, -10800));
        QTest::newRow("zone date") << QVariant(QDateTime(QDate(2024, 7, 1), QTime(8, 0), QTimeZone("America/Sao_Paulo")));
        QTest::newRow("no date") << QVariant(QDateTime());
        QTest::newRow("hash") << QVariant(QVariantHash{{QStringLiteral("a"), QVariantList{1, QVariant()}}});
        QTest::newRow("nothing in a list") << QVariant(QVariantList{QVariant(), QVariant(QString())});
    }
    void typesSurviveReopen()
    {
        QFETCH(QVariant, value);
        SharedObjectManager::setup(m_dir->path());
        SharedObjectManager::setData(QStringLiteral("k"), value);
        // Closing and setting up again makes the value come from the file rather than from memory.
        SharedObjectManager::close();

        SharedObjectManager::setup(m_dir->path());
        const QVariant back = SharedObjectManager::getData(QStringLiteral("k"));
        // Compared on its own because QVariant calls numbers of different types equal when their
        // values match, so an int that came back as a double would pass the next line.
        QCOMPARE(back.typeId(), value.typeId());
        QCOMPARE(back, value);
    }

    void everyWriteIsOnDisk()
    {
        SharedObjectManager::setup(m_dir->path());
        SharedObjectManager::setData(SharedObjectManager::SHARED_SOUND_SETTINGS, true);
        SharedObjectManager::setData(SharedObjectManager::SHARED_CARDS_SPEED, 2);
        // Read the file as another process would, without closing the store first.
        const QByteArray onDisk = [&] {
            QFile f(SharedObjectManager::filePath());
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        // The bytes go into a second folder under the name the store looks for, so loading them
        // shows that the file was complete while the first store was still open.
        QTemporaryDir copy;
        QFile out(copy.filePath(SharedObjectManager::SHARED_OBJECT_NAME + QStringLiteral(".store")));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(onDisk);
        out.close();
        SharedObjectManager::setup(copy.path());
        QCOMPARE(SharedObjectManager::getData(SharedObjectManager::SHARED_SOUND_SETTINGS), QVariant(true));
        QCOMPARE(SharedObjectManager::getData(SharedObjectManager::SHARED_CARDS_SPEED), QVariant(2));
        // No temporary file is left behind.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files).size(), 1);
    }

    void unreadableFileIsKeptAside_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("foreign") << QByteArray("[General]\nsoundSettings=true\n");
        QTest::newRow("empty") << QByteArray();
        QByteArray truncated;
        {
            // QtTest builds the rows before init runs for them, so a genuine file is made in a
            // folder of its own. The store is closed before that folder is deleted.
            QTemporaryDir d;
            SharedObjectManager::setup(d.path());
            SharedObjectManager::setData(QStringLiteral("a"), QStringLiteral("a long enough text value"));
            QFile f(SharedObjectManager::filePath());
            if (f.open(QIODevice::ReadOnly))
                truncated = f.readAll();
            SharedObjectManager::close();
        }
        // Leaves a genuine beginning with its end missing.
        truncated.chop(5);
        QTest::newRow("truncated") << truncated;

        // Damaged nesting and kinds: refused before anything is recursed into or built.
        auto store = [](const std::function<void(QDataStream &)> &value) {
            QByteArray b;
            QDataStream out(&b, QIODevice::WriteOnly);
            // A fixed stream version keeps the bytes the same whichever Qt release runs the test.
            out.setVersion(QDataStream::Qt_6_4);
            out << quint32(0x4C505354) << quint32(1) << quint32(1) << QStringLiteral("k");
            value(out);
            return b;
        };
        // (A count beyond the file's bytes is refused by Qt's own reader as well, which
        // gives up on a reserve it cannot make; no row here can tell the two apart.)
        QTest::newRow("nested a million deep") << store([](QDataStream &out) {
            // Each round writes a list holding one element, which is the next list, and the int
            // below is the innermost. A reader calling itself for each level would use up the
            // stack.
            for (int i = 0; i < 1000000; ++i)
                out << quint32(QMetaType::QVariantList) << qint8(0) << quint32(1);
            out << quint32(QMetaType::Int) << qint8(0) << qint32(1);
        });
        QTest::newRow("foreign type") << store([](QDataStream &out) {
            // The point itself is well formed, so it is refused for its type alone.
            out << quint32(QMetaType::QPoint) << qint8(0) << qint32(1) << qint32(2);
        });
    }
    void unreadableFileIsKeptAside()
    {
        QFETCH(QByteArray, bytes);
        // Built by hand because filePath() belongs to a store that is not set up yet.
        const QString path = m_dir->filePath(SharedObjectManager::SHARED_OBJECT_NAME + QStringLiteral(".store"));
        {
            // The inner block closes the file, so its bytes are on disk before setup reads them.
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("cannot read .*kept aside"));
        SharedObjectManager::setup(m_dir->path());
        QVERIFY(SharedObjectManager::allData().isEmpty());

        const QStringList aside = QDir(m_dir->path()).entryList({QStringLiteral("*.unreadable-*")}, QDir::Files);
        QCOMPARE(aside.size(), 1);
        QFile kept(m_dir->filePath(aside.first()));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        // The file set aside must be byte for byte what was there, so nothing of the user's data
        // is lost.
        QCOMPARE(kept.readAll(), bytes);

        // The store works again from empty.
        SharedObjectManager::setData(QStringLiteral("x"), 1);
        // Shows that the fresh file is written and read under the normal name again.
        SharedObjectManager::close();
        SharedObjectManager::setup(m_dir->path());
        QCOMPARE(SharedObjectManager::getData(QStringLiteral("x")), QVariant(1));
    }

    void failedWriteIsLoggedAndKeptInMemory()
    {
        // The store's folder is taken by a plain file, so nothing can be written there.
        const QString blocked = m_dir->filePath(QStringLiteral("blocked"));
        {
            QFile f(blocked);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        // Two messages are expected in turn: setup cannot make the folder, then setData cannot
        // write. Neither stops the program.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("cannot create the folder"));
        SharedObjectManager::setup(blocked);
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("cannot write"));
        SharedObjectManager::setData(QStringLiteral("autoLogin"), true);
        // The setting still holds for this session, although it is not on disk.
        QCOMPARE(SharedObjectManager::getData(QStringLiteral("autoLogin")), QVariant(true));
    }

    void valueOfUnknownTypeIsRefused()
    {
        struct Opaque { int x = 1; };
        SharedObjectManager::setup(m_dir->path());
        SharedObjectManager::setData(QStringLiteral("a"), 1);
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("cannot be stored under b"));
        // The unknown type is hidden inside a list, so checking only the outer type would let it
        // through.
        SharedObjectManager::setData(QStringLiteral("b"), QVariant::fromValue(QVariantList{QVariant::fromValue(Opaque())}));
        // Unlike a value whose write failed, a refused one is not kept in memory either.
        QVERIFY(!SharedObjectManager::getData(QStringLiteral("b")).isValid());
        // Later writes still reach the disk.
        SharedObjectManager::setData(QStringLiteral("c"), true);
        SharedObjectManager::close();
        SharedObjectManager::setup(m_dir->path());
        // The value stored before the refusal is still there after reopening.
        QCOMPARE(SharedObjectManager::getData(QStringLiteral("a")), QVariant(1));
        QCOMPARE(SharedObjectManager::getData(QStringLiteral("c")), QVariant(true));
    }

private:
    // Held by pointer so that init can swap in a new folder for each run.
    std::unique_ptr<QTemporaryDir> m_dir;
};

QTEST_GUILESS_MAIN(tst_SharedObjectManager)
#include "tst_SharedObjectManager.moc"
