/*
 * Checks the table chat on a local game table: the panel, the seat bubbles, the unread badge and
 * the block notice. Text enters two ways: t.type() takes the player's sending path and leaves what
 * went out in t.sent, while receiveMessage() on the screen or the panel brings in a message under
 * another name. Time is moved by t.env.vs->advance() in milliseconds, so fades, scrolling and the
 * three-hour block need no real waiting. Each test builds its own ChatTable and starts from an
 * empty chat.
 */
#include "ChatTable.h"
#include "FakeSoftKeyboard.h"

#include "game/GameChatMessageContainer.h"
#include "engine/Image.h"
#include "engine/Scale9Image.h"
#include "engine/Scale3Image.h"
#include "ui/ScrollContainer.h"
#include <QGraphicsView>

class TstTableChat : public QObject
{
    Q_OBJECT

private slots:
    void sendRelaysBackAsOwnRow();
    void othersGetABubbleAtTheirSeat();
    void floodRefusalKeepsTheText();
    void thirdCensoredWordBlocks();
    void receivedMarkupStaysPlain();
    void rowsAreBounded();
    void newestRowScrollsIn();
    void softKeyboardLayout();
    void unreadBadge();
    // Qt Test runs shots() once for each row this slot adds.
    void shots_data();
    void shots();
};

// The sent text has to come back through the relay to become a row. Tags are cut on the way out,
// so "oi <b>mesa</b>" leaves as "oi mesa".
void TstTableChat::sendRelaysBackAsOwnRow()
{
    ChatTable t;
    QVERIFY(t.panel());
    t.extras()->openChat();
    QVERIFY(t.panel()->isOpen());
    t.type("oi <b>mesa</b>");
    QCOMPARE(t.sent, QStringList{"oi mesa"});
    QCOMPARE(t.panel()->rows().size(), 1);
    QVERIFY(t.panel()->rows().first()->isOwnRow() || !Global::siteUser); // own rows need the account
    QCOMPARE(t.panel()->input()->text(), QString());
    // Counted although the panel is open; closing it is what sets the count back to 0.
    QCOMPARE(t.extras()->unreadMessagesCount, 1);
    QVERIFY(t.bubbles().isEmpty()); // the local player's seat gets none
    t.panel()->closeChatMenu();
    QCOMPARE(t.extras()->unreadMessagesCount, 0);

    t.type("<i></i>"); // only tags: nothing goes out
    // Still the one message from above: text that is empty once its tags are cut is not sent.
    QCOMPARE(t.sent.size(), 1);
}

void TstTableChat::othersGetABubbleAtTheirSeat()
{
    ChatTable t;
    const QList<QPair<PlayerInfo *, QString>> seats = {
        {t.screen->playerInfoN, "N"}, {t.screen->playerInfoL, "L"}, {t.screen->playerInfoO, "O"}};
    // Doubles as the expected number of bubbles: no time passes between the messages, so the
    // earlier bubbles are still up when the next one appears.
    int shown = 0;
    for (const auto &[seat, letter] : seats) {
        // An empty name means nobody to send as, and "ana" is the local player, who gets no
        // bubble.
        if (!seat || seat->getPlayerName().isEmpty() || seat->getPlayerName() == "ana")
            continue;
        // The display name "Robo" is the same for all three, so the seat can be found only by the
        // player name in the second argument.
        t.screen->receiveMessage("boa " + letter, seat->getPlayerName(), "Robo");
        ++shown;
        QCOMPARE(t.bubbles().size(), shown);
        bool atSeat = false;
        for (TableChatBallon *b : t.bubbles())
            if (b->text() == "boa " + letter && b->position == letter) {
                atSeat = true;
                // The bubble's picture, with its tail towards the seat: under it for the
                // side seats, out of its right edge for the top one.
                QCOMPARE(b->bubble()->texture().name(), QString("img_table_ballon_bg"));
                // Tail and body are both brought into the coordinates of b, otherwise their edges
                // could not be compared. mapRectToParent() gives those coordinates only while
                // bubble() is a direct child of b.
                const QRectF tail = b->mapRectFromItem(b->tailImage(), b->tailImage()->boundingRect());
                const QRectF body = b->bubble()->mapRectToParent(b->bubble()->boundingRect());
                if (letter == "N")
                    QVERIFY(tail.right() > body.right());
                else
                    QVERIFY(tail.bottom() > body.bottom());
                // The tail also has to lean to the seat's own side, which catches a mirrored
                // bubble: left of the middle for "L", right of it for "O".
                if (letter == "L")
                    QVERIFY(tail.center().x() < body.center().x());
                if (letter == "O")
                    QVERIFY(tail.center().x() > body.center().x());
            }
        // Checked after the loop, because with no matching bubble none of the checks inside it
        // would have run.
        QVERIFY2(atSeat, qPrintable(letter));
    }
    // Skipped seats would let the loop pass without testing anything, so at least two of the three
    // must have been used.
    QVERIFY(shown >= 2);
    QCOMPARE(t.extras()->unreadMessagesCount, shown);
    t.screen->receiveMessage("quem?", "estranho", "Estranho"); // no seat: a row, no bubble
    QCOMPARE(t.bubbles().size(), shown);
    QCOMPARE(t.panel()->rows().size(), shown + 1);
    // 2000 + 200 ms is the bubble's whole life; the other 100 ms are margin.
    t.env.vs->advance(2000 + 300); // shown 2 s, faded in 0.2 s, gone
    QVERIFY(t.bubbles().isEmpty());
}

