/*
 * Drives the alert, the waiting popup, the toast, the activity indicator and the popup manager on
 * a small stage and checks their layout, timing and removal. Each test builds its own PopupEnv,
 * shows a popup through a static call, moves virtual time or sends touches, then reads the result
 * from the popup's parts. The scale, screen size and theme live in Global, so a test that turns
 * the screen sets them there before it dispatches the resize. A closed popup leaves the scene at
 * once but is deleted only when the posted deletions are flushed, which is why many tests hold it
 * in a QPointer.
 */
#include "UiTestEnv.h"

#include "core/Scheduler.h"
#include "engine/Image.h"
#include "engine/MovieClip.h"
#include "engine/Quad.h"
#include "engine/Stage.h"
#include "engine/Tween.h"
#include "ui/ActivityIndicator.h"
#include "ui/AlertPopup.h"
#include "ui/AutoClosePopup.h"
#include "ui/Button.h"
#include "ui/ButtonFactory.h"
#include "ui/ButtonGroup.h"
#include "ui/Label.h"
#include "ui/LumpavetaPopupManager.h"
#include "ui/LumpavetaTextField.h"
#include "ui/WaitingPopup.h"

#include <QtTest>

namespace {
// A stage of 480 x 320 with the theme, the fake pictures and virtual time.
struct PopupEnv
{
    // Declared first, so it is destroyed last: the stage and the theme go while the virtual
    // scheduler still exists.
    ScopedVirtualScheduler vs;
    Stage stage{480, 320};
    std::unique_ptr<LumPavetaMobileTheme> theme;
    // The scale, the screen size and the fake pictures are set before the theme is built, so they
    // are in place for whatever it reads from them. WIDTH and HEIGHT repeat the size given to the
    // stage.
    PopupEnv(double sf = 1.5, int tf = 2)
    {
        Global::SCALEFACTOR = sf;
        Global::TEXTURE_FACTOR = tf;
        Global::WIDTH = 480;
        Global::HEIGHT = 320;
        UiTestEnv::useFakePictures();
        theme = std::make_unique<LumPavetaMobileTheme>();
        // A plain pointer; the unique_ptr above keeps ownership.
        Global::theme = theme.get();
    }
    // The body runs before the members are destroyed, so the popups are hidden while stage,
    // scheduler and theme still exist. The posted deletions are then carried out, and
    // Global::theme is cleared before the theme it points to is freed.
    ~PopupEnv()
    {
        WaitingPopup::hide();
        AutoClosePopup::hide();
        ActivityIndicator::hideActivityIndicator();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Global::theme = nullptr;
    }
    Sprite *root() { return stage.root(); }
    static void flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    // Sends the touch to s and then to each parent until a handler stops it. The parent is read
    // after the dispatch, so a sprite must outlive its own handler, even one that closes the
    // popup.
    static void tap(Sprite *s)
    {
        // A touch that begins and ends on s, as the engine delivers it.
        for (auto phase : {TouchEvent::Began, TouchEvent::Ended}) {
            // A new event for each phase: stopping Began does not keep Ended from travelling up.
            TouchEvent e;
            e.phase = phase;
            e.scenePos = s->mapToScene(s->boundingRect().center());
            e.target = s;
            for (Sprite *p = s; p && !e.isStopped(); p = p->parentSprite())
                p->dispatchTouch(e);
        }
    }
};
}

class TestPopups : public QObject
{
    Q_OBJECT
private slots:
    void exitAlert();
    void alertsStackAndLayout();
    void alertMessageLinesAndHeight();
    void waitingRowDelay_data();
    void waitingRowDelay();
    void replacingWaitingPopupCancelsItsTimer();
    void toastFadesInItsLastQuarter_data();
    void toastFadesInItsLastQuarter();
    void toastWithAnAbsurdTimeStaysUp();
    void toastPlacementAndReplacement();
    void activityIndicator();
    void popupManagerCentres();
};

