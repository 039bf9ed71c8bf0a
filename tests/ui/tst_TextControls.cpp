/*
 * Drives text inputs, labels and a toggle switch on a test stage and compares the state they
 * report with the Qt widgets and skins behind them. Each test builds its own UiTestEnv and adds
 * controls under its root, since several rules depend on entering or leaving the stage. Objects
 * freed with a delay are followed through QPointer, and the tests send the deferred delete events
 * themselves to see the state before and after.
 */
#include "UiTestEnv.h"

#include "ui/Button.h"
#include "ui/ButtonFactory.h"
#include "ui/LumpavetaTextField.h"
#include "ui/LumpavetaTextInput.h"
#include "ui/LumpavetaToggleSwitch.h"
#include "ui/TextInput.h"
#include "ui/TextInputFactory.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QtTest>

class TestTextControls : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls this before every test function and again before each data row.
    void init() { UiTestEnv::useFakePictures(); }
    void insetsFromHeight_data();
    void insetsFromHeight();
    void fieldLookPromptPasswordEnter();
    void textFollowsTheEditorKindAtOnce();
    void labelsFreeThemselvesOffStage();
    void toggleSwitchTrackFollowsSelection();
};

void TestTextControls::insetsFromHeight_data()
{
    QTest::addColumn<qreal>("height");
    QTest::addColumn<qreal>("font");
    QTest::addColumn<qreal>("relayoutHeight"); // 0: none
    QTest::addColumn<QMarginsF>("insets");     // left, top, right, bottom
    QTest::addColumn<qreal>("typing");
    QTest::addColumn<bool>("multiline");
    // Without a fixed font size the height decides: left and right are a quarter of it, top is
    // 0.18 of it, bottom is 0 and the typing size is half. For 40 that gives 10, 7.2, 10, 0 and
    // 20.
    QTest::newRow("login field 40") << 40.0 << -1.0 << 0.0 << QMarginsF(10, 7.2, 10, 0) << 20.0 << false;
    // A fixed font size is used for all four insets and for typing, and makes the field multiline;
    // the height no longer matters, so the relayout to 90 in the next row changes nothing.
    QTest::newRow("fixed size from the start") << 120.0 << 14.0 << 0.0 << QMarginsF(14, 14, 14, 14) << 14.0 << true;
    QTest::newRow("fixed size after relayout") << 120.0 << 14.0 << 90.0 << QMarginsF(14, 14, 14, 14) << 14.0 << true;
    // Both 0 and -1 mean no fixed size, so 120 gives 30, 21.6 and 60 by the height rule.
    QTest::newRow("fixed size 0 is none") << 120.0 << 0.0 << 0.0 << QMarginsF(30, 21.6, 30, 0) << 60.0 << false;
    QTest::newRow("no height, nothing derived") << 0.0 << -1.0 << 0.0 << QMarginsF() << 16.0 << false;
    QTest::newRow("height set later") << 0.0 << -1.0 << 50.0 << QMarginsF(12.5, 9, 12.5, 0) << 25.0 << false;
}

void TestTextControls::insetsFromHeight()
{
    QFETCH(qreal, height);
    QFETCH(qreal, font);
    QFETCH(qreal, relayoutHeight);
    QFETCH(QMarginsF, insets);
    QFETCH(qreal, typing);
    QFETCH(bool, multiline);
    UiTestEnv env(2, 2);
    // A row without a height passes no width either, so the input starts with no size to derive
    // from.
    LumpavetaTextInput *in = TextInputFactory::createTextInput(TextInputFactory::FRIENDS_TEXT_INPUT_THEME, env.root,
                                                               "Buscar um amigo", false, false, height ? 260 : 0, height, font);
    if (relayoutHeight)
        in->setHeight(relayoutHeight);
    QCOMPARE(in->padding, insets);
    QCOMPARE(in->editorFormat().size, typing);
    QCOMPARE(in->isMultiline(), multiline);
    // The widget class must agree with the flag: QPlainTextEdit when multiline, another editor
    // otherwise.
    QCOMPARE(bool(qobject_cast<QPlainTextEdit *>(in->editor())), multiline);
    // The prompt format is compared only once some height has been set, at creation or by the
    // relayout.
    if (height || relayoutHeight) {
        QCOMPARE(in->promptFormat.size, typing);
        QCOMPARE(in->promptFormat.font, QStringLiteral("SourceSansPro"));
        QVERIFY(in->promptFormat.bold);
        QCOMPARE(in->promptFormat.color, QColor(0xB2, 0xB2, 0xB2));
        // The editor sits inside the insets.
        QCOMPARE(in->editorRect(), in->drawnRect().marginsRemoved(insets));
    }
}