// Three messages go out with no time between them and the fourth is refused. The refusal leaves
// the text in the input and adds an alert row, so the player can send it again later.
void TstTableChat::floodRefusalKeepsTheText()
{
    ChatTable t;
    for (int i = 0; i < 3; ++i)
        t.type(QString("msg %1").arg(i));
    t.type("quarta");
    QCOMPARE(t.sent.size(), 3);
    QCOMPARE(t.panel()->input()->text(), QString("quarta"));
    QVERIFY(t.panel()->rows().last()->isAlert);
    t.env.vs->advance(5000);
    // send() and not type(): the text must still be in the input from the refused attempt.
    t.panel()->send();
    QCOMPARE(t.sent.last(), QString("quarta"));
    QVERIFY(!t.panel()->rows().last()->isAlert);
}

// Censored words add up over separate messages. The third one blocks the chat and closes the
// panel, but its own message still goes out.
void TstTableChat::thirdCensoredWordBlocks()
{
    ChatTable t;
    t.extras()->openChat();
    t.type("merda");
    t.type("merda");
    QVERIFY(!ChatBlock::isBlocked());
    t.type("merda de novo");
    QCOMPARE(t.sent.last(), TextFilter::MARKER + " de novo"); // still goes out, censored
    QVERIFY(ChatBlock::isBlocked());
    QVERIFY(!t.panel()->isOpen());
    // Taken after the block, so whatever rows the three messages left do not matter.
    const int rows = t.panel()->rows().size();
    t.screen->receiveMessage("oi", "estranho", "Estranho");
    QCOMPARE(t.panel()->rows().size(), rows); // dropped while blocked
    // While blocked, opening the chat brings up the notice with the remaining time in place of the
    // panel.
    t.extras()->openChat();
    QVERIFY(!t.panel()->isOpen());
    QVERIFY(t.extras()->blockNotice());
    // The countdown may already have dropped its first second, so both the full three hours and
    // one second less are accepted.
    QVERIFY(t.extras()->blockNotice()->text().startsWith("Chat Bloqueado \n02:59:59")
            || t.extras()->blockNotice()->text().startsWith("Chat Bloqueado \n03:00:00"));
    // Three hours are 3 * 3600 * 1000 = 10800000 ms; one more puts the clock past the end of the
    // block.
    t.env.vs->advance(10800001);
    QVERIFY(!ChatBlock::isBlocked());
    t.extras()->openChat();
    QVERIFY(t.panel()->isOpen());
}

// Another player may send the very text used for alerts. The row must show it as an ordinary
// message, since isAlert may not be derived from received text.
void TstTableChat::receivedMarkupStaysPlain()
{
    ChatTable t;
    t.screen->receiveMessage(TextChatEngine::ALERT_MESSAGE, "estranho", "Estranho");
    QVERIFY(!t.panel()->rows().last()->isAlert);
    QCOMPARE(t.panel()->rows().last()->message, TextChatEngine::ALERT_MESSAGE);
}