// Closes the same alert in three ways: by a button with an action, by one without, and by a tap
// beside the box. left counts the action and clicks counts the button sound, so the two show which
// path ran.
void TestPopups::exitAlert()
{
    PopupEnv env;
    int clicks = 0;
    ButtonFactory::clickSound = [&](const QString &) { ++clicks; };
    int left = 0;
    auto show = [&] {
        return AlertPopup::show("Deseja realmente sair?", "Sair",
                                {{"Sim", "redButton", [&] { ++left; }}, {"Não", QString(), nullptr}});
    };
    QPointer<AlertPopup> a = show();
    QCOMPARE(a->parentItem(), env.root());
    QVERIFY(a->buttonRow());
    QList<Button *> bs = a->buttonRow()->buttons();
    QCOMPARE(bs.size(), 2);
    QCOMPARE(bs[0]->label(), QStringLiteral("Sim"));
    // The style name picks skin and label colour together: "redButton" gives btn_red with white
    // text, an empty name gives btn_white with black text.
    QCOMPARE(bs[0]->currentSkin().name, QStringLiteral("btn_red"));
    QCOMPARE(bs[1]->currentSkin().name, QStringLiteral("btn_white"));
    QCOMPARE(bs[0]->currentLabelFormat().color, QColor(Qt::white));
    QCOMPARE(bs[1]->currentLabelFormat().color, QColor(Qt::black));
    QVERIFY(bs[0]->mapToScene(0, 0).x() < bs[1]->mapToScene(0, 0).x());
    QCOMPARE(a->titleText()->text(), QStringLiteral("Sair"));
    QCOMPARE(a->messageText()->textFormat, TextFormat("Arial", 16 * 1.5, 0x000000, false, Qt::AlignHCenter));

    bs[0]->press();
    bs[0]->release();
    QCOMPARE(left, 1);
    QCOMPARE(clicks, 1);
    // Closing has only taken the alert off the scene, so it can still be asked for it; the
    // QPointer turns null after the flush.
    QVERIFY(!a->scene());
    PopupEnv::flush();
    QVERIFY(!a);

    a = show();
    bs = a->buttonRow()->buttons();
    // An item with a null action still clicks and closes: clicks goes to 2 while left stays 1.
    bs[1]->press();
    bs[1]->release();
    QCOMPARE(left, 1);
    QCOMPARE(clicks, 2);
    QVERIFY(!a->scene());

    a = show();
    // The tap on the dim area closes the alert with neither action nor sound, so both counts stay
    // as they were.
    PopupEnv::tap(a->dim());
    QCOMPARE(left, 1);
    QCOMPARE(clicks, 2);
    QVERIFY(!a->scene());
    // The hook is static and its lambda refers to the local clicks, so it must not outlive this
    // function.
    ButtonFactory::clickSound = nullptr;
}

