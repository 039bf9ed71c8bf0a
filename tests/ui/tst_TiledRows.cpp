// Tiles in rows: column counts, alignment, negative gaps, paging, and a list laid out
// as a grid that scrolls to its last row.

#include "UiTestEnv.h"

#include "ui/DefaultListItemRenderer.h"
#include "ui/List.h"
#include "ui/TiledRowsLayout.h"

#include <QtTest>

Q_DECLARE_METATYPE(TiledRowsLayout::Paging)

class TestTiledRows : public QObject
{
    Q_OBJECT
private slots:
    void init() { UiTestEnv::useFakePictures(); }
    void grid_data();
    void grid();
    void itemsCentredInTheirTile();
    void degenerateSizes();
    void listLaidOutAsTiles();
    void nextPageAddedAtTheEnd();
};

void TestTiledRows::grid_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<qreal>("hGap");
    QTest::addColumn<qreal>("vGap");
    QTest::addColumn<TiledRowsLayout::Paging>("paging");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QPointF>("first");   // position of item 0
    QTest::addColumn<QPointF>("last");    // position of the last item
    QTest::addColumn<QSizeF>("content");
    // Tiles 100 x 100 in a 430 x 300 view, padding left 13, top 10, right 0, bottom 10,
    // centred across and down.
    // 4 columns fit in 417: 4 * 100 + 3 * 5 = 415, left over 2 -> start 14.
    QTest::newRow("one row, fewer tiles than columns: block centred")
        << 3 << 5.0 << 0.0 << TiledRowsLayout::PagingNone << 3 << 1 << QPointF(13 + (417 - 310) / 2.0, 100) << QPointF(13 + 53.5 + 210, 100) << QSizeF(430, 300);
    QTest::newRow("rows beyond the view scroll")
        << 10 << 5.0 << 0.0 << TiledRowsLayout::PagingNone << 4 << 1 << QPointF(14, 10) << QPointF(14 + 105, 210) << QSizeF(430, 320);
    // Friends-screen gaps: -20 across, -10 down: step 80 across, 90 down;
    // (417 + -20) / 80 = 4.96 -> 4 columns, block 4 * 80 + 20 = 340, start 13 + 38.5.
    QTest::newRow("negative gaps overlap tiles")
        << 48 << -20.0 << -10.0 << TiledRowsLayout::PagingNone << 4 << 1 << QPointF(51.5, 10) << QPointF(51.5 + 240, 10 + 11 * 90) << QSizeF(430, 10 + 11 * 90 + 100 + 10);
    // Vertical paging: 2 rows of 4 a page (280 high: 2 * 100 + 5 = 205), pages 300 apart.
    QTest::newRow("vertical pages")
        << 10 << 5.0 << 5.0 << TiledRowsLayout::PagingVertical << 4 << 2 << QPointF(14, 10 + (280 - 205) / 2.0) << QPointF(14 + 105, 300 + 10 + (280 - 100) / 2.0) << QSizeF(430, 600);
    QTest::newRow("horizontal pages")
        << 17 << 5.0 << 5.0 << TiledRowsLayout::PagingHorizontal << 4 << 3 << QPointF(14, 47.5) << QPointF(860 + 14, 10 + 90) << QSizeF(1290, 300);
    QTest::newRow("no items")
        << 0 << 5.0 << 5.0 << TiledRowsLayout::PagingNone << 1 << 1 << QPointF() << QPointF() << QSizeF(430, 300);
}

void TestTiledRows::grid()
{
    QFETCH(int, count);
    QFETCH(qreal, hGap);
    QFETCH(qreal, vGap);
    QFETCH(TiledRowsLayout::Paging, paging);
    TiledRowsLayout l;
    l.horizontalGap = hGap;
    l.verticalGap = vGap;
    l.padding = QMarginsF(13, 10, 0, 10);
    l.horizontalAlign = TiledRowsLayout::AlignCenter;
    l.verticalAlign = TiledRowsLayout::AlignMiddle;
    l.paging = paging;
    const TiledRowsLayout::Result r = l.layout(QList<QSizeF>(count, QSizeF(100, 100)), QSizeF(430, 300));
    QTEST(r.columns, "columns");
    QTEST(r.pageCount, "pages");
    QCOMPARE(r.positions.size(), count);
    if (count) {
        QTEST(r.positions.first(), "first");
        QTEST(r.positions.last(), "last");
    }
    QTEST(r.contentSize, "content");
}

void TestTiledRows::itemsCentredInTheirTile()
{
    TiledRowsLayout l;
    l.horizontalAlign = TiledRowsLayout::AlignLeft;
    const QList<QSizeF> sizes{QSizeF(100, 92), QSizeF(60, 40), QSizeF(100, 92)};
    l.useSquareTiles = false;
    TiledRowsLayout::Result r = l.layout(sizes, QSizeF(250, 400));
    QCOMPARE(r.tileSize, QSizeF(100, 92));
    QCOMPARE(r.columns, 2);
    QCOMPARE(r.positions[1], QPointF(100 + 20, 26));
    QCOMPARE(r.positions[2], QPointF(0, 92));
    l.useSquareTiles = true;
    r = l.layout(sizes, QSizeF(250, 400));
    QCOMPARE(r.tileSize, QSizeF(100, 100));
    QCOMPARE(r.positions[2], QPointF(0, 100 + 4));
    l.requestedColumnCount = 1;
    QCOMPARE(l.layout(sizes, QSizeF(250, 400)).positions[1], QPointF(20, 100 + 30));
}