void TestTextControls::fieldLookPromptPasswordEnter()
{
    UiTestEnv env(2, 2);
    LumpavetaTextInput *in = TextInputFactory::createTextInput(TextInputFactory::PASSWORD_TEXT_INPUT_THEME, env.root,
                                                               "Senha", false, true, 260, 40);
    // Although created with the password theme constant, the input carries this one style name.
    QCOMPARE(in->styleNames, QStringList{"default-text-input-theme"});
    QCOMPARE(in->currentSkin().name, QStringLiteral("field"));
    QCOMPARE(in->currentSkin().grid, QRectF(40, 40, 40, 20));
    QCOMPARE(in->prompt(), QStringLiteral("Senha"));
    auto *line = qobject_cast<QLineEdit *>(in->editor());
    QVERIFY(line);
    QCOMPARE(line->echoMode(), QLineEdit::Password);

    // The spy has to be connected before setFocus, as the signal is expected by the time that call
    // returns.
    QSignalSpy focusIn(in, &TextInput::focusIn);
    in->setFocus();
    QCOMPARE(focusIn.count(), 1);
    QCOMPARE(in->currentState(), ControlState::Focused);
    // Focus changes the state but keeps the same picture.
    QCOMPARE(in->currentSkin().name, QStringLiteral("field"));

    QSignalSpy enter(in, &TextInput::enter);
    QSignalSpy changed(in, &TextInput::changed);
    QTest::keyClicks(line, "segredo");
    QTest::keyClick(line, Qt::Key_Return);
    QCOMPARE(enter.count(), 1);
    // One change for each of the seven letters of "segredo"; Return adds an enter but no change.
    QCOMPARE(changed.count(), 7);
    QCOMPARE(in->text(), QStringLiteral("segredo"));
    in->setReturnKeyLabel("go");
    QCOMPARE(line->property("enterKeyType").toInt(), int(Qt::EnterKeyGo));

    // Disabling has to reach three places: the skin, the focus, which is given up, and the Qt
    // editor itself.
    in->setEnabled(false);
    QCOMPARE(in->currentSkin().name, QStringLiteral("field_down"));
    QVERIFY(!in->hasFocus());
    QVERIFY(!line->isEnabled());
}

void TestTextControls::textFollowsTheEditorKindAtOnce()
{
    // The former editor is freed later; until then text must still go to (and come
    // from) the editor shown.
    UiTestEnv env;
    auto *in = new TextInput;
    env.root->addChild(in);
    in->setText("primeira");
    // Swaps the editor widget; the text typed so far must move to the new one without any event
    // being processed in between.
    in->setMultiline(true);
    QCOMPARE(in->text(), QStringLiteral("primeira"));
    in->setText("segunda");
    auto *multi = qobject_cast<QPlainTextEdit *>(in->editor());
    QVERIFY(multi);
    QCOMPARE(multi->toPlainText(), QStringLiteral("segunda"));
    QCOMPARE(in->text(), QStringLiteral("segunda"));
    in->setMultiline(false);
    in->setText("terceira");
    auto *line = qobject_cast<QLineEdit *>(in->editor());
    QVERIFY(line);
    QCOMPARE(line->text(), QStringLiteral("terceira"));
    QCOMPARE(in->text(), QStringLiteral("terceira"));
    // deleteLater only posts an event, so this is the point where the replaced editors really go;
    // the text must not depend on them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(in->text(), QStringLiteral("terceira"));
}

