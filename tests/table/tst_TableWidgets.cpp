/*
 * Drives the widgets around the card table one at a time and checks what they show: stock, scores,
 * felt, player badge, turn bar, watermark, header and result sheet. Each test builds a
 * TableTestEnv first, because the widgets depend on its stage, then calls the widget and reads its
 * visible parts. Delays pass only when the test advances the virtual clock. The current felt and
 * Global::localServer are static state, so the tests that change them reset them before they end.
 */
#include "TableTestEnv.h"

#include "core/SharedObjectManager.h"
#include "core/data/GameObjectTO.h"
#include "core/data/Player.h"
#include "core/data/ScoreBoardTO.h"
#include "engine/Image.h"
#include "engine/Scale9Image.h"
#include "engine/TextField.h"
#include "table/GameHeader.h"
#include "table/GameOverPopup.h"
#include "table/GameOverPopupPanelPlayer.h"
#include "table/GameWatermark.h"
#include "table/Mount.h"
#include "table/PlayerInfo.h"
#include "table/ScoreInfo.h"
#include "table/TableBackground.h"
#include "table/TurnIndicator.h"
#include "table/TurnTimerBar.h"

#include <QtTest>

class tst_TableWidgets : public QObject
{
    Q_OBJECT
private slots:
    void stockCountAndSpinner()
    {
        TableTestEnv env;
        auto *m = new Mount;
        env.root()->addChild(m);
        QVERIFY(m->isVisible());
        QVERIFY(!m->bubble()->isVisible()); // the stack without bubble before the first count
        // An empty stock hides the whole widget, not just its bubble, and the next positive count
        // brings both back.
        m->updateTotalMountCards(0);
        QVERIFY(!m->isVisible());
        m->updateTotalMountCards(12);
        QVERIFY(m->isVisible() && m->bubble()->isVisible());
        QCOMPARE(m->countLabel()->text(), QString("12"));
        // A card arriving within 600 ms never shows the spinner.
        m->requestCard();
        // One millisecond short of the delay. cardBuyed() then has to cancel the pending wait, or
        // the spinner would come up during the following 1000 ms.
        env.vs->advance(599);
        m->cardBuyed();
        env.vs->advance(1000);
        QVERIFY(!m->spinner()->isVisible());
        m->requestCard();
        env.vs->advance(600);
        QVERIFY(m->spinner()->isVisible() && m->spinnerTurning());
        m->cardBuyed();
        QVERIFY(!m->spinner()->isVisible() && !m->spinnerTurning());
        m->cardBuyed(); // without a request: only hides
        // The spinner's timer goes with the stock.
        m->requestCard();
        // The id is copied before the delete because the stock can't be asked afterwards. The
        // scheduler then tells whether a timer is still armed that would fire into a destroyed
        // object.
        const Scheduler::TimerId id = m->waitingTimer();
        delete m;
        QVERIFY(!env.vs->isArmed(id));
    }

    void scoreTexts()
    {
        TableTestEnv env;
        ScoreInfo s(ScoreInfo::MY_SCORE);
        // The text set at construction has a capital P, while updateScore() writes a small one,
        // even for the same score of 0.
        QCOMPARE(s.label->text(), QString("0 Pontos"));
        s.updateScore(0);
        QCOMPARE(s.label->text(), QString("0 pontos"));
        s.updateScore(-30);
        QCOMPARE(s.label->text(), QString("-30 pontos"));
        // The accumulated panel stays hidden through plain score updates and appears with the
        // first updateAccumulatedScore().
        QVERIFY(!s.backgroundAccumulatedPoints->isVisible());
        s.updateAccumulatedScore(820, 2000);
        QVERIFY(s.backgroundAccumulatedPoints->isVisible());
        QCOMPARE(s.accumulatedPointsLabel->text(), QString("820 / 2000"));
    }

