/*
 * Stores logins through SiteUser into a temporary store file, then checks both the raw bytes of
 * that file and what loads back from it. The store and the list of key sources are static state
 * shared by the tests, so init opens a new store and a new key source before each test and data
 * row, and cleanup closes them again. A password passes through PasswordProtector, which asks its
 * sources for a key and puts the name of the source into the text it returns. The tests for lost,
 * changed or unavailable keys swap those sources or the stored text between the store and the
 * load.
 */
#include "core/SharedObjectManager.h"
#include "core/data/KeyFileKeySource.h"
#include "core/data/PasswordProtector.h"
#include "core/data/SiteUser.h"

#include <QtTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {
// A keychain that never answers.
class SilentKeySource : public PasswordKeySource
{
public:
    // The protected text carries this id after "lp1:", as in the "lp1:keychain:" text that
    // fallsBackToTheKeyFile builds.
    QString id() const override { return QStringLiteral("keychain"); }
    // An empty array means the source has no key, and the protector goes on to the next one. The
    // count proves that this source was asked at all.
    QByteArray key(bool) override { ++asked; return QByteArray(); }
    int asked = 0;
};
} // namespace

// The stored login: the password never stands in the store in clear, the older clear
// form migrates, and a password that cannot be turned back loads as none.
class tst_SiteUser : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // Replacing the pointer deletes the folder of the test before, so no row can see a login
        // left by an earlier one. The store must be closed by then, which cleanup does.
        m_store.reset(new QTemporaryDir);
        m_keys.reset(new QTemporaryDir);
        SharedObjectManager::setup(m_store->path());
        // Neither the "private" folder nor the key file exists yet; both are made when a key is
        // first needed.
        useKeyFile(m_keys->filePath(QStringLiteral("private/lumpaveta.key")));
    }
    // Runs after a failed test too, because a failing QVERIFY only returns from the test function.
    void cleanup()
    {
        SharedObjectManager::close();
        PasswordProtector::setKeySources({});
    }

    void storedBytesNeverHoldThePassword_data()
    {
        QTest::addColumn<QString>("password");
        QTest::newRow("plain") << QStringLiteral("hunter2-Senha");
        QTest::newRow("accents") << QStringLiteral("coração123");
        // JSON would escape these quotes and the backslash, so a search for the raw password would
        // miss a clear copy inside the text. For this row the check that no "password" member
        // exists is the one that counts.
        QTest::newRow("json-ish") << QStringLiteral("\"a\\b\":{}");
    }
    void storedBytesNeverHoldThePassword()
    {
        QFETCH(QString, password);
        const SiteUser user(QVariantMap{{"username", "ana"}, {"password", password}, {"id", 4321.0},
                                        {"photo", "p/ana.jpg"}, {"accountCreated", "1700000000000"}});
        SiteUser::store(user);

        // storeFileBytes gives an empty array when the file cannot be opened, and an empty array
        // holds no password. Without this line the next check would pass with no file at all.
        QVERIFY(!storeFileBytes().isEmpty());
        QVERIFY(!storeFileHolds(password));
        const QString text = SharedObjectManager::getData(SharedObjectManager::SHARED_SITE_USER).toString();
        QVERIFY(!text.contains(password));
        QVERIFY(!text.contains(QStringLiteral("\"password\"")));
        QVERIFY(text.contains(QStringLiteral("\"username\":\"ana\"")));

        // Another run reads it back.
        SharedObjectManager::close();
        // The same two folders with a new key source object: the login has to come back from what
        // the files hold, not from objects left in memory.
        SharedObjectManager::setup(m_store->path());
        useKeyFile(m_keys->filePath(QStringLiteral("private/lumpaveta.key")));
        const auto back = SiteUser::loadStored();
        QVERIFY(back);
        QCOMPARE(back->getUsername(), QStringLiteral("ana"));
        QCOMPARE(back->getPassword(), password);
        QCOMPARE(back->getId(), 4321.0);
        QCOMPARE(back->getPhoto(), QStringLiteral("p/ana.jpg"));
        QCOMPARE(back->getAccountCreated(), QStringLiteral("1700000000000"));
        // The text form of a loaded user must leave the password out, even though getPassword has
        // it in clear.
        QVERIFY(!back->toString().contains(password));
    }

    void olderClearFormMigrates()
    {
        // Written with setData rather than SiteUser::store, so nothing protects the password on
        // its way into the file.
        const QString old = QStringLiteral(R"({"accountCreated":"1700000000000","id":77,"password":"velha-senha","photo":"","username":"bia"})");
        SharedObjectManager::setData(SharedObjectManager::SHARED_SITE_USER, old);
        // Proves that the search does find a clear password in this file, which gives the negative
        // checks their meaning.
        QVERIFY(storeFileHolds(QStringLiteral("velha-senha")));

        // Loading has a side effect here: it writes the login back in protected form. The second
        // load below then reads that new form.
        const auto user = SiteUser::loadStored();
        QVERIFY(user);
        QCOMPARE(user->getPassword(), QStringLiteral("velha-senha"));
        QCOMPARE(user->getUsername(), QStringLiteral("bia"));
        // Rewritten protected at once.
        QVERIFY(!storeFileHolds(QStringLiteral("velha-senha")));
        const auto again = SiteUser::loadStored();
        QCOMPARE(again->getPassword(), QStringLiteral("velha-senha"));
    }

    void passwordThatCannotBeTurnedBackIsNone_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("key lost") << 0;
        QTest::newRow("other installation") << 1;
        QTest::newRow("altered") << 2;
    }
    // Losing the password must not lose the login: in each case the user still loads with its
    // name, and only the password comes back empty.
    void passwordThatCannotBeTurnedBackIsNone()
    {
        QFETCH(int, how);
        SiteUser::store(SiteUser(QVariantMap{{"username", "caio"}, {"password", "segredo"}}));
        QString text = SharedObjectManager::getData(SharedObjectManager::SHARED_SITE_USER).toString();
        if (how == 0) {
            QVERIFY(QFile::remove(m_keys->filePath(QStringLiteral("private/lumpaveta.key"))));
            // The source is made anew as well, so a key that the old object had already read
            // cannot answer.
            useKeyFile(m_keys->filePath(QStringLiteral("private/lumpaveta.key")));
        } else if (how == 1) {
            useKeyFile(m_keys->filePath(QStringLiteral("other.key")));
            // Without a key in the new file this row would only repeat the "key lost" case; here a
            // valid key exists, but the wrong one.
            QVERIFY(!PasswordProtector::protect(QStringLiteral("x")).isEmpty()); // makes the other key
        } else {
            // The prefix is 9 characters long, so 20 from its start lands 11 characters into the
            // protected part. Swapping A for B, and anything else for A, makes sure that the
            // character really changes.
            const int at = text.indexOf(QStringLiteral("lp1:file:")) + 20;
            text[at] = text[at] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
            SharedObjectManager::setData(SharedObjectManager::SHARED_SITE_USER, text);
        }
        // Has to come before the load that logs the message. Qt Test also fails the row if the
        // message never arrives, so this line checks the log as well.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("cannot be turned back"));
        const auto user = SiteUser::loadStored();
        QVERIFY(user);
        QCOMPARE(user->getUsername(), QStringLiteral("caio"));
        QCOMPARE(user->getPassword(), QString(""));
    }

    void keyFileIsPrivate()
    {
        // The first protect call makes the key file, so it must run before the path is looked at.
        QVERIFY(!PasswordProtector::protect(QStringLiteral("x")).isEmpty());
        const QString path = m_keys->filePath(QStringLiteral("private/lumpaveta.key"));
        QVERIFY(QFile::exists(path));
        QVERIFY(!path.startsWith(m_store->path()));
#ifdef Q_OS_UNIX
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
        // The mask drops the file type bits; 0600 leaves reading and writing to the owner alone.
        QCOMPARE(int(st.st_mode & 0777), 0600);
#endif
        // Two protections of one password differ (fresh nonce) and both turn back.
        const QString a = PasswordProtector::protect(QStringLiteral("senha"));
        const QString b = PasswordProtector::protect(QStringLiteral("senha"));
        QVERIFY(a != b);
        // A refusal becomes a null string through value_or and fails the comparison, instead of an
        // empty optional being read.
        QCOMPARE(PasswordProtector::unprotect(a).value_or(QString()), QStringLiteral("senha"));
        QCOMPARE(PasswordProtector::unprotect(b).value_or(QString()), QStringLiteral("senha"));
    }

    void fallsBackToTheKeyFile()
    {
        auto silent = std::make_shared<SilentKeySource>();
        // The order matters: the silent source stands first, so the file source is reached only
        // after the first has given no key.
        PasswordProtector::setKeySources({silent, std::make_shared<KeyFileKeySource>(m_keys->filePath("k2"))});
        const QString text = PasswordProtector::protect(QStringLiteral("senha"));
        QVERIFY(text.startsWith(QStringLiteral("lp1:file:")));
        QVERIFY(silent->asked > 0);
        QCOMPARE(PasswordProtector::unprotect(text).value_or(QString()), QStringLiteral("senha"));
        // A text made with the keychain's key is not tried with the file's.
        QString keychainText = text;
        // Only the source name changes, so the file's key would still fit the bytes. The refusal
        // shows that the name alone decides which key is used.
        keychainText.replace(QStringLiteral("lp1:file:"), QStringLiteral("lp1:keychain:"));
        QVERIFY(!PasswordProtector::unprotect(keychainText));
        QVERIFY(!PasswordProtector::unprotect(QStringLiteral("clear text")));
        // No source at all: nothing is stored rather than the clear password.
        PasswordProtector::setKeySources({silent});
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("no key source answers"));
        SiteUser::store(SiteUser(QVariantMap{{"username", "d"}, {"password", "nunca-em-claro"}}));
        QVERIFY(!storeFileHolds(QStringLiteral("nunca-em-claro")));
    }

    void keyFilePermissions()
    {
#ifdef Q_OS_UNIX
        QTemporaryDir dir;
        // QTemporaryDir makes its folder for the owner only. Opening it to group and others first
        // means that any tightening by the key source would show in the comparison.
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                              | QFileDevice::ReadGroup | QFileDevice::ExeGroup
                                              | QFileDevice::ReadOther | QFileDevice::ExeOther);
        const QFileDevice::Permissions before = QFileInfo(dir.path()).permissions();
        // A key file named in a folder that exists leaves that folder as it was.
        KeyFileKeySource inPlace(dir.filePath("k"));
        // The file does not exist yet; with true the source makes the key and returns it.
        QVERIFY(!inPlace.key(true).isEmpty());
        QCOMPARE(QFileInfo(dir.path()).permissions(), before);
        // Only these bits are compared, because QFileInfo also reports owner and current-user
        // flags that are rightly set.
        const QFileDevice::Permissions groupOrOther = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                                      | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
        QCOMPARE(QFileInfo(dir.filePath("k")).permissions() & groupOrOther, QFileDevice::Permissions());
        // A folder made for the key is the user's alone.
        KeyFileKeySource fresh(dir.filePath("sub/k"));
        QVERIFY(!fresh.key(true).isEmpty());
        QCOMPARE(QFileInfo(dir.filePath("sub")).permissions() & groupOrOther, QFileDevice::Permissions());
