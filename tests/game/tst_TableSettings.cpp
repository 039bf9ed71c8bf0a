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

#include <QGraphicsView>

namespace {
QVariant stored(const QString &key)
{
    return SharedObjectManager::getData(key);
}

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
    void shots();
};

void TstTableSettings::buildingAppliesAndStoresNothingElse()
{
    ChatTable t;
    TableSettings *s = t.extras()->settingsPanel();
    QVERIFY(s);
    QVERIFY(!s->isOpen());
    QCOMPARE(s->x(), qreal(Global::WIDTH));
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
        QVERIFY(!s->personalizeTableSettings->backgroundCardsSettings->frameVisible(1));
        s->speedSettings->setSpeed(2);
        QCOMPARE(stored("cardSpeed").toInt(), 2);
        s->soundSettings->tap(0);
        QCOMPARE(stored("soundSettings").toBool(), true);
        QCOMPARE(stored("vibrationSettings").toBool(), false);
        // A damaged number falls back to the first back rather than a missing picture.
        s->personalizeTableSettings->backgroundCardsSettings->clickCard(99, false);
        QCOMPARE(Card::currentBackside, 1);
        s->personalizeTableSettings->backgroundCardsSettings->clickCard(7, false);

        // The next start: the store read again from its file, the app-wide choices
        // forgotten, then read from the store as the app start does.
        SharedObjectManager::setup(QFileInfo(SharedObjectManager::filePath()).absolutePath());
        Card::currentBackside = 1;
        TableBackground::currentBackgroundID = 1;
        Card::loadShared();
        TableBackground::loadShared();
        QCOMPARE(Card::currentBackside, 7);
        QCOMPARE(TableBackground::currentBackgroundID, 4);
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
    t.env.vs->advance(400);
    QVERIFY(s->isOpen());
    QCOMPARE(s->x(), Global::WIDTH - s->panelWidth());
    QVERIFY(s->tapOutside()->isVisible());
    s->hideMe();
    t.env.vs->advance(400);
    QCOMPARE(s->x(), qreal(Global::WIDTH));
    QVERIFY(!s->tapOutside()->isVisible());
}

void TstTableSettings::shots()
{
    const QString folder = qEnvironmentVariable("LUMPAVETA_SHOTS_DIR");
    if (folder.isEmpty())
        QSKIP("LUMPAVETA_SHOTS_DIR not set");
    ChatTable t;
    QGraphicsView *view = t.env.stage->view();
    view->show();
    t.env.vs->advance(4000);
    t.extras()->showSettings();
    t.extras()->settingsPanel()->personalizeTableSettings->backgroundCardsSettings->clickCard(3);
    t.env.vs->advance(500);
    QCoreApplication::processEvents();
    QVERIFY(view->grab().toImage().save(folder + "/settings-panel.png"));
}

QTEST_MAIN(TstTableSettings)
#include "tst_TableSettings.moc"