void TstTableChat::rowsAreBounded()
{
    ChatTable t;
    // Sends the numbers 0 to MAX_ROWS + 4. Five rows have to go, and the last number must be among
    // those kept.
    for (int i = 0; i < GameChatScreen::MAX_ROWS + 5; ++i)
        t.panel()->receiveMessage(QString::number(i), "estranho", "Estranho", {});
    QCOMPARE(t.panel()->rows().size(), GameChatScreen::MAX_ROWS);
    QCOMPARE(t.panel()->rows().last()->message, QString::number(GameChatScreen::MAX_ROWS + 4));
    QCOMPARE(t.panel()->input()->maxChars(), GameChatScreen::MAX_INPUT_CHARS);
}

// A new row scrolls into view over 0.3 s and the list stops at its end.
void TstTableChat::newestRowScrollsIn()
{
    ChatTable t;
    t.extras()->openChat();
    // Thirty rows are enough to overflow the list; without a scroll range the checks below would
    // say nothing.
    for (int i = 0; i < 30; ++i)
        t.panel()->receiveMessage(QString("linha %1").arg(i), "estranho", "Estranho", {});
    t.env.vs->advance(400);
    ScrollContainer *list = t.panel()->messageList();
    QVERIFY(list->maxVerticalScrollPosition() > 0);
    QCOMPARE(list->verticalScrollPosition(), list->maxVerticalScrollPosition());
    const qreal before = list->verticalScrollPosition();
    t.panel()->receiveMessage("nova", "estranho", "Estranho", {});
    // The range grows as soon as the row is added, while the position still has to catch up.
    const qreal end = list->maxVerticalScrollPosition();
    QVERIFY(end > before);
    // Half of the 300 ms scroll, so the position must lie strictly between both ends. The next 200
    // ms make 350 and complete it.
    t.env.vs->advance(150);
    QVERIFY(list->verticalScrollPosition() > before && list->verticalScrollPosition() < end);
    t.env.vs->advance(200);
    QCOMPARE(list->verticalScrollPosition(), end);
    // The rows stand one under the other, the own ones on the left, within the panel.
    const QList<GameChatMessageContainer *> rows = t.panel()->rows();
    // Half a pixel of slack absorbs rounding in the row heights.
    for (int i = 1; i < rows.size(); ++i)
        QVERIFY(rows[i]->y() >= rows[i - 1]->y() + rows[i - 1]->rowHeight() - 0.5);
    QCOMPARE(rows.last()->x(), 0.0);
}

// The panel is as high as the screen less the open soft keyboard, its input just above
// the keyboard; closing the keyboard gives the height back. A closed panel stays below.
void TstTableChat::softKeyboardLayout()
{
    // Declared before the table, so it is there while the table is built and is destroyed after
    // it.
    FakeSoftKeyboard keyboard;
    ChatTable t;
    GameChatScreen *p = t.panel();
    t.extras()->openChat();
    for (int i = 0; i < 30; ++i)
        p->receiveMessage(QString("linha %1").arg(i), "estranho", "Estranho", {});
    t.env.vs->advance(400);
    // Measured with the keyboard closed; the later checks are relative to these values.
    const qreal inputY = p->input()->y(), listH = p->messageList()->height();
    // The height has to be set before focusIn is emitted: the checks follow with no time advanced,
    // so the layout must happen on the signal itself.
    keyboard.height = 200;
    emit p->input()->focusIn();
    QCOMPARE(p->panelHeight(), Global::HEIGHT - 200);
    QCOMPARE(p->input()->y(), inputY - 200);
    QCOMPARE(p->messageList()->height(), listH - 200);
    QCOMPARE(p->y(), 0.0);
    t.env.vs->advance(400);
    // A shorter list has a longer scroll range, so the position must move along to keep the newest
    // row in view.
    QCOMPARE(p->messageList()->verticalScrollPosition(), p->messageList()->maxVerticalScrollPosition());
    keyboard.height = 0;
    emit p->input()->focusOut();
    QCOMPARE(p->input()->y(), inputY);
    QCOMPARE(p->messageList()->height(), listH);
    p->closeChatMenu();
    t.env.vs->advance(400);
    // A resize lays the panel out again, and a closed one must stay just below the stage instead
    // of returning to y 0.
    t.env.stage->dispatchResize(Global::WIDTH, Global::HEIGHT);
    QCOMPARE(p->y(), qreal(Global::HEIGHT));
}