#endif
    }

    void oddStoredValues()
    {
        // init has just made an empty store, so this is the case of no login at all.
        QVERIFY(!SiteUser::loadStored());
        SharedObjectManager::setData(SharedObjectManager::SHARED_SITE_USER, QStringLiteral("{not json"));
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("not a JSON object"));
        QVERIFY(!SiteUser::loadStored());
        // A value that is not text gives no user, just as broken JSON does.
        SharedObjectManager::setData(SharedObjectManager::SHARED_SITE_USER, 5);
        QVERIFY(!SiteUser::loadStored());
    }

private:
    void useKeyFile(const QString &path)
    {
        PasswordProtector::setKeySources({std::make_shared<KeyFileKeySource>(path)});
    }
    // Reads the file from disk while the store is still open, so a check sees only what has
    // already been written out.
    QByteArray storeFileBytes()
    {
        QFile f(SharedObjectManager::filePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The store file holds text as UTF-16; look for both encodings.
    bool storeFileHolds(const QString &text)
    {
        // High byte first: "ç" is 00 E7 here but C3 A7 in UTF-8, so one search cannot stand for
        // the other.
        QByteArray utf16;
        for (QChar c : text)
            utf16.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xff));
        const QByteArray bytes = storeFileBytes();
        return bytes.contains(text.toUtf8()) || bytes.contains(utf16);
    }
    std::unique_ptr<QTemporaryDir> m_store;
    // Kept apart from m_store, so that the key never lies in the folder of the data it protects.
    std::unique_ptr<QTemporaryDir> m_keys;
};

QTEST_GUILESS_MAIN(tst_SiteUser)
#include "tst_SiteUser.moc"