void TestPopups::alertsStackAndLayout()
{
    PopupEnv env(1.5, 2);
    AlertPopup *first = AlertPopup::show("Um", "Primeiro", {{"Ok", QString(), nullptr}});
    AlertPopup *second = AlertPopup::show("Dois", "Segundo");
    QVERIFY(first->scene() && second->scene());
    QVERIFY(env.root()->getChildIndex(second) > env.root()->getChildIndex(first));
    QVERIFY(!second->buttonRow());

    // The layout formulas: box width 0.7 min(W, H), margin 8 SF cut.
    const qreal s = 0.7 * 320, SF = 1.5, m = 12, TF = 2;
    const Label *msg = first->messageText();
    // With SF 1.5 this is (15, 72), and the width below is 224 - 30 = 194.
    QCOMPARE(msg->pos(), QPointF(10 * SF, 38 * SF + 10 * SF));
    QCOMPARE(msg->width(), s - 20 * SF);
    const ButtonGroup *row = first->buttonRow();
    QCOMPARE(row->size(), QSizeF(s, 35 * SF));
    QCOMPARE(row->y(), msg->y() + msg->height() + 2 * m);
    QCOMPARE(row->padding.left(), m);
    const qreal ch = row->y() + row->height();
    // s is 224, so the box is 252 wide and ch + 40 high. Its left edge is 240 - 126 = 114, and the
    // extra m moves it down to 152 - ch / 2, which is 14 left of and 8 above the content.
    QCOMPARE(first->background()->size(), QSizeF(s + 14 * TF, ch + 14 * TF + m));
    QCOMPARE(first->background()->pos(), QPointF(240 - (s + 14 * TF) / 2, 160 - (ch + 14 * TF + m) / 2 + m));
    QCOMPARE(first->content()->pos(), QPointF(240 - s / 2, 160 - ch / 2));
    QCOMPARE(first->background()->backgroundSkin.name, QStringLiteral("whiteBackgorundRounded"));
    QCOMPARE(first->background()->backgroundSkin.grid, QRectF(78, 78, 20, 20));

    // A resize lays every shown alert out again.
    Global::WIDTH = 320;
    // Turning the screen keeps min(W, H) at 320, so s and ch stay valid and only the centre moves,
    // to (160, 240).
    Global::HEIGHT = 480;
    env.stage.dispatchResize(320, 480);
    QCOMPARE(first->dim()->size(), QSizeF(320, 480));
    QCOMPARE(first->content()->pos(), QPointF(160 - s / 2, 240 - ch / 2));

    second->close();
    QVERIFY(first->scene());
    QVERIFY(!second->scene());
    PopupEnv::tap(first->dim());
    QVERIFY(!first->scene());
}

void TestPopups::alertMessageLinesAndHeight()
{
    PopupEnv env(1.5, 2);
    // Line feeds break lines, with or without word wrapping; CR LF and CR count as one.
    auto *one = new Label, *lf = new Label, *crlf = new Label, *cr = new Label, *trailing = new Label;
    for (Label *l : {one, lf, crlf, cr, trailing})
        env.root()->addChild(l);
    one->setText("Linha");
    lf->setText("Linha\nLinha");
    crlf->setText("Linha\r\nLinha");
    cr->setText("Linha\rLinha");
    trailing->setText("Linha\r\n\n");
    QVERIFY(lf->height() > 1.8 * one->height());
    QCOMPARE(crlf->height(), lf->height());
    QCOMPARE(cr->height(), lf->height());
    QCOMPARE(lf->width(), one->width());
    // Line feeds at the end add no height: the label measures like a single line.
    QCOMPARE(trailing->size(), one->size());
    QCOMPARE(trailing->text(), QStringLiteral("Linha\r\n\n")); // the text itself is kept

    AlertPopup *multi = AlertPopup::show("Erro.\nTente.", "Erro", {{"OK", QString(), nullptr}});
    AlertPopup *single = AlertPopup::show("Erro.", "Erro", {{"OK", QString(), nullptr}});
    QVERIFY(multi->messageText()->height() > 1.8 * single->messageText()->height());

    // A message too long for the screen is cut after a whole line, and the box stays
    // on the screen with its buttons.
    const QString lorem = QString("Uma mensagem longa do servidor. ").repeated(40);
    // Run with and without a button row, because the row takes part of the height the box may use.
    for (bool items : {true, false}) {
        AlertPopup *a = AlertPopup::show(lorem, "Aviso", items ? QList<PopupItem>{{"OK", QString(), nullptr}} : QList<PopupItem>{});
        const Label *msg = a->messageText();
        // 250 * 1.5 is 375, more than the 320 of the screen, so here the check on the box is the
        // stricter one.
        QVERIFY(msg->height() <= 250 * 1.5);
        const QRectF box = a->background()->mapRectToScene(a->background()->drawnRect());
        QVERIFY2(box.top() >= 0 && box.bottom() <= 320, qPrintable(QString("%1..%2").arg(box.top()).arg(box.bottom())));
        QFontMetricsF fm(msg->textFormat.toFont());
        // Turns the height back into a line count: n lines take one font height plus n - 1 line
        // spacings. With a height of 27 and a spacing of 28, 83 gives 56 / 28 + 1 = 3. A line cut
        // in half would give a fraction.
        const qreal lines = (msg->height() - fm.height()) / fm.lineSpacing() + 1;
        QVERIFY(std::abs(lines - std::round(lines)) < 0.05);
        QVERIFY(lines >= 2);
        if (items)
            QVERIFY(a->buttonRow()->mapRectToScene(a->buttonRow()->drawnRect()).bottom() <= 320);
    }
}