void TestTextControls::labelsFreeThemselvesOffStage()
{
    UiTestEnv env;
    // Removed while on the stage: freed at once, gone once control returns.
    QPointer<LumpavetaTextField> direct = new LumpavetaTextField(100, 20, "Olá");
    env.root->addChild(direct);
    direct->removeFromParent();
    // The label is marked as freed here while the object still exists, which is why the QPointer
    // is tested for null only after the deferred deletes have run.
    QVERIFY(direct->isFreed());
    // A container taken off the stage frees every label inside, and the scene still
    // takes every item of the container off with it.
    auto *popup = new Sprite;
    env.root->addChild(popup);
    QList<QPointer<LumpavetaTextField>> inside;
    for (int i = 0; i < 4; ++i) {
        inside << new LumpavetaTextField(100, 20, QString::number(i));
        popup->addChild(inside.last());
    }
    // Not a label, so it must leave the scene with the popup but stay its child.
    auto *other = new Sprite;
    popup->addChild(other);
    popup->removeFromParent();
    QVERIFY(!other->scene());
    // A null pointer here would mean a label was deleted while the container was still being taken
    // apart.
    for (const auto &l : inside)
        QVERIFY(l && l->isFreed() && !l->scene());
    // Never on the stage: not freed.
    auto *offStage = new Sprite;
    QPointer<LumpavetaTextField> kept = new LumpavetaTextField(100, 20, "fica");
    offStage->addChild(kept);
    offStage->removeChild(kept);
    QVERIFY(!kept->isFreed());

    // Carries out the pending deletions, which splits the test into marked as freed and really
    // gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!direct);
    for (const auto &l : inside)
        QVERIFY(!l);
    // Four labels and one sprite went in; only the sprite is left.
    QCOMPARE(popup->numChildren(), 1);
    QVERIFY(kept);
    // None of these three stands under the root any more, so the test has to delete them itself.
    delete kept.data();
    delete offStage;
    delete popup;
}

void TestTextControls::toggleSwitchTrackFollowsSelection()
{
    UiTestEnv env(1.5, 2);
    int clicks = 0;
    // The hook is static and outlives this test, while the lambda refers to the local counter, so
    // it is set back to null at the end.
    ButtonFactory::clickSound = [&](const QString &) { ++clicks; };
    auto *sw = new LumpavetaToggleSwitch;
    // Selected before it has a stage: the track must pick up that state when the switch is added.
    sw->setSelected(true);
    env.root->addChild(sw);
    QVERIFY(sw->track() && sw->thumb());
    QCOMPARE(sw->track()->currentSkin().name, QStringLiteral("btn_configon"));
    QCOMPARE(sw->thumb()->currentSkin().name, QStringLiteral("btn_configoff_handler"));
    QCOMPARE(sw->thumb()->size(), QSizeF(60, 60));
    QSignalSpy changed(sw, &ToggleSwitch::changed);
    sw->setSelected(false);
    QCOMPARE(sw->track()->currentSkin().name, QStringLiteral("btn_configoff"));
    // A tap on the thumb flips it and plays the factory click.
    sw->thumb()->press();
    sw->thumb()->release();
    QCOMPARE(clicks, 1);
    // Added again: parts rebuilt from the state at that moment, one listener.
    sw->removeFromParent();
    env.root->addChild(sw);
    sw->setSelected(!sw->isSelected());
    // The expected name is worked out from the switch's own state, so the check holds whichever
    // way the last flip went.
    QCOMPARE(sw->track()->currentSkin().name, sw->isSelected() ? QStringLiteral("btn_configon") : QStringLiteral("btn_configoff"));
    ButtonFactory::clickSound = nullptr;
}

QTEST_MAIN(TestTextControls)
#include "tst_TextControls.moc"
