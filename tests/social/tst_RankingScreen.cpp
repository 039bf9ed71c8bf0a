/*
 * Checks the ranking screens against scripted portal replies. A test fills Global::rankingList,
 * scripts the "rankingFriends" answer where it needs one, puts a screen on the stage and compares
 * the names in the rendered rows. The general ranking is read from its global, while the friends
 * ranking is requested when its tab is chosen and then kept in Global::friendRankingList. Both
 * globals outlive a screen, so init() clears them before each test. Player names carry their
 * source, as in "gB1" for the general ranking, game B, first place, so a wrong block or cache
 * shows up in the comparison.
 */
#include "SocialStage.h"

#include "net/services/SiteServices.h"
#include "social/RankingListItemRenderer.h"
#include "social/RankingScreen.h"
#include "social/RankingTrancaScreen.h"
#include "social/RankingUserItem.h"
#include "engine/Quad.h"
#include "ui/LumpavetaTextField.h"
#include "ui/List.h"
#include "ui/RoundImageLoader.h"
#include "ui/TabBar.h"

#include <QPointer>
#include <QtTest>

namespace {

// Builds one player row of a reply. Without a photo argument the "photo" key is still present,
// holding an empty string.
QVariantMap entry(int position, const QString &user, double score, const QString &photo = QString())
{
    return {{"position", position}, {"photo", photo}, {"username", user}, {"score", score}};
}

// Wraps the rows of one game. The letter in "gameType" is what the screen finds the block by, not
// its place in the reply.
QVariantMap block(const QString &letter, const QVariantList &entries)
{
    return {{"gameType", letter}, {"entries", entries}};
}

// A reply with one block per letter, each naming its game in its players.
QVariantMap rankingReply(const QString &tag, const QStringList &letters)
{
    // For example, tag "g" with letter "B" gives gB1 with 1000 points and gB2 with 500.
    QVariantList data;
    for (const QString &l : letters)
        data << block(l, {entry(1, tag + l + "1", 1000), entry(2, tag + l + "2", 500)});
    return {{"success", true}, {"data", data}};
}

// Reads the names from the rendered rows rather than from the data, so it also proves that the
// list was rebuilt. The cast is unchecked and relies on the ranking list using
// RankingListItemRenderer for its rows.
QStringList names(RankingScreen *s)
{
    QStringList out;
    for (DefaultListItemRenderer *r : s->rankingList->renderers())
        out << static_cast<RankingListItemRenderer *>(r)->userItem()->textName->text();
    return out;
}

} // namespace