void TestPopups::waitingRowDelay_data()
{
    QTest::addColumn<qint64>("delay");
    QTest::newRow("never") << qint64(-1);
    QTest::newRow("at once, but not during show") << qint64(0);
    QTest::newRow("after three seconds") << qint64(3000);
}

void TestPopups::waitingRowDelay()
{
    QFETCH(qint64, delay);
    PopupEnv env;
    int cancelled = 0;
    WaitingPopup *w = WaitingPopup::show("Conectando...", nullptr, {{"Cancelar", "redButton", [&] { ++cancelled; }}}, delay, true);
    QVERIFY(w->blocker()->isVisible());
    // Holds for a delay of 0 too: the row waits for the scheduler and never appears inside show().
    QVERIFY(!w->isRowShown());
    QCOMPARE(w->message()->text(), QStringLiteral("Conectando..."));
    if (delay > 0) {
        env.vs->advance(delay - 1);
        QVERIFY(!w->isRowShown());
    }
    // Reaches the delay exactly: 2999 + 1 for three seconds, and the first step of time for 0.
    // With -1 the row stays hidden, now and after the long wait below.
    env.vs->advance(1);
    QCOMPARE(w->isRowShown(), delay >= 0);
    env.vs->advance(100000);
    QCOMPARE(w->isRowShown(), delay >= 0);
    if (delay < 0)
        return;
    Button *b = w->buttonRow()->buttons().value(0);
    QCOMPARE(b->currentSkin().name, QStringLiteral("btn_red"));
    // The layout: band across the middle, row under it.
    const qreal b6 = 0.6 * 320, SF = 1.5;
    // b6 is 192, so the band starts at 64 and the strip at 256; the row lies at 263.5 and the
    // message at 244.
    QCOMPARE(w->band()->pos(), QPointF(0, 160 - b6 / 2));
    QCOMPARE(w->strip()->pos(), QPointF(0, 160 + b6 / 2));
    QCOMPARE(w->buttonRow()->pos(), QPointF(48, 160 + b6 / 2 + 5 * SF));
    QCOMPARE(w->message()->pos(), QPointF(240, 160 + b6 / 2 - 8 * SF));
    b->press();
    b->release();
    QCOMPARE(cancelled, 1);
    QVERIFY(!w->scene());
    WaitingPopup::hide(); // after a button closed it: nothing
}

void TestPopups::replacingWaitingPopupCancelsItsTimer()
{
    PopupEnv env;
    QPointer<WaitingPopup> first = WaitingPopup::show("Aguardando jogadores", nullptr, {{"Sair", QString(), nullptr}}, 5000);
    first->updateMessage("Aguardando 1 jogador");
    QCOMPARE(first->message()->text(), QStringLiteral("Aguardando 1 jogador"));
    // Counts the first popup's timer as well. The second popup arms one of its own, so an equal
    // count afterwards means that the old one was cancelled.
    const int armed = Scheduler::instance()->pendingCount();
    QPointer<WaitingPopup> second = WaitingPopup::show("Iniciando", nullptr, {}, 2147483647);
    QVERIFY(!first->scene());
    QCOMPARE(WaitingPopup::current(), second.data());
    QCOMPARE(Scheduler::instance()->pendingCount(), armed); // the first one's timer is gone
    PopupEnv::flush();
    QVERIFY(!first);
    // Goes past the 5000 ms of the first popup; a leftover timer would have fired by now.
    env.vs->advance(10000);
    QVERIFY(!second->isRowShown());
    // Its message label is freed with it when it leaves; the popup's pointer reads null.
    QPointer<LumpavetaTextField> label = second->message();
    WaitingPopup::hide();
    // The label counts as freed as soon as the popup is hidden, although the object itself lasts
    // until the flush.
    QVERIFY(label->isFreed());
    PopupEnv::flush();
    QVERIFY(!label && !second);
    QCOMPARE(Scheduler::instance()->pendingCount(), armed - 1);
    WaitingPopup::hide();
}