void TestTiledRows::degenerateSizes()
{
    // Tiles of no size, gaps that swallow the tile, a view not laid out yet, a page
    // lower than one tile: a finite grid, never a division by zero or a loop.
    TiledRowsLayout l;
    l.horizontalGap = -200;
    l.verticalGap = -200;
    l.paging = TiledRowsLayout::PagingVertical;
    for (const QSizeF &view : {QSizeF(0, 0), QSizeF(300, 20), QSizeF(-5, -5)}) {
        for (const QSizeF &tile : {QSizeF(0, 0), QSizeF(100, 100)}) {
            const TiledRowsLayout::Result r = l.layout(QList<QSizeF>(5, tile), view);
            QCOMPARE(r.positions.size(), 5);
            QVERIFY(r.columns >= 1 && r.columns <= 5);
            QVERIFY(r.pageCount >= 1 && r.pageCount <= 5);
            for (const QPointF &p : r.positions)
                QVERIFY(std::isfinite(p.x()) && std::isfinite(p.y()));
        }
    }
}

void TestTiledRows::listLaidOutAsTiles()
{
    UiTestEnv env;
    auto *list = new List;
    list->itemRendererProperties = [](DefaultListItemRenderer *r) { r->setSize(100, 90); };
    TiledRowsLayout l;
    l.horizontalGap = 10;
    l.verticalGap = -10;
    l.padding = QMarginsF(13, 10, 0, 10);
    l.verticalAlign = TiledRowsLayout::AlignMiddle;
    l.useSquareTiles = false;
    list->setLayout(l);
    list->isSelectable = false;
    QVariantList items;
    for (int i = 0; i < 48; ++i)
        items << QVariantMap{{"label", QStringLiteral("amigo%1").arg(i)}};
    list->setDataProvider(items);
    env.root->addChild(list);
    list->setSize(480, 240);
    const QList<DefaultListItemRenderer *> rows = list->renderers();
    QCOMPARE(rows.size(), 48);
    // 4 columns of 110 in 467 (480 - 13): rows 80 apart, the tiles keep their size.
    QCOMPARE(rows[0]->size(), QSizeF(100, 90));
    QCOMPARE(rows[1]->x() - rows[0]->x(), 110.0);
    QCOMPARE(rows[4]->y() - rows[0]->y(), 80.0);
    QCOMPARE(rows[4]->x(), rows[0]->x());
    QCOMPARE(list->maxVerticalScrollPosition(), 10 + 11 * 80 + 90 + 10 - 240.0);
    QCOMPARE(list->maxHorizontalScrollPosition(), 0.0);
    QVERIFY(list->visibleRendererCount() < 48);
    list->scrollToPosition(0, list->maxVerticalScrollPosition());
    QVERIFY(rows[47]->isVisible());
    QVERIFY(!rows[0]->isVisible());
    // Nothing selectable: a tap triggers the tile but selects nothing.
    QSignalSpy triggered(list, &List::itemTriggered);
    rows[47]->press();
    rows[47]->release();
    QCOMPARE(triggered.count(), 1);
    QCOMPARE(triggered.first().first().toInt(), 47);
    QCOMPARE(list->selectedIndex(), -1);
    // Fewer tiles than fill the view: centred down the height, nothing to scroll.
    list->setDataProvider(items.mid(0, 3));
    QCOMPARE(list->maxVerticalScrollPosition(), 0.0);
    QCOMPARE(list->renderers()[0]->y(), 10 + (220 - 90) / 2.0);

    // Paged across: each page is one view wide, the scroll range ends at the last page.
    l.paging = TiledRowsLayout::PagingHorizontal;
    l.verticalGap = 0;
    list->setLayout(l);
    list->horizontalScrollPolicy = Scroller::ScrollOn;
    list->verticalScrollPolicy = Scroller::ScrollOff;
    list->setDataProvider(items.mid(0, 20));
    QCOMPARE(list->pageCount(), 3); // 4 columns x 2 rows a page
    QCOMPARE(list->maxHorizontalScrollPosition(), 2 * 480.0);
    QCOMPARE(list->maxVerticalScrollPosition(), 0.0);
    QCOMPARE(list->renderers()[8]->x(), 480 + list->renderers()[0]->x());
    QCOMPARE(list->renderers()[8]->y(), list->renderers()[0]->y());
}

void TestTiledRows::nextPageAddedAtTheEnd()
{
    // A grid resting at its bottom gets the next page: the tiles already made stay
    // (what they loaded with them), the new ones follow them, the view stays put.
    UiTestEnv env;
    auto *list = new List;
    list->itemRendererProperties = [](DefaultListItemRenderer *r) { r->setSize(100, 90); };
    TiledRowsLayout l;
    l.useSquareTiles = false;
    list->setLayout(l);
    QVariantList page;
    for (int i = 0; i < 48; ++i)
        page << QVariantMap{{"label", QStringLiteral("amigo%1").arg(i)}};
    list->setDataProvider(page);
    env.root->addChild(list);
    list->setSize(400, 300);
    const QList<DefaultListItemRenderer *> before = list->renderers();
    list->scrollToPosition(0, list->maxVerticalScrollPosition());
    const qreal rested = list->verticalScrollPosition();
    list->addItems(page);
    list->addItems({});
    const QList<DefaultListItemRenderer *> after = list->renderers();
    QCOMPARE(after.size(), 96);
    QCOMPARE(after.mid(0, 48), before);
    QCOMPARE(after[48]->label(), QStringLiteral("amigo0"));
    QCOMPARE(after[48]->y(), after[47]->y() + 90);
    QCOMPARE(list->verticalScrollPosition(), rested);
    QVERIFY(list->maxVerticalScrollPosition() > rested);
    QSignalSpy triggered(list, &List::itemTriggered);
    after[60]->press();
    after[60]->release();
    QCOMPARE(triggered.first().first().toInt(), 60);
}

QTEST_MAIN(TestTiledRows)
#include "tst_TiledRows.moc"