    // The live felt is the one added last, and never outlives its table.
    void liveFeltAndStoredChoice()
    {
        TableTestEnv env;
        // A stored 0 is not taken as a felt id: after loading, the current id is 1.
        SharedObjectManager::setData("tableBackground", 0);
        TableBackground::loadShared();
        QCOMPARE(TableBackground::currentBackgroundID, 1);
        auto *a = new TableBackground(1);
        auto *b = new TableBackground(2);
        env.root()->addChild(a);
        env.root()->addChild(b);
        QCOMPARE(TableBackground::currentBackground.data(), b);
        // Changes the current id and stores it in the same call, so the choice can be loaded again
        // later.
        TableBackground::setBackground(4);
        QCOMPARE(TableBackground::currentBackgroundID, 4);
        QCOMPARE(SharedObjectManager::getData("tableBackground").toInt(), 4);
        // Deleting the live felt clears the pointer. It does not fall back to a, although a is
        // still on the stage.
        delete b;
        QVERIFY(!TableBackground::currentBackground);
        TableBackground::setBackground(3); // no live felt: only stored
        QCOMPARE(SharedObjectManager::getData("tableBackground").toInt(), 3);
        delete a;
        TableBackground::currentBackgroundID = 1;
    }

    void teamColours_data()
    {
        QTest::addColumn<QString>("seat");
        QTest::addColumn<int>("players");
        QTest::addColumn<bool>("blue");
        QTest::newRow("S") << "S" << 2 << true;
        // N changes side with the number of players: red against S in a game of two, blue like S
        // in a game of four.
        QTest::newRow("N of two") << "N" << 2 << false;
        QTest::newRow("N of four") << "N" << 4 << true;
        QTest::newRow("L") << "L" << 4 << false;
        QTest::newRow("O") << "O" << 4 << false;
    }
    void teamColours()
    {
        TableTestEnv env;
        // The pictures are registered before the badge is built, and the test recognises the team
        // by the name of the frame's texture.
        env.addPicture("avatar_azul");
        env.addPicture("avatar_vermelho");
        QFETCH(QString, seat);
        QFETCH(int, players);
        QFETCH(bool, blue);
        PlayerInfo p(seat, players);
        QCOMPARE(p.frame()->texture().name(), blue ? QString("avatar_azul") : QString("avatar_vermelho"));
        QCOMPARE(p.countLabel()->text(), QString("0"));
        p.setDeadBuyer();
        QVERIFY(p.ball()->isVisible());
        p.hideWinnerHighlight(); // without glow: nothing
        p.showWinnerHighlight();
        QVERIFY(p.hasWinnerHighlight());
        // No player has been assigned to this seat, so the name is empty.
        QVERIFY(p.getPlayerName().isEmpty());
    }

    void timerBar()
    {
        TableTestEnv env(320, 480);
        auto *bar = new TurnTimerBar("S", 4);
        env.root()->addChild(bar);
        QVERIFY(!bar->isVisible());
        bar->stopTimer(); // never ran: only hides
        bar->startTimer(10);
        QVERIFY(bar->isVisible());
        env.vs->advance(5000);
        // startTimer() takes seconds and value() is the percentage left: 5000 ms of 10 s leaves
        // 50. The tolerance allows for the bar moving in steps.
        QVERIFY(qAbs(bar->value() - 50) < 1);
        bar->startTimer(10); // restarts from full
        QCOMPARE(bar->value(), 100.0);
        // A practically endless turn. In milliseconds this is about 10^12, far beyond a 32-bit
        // integer, and a minute of it must not visibly shorten the bar.
        bar->startTimer(999999999);
        env.vs->advance(60000);
        QVERIFY(bar->value() > 99.99);
        bar->stopTimer();
        QVERIFY(!bar->isVisible());
        // For seat S the bar spans the full stage width of 320.
        QCOMPARE(bar->length(), 320.0);
        delete bar;
    }