void TestPopups::toastFadesInItsLastQuarter_data()
{
    QTest::addColumn<qint64>("time");
    QTest::newRow("default") << qint64(3000);
    QTest::newRow("log notice") << qint64(300);
}

void TestPopups::toastFadesInItsLastQuarter()
{
    QFETCH(qint64, time);
    PopupEnv env;
    QPointer<AutoClosePopup> t = AutoClosePopup::show("Não tem cartas no lixo", time);
    // For 3000 the fade starts at 2250, for 300 at 225.
    QCOMPARE(t->fadeDelay(), time * 3 / 4);
    env.vs->advance(time * 3 / 4 - 1);
    QCOMPARE(t->alpha(), 1.0);
    // Stops about halfway through the fade, at 2625 of 3000 or 262 of 300. The wide limits leave
    // room for the exact curve.
    env.vs->advance(1 + time / 8);
    QVERIFY(t->alpha() < 0.8 && t->alpha() > 0.2);
    QVERIFY(t->scene());
    env.vs->advance(time / 8 + 20);
    // The toast may be merely off the scene or already deleted, so the pointer is tested first.
    QVERIFY(!t || !t->scene());
}

void TestPopups::toastWithAnAbsurdTimeStaysUp()
{
    // "For ever" as the largest number there is: no overflow, the toast just stays.
    PopupEnv env;
    QPointer<AutoClosePopup> t = AutoClosePopup::show("Aguarde", std::numeric_limits<qint64>::max());
    // Multiplying by 3 first would overflow. The largest value is 4q + 3, and three quarters of
    // that is 3q + 2.25, cut to 3q + 2.
    QCOMPARE(t->fadeDelay(), std::numeric_limits<qint64>::max() / 4 * 3 + 2); // three quarters of it
    env.vs->advance(365LL * 24 * 3600 * 1000);
    QVERIFY(t && t->scene());
    QCOMPARE(t->alpha(), 1.0);
}