class TestRankingScreen : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before every test function and every data row. A friends reply left over
    // from an earlier test would otherwise be taken as cached, and the expected request would not
    // be sent.
    void init()
    {
        Global::rankingList = QVariant();
        Global::friendRankingList = QVariant();
    }

    void scoreText_data()
    {
        QTest::addColumn<double>("score");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("999") << 999.0 << "999";
        QTest::newRow("1000") << 1000.0 << "1.000";
        QTest::newRow("100000") << 100000.0 << "100.000";
        // Dots group the thousands and a comma starts the decimals. A single decimal is not padded
        // to two.
        QTest::newRow("one decimal") << 1500.5 << "1.500,5";
        QTest::newRow("rounded to two") << 12.3456 << "12,35";
        QTest::newRow("millions") << 1234567.0 << "1.234.567";
        QTest::newRow("negative") << -1234567.891 << "-1.234.567,89";
        // The minus sign must not count as a digit when grouping, or three digits after it would
        // give "-.100".
        QTest::newRow("negative short") << -100.0 << "-100";
        // Rounding to two decimals leaves zero, and the sign must go with the lost digits.
        QTest::newRow("rounds to zero") << -0.001 << "0";
    }
    void scoreText()
    {
        QFETCH(double, score);
        QFETCH(QString, text);
        QCOMPARE(RankingScreen::numberFormat(score), text);
    }

    // Each game tab shows its own block of each ranking; the friends ranking is asked
    // for once, then every tab and every later visit reads the caches.
    void gameTabsAndCaches()
    {
        SocialStage s;
        // The blocks come in the reverse of the tab order B, F, S, so picking a block by tab index
        // would show the wrong game for the first and last tabs.
        Global::rankingList = rankingReply("g", {"S", "F", "B"});
        s.env.portal.script("rankingFriends", FakePortal::json(rankingReply("f", {"B", "F", "S"})));

        auto *screen = new RankingScreen;
        s.stage->root()->addChild(screen);
        // Opening the screen on the general ranking must not ask for the friends ranking yet.
        QCOMPARE(s.env.portal.count("rankingFriends"), 0);
        QCOMPARE(screen->tabBarRankingType->selectedIndex(), int(RankingScreen::RANKING_ALL));
        QCOMPARE(names(screen), QStringList({"gB1", "gB2"}));

        const QStringList letters{"B", "F", "S"};
        for (int game = 0; game < 3; ++game) {
            screen->tabBarGameList->setSelectedIndex(game);
            QCOMPARE(names(screen), QStringList({"g" + letters[game] + "1", "g" + letters[game] + "2"}));
        }

        // The loop left the last game selected, so the first one is chosen again before the
        // friends names for B are expected.
        screen->tabBarGameList->setSelectedIndex(RankingScreen::BURACO);
        screen->tabBarRankingType->setSelectedIndex(RankingScreen::RANKING_FRIENDS);
        QVERIFY(s.env.waitUntil([&] { return names(screen) == QStringList({"fB1", "fB2"}); }));
        QCOMPARE(s.env.portal.count("rankingFriends"), 1);
        // One request names the three games together, which is why the tab changes below can be
        // compared at once, without waiting for a reply.
        QCOMPARE(s.env.portal.last().values("game"), QStringList({"B", "F", "S"}));
        for (int game = 0; game < 3; ++game) {
            screen->tabBarGameList->setSelectedIndex(game);
            QCOMPARE(names(screen), QStringList({"f" + letters[game] + "1", "f" + letters[game] + "2"}));
        }
        screen->dispose();

        auto *again = new RankingScreen;
        s.stage->root()->addChild(again);
        again->tabBarRankingType->setSelectedIndex(RankingScreen::RANKING_FRIENDS);
        // Compared without waiting: the new screen has to fill the list from the cache during the
        // selection itself.
        QCOMPARE(names(again), QStringList({"fB1", "fB2"}));
        QVERIFY(s.env.probe());
        QCOMPARE(s.env.portal.count("rankingFriends"), 1);
        again->dispose();
    }

    void trancaEditionReadsItsOwnBlock()
    {
        SocialStage s(480, 800, "T");
        // The B block comes first, so a screen that simply took the first block would show gB1
        // instead of gT1.
        Global::rankingList = rankingReply("g", {"B", "T"});
        auto *screen = new RankingTrancaScreen;
        s.stage->root()->addChild(screen);
        // With a single game there is nothing to choose, so this screen has no game tab bar.
        QVERIFY(!screen->tabBarGameList);
        QCOMPARE(names(screen), QStringList({"gT1", "gT2"}));
        screen->dispose();
    }

    void missingBlockOrFailedRequestShowsAnEmptyList()
    {
        SocialStage s;
        // The screen opens on game B, which has no block here, so the list must be empty rather
        // than fall back to F.
        Global::rankingList = rankingReply("g", {"F"});
        // Fails in two ways at once: an error status, and a body that is not JSON.
        s.env.portal.script("rankingFriends", FakePortal::raw("<html/>", 500));
        auto *screen = new RankingScreen;
        s.stage->root()->addChild(screen);
        QVERIFY(names(screen).isEmpty());
        screen->tabBarRankingType->setSelectedIndex(RankingScreen::RANKING_FRIENDS);
        QVERIFY(s.env.portal.waitForRequests(1));
        QVERIFY(s.env.probe());
        QVERIFY(names(screen).isEmpty());
        // A failure must leave the cache invalid. A stored empty reply would look like an answer
        // and stop the retry below.
        QVERIFY(!Global::friendRankingList.isValid());
        // The cache stays empty, so the next choice asks again.
        screen->tabBarRankingType->setSelectedIndex(RankingScreen::RANKING_ALL);
        screen->tabBarRankingType->setSelectedIndex(RankingScreen::RANKING_FRIENDS);
        QVERIFY(s.env.waitUntil([&] { return s.env.portal.count("rankingFriends") == 2; }));
        screen->dispose();
    }

    // A friends ranking that arrives after the general tab was chosen fills only its
    // cache; one that arrives after the screen has gone changes no screen.
    void lateFriendsReplies()
    {
        SocialStage s;
        Global::rankingList = rankingReply("g", {"B"});
        // The portal keeps the reply back until releaseOne(), which lets the test choose what
        // happens between request and answer.
        s.env.portal.script("rankingFriends", FakePortal::held(FakePortal::json(rankingReply("f", {"B"}))));
        auto *screen = new RankingScreen;
        s.stage->root()->addChild(screen);
        screen->tabBarRankingType->setSelectedIndex(RankingScreen::RANKING_FRIENDS);
        // Waits until the request has reached the portal, as before that there is no reply to
        // release.
        QVERIFY(s.env.waitUntil([&] { return s.env.portal.heldCount() == 1; }));
        screen->tabBarRankingType->setSelectedIndex(RankingScreen::RANKING_ALL);
        QVERIFY(s.env.portal.releaseOne());
        // The cache turning valid shows that the reply was handled. Comparing the names earlier
        // could pass simply because nothing had arrived.
        QVERIFY(s.env.waitUntil([&] { return Global::friendRankingList.isValid(); }));
        QCOMPARE(names(screen), QStringList({"gB1", "gB2"}));

        // Clears the cache filled by the first reply, or choosing the friends tab again would send
        // no request.
        Global::friendRankingList = QVariant();
        screen->tabBarRankingType->setSelectedIndex(RankingScreen::RANKING_FRIENDS);
        QVERIFY(s.env.waitUntil([&] { return s.env.portal.heldCount() == 1; }));
        // The screen goes while its request is still open. The reply must still fill the cache
        // without touching the disposed screen.
        screen->dispose();
        QVERIFY(s.env.portal.releaseOne());
        QVERIFY(s.env.waitUntil([&] { return Global::friendRankingList.isValid(); }));
    }

    void rowsShadeOddPositionsAndAddressTheirPictures()
    {
        SocialStage s;
        // Covers the picture forms: a path relative to the web server, full https and http
        // addresses, and an empty path.
        QVariantList entries{entry(1, "a", 1, "fotos/a.png"), entry(2, "b", 1, "https://cdn.example.com/b.png"),
                             entry(3, "c", 1, ""), entry(4, "d", 1, "http://cdn.example.com/d.png")};
        Global::rankingList = QVariantMap{{"success", true}, {"data", QVariantList{block("B", entries)}}};
        auto *screen = new RankingScreen;
        s.stage->root()->addChild(screen);
        const auto rows = screen->rankingList->renderers();
        QCOMPARE(rows.size(), 4);
        // Only the relative path gets the web server in front. Full addresses pass unchanged, and
        // the empty one stays empty instead of becoming the bare server address.
        const QStringList urls{Global::webServer + "fotos/a.png", "https://cdn.example.com/b.png", "",
                               "http://cdn.example.com/d.png"};
        for (int i = 0; i < 4; ++i) {
            RankingUserItem *item = static_cast<RankingListItemRenderer *>(rows[i])->userItem();
            // i counts from 0 and positions from 1, so the even indexes 0 and 2 are the shaded
            // positions 1 and 3.
            QCOMPARE(item->quadGray->isVisible(), i % 2 == 0);
            QCOMPARE(item->imageLoader->url(), urls[i]);
        }
        QVERIFY(s.env.probe());
        // The empty path asks for nothing (not the portal's home page).
        for (const FakePortal::Request &r : s.env.portal.requests())
            QVERIFY2(r.path != "/" || !r.method.isEmpty(), qPrintable(r.path));
        screen->dispose();
    }

    void screenshots_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("portrait") << 480 << 800;
        QTest::newRow("landscape") << 1280 << 720;
    }
    void screenshots()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        SocialStage s(width, height);
        QVariantList entries;
        // Mixes the rows for the picture: long names at positions 1, 10, 19 and so on, a photo
        // path at every fourth position, and scores with and without decimals, such as 2500000 /
        // 7, which formats as 357.142,86.
        for (int i = 1; i <= 100; ++i)
            entries << entry(i, i % 9 == 1 ? QString("Maximiliano_Albuquerque_de_Sá_%1").arg(i) : QString("jogador%1").arg(i),
                             2500000.0 / i, i % 4 ? QString() : QString("fotos/%1.png").arg(i));
        Global::rankingList = QVariantMap{{"success", true}, {"data", QVariantList{block("B", entries)}}};
        // A successful reply without blocks is still a valid cache, so the friends tab can be
        // drawn empty right after it is chosen.
        Global::friendRankingList = QVariantMap{{"success", true}, {"data", QVariantList{}}};
        auto *screen = new RankingScreen;
        s.stage->root()->addChild(screen);
        s.shot(QString("ranking-general-%1x%2").arg(width).arg(height));
        screen->tabBarRankingType->setSelectedIndex(RankingScreen::RANKING_FRIENDS);
        s.shot(QString("ranking-friends-empty-%1x%2").arg(width).arg(height));
        screen->dispose();
    }
};

// Each data row runs as a separate test with its own init() call, so the two screenshot sizes
// share no cached ranking.
QTEST_MAIN(TestRankingScreen)
#include "tst_RankingScreen.moc"
