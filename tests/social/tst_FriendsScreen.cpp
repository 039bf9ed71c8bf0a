/*
 * Checks the friends grid against a scripted portal: loading page by page, searching, reloading
 * after a removal and opening a profile. A test queues answers for "listFriends", shows a
 * FriendsScreen, rests the grid at its bottom to ask for more, and compares the names shown with
 * the offsets and limits the portal received. Global::friendsList keeps loaded friends between
 * visits and is shared by all tests, so it is emptied before each one.
 */
#include "SocialStage.h"

#include "net/services/SiteServices.h"
#include "social/FriendsListItemRenderer.h"
#include "social/FriendsScreen.h"
#include "ui/List.h"
#include "ui/LumpavetaTextInput.h"

#include <QtTest>

namespace {

// Name and id follow from the same number, so overlapping ranges produce the same friends:
// records(47, 48) runs from 47 to 94 and repeats the last one of records(0, 48).
QVariantList records(int from, int count, const QString &prefix = "amigo")
{
    QVariantList out;
    for (int i = from; i < from + count; ++i)
        out << QVariantMap{{"username", QString("%1%2").arg(prefix).arg(i)}, {"photo", QString()}, {"id", i}};
    return out;
}

// Ids count up from the given start; a second batch needs another start to keep its ids apart from
// the first.
QVariantList named(const QStringList &names, int id = 1000)
{
    QVariantList out;
    for (const QString &n : names)
        out << QVariantMap{{"username", n}, {"photo", "fotos/" + n + ".png"}, {"id", id++}};
    return out;
}

QStringList shown(FriendsScreen *s)
{
    QStringList out;
    for (auto *r : s->friendsList()->renderers())
        out << static_cast<FriendsListItemRenderer *>(r)->username;
    return out;
}

// Each request as an (offset, limit) pair, in the order the portal lists them.
QList<QPair<int, int>> pages(FakePortal &portal)
{
    QList<QPair<int, int>> out;
    for (const auto &r : portal.requestsFor("listFriends"))
        out << qMakePair(r.field("offset").toInt(), r.field("limit").toInt());
    return out;
}

// The grid is validated first so that its scroll range matches the current tiles. No finger moves
// here, so the handler for a finished scroll is called by hand.
void restAtBottom(FriendsScreen *s)
{
    s->friendsList()->validate();
    s->friendsList()->scrollToPosition(0, s->friendsList()->maxVerticalScrollPosition());
    s->scrollCompleteHandler();
}

using Pages = QList<QPair<int, int>>;

} // namespace