    void offlineCaptionAndHeader()
    {
        TableTestEnv env;
        GameWatermark w("F");
        QCOMPARE(GameWatermark::logoOf("F"), QString("logo_buraco_fechado_small"));
        w.setGameObject(std::make_shared<GameObjectTO>(QVariantMap{{"name", "Mesa 7"}}));
        QCOMPARE(w.caption()->text(), QString("Mesa 7"));
        auto *h = new GameHeader({}, {});
        env.root()->addChild(h);
        QVERIFY(h->buttonChat && h->buttonSettings);
        h->updateChatMessagesUnread(3);
        QVERIFY(h->unreadMessages->isVisible());
        // The unread badge shows only for a count above zero, so returning to 0 hides it again.
        h->updateChatMessagesUnread(0);
        QVERIFY(!h->unreadMessages->isVisible());
        delete h;

        // Offline play has no table chat: the header built then has no chat button.
        int stand = 0;
        // The pointer must be set before the header is built, and must not be dereferenced, since
        // it points at a plain int on this stack frame.
        Global::localServer = reinterpret_cast<LocalServer *>(&stand); // only tested for null
        auto *offline = new GameHeader({}, {});
        env.root()->addChild(offline);
        QVERIFY(!offline->buttonChat->isVisible());
        QVERIFY(offline->buttonSettings->isVisible());
        // Unread messages must not bring up the badge when the chat button is hidden.
        offline->updateChatMessagesUnread(2);
        QVERIFY(!offline->unreadMessages->isVisible());
        // Cleared while stand still exists, so that no later test sees a dangling pointer or
        // builds an offline header.
        Global::localServer = nullptr;
        delete offline;
    }

    // The result sheet: a long user name shrinks to its avatar's width, and a rotation
    // re-places the sheet, centred on the new screen, at the side it was built with.
    void gameOverSheetNamesAndRotation()
    {
        TableTestEnv env(640, 960, 2);
        auto board = std::make_shared<ScoreBoardTO>();
        const QString longName = "Jogador_Campeao_2024";
        board->playersName << std::make_shared<Player>(
            QVariantMap{{"name", longName}, {"userObj", QVariantMap{{"name", longName}}}});
        auto *sheet = new GameOverPopup(board, std::make_shared<ScoreBoardTO>(), {}, {}, false, true,
                                        std::make_shared<GameObjectTO>(QVariantMap{{"maxPlayers", 2}}));
        env.root()->addChild(sheet);
        QVERIFY(sheet->myPanel && sheet->title && sheet->playAgainButton);
        // value(0) gives null when there is no label, so the check below fails cleanly instead of
        // crashing.
        TextField *name = sheet->myPanel->nameLabels.value(0);
        QVERIFY(name);
        QCOMPARE(name->text(), longName);
        QVERIFY(name->textBounds().width() <= name->boxSize().width());

        // The sheet is a square of 0.92 x 640 = 588.8. Centred on 640 x 960, its corner lies at
        // (25.6, 185.6), and after the rotation at (185.6, 25.6).
        const double size = 0.92 * 640;
        QCOMPARE(sheet->title->pos(), QPointF((640 - size) / 2, (960 - size) / 2));
        // Both globals change before the resize is dispatched, so that code reading them while
        // handling it already finds the new size.
        Global::WIDTH = 960;
        Global::HEIGHT = 640;
        env.stage->dispatchResize(960, 640);
        QCOMPARE(sheet->title->pos(), QPointF((960 - size) / 2, (640 - size) / 2));
        QCOMPARE(sheet->myPanel->pos().x(), 960 / 2 - 180.0);
        // Offsets are measured from the screen centre in fractions of the sheet: 480 - 206.08 =
        // 273.92 across and 320 + 211.968 = 531.968 down.
        QCOMPARE(sheet->playAgainButton->pos(), QPointF(960 / 2 - 0.35 * size, 640 / 2 + 0.36 * size));
        sheet->setParentItem(nullptr);
        delete sheet;
    }
};

// Supplies main() for this test class. The .moc include after it is needed because a class with
// Q_OBJECT is declared in a .cpp.
QTEST_MAIN(tst_TableWidgets)
#include "tst_TableWidgets.moc"