// The badge on the chat button: the number on the "notification" picture, wider for
// two digits, hidden at 0.
void TstTableChat::unreadBadge()
{
    ChatTable t;
    GameHeader *h = t.screen->header;
    QVERIFY(!h->unreadMessages->isVisible());
    t.screen->receiveMessage("oi", "estranho", "Estranho");
    QVERIFY(h->unreadMessages->isVisible());
    QCOMPARE(h->unreadLabel()->text(), QString("1"));
    // The picture is looked up among the children by type; its width is needed to compare one
    // digit with two.
    Scale3Image *badge = nullptr;
    for (QGraphicsItem *c : h->unreadMessages->childItems())
        if (auto *b = dynamic_cast<Scale3Image *>(c))
            badge = b;
    QVERIFY(badge);
    QCOMPARE(badge->texture().name(), QString("notification"));
    const qreal one = badge->width();
    // One message before and eleven here make 12, the two-digit case.
    for (int i = 0; i < 11; ++i)
        t.screen->receiveMessage("oi", "estranho", "Estranho");
    QCOMPARE(h->unreadLabel()->text(), QString("12"));
    QVERIFY(badge->width() > one);
    t.extras()->openChat();
    QVERIFY(!h->unreadMessages->isVisible());
}

// Pictures of the chat in a real window, taken only when LUMPAVETA_SHOTS_DIR is set:
// a bubble at a seat over the table, then the panel open over it.
void TstTableChat::shots_data()
{
    // QFETCH in shots() looks these columns up by name and type, so both places must change
    // together.
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<double>("scale");
    QTest::newRow("landscape") << 800 << 480 << 1.0;
    QTest::newRow("portrait") << 480 << 800 << 1.5;
}

void TstTableChat::shots()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(double, scale);
    const QString folder = qEnvironmentVariable("LUMPAVETA_SHOTS_DIR");
    // Skips before the table is built, so an ordinary run opens no window.
    if (folder.isEmpty())
        QSKIP("LUMPAVETA_SHOTS_DIR not set");
    ChatTable t(width, height, scale);
    const QString size = QString("-%1x%2").arg(width).arg(height);
    // Same name as the local player, so that the sent rows count as own ones. The global outlives
    // this test and is therefore reset at the end.
    Global::siteUser = std::make_shared<SiteUser>();
    Global::siteUser->setUsername("ana");
    QGraphicsView *view = t.env.stage->view();
    view->show();
    // Lets 400 ms of animation finish and the view repaint before grabbing. A failed QVERIFY
    // leaves only the lambda, so shots() still goes on to its last line.
    auto shoot = [&](const QString &name) {
        t.env.vs->advance(400);
        QCoreApplication::processEvents();
        QVERIFY(view->grab().toImage().save(folder + "/" + name + size + ".png"));
    };
    t.env.vs->advance(4000);
    QString other;
    // The last match wins, so the top seat is preferred to the left one.
    for (PlayerInfo *seat : {t.screen->playerInfoL.data(), t.screen->playerInfoN.data()})
        if (seat && !seat->getPlayerName().isEmpty() && seat->getPlayerName() != "ana")
            other = seat->getPlayerName();
    t.screen->receiveMessage("Boa jogada, parceiro!", other, "Robo 1");
    // Short on purpose: the bubble has to be photographed within its two seconds.
    t.env.vs->advance(100);
    QCoreApplication::processEvents();
    QVERIFY(view->grab().toImage().save(folder + "/chat-bubble" + size + ".png"));
    t.env.vs->advance(2500);
    t.type("oi, mesa! <b>tudo bem?</b>");
    t.screen->receiveMessage("<i>markup fica visível</i>", other, "Robo 1");
    t.screen->receiveMessage("Uma mensagem comprida de um jogador com nome longo, para ver a quebra das linhas no balão",
                             other, "Maximiliano Albuquerque de Sá");
    // With the message above these are four sends in a row, so "mensagem 2" meets the flood limit
    // and the picture also shows an alert row.
    for (int i = 0; i < 3; ++i)
        t.type(QString("mensagem %1").arg(i));
    t.extras()->openChat();
    shoot("chat-panel");
    Global::siteUser.reset();
}

// The class with Q_OBJECT is defined in a .cpp, so its moc output has to be included below.
QTEST_MAIN(TstTableChat)
#include "tst_TableChat.moc"