class TestFriendsScreen : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test and data row. Friends left from an earlier one would be
    // shown from memory, and the first page would not be asked for.
    void init() { Global::friendsList.clear(); }

    // Pages of 48 go out one at a time with the offsets and limits that grow by 48; a
    // friend that comes again is shown once, and a short page ends the list.
    void pagesUntilAShortOne()
    {
        SocialStage s;
        QVariantList second = records(47, 48); // its first friend came with the first page
        // The second page is held back so that the test can rest at the bottom again while it is
        // still out.
        s.env.portal.scriptQueue("listFriends", {FakePortal::ok(records(0, 48)), FakePortal::held(FakePortal::ok(second)),
                                                 FakePortal::ok(records(95, 10))});
        auto *screen = new FriendsScreen;
        s.stage->root()->addChild(screen);
        QVERIFY(s.env.waitUntil([&] { return shown(screen).size() == 48; }));

        restAtBottom(screen);
        QVERIFY(s.env.waitUntil([&] { return s.env.portal.heldCount() == 1; }));
        restAtBottom(screen); // while that page is out nothing more is asked
        QVERIFY(s.env.portal.releaseOne());
        // 48 and 48 make 95, since amigo47 is in both pages.
        QVERIFY(s.env.waitUntil([&] { return shown(screen).size() == 95; }));
        QCOMPARE(shown(screen).count("amigo47"), 1);

        restAtBottom(screen);
        // Ten friends are fewer than a page of 48, which marks the end; the total is 95 + 10 =
        // 105.
        QVERIFY(s.env.waitUntil([&] { return shown(screen).size() == 105; }));
        QVERIFY(screen->reachedEnd());
        restAtBottom(screen);
        QVERIFY(s.env.probe());
        // The limit is the end of the range and not its size. The third offset is 96 although 95
        // friends were shown, so it counts what was asked for and not the tiles.
        QCOMPARE(pages(s.env.portal), Pages({{0, 48}, {48, 96}, {96, 144}}));
        QCOMPARE(Global::friendsList.size(), 105);
        screen->dispose();

        // The next visit shows the first 48 from memory and asks nothing until the
        // grid rests at its bottom.
        s.env.portal.clearRequests();
        s.env.portal.script("listFriends", FakePortal::ok(QVariantList{}));
        auto *again = new FriendsScreen;
        s.stage->root()->addChild(again);
        QCOMPARE(shown(again).size(), 48);
        // The stored list is cut from 105 to the 48 shown, so that the next page at offset 48
        // continues it without a gap.
        QCOMPARE(Global::friendsList.size(), 48);
        QVERIFY(s.env.probe());
        QCOMPARE(s.env.portal.count("listFriends"), 0);
        restAtBottom(again);
        QVERIFY(s.env.waitUntil([&] { return s.env.portal.count("listFriends") == 1; }));
        QCOMPARE(pages(s.env.portal), Pages({{48, 96}}));
        again->dispose();
    }

    void noFriendsAsksNoFurther()
    {
        SocialStage s;
        s.env.portal.script("listFriends", FakePortal::ok(QVariantList{}));
        auto *screen = new FriendsScreen;
        s.stage->root()->addChild(screen);
        // An empty page is a short page too and must end the list, or resting at the bottom would
        // ask again and again.
        QVERIFY(s.env.waitUntil([&] { return screen->reachedEnd(); }));
        restAtBottom(screen);
        QVERIFY(s.env.probe());
        QCOMPARE(pages(s.env.portal), Pages({{0, 48}}));
        QVERIFY(shown(screen).isEmpty());
        screen->dispose();
    }

    // A page that did not come is asked for again, not skipped.
    void failedPageIsAskedAgain()
    {
        SocialStage s;
        s.env.portal.scriptQueue("listFriends", {FakePortal::ok(records(0, 48)), FakePortal::raw("<html/>", 500),
                                                 FakePortal::ok(records(48, 48))});
        auto *screen = new FriendsScreen;
        s.stage->root()->addChild(screen);
        QVERIFY(s.env.waitUntil([&] { return shown(screen).size() == 48; }));
        restAtBottom(screen);
        // The count alone rises while the answer is still out, and a rest at the bottom would then
        // be ignored; hence the wait for loading to finish as well.
        QVERIFY(s.env.waitUntil([&] { return s.env.portal.count("listFriends") == 2 && !screen->isLoading(); }));
        restAtBottom(screen);
        QVERIFY(s.env.waitUntil([&] { return shown(screen).size() == 96; }));
        QCOMPARE(pages(s.env.portal), Pages({{0, 48}, {48, 96}, {48, 96}}));
        screen->dispose();
    }

    void search()
    {
        SocialStage s;
        s.env.portal.scriptQueue("listFriends", {FakePortal::held(FakePortal::ok(named({"Joana", "Ana", "Daniel", "<b>x</b>"}))),
                                                 FakePortal::ok(named({"Mariana"}, 2000))});
        auto *screen = new FriendsScreen;
        s.stage->root()->addChild(screen);
        QVERIFY(s.env.waitUntil([&] { return s.env.portal.heldCount() == 1; }));
        screen->inputSearch->setText("an"); // before the first page: filters nothing
        QVERIFY(shown(screen).isEmpty());
        QVERIFY(s.env.portal.releaseOne());
        // All four appear although the input says "an": text typed before the page arrived is kept
        // but not applied.
        QVERIFY(s.env.waitUntil([&] { return shown(screen).size() == 4; }));
        QCOMPARE(screen->inputSearch->text(), QString("an"));

        // The input already holds "an", so it goes through "a" first to make the next line a
        // change.
        screen->inputSearch->setText("a");
        screen->inputSearch->setText("an");
        // The search tells upper from lower case: "Joana" and "Daniel" contain "an", while "Ana"
        // begins with a capital and is left out.
        QCOMPARE(shown(screen), QStringList({"Joana", "Daniel"}));
        screen->inputSearch->setText("<b>");
        QCOMPARE(shown(screen), QStringList({"<b>x</b>"}));
        // The trailing space is part of the search text, and no name contains it.
        screen->inputSearch->setText("an ");
        QVERIFY(shown(screen).isEmpty());

        // A page that comes while a search shows joins the full list only.
        screen->inputSearch->setText("an");
        // The first page had four friends and ended the list, so the next one is requested
        // directly, from offset 4.
        screen->_currentOffset = 4;
        screen->buildFriendList(4, 48, QString());
        QVERIFY(s.env.waitUntil([&] { return screen->defaultlist.size() == 5; }));
        // "Mariana" contains "an" as well, yet she is not added to the results on show; the next
        // change of the text finds her.
        QCOMPARE(shown(screen), QStringList({"Joana", "Daniel"}));
        screen->inputSearch->setText("ana");
        QCOMPARE(shown(screen), QStringList({"Joana", "Mariana"}));
        screen->inputSearch->setText(QString());
        QCOMPARE(shown(screen), QStringList({"Joana", "Ana", "Daniel", "<b>x</b>", "Mariana"}));
        const QString url = static_cast<FriendsListItemRenderer *>(screen->friendsList()->renderers().first())->photo()->url();
        QCOMPARE(url, Global::webServer + "fotos/Joana.png");
        screen->dispose();
    }

    // After a friend is removed the grid empties and is loaded again from the first
    // friend, at least one page, also after a visit that began with fewer than 48
    // cached friends.
    void removalRefreshesTheGrid_data()
    {
        QTest::addColumn<int>("cached");
        QTest::newRow("first visit") << 0;
        QTest::newRow("ten cached") << 10;
    }
    void removalRefreshesTheGrid()
    {
        QFETCH(int, cached);
        SocialStage s;
        Global::friendsList = records(0, cached);
        // With ten friends cached the visit asks for nothing, so the first answer is still queued
        // when the list is reloaded.
        s.env.portal.scriptQueue("listFriends", {FakePortal::ok(records(0, 5)), FakePortal::ok(records(1, 4))});
        s.env.portal.script("removeFriend", FakePortal::ok());
        auto *screen = new FriendsScreen;
        s.stage->root()->addChild(screen);
        if (!cached)
            QVERIFY(s.env.waitUntil([&] { return shown(screen).size() == 5; }));
        bool removed = false;
        s.env.site->removeFriends("0", [&](const PortalReply &r) { removed = r.success(); });
        QVERIFY(s.env.waitUntil([&] { return removed; }));
        s.env.portal.clearRequests();
        screen->resetList();
        QVERIFY(shown(screen).isEmpty());
        QVERIFY(s.env.waitUntil([&] { return !shown(screen).isEmpty(); }));
        // The limit is a full page, not the ten friends that were cached.
        QCOMPARE(pages(s.env.portal), Pages({{0, 48}}));
        // The reload takes the second answer, starting at amigo1, on a first visit, and the unused
        // first answer, starting at amigo0, with cached friends.
        QCOMPARE(shown(screen).first(), cached ? QString("amigo0") : QString("amigo1"));
        QCOMPARE(Global::friendsList.size(), shown(screen).size());
        screen->dispose();
    }

    void tileOpensTheProfile()
    {
        SocialStage s;
        s.env.portal.script("listFriends", FakePortal::ok(named({"Joana", "Ana"})));
        s.env.portal.script("profile", FakePortal::ok(QVariantMap{{"user", QVariantMap{{"username", "Ana"}}}, {"friend", true}}));
        QString opened;
        FriendsScreen::profileOpener = [&](const PortalReply &r) {
            opened = r.dataMap().value("user").toMap().value("username").toString();
        };
        auto *screen = new FriendsScreen;
        s.stage->root()->addChild(screen);
        QVERIFY(s.env.waitUntil([&] { return shown(screen).size() == 2; }));
        auto *tile = screen->friendsList()->renderers().at(1);
        tile->press();
        tile->release(true);
        QVERIFY(s.env.waitUntil([&] { return !opened.isEmpty(); }));
        QCOMPARE(opened, QString("Ana"));
        QCOMPARE(s.env.portal.requestsFor("profile").last().field("username"), QString("Ana"));
        // The opener is static and refers to a local variable, so it is cleared before this test
        // returns.
        FriendsScreen::profileOpener = nullptr;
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
        for (const bool empty : {false, true}) {
            // init() runs once per size and not per pass; the 48 friends of the first pass would
            // otherwise show in the empty picture.
            Global::friendsList.clear();
            SocialStage s(width, height);
            QVariantList list = records(0, 48);
            for (int i = 0; i < 48; i += 5)
                list[i] = QVariantMap{{"username", QString("Maximiliano_Albuquerque_%1").arg(i)}, {"id", i}};
            s.env.portal.script("listFriends", FakePortal::ok(empty ? QVariantList{} : list));
            auto *screen = new FriendsScreen;
            s.stage->root()->addChild(screen);
            // A full page of 48 does not end the list and an empty one never reaches 48, so either
            // sign will do.
            QVERIFY(s.env.waitUntil([&] { return screen->reachedEnd() || shown(screen).size() == 48; }));
            s.shot(QString("friends-%1-%2x%3").arg(empty ? "empty" : "48").arg(width).arg(height));
            screen->dispose();
        }
    }
};

QTEST_MAIN(TestFriendsScreen)
#include "tst_FriendsScreen.moc"
