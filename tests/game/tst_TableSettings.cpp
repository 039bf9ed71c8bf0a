/*
 * Drives the settings panel of a test table through its own methods and compares the outcome in
 * three places: the card back and felt values the whole app shares, the stored keys, and the frame
 * or index the panel shows as chosen. Each test builds a fresh ChatTable, fetches the panel from
 * its extras and moves time on by hand, so dealing and sliding finish at known points. A restart
 * is imitated within one test by rereading the store and building a second panel. The layout test
 * repeats for several stage sizes, and the picture test runs only when an output folder is given.
 */
#include "ChatTable.h"

#include "core/Config.h"
#include "engine/Quad.h"
#include "game/BackgroundCardsSettings.h"
#include "game/BackgroundTableSettings.h"
#include "game/PersonalizeTableSettings.h"
#include "game/SoundSettings.h"
#include "game/SpeedSettings.h"
#include "game/TableSettings.h"
#include "table/Card.h"
#include "table/TableBackground.h"
#include "ui/AutoClosePopup.h"
#include "ui/Button.h"

#include <QGraphicsView>

namespace {
// A key that was never stored gives an invalid QVariant, which lets the tests tell "nothing
// stored" from a stored 0.
QVariant stored(const QString &key)
{
    return SharedObjectManager::getData(key);
}

// Filters the registry of cards by isClosed, whichever hand or pile a card lies in.
QList<Card *> closedCards()
{
    QList<Card *> out;
    for (Card *c : Card::registry())
        if (c->isClosed())
            out << c;
    return out;
}
} // namespace

class TstTableSettings : public QObject
{
    Q_OBJECT

private slots:
    void buildingAppliesAndStoresNothingElse();
    void choicesReachTheTableAndSurviveARestart();
    void sameChoiceChangesNothing();
    void openCloseAndTapOutside();
    void formsOfTheOrientations_data();
    void formsOfTheOrientations();
    void shots_data();
    void shots();
};

void TstTableSettings::buildingAppliesAndStoresNothingElse()
{
    ChatTable t;
    TableSettings *s = t.extras()->settingsPanel();
    QVERIFY(s);
    QVERIFY(!s->isOpen());
    // A closed panel waits with its left edge on the right edge of the stage.
    QCOMPARE(s->x(), qreal(Global::WIDTH));
    // An absent key would read as 0 here, so the 1 proves that building the table wrote the
    // default felt. The speed below differs: its default is shown but its key stays absent.
    QCOMPARE(stored("tableBackground").toInt(), 1); // nothing stored before: the first felt
    QVERIFY(s->personalizeTableSettings->backgroundTableSettings->frameVisible(1));
    QCOMPARE(s->personalizeTableSettings->backgroundCardsSettings->framed(), Card::currentBackside);
    QCOMPARE(s->speedSettings->selectedIndex(), 1); // "MÉDIO" without a stored speed
    QVERIFY(!stored("cardSpeed").isValid());
    QCOMPARE(s->soundSettings->selectedIndex(), 2); // no sound stored: "DESLIGAR"
}