void TestPopups::toastPlacementAndReplacement()
{
    PopupEnv env(1.5, 2);
    const qreal SF = 1.5;
    // The -1 leaves x to the default, the middle of the screen; y is given, 235.
    QPointer<AutoClosePopup> t = AutoClosePopup::show("Não arraste, clique", 3000, -1, 160 + 50 * SF);
    QCOMPARE(t->pos(), QPointF(240, 160 + 50 * SF));
    QCOMPARE(t->messageText()->width(), 0.7 * 480);
    // 336 for the text, 24 for the margins and 60 more: 420.
    QCOMPARE(t->box()->width(), 0.7 * 480 + 2 * 12 + 40 * SF);
    QCOMPARE(t->box()->backgroundSkin.name, QStringLiteral("alert_msgs"));
    QCOMPARE(t->messageText()->textFormat, TextFormat("Arial", 14 * SF, 0xFFFFFF, false, Qt::AlignHCenter));
    env.stage.dispatchResize(480, 320);
    // The resize drops the y given to show(): the toast moves to its default place, 47.5, though
    // the size is unchanged.
    QCOMPARE(t->pos(), QPointF(240, 160 - 75 * SF)); // landscape default
    // Portrait default place.
    Global::WIDTH = 320;
    Global::HEIGHT = 480;
    env.stage.dispatchResize(320, 480);
    QCOMPARE(t->pos(), QPointF(160, 240 - 100 * SF));

    // A second toast replaces the first at once and takes the first one's timer with it.
    const int before = Scheduler::instance()->pendingCount();
    QPointer<AutoClosePopup> u = AutoClosePopup::show("Compre do monte ou do lixo", 2147483647);
    QVERIFY(!t->scene());
    QCOMPARE(Scheduler::instance()->pendingCount(), before);
    // The long time does not overflow: the toast stays up.
    QCOMPARE(u->fadeDelay(), qint64(1610612735));
    // A day is 86,400,000 ms, far below the fade delay of 1,610,612,735.
    env.vs->advance(24LL * 3600 * 1000);
    QVERIFY(u->scene());
    QCOMPARE(u->alpha(), 1.0);
    // In the caller's own container.
    auto *table = new Sprite;
    env.root()->addChild(table);
    // Only one toast is up at a time, even across containers: this one in table removes u from the
    // root.
    AutoClosePopup *v = AutoClosePopup::show("Sua vez", 9999999, -1, -1, table);
    QCOMPARE(v->parentItem(), table);
    QVERIFY(!u->scene());
    AutoClosePopup::hide();
    QVERIFY(!v->scene());
    AutoClosePopup::hide();
}

void TestPopups::activityIndicator()
{
    PopupEnv env;
    ActivityIndicator::hideActivityIndicator(); // none shown: nothing
    ActivityIndicator::showActivityIndicator();
    QPointer<ActivityIndicator> first = ActivityIndicator::current();
    // Showing it twice must leave one indicator. The loop counts those among the root's children
    // that are on the scene, and the first may be deleted or just detached.
    ActivityIndicator::showActivityIndicator();
    int shown = 0;
    for (QGraphicsItem *c : env.root()->childItems())
        if (qobject_cast<ActivityIndicator *>(c->toGraphicsObject()) && c->scene())
            ++shown;
    QCOMPARE(shown, 1);
    QVERIFY(!first || !first->scene());
    ActivityIndicator *a = ActivityIndicator::current();
    QCOMPARE(a->picture()->pos(), QPointF(240, 160));
    QCOMPARE(a->dim()->size(), QSizeF(480, 320));
    env.vs->advance(500);
    // 6.28 / 4 is 1.57, the angle due after 500 ms.
    QVERIFY(std::abs(a->picture()->rotation() - 6.28 / 4) < 0.1);
    // Watches the tween itself: hiding the indicator has to end it, or it would go on turning a
    // picture that is gone.
    QPointer<Tween> tw = a->tween();
    ActivityIndicator::hideActivityIndicator();
    env.vs->advance(5000);
    PopupEnv::flush();
    QVERIFY(!tw);
    QVERIFY(!ActivityIndicator::current());
}

void TestPopups::popupManagerCentres()
{
    PopupEnv env;
    auto *popup = new Quad(200, 100, Qt::white);
    LumpavetaPopupManager::addPopup(popup, true);
    QCOMPARE(popup->parentItem(), env.root());
    // (480 - 200) / 2 and (320 - 100) / 2.
    QCOMPARE(popup->pos(), QPointF(140, 110));
    // Removing only detaches the popup; it still belongs to the caller, who deletes it below. A
    // second removal and a null pointer do nothing.
    LumpavetaPopupManager::removePopup(popup);
    QVERIFY(!popup->parentItem());
    LumpavetaPopupManager::removePopup(popup);
    LumpavetaPopupManager::removePopup(nullptr);
    delete popup;
}

// The class with Q_OBJECT is defined in this .cpp, so its moc output has to be included here as
// well.
QTEST_MAIN(TestPopups)
#include "tst_Popups.moc"