void TstTableSettings::choicesReachTheTableAndSurviveARestart()
{
    {
        ChatTable t;
        t.env.vs->advance(4000); // dealt: face-down cards on the table
        TableSettings *s = t.extras()->settingsPanel();
        QVERIFY2(!closedCards().isEmpty(), "face-down cards expected");
        s->personalizeTableSettings->backgroundCardsSettings->clickCard(7);
        QCOMPARE(Card::currentBackside, 7);
        QCOMPARE(stored("cardBackside").toInt(), 7);
        s->personalizeTableSettings->backgroundTableSettings->clickBG(4);
        QCOMPARE(TableBackground::currentBackgroundID, 4);
        QCOMPARE(stored("tableBackground").toInt(), 4);
        QCOMPARE(s->personalizeTableSettings->backgroundCardsSettings->framed(), 7);
        // The frame has to leave the old thumbnail as well as reach the new one.
        QVERIFY(!s->personalizeTableSettings->backgroundCardsSettings->frameVisible(1));
        s->speedSettings->setSpeed(2);
        QCOMPARE(stored("cardSpeed").toInt(), 2);
        s->soundSettings->tap(0);
        // The sound choice is kept as two booleans; index 0 means sound on and vibration off, and
        // the second panel below must turn them back into index 0.
        QCOMPARE(stored("soundSettings").toBool(), true);
        QCOMPARE(stored("vibrationSettings").toBool(), false);
        // A damaged number falls back to the first back rather than a missing picture.
        s->personalizeTableSettings->backgroundCardsSettings->clickCard(99, false);
        QCOMPARE(Card::currentBackside, 1);
        // Puts back 7, the number expected once the store has been read again.
        s->personalizeTableSettings->backgroundCardsSettings->clickCard(7, false);

        // The next start: the store read again from its file, the app-wide choices
        // forgotten, then read from the store as the app start does.
        SharedObjectManager::setup(QFileInfo(SharedObjectManager::filePath()).absolutePath());
        // Both values are set to 1, which differs from the stored 7 and 4, so the comparisons
        // below pass only if loadShared really fetched them.
        Card::currentBackside = 1;
        TableBackground::currentBackgroundID = 1;
        Card::loadShared();
        TableBackground::loadShared();
        QCOMPARE(Card::currentBackside, 7);
        QCOMPARE(TableBackground::currentBackgroundID, 4);
        // This panel belongs to no table; its indexes and frames can come only from what it reads
        // while being built.
        TableSettings again;
        QCOMPARE(again.speedSettings->selectedIndex(), 2);
        QCOMPARE(again.soundSettings->selectedIndex(), 0);
        QCOMPARE(again.personalizeTableSettings->backgroundTableSettings->framed(), 4);
        QCOMPARE(again.personalizeTableSettings->backgroundCardsSettings->framed(), 7);
    }
}

void TstTableSettings::sameChoiceChangesNothing()
{
    ChatTable t;
    TableSettings *s = t.extras()->settingsPanel();
    // Index 1 is already shown as the default, so the call must return without writing, and the
    // key stays absent.
    s->speedSettings->setSpeed(1); // already "MÉDIO"
    QVERIFY(!stored("cardSpeed").isValid());
    s->speedSettings->setSpeed(0);
    QCOMPARE(stored("cardSpeed").toInt(), 0);
}

void TstTableSettings::openCloseAndTapOutside()
{
    ChatTable t;
    TableSettings *s = t.extras()->settingsPanel();
    t.extras()->showSettings();
    // Time for the slide to end; x is compared with its final value, not one on the way.
    t.env.vs->advance(400);
    QVERIFY(s->isOpen());
    // Open, the panel's right edge lies flush with the stage's right edge.
    QCOMPARE(s->x(), Global::WIDTH - s->panelWidth());
    QVERIFY(s->tapOutside()->isVisible());
    s->hideMe();
    t.env.vs->advance(400);
    QCOMPARE(s->x(), qreal(Global::WIDTH));
    QVERIFY(!s->tapOutside()->isVisible());
}

void TstTableSettings::formsOfTheOrientations_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<double>("scale");
    QTest::newRow("landscape") << 800 << 480 << 1.0;
    QTest::newRow("portrait") << 480 << 800 << 1.5;
    // The smallest stage of the three, where the thumbnails and buttons have the least width to
    // fit into.
    QTest::newRow("narrow portrait") << 320 << 568 << 1.0;
}

// Landscape: two columns, the speed choices one under the other, the card backs upright
// and the table thumbnails turned; portrait: one column, the choices side by side, the
// card backs turned and the table thumbnails upright. Everything stays on the panel.
void TstTableSettings::formsOfTheOrientations()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(double, scale);
    ChatTable t(width, height, scale);
    TableSettings *s = t.extras()->settingsPanel();
    s->showMe();
    t.env.vs->advance(400);
    const bool landscape = width > height;
    const QList<Button *> speed = s->speedSettings->choices();
    // The comparison itself is a boolean matched against landscape, so one line checks both forms:
    // the two buttons must share their x in landscape and must not in portrait.
    QCOMPARE(speed[0]->x() == speed[1]->x(), landscape);
    QCOMPARE(speed[0]->y() < speed[1]->y(), landscape);
    QCOMPARE(s->speedSettings->x() > s->personalizeTableSettings->x(), landscape);
    auto *cards = s->personalizeTableSettings->backgroundCardsSettings;
    auto *felts = s->personalizeTableSettings->backgroundTableSettings;
    QCOMPARE(cards->isTurned(), !landscape);
    QCOMPARE(felts->isTurned(), landscape);
    QCOMPARE(cards->thumbnail(1)->rotation() != 0, !landscape);
    const QRectF panel(s->x(), 0, s->panelWidth(), height);
    QList<Sprite *> items{s->leaveButton};
    for (int n = 1; n <= 10; ++n)
        items << cards->thumbnail(n);
    for (int n = 1; n <= 5; ++n)
        items << felts->thumbnail(n);
    // Hidden choices are left out, since only what the player sees has to fit.
    for (Button *b : speed + s->soundSettings->choices())
        if (b->isVisible())
            items << b;
    for (Sprite *item : items) {
        // The children are included because they can reach beyond the item's own rectangle, and
        // mapping to the scene accounts for rotation, so turned thumbnails are measured as they
        // appear.
        const QRectF r = item->mapRectToScene(item->boundingRect() | item->childrenBoundingRect());
        // One unit of tolerance on each side: at a height of 480 an item may span from -1 to 481.
        QVERIFY2(panel.adjusted(-1, -1, 1, 1).contains(r), qPrintable(QString("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())));
    }
    // Card backs in two rows of five, the table thumbnails in one row.
    QCOMPARE(cards->thumbnail(1)->y(), cards->thumbnail(5)->y());
    QVERIFY(cards->thumbnail(6)->y() > cards->thumbnail(5)->y());
    QCOMPARE(felts->thumbnail(1)->y(), felts->thumbnail(5)->y());
    // A tap on a thumbnail applies it.
    for (QGraphicsItem *c : felts->thumbnail(4)->childItems())
        if (auto *area = dynamic_cast<Quad *>(c))
            emit area->tapped();
    QCOMPARE(felts->framed(), 4);
    QCOMPARE(stored("tableBackground").toInt(), 4);
}

void TstTableSettings::shots_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<double>("scale");
    QTest::newRow("landscape") << 800 << 480 << 1.0;
    QTest::newRow("portrait") << 480 << 800 << 1.5;
}

void TstTableSettings::shots()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(double, scale);
    const QString folder = qEnvironmentVariable("LUMPAVETA_SHOTS_DIR");
    // Without the folder the test is skipped, not failed, so ordinary runs write no pictures.
    if (folder.isEmpty())
        QSKIP("LUMPAVETA_SHOTS_DIR not set");
    ChatTable t(width, height, scale);
    QGraphicsView *view = t.env.stage->view();
    view->show();
    t.env.vs->advance(4000);
    t.extras()->showSettings();
    t.extras()->settingsPanel()->personalizeTableSettings->backgroundCardsSettings->clickCard(3);
    t.env.vs->advance(500);
    AutoClosePopup::hide(); // the turn message stands above every layer
    // Lets pending layout and paint events run before the view is grabbed.
    QCoreApplication::processEvents();
    // The size is part of the name, as in settings-panel-800x480.png, so the two rows do not
    // overwrite each other.
    QVERIFY(view->grab().toImage().save(folder + QString("/settings-panel-%1x%2.png").arg(width).arg(height)));
}

QTEST_MAIN(TstTableSettings)
#include "tst_TableSettings.moc"
