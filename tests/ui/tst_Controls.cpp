/*
 * Checks how the theme dresses the controls and how they answer taps, scrolling and changes of
 * state. A control is styled when it is added to the stage, so what a test sets before addChild()
 * can steer or survive the styling, and what it sets afterwards comes too late for it. The results
 * are read back as skin names, colours and sizes, and the fake pictures make each name resolvable.
 * Two picker tests need an engine Stage, which the shared set-up does not have; they set the
 * global theme and device by hand and clear them at the end.
 */
#include "UiTestEnv.h"

#include "ui/Alert.h"
#include "ui/Button.h"
#include "ui/ButtonGroup.h"
#include "ui/Check.h"
#include "ui/DefaultListItemRenderer.h"
#include "ui/GroupedList.h"
#include "ui/List.h"
#include "ui/PageIndicator.h"
#include "ui/PickerList.h"
#include "ui/ProgressBar.h"
#include "ui/Radio.h"
#include "ui/ScrollContainer.h"
#include "ui/Slider.h"
#include "ui/TabBar.h"
#include "ui/TextInput.h"
#include "ui/ToggleSwitch.h"

#include <QScrollEvent>
#include <QScrollPrepareEvent>
#include "engine/Stage.h"
#include "engine/Quad.h"
#include <QPainter>
#include <QtTest>

class TestControls : public QObject
{
    Q_OBJECT
private slots:
    // Set again before each test and each data row, ahead of any theme being made.
    void init() { UiTestEnv::useFakePictures(); }
    void themeButtonSkins_data();
    void themeButtonSkins();
    void tabsOfATabBar();
    void sliderTracksAndToolbarLayout();
    void smallScaleSizes();
    void radioCheckAndToggle();
    void listSelectionAndScrolling();
    void groupedListInsetRoles();
    void pickerListOnAPhone();
    void pickerListOpensOverADim();
    void pickerListClosesWhenItLeavesTheStage();
    void nineSliceAtAFractionOfAPixel();
    void progressPageIndicatorAndInput();
};

void TestControls::themeButtonSkins_data()
{
    QTest::addColumn<QString>("name");
    // The order differs from the table in tst_ButtonFactory.cpp: down comes second here and
    // selected third.
    QTest::addColumn<QStringList>("skins"); // up, down, selected, selected+down, disabled, selected+disabled
    // The plain button has its own selected pictures, and a press on a selected button does not
    // change them.
    QTest::newRow("plain") << QString() << QStringList{"button-up-skin", "button-down-skin", "button-selected-up-skin", "button-selected-up-skin", "button-disabled-skin", "button-selected-disabled-skin"};
    // Selection falls back to the up picture and wins over both the press and the disabled state,
    // so a selected and disabled button looks enabled.
    QTest::newRow("call to action") << LumPavetaMobileTheme::ALTERNATE_NAME_CALL_TO_ACTION_BUTTON << QStringList{"button-call-to-action-up-skin", "button-call-to-action-down-skin", "button-call-to-action-up-skin", "button-call-to-action-up-skin", "button-disabled-skin", "button-call-to-action-up-skin"};
    QTest::newRow("back") << LumPavetaMobileTheme::ALTERNATE_NAME_BACK_BUTTON << QStringList{"button-back-up-skin", "button-back-down-skin", "button-back-up-skin", "button-back-up-skin", "button-back-disabled-skin", "button-back-up-skin"};
    // The same pictures as the plain button, without the selected ones.
    QTest::newRow("toggle thumb") << LumPavetaMobileTheme::TOGGLE_SWITCH_THUMB_ROLE << QStringList{"button-up-skin", "button-down-skin", "button-up-skin", "button-up-skin", "button-disabled-skin", "button-up-skin"};
    // Six empty names: this role must leave the button without a named skin in each state.
    QTest::newRow("scroll bar thumb: empty style") << LumPavetaMobileTheme::SCROLL_BAR_THUMB_ROLE << QStringList{"", "", "", "", "", ""};
}

void TestControls::themeButtonSkins()
{
    QFETCH(QString, name);
    QFETCH(QStringList, skins);
    UiTestEnv env;
    auto *b = new Button;
    // The name has to be there before the button reaches the stage, because the theme chooses the
    // look at that moment.
    if (!name.isEmpty())
        b->addStyleName(name);
    env.root->addChild(b);
    // Reads the skin in one combination of states and brings the button back to rest, so that the
    // six checks do not affect each other. Releasing without a trigger keeps the press from acting
    // as a tap.
    auto shown = [&](bool selected, bool down, bool enabled) {
        b->setSelected(selected);
        b->setEnabled(enabled);
        if (down)
            b->press();
        const QString n = b->currentSkin().name;
        b->release(false);
        b->setEnabled(true);
        b->setSelected(false);
        return n;
    };
    QCOMPARE(shown(false, false, true), skins[0]);
    QCOMPARE(shown(false, true, true), skins[1]);
    QCOMPARE(shown(true, false, true), skins[2]);
    QCOMPARE(shown(true, true, true), skins[3]);
    QCOMPARE(shown(false, false, false), skins[4]);
    QCOMPARE(shown(true, false, false), skins[5]);
    if (name == LumPavetaMobileTheme::ALTERNATE_NAME_BACK_BUTTON) {
        QCOMPARE(b->padding.left(), 28.0);
        QCOMPARE(b->currentSkin().kind, Skin::Scale3Horizontal);
    }
}

void TestControls::tabsOfATabBar()
{
    UiTestEnv env;
    auto *bar = new TabBar;
    bar->setLabels({"Ranking Amigos", "Ranking Geral"});
    env.root->addChild(bar);
    // The tabs share the width equally: 400 / 2 = 200, so they start at 0 and 200.
    bar->setSize(400, 88);
    QList<Button *> tabs = bar->tabs();
    QCOMPARE(tabs.size(), 2);
    // The first tab is selected as soon as there are labels, without a tap.
    QCOMPARE(bar->selectedIndex(), 0);
    QCOMPARE(tabs[0]->currentSkin().name, QStringLiteral("tab-selected-skin"));
    // A tab that is merely not selected shows the picture named "down", although nothing presses
    // it.
    QCOMPARE(tabs[1]->currentSkin().name, QStringLiteral("tab-down-skin"));
    QCOMPARE(tabs[0]->currentLabelFormat().color, QColor(Qt::black));
    QCOMPARE(tabs[1]->currentLabelFormat().color, QColor(0xB2, 0xB2, 0xB2));
    QSignalSpy changed(bar, &TabBar::changed);
    tabs[1]->press();
    tabs[1]->release();
    QCOMPARE(bar->selectedIndex(), 1);
    QCOMPARE(changed.count(), 1);
    // Tapping the selected tab again must not clear the selection, as a lone toggle button would.
    tabs[1]->press();
    tabs[1]->release(); // the selected tab stays selected
    QCOMPARE(bar->selectedIndex(), 1);
    tabs[0]->setEnabled(false);
    // A disabled tab has a picture only when it is selected; otherwise it is a rectangle of plain
    // colour.
    QCOMPARE(tabs[0]->currentSkin().kind, Skin::Rect);
    QCOMPARE(tabs[0]->currentSkin().color, QColor(0x33, 0x33, 0x33));
    tabs[1]->setEnabled(false);
    QCOMPARE(tabs[1]->currentSkin().name, QStringLiteral("tab-selected-disabled-skin"));
    QCOMPARE(tabs[0]->x(), 0.0);
    QCOMPARE(tabs[1]->x(), 200.0);

    // A custom tab name registered by a screen takes over from the tab role.
    env.theme->setInitializerForClass(&Button::staticMetaObject, [](UiControl *c) {
        // The cast holds because the initializer is registered for the Button class. An empty
        // pixmap will do, as only the name of the skin is read.
        static_cast<Button *>(c)->stateToSkin.setDefault(Skin::plain("btn_tab_down", QPixmap()));
    }, "tabbar-ranktype");
    auto *custom = new TabBar;
    // The name is set before the tabs are made, so that they carry it when the theme styles them.
    custom->customTabName = "tabbar-ranktype";
    custom->setLabels({"A"});
    env.root->addChild(custom);
    QCOMPARE(custom->tabs()[0]->currentSkin().name, QStringLiteral("btn_tab_down"));
}

void TestControls::sliderTracksAndToolbarLayout()
{
    UiTestEnv env;
    auto *before = new Slider;
    before->direction = Slider::Vertical;
    env.root->addChild(before);
    // The direction was set before the slider reached the stage, so the theme made the track
    // upright: 60 wide, 210 high.
    QCOMPARE(before->minimumTrack()->skinSize, QSizeF(60, 210));
    QCOMPARE(before->maximumTrack()->currentSkin().name, QStringLiteral("slider-maximum-track-skin"));
    QCOMPARE(before->minimumTrack()->currentSkin().name, QStringLiteral("slider-minimum-track-skin"));
    QCOMPARE(before->thumb()->currentSkin().name, QStringLiteral("button-up-skin"));
    // A disabled slider shows its parts disabled.
    before->setEnabled(false);
    QCOMPARE(before->minimumTrack()->currentSkin().name, QStringLiteral("slider-track-disabled-skin"));
    QCOMPARE(before->thumb()->currentSkin().name, QStringLiteral("button-disabled-skin"));
    auto *after = new Slider;
    env.root->addChild(after);
    after->direction = Slider::Vertical;
    // Turned after the styling, the track keeps the horizontal size of 210 x 60: the theme reads
    // the direction once.
    QCOMPARE(after->minimumTrack()->skinSize, QSizeF(210, 60));

    auto *kept = new ScrollContainer;
    kept->addStyleName(LumPavetaMobileTheme::ALTERNATE_NAME_TOOLBAR_SCROLL_CONTAINER);
    kept->layout = ScrollContainer::VerticalLayout;
    kept->layoutGap = 3;
    env.root->addChild(kept);
    // A layout chosen before the styling survives it, together with its gap of 3; the theme fills
    // in its own horizontal layout and gap of 8 only where none was set.
    QCOMPARE(kept->layout, ScrollContainer::VerticalLayout);
    QCOMPARE(kept->layoutGap, 3.0);
    auto *fresh = new ScrollContainer;
    fresh->addStyleName(LumPavetaMobileTheme::ALTERNATE_NAME_TOOLBAR_SCROLL_CONTAINER);
    env.root->addChild(fresh);
    QCOMPARE(fresh->layout, ScrollContainer::HorizontalLayout);
    QCOMPARE(fresh->layoutGap, 8.0);
    QCOMPARE(fresh->backgroundSkin.name, QStringLiteral("header-background-skin"));
}

void TestControls::smallScaleSizes()
{
    UiTestEnv env(1, 1, 132, true); // scale 0.5
    auto *list = new List;
    list->setDataProvider({QVariantMap{{"label", "Um"}}, QVariantMap{{"label", "Dois"}}});
    env.root->addChild(list);
    list->setSize(200, 300);
    for (DefaultListItemRenderer *r : list->renderers()) {
        // The theme halves its sizes here, yet a row must not become lower than 44 pixels.
        QVERIFY(r->height() >= 44);
        QCOMPARE(r->currentSkin().name, QStringLiteral("list-item-up-skin"));
    }
    QCOMPARE(list->backgroundSkin.color, QColor(Qt::white));
}

void TestControls::radioCheckAndToggle()
{
    UiTestEnv env;
    // Declared after the environment, so it is destroyed before the stage: the radios outlive
    // their group.
    ToggleGroup group;
    QList<Radio *> radios;
    for (int i = 0; i < 3; ++i) {
        radios << new Radio;
        radios[i]->setLabel(QString::number(i));
        radios[i]->setToggleGroup(&group);
        env.root->addChild(radios[i]);
    }
    // The first radio to join the group becomes the selected one without a tap.
    QCOMPARE(group.selectedIndex(), 0);
    QCOMPARE(radios[0]->currentIcon().name, QStringLiteral("radio-selected-up-icon"));
    QCOMPARE(radios[1]->currentIcon().name, QStringLiteral("radio-up-icon"));
    // The pressed icon is read between press and release, because the release gives the radio its
    // selected icon.
    radios[2]->press();
    QCOMPARE(radios[2]->currentIcon().name, QStringLiteral("radio-down-icon"));
    radios[2]->release();
    QCOMPARE(group.selectedIndex(), 2);
    // Selecting one radio has to clear the one selected before.
    QVERIFY(!radios[0]->isSelected());
    radios[2]->press();
    radios[2]->release();
    QCOMPARE(group.selectedIndex(), 2); // a second tap keeps it selected

    auto *check = new Check;
    check->setLabel("Convidar");
    env.root->addChild(check);
    QCOMPARE(check->currentIcon().name, QStringLiteral("check-icon"));
    check->press();
    check->release();
    QVERIFY(check->isSelected());
    QCOMPARE(check->currentIcon().name, QStringLiteral("check-selected-up-icon"));
    check->setEnabled(false);
    // A disabled check that is on keeps showing its mark, and its label turns grey.
    QCOMPARE(check->currentIcon().name, QStringLiteral("check-selected-disabled-icon"));
    QCOMPARE(check->currentLabelFormat().color, QColor(0x8A, 0x8A, 0x8A));

    auto *sw = new ToggleSwitch;
    env.root->addChild(sw);
    QVERIFY(sw->thumb() && sw->track());
    QCOMPARE(sw->track()->currentSkin().name, QStringLiteral("background-skin"));
    // Off, the thumb sits at the left end. On, its right edge meets that of the switch, and it has
    // to be there as soon as setSelected() returns, as the test lets no time pass.
    QCOMPARE(sw->thumb()->x(), 0.0);
    sw->setSelected(true);
    QCOMPARE(sw->thumb()->x() + sw->thumb()->width(), sw->width());
}

void TestControls::listSelectionAndScrolling()
{
    UiTestEnv env;
    QVariantList items;
    // The accessory counts down from 100, so row 3 shows 97 and cannot be mistaken for its index.
    for (int i = 0; i < 20; ++i)
        items << QVariantMap{{"label", QStringLiteral("Jogador %1").arg(i)}, {"accessory", QString::number(100 - i)}};
    auto *list = new List;
    list->setDataProvider(items);
    env.root->addChild(list);
    list->setSize(300, 400);
    QList<DefaultListItemRenderer *> rows = list->renderers();
    // A renderer exists for each of the 20 items, also for those out of view, so a row can be
    // found by its item's index. Rows outside the window are hidden, which is why fewer count as
    // visible.
    QCOMPARE(rows.size(), 20);
    QCOMPARE(rows[3]->label(), QStringLiteral("Jogador 3"));
    QCOMPARE(rows[3]->accessoryText(), QStringLiteral("97"));
    // Rows follow each other without a gap.
    QCOMPARE(rows[1]->y(), rows[0]->height());
    QVERIFY(list->visibleRendererCount() < 20);
    QSignalSpy changed(list, &List::changed);
    rows[2]->press();
    // The row takes the selected skin while it is still pressed, before the selection itself
    // changes.
    QCOMPARE(rows[2]->currentSkin().name, QStringLiteral("list-item-selected-skin"));
    rows[2]->release();
    QCOMPARE(list->selectedIndex(), 2);
    QCOMPARE(changed.count(), 1);
    QVERIFY(rows[2]->isSelected());
    QCOMPARE(rows[2]->currentLabelFormat().color, QColor(Qt::black));

    // Kinetic scrolling reaches the list as scroll events; positions are clamped.
    const qreal maxY = list->maxVerticalScrollPosition();
    // The furthest position is the height of the content less that of the window: 20 rows minus
    // 400.
    QCOMPARE(maxY, 20 * rows[0]->height() - 400);
    // Qt's scroller sends this event first to ask for the limits. The list has to accept it and
    // fill in the range and the window size, or no scrolling would start.
    QScrollPrepareEvent prepare(QPointF(10, 10));
    env.scene.sendEvent(list, &prepare);
    QVERIFY(prepare.isAccepted());
    QCOMPARE(prepare.contentPosRange(), QRectF(0, 0, 0, maxY));
    QCOMPARE(prepare.viewportSize(), QSizeF(300, 400));
    // The first point is the new content position, the second the overshoot, which is zero here.
    QScrollEvent scroll(QPointF(0, 300), QPointF(), QScrollEvent::ScrollUpdated);
    env.scene.sendEvent(list, &scroll);
    QCOMPARE(list->verticalScrollPosition(), 300.0);
    // The window now covers 300 to 700 of the content, so the first row is above it and row 6 is
    // inside. The content moves by the negative of the position.
    QVERIFY(!rows[0]->isVisible());
    QVERIFY(rows[6]->isVisible());
    QCOMPARE(list->content()->pos(), QPointF(0, -300));
    // A position far past the end is brought back to the last valid one.
    list->scrollToPosition(0, 1e6);
    QCOMPARE(list->verticalScrollPosition(), maxY);
    QVERIFY(list->verticalScrollBar()->isVisible());
    QVERIFY(!list->horizontalScrollBar()->isVisible());
    QCOMPARE(list->verticalScrollBar()->thumb()->currentSkin().name, QStringLiteral("vertical-scroll-bar-thumb-skin"));
}

void TestControls::groupedListInsetRoles()
{
    UiTestEnv env;
    auto *g = new GroupedList;
    g->addStyleName(LumPavetaMobileTheme::ALTERNATE_NAME_INSET_GROUPED_LIST);
    g->setGroups({{"Amigos", "2 amigos", {QVariantMap{{"label", "Ana"}}, QVariantMap{{"label", "Bia"}}, QVariantMap{{"label", "Cau"}}}},
                  {"Pedidos", QString(), {QVariantMap{{"label", "Duda"}}}}});
    env.root->addChild(g);
    g->setSize(300, 600);
    const QList<DefaultGroupedListItemRenderer *> rows = g->itemRenderers();
    // The renderers run through the groups in order, so index 3 is the first item of the second
    // group.
    QCOMPARE(rows.size(), 4);
    QStringList skins;
    for (auto *r : rows)
        skins << r->currentSkin().name;
    // A row's skin follows from its place in the group: three items give first, middle and last,
    // and the middle one uses the ordinary list skin. A lone item is both ends at once and has a
    // skin of its own.
    QCOMPARE(skins, (QStringList{"list-inset-item-first-up-skin", "list-item-up-skin", "list-inset-item-last-up-skin", "list-inset-item-single-up-skin"}));
    QCOMPARE(g->headerRenderers().size(), 2);
    // The second group has no footer text, so it gets no footer row, while both groups have a
    // header.
    QCOMPARE(g->footerRenderers().size(), 1);
    QCOMPARE(g->footerRenderers()[0]->textFormat.align, Qt::Alignment(Qt::AlignHCenter));
    QCOMPARE(g->headerRenderers()[0]->backgroundSkin.alpha, 0.0);
    rows[3]->press();
    rows[3]->release();
    // The position is counted per group: row 3 overall is item 0 of group 1.
    QCOMPARE(g->selectedGroupIndex(), 1);
    QCOMPARE(g->selectedItemIndex(), 0);
    QCOMPARE(rows[3]->currentSkin().name, QStringLiteral("list-inset-item-single-selected-skin"));

    // The plain grouped list: header rows on the dark band.
    auto *plain = new GroupedList;
    plain->setGroups({{"Online", QString(), {QVariantMap{{"label", "Eva"}}}}});
    env.root->addChild(plain);
    QCOMPARE(plain->headerRenderers()[0]->backgroundSkin.color, QColor(0x2E, 0x2A, 0x26));
    QCOMPARE(plain->itemRenderers()[0]->currentSkin().name, QStringLiteral("list-item-up-skin"));
}

void TestControls::pickerListOnAPhone()
{
    UiTestEnv env;
    auto *p = new PickerList;
    p->prompt = "Assunto";
    p->setDataProvider({QVariantMap{{"label", "Dúvida"}}, QVariantMap{{"label", "Sugestão"}}});
    env.root->addChild(p);
    // The button shows the prompt while nothing is chosen; the choice further down replaces it.
    QCOMPARE(p->button()->label(), QStringLiteral("Assunto"));
    QCOMPARE(p->button()->currentIcon().name, QStringLiteral("picker-list-icon"));
    QVERIFY(!p->popUpInCallout);
    // Opening needs the engine stage: without one it stays closed.
    p->openList();
    // The condition rules out a list that hangs in a scene while the picker reports itself closed.
    QVERIFY(!p->list()->scene() || p->isOpen());
    p->setSelectedIndex(1);
    QCOMPARE(p->button()->label(), QStringLiteral("Sugestão"));
    // The rows can be read while the list is closed, and they follow a selection made through the
    // picker.
    const QList<DefaultListItemRenderer *> rows = p->list()->renderers();
    QCOMPARE(rows.size(), 2);
    QVERIFY(rows[1]->isSelected());
    // The closed list hangs nowhere; it goes with its picker.
    QPointer<List> list = p->list();
    // A closed list has no parent item that would delete it, so the picker has to do so in its own
    // destructor.
    delete p;
    QVERIFY(list.isNull());
}

void TestControls::pickerListOpensOverADim()
{
    Global::WIDTH = 480;
    Global::HEIGHT = 320;
    LumPavetaMobileTheme::Device d;
    // Half the 326 that UiTestEnv uses by default. As there, the override is set before the theme
    // is made.
    d.dpi = 163; // scale 0.5
    LumPavetaMobileTheme::setDeviceOverride(d);
    LumPavetaMobileTheme theme;
    Global::theme = &theme;
    // Declared after the theme and therefore destroyed first, so the controls go while the theme
    // object still exists.
    Stage stage(480, 320);
    auto *p = new PickerList;
    p->setDataProvider({QVariantMap{{"label", "Dúvida"}}, QVariantMap{{"label", "Sugestão"}}});
    stage.root()->addChild(p);
    p->openList();
    QVERIFY(p->isOpen());
    Quad *dim = p->overlay();
    QVERIFY(dim && dim->scene());
    QCOMPARE(dim->size(), QSizeF(480, 320));
    QCOMPARE(dim->color(), QColor(0x29, 0x24, 0x1E));
    QCOMPARE(dim->alpha(), 0.8);
    // A margin of 12 pixels stays free on each side: 480 - 24 = 456.
    QCOMPARE(p->list()->width(), 480 - 2 * 12.0);
    QCOMPARE(p->list()->x(), 12.0);
    // A later child is drawn over an earlier one, so the list has to come after the dim to be seen
    // and tapped.
    QVERIFY(stage.root()->getChildIndex(p->list()) > stage.root()->getChildIndex(dim));
    // A tap on the dim closes the list.
    for (auto phase : {TouchEvent::Began, TouchEvent::Ended}) {
        TouchEvent e;
        e.phase = phase;
        // The point lies in the 12-pixel margin outside the list. Both phases are sent, since a
        // tap is a touch that begins and then ends.
        e.scenePos = QPointF(2, 2);
        e.target = dim;
        dim->dispatchTouch(e);
    }
    QVERIFY(!p->isOpen());
    QVERIFY(!p->list()->scene());
    // The theme is a local, so the global pointer must not outlive this function; the device
    // override is static and would reach the next test.
    Global::theme = nullptr;
    LumPavetaMobileTheme::setDeviceOverride(std::nullopt);
}

void TestControls::pickerListClosesWhenItLeavesTheStage()
{
    Global::WIDTH = 480;
    Global::HEIGHT = 320;
    LumPavetaMobileTheme::Device d;
    d.dpi = 163;
    LumPavetaMobileTheme::setDeviceOverride(d);
    LumPavetaMobileTheme theme;
    Global::theme = &theme;
    Stage stage(480, 320);
    // The picker sits inside this screen, while its dim and list hang directly on the root. Taking
    // the screen away does not take them along, so the picker has to notice that it left the
    // stage.
    auto *screen = new Sprite;
    stage.root()->addChild(screen);
    auto *p = new PickerList;
    p->setDataProvider({QVariantMap{{"label", "Dúvida"}}, QVariantMap{{"label", "Sugestão"}}});
    screen->addChild(p);
    p->openList();
    QVERIFY(p->isOpen());
    // A guarded pointer, because the dim is going to be deleted and the test has to see that.
    QPointer<Quad> dim = p->overlay();
    QVERIFY(dim && dim->scene());
    // The screen holding the picker goes (kept, not deleted): the dim and the list
    // must not stay over whatever comes next.
    screen->removeFromParent();
    QVERIFY(!p->isOpen());
    // Objects marked for later deletion go only when their event is handled; this handles those
    // events now instead of waiting for the loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(dim.isNull());
    QVERIFY(!p->list()->scene());
    // The screen, the dim and the list have all left the root.
    QCOMPARE(stage.root()->numChildren(), 0);
    // Back on the stage it opens again.
    stage.root()->addChild(screen);
    p->openList();
    QVERIFY(p->isOpen());
    QVERIFY(p->list()->scene());
    // This time the picker is destroyed while open, and that too must leave nothing on the root.
    delete screen;
    QCOMPARE(stage.root()->numChildren(), 0);
    Global::theme = nullptr;
    LumPavetaMobileTheme::setDeviceOverride(std::nullopt);
}

void TestControls::nineSliceAtAFractionOfAPixel()
{
    // A picture with a two-pixel dark line along its bottom; drawn half a pixel off
    // the grid, its stretched edge must match its corners row for row.
    QImage pic(30, 30, QImage::Format_ARGB32);
    pic.fill(Qt::white);
    // Rows 26 and 27 are dark and the two below them stay white, so the line has a light neighbour
    // on both sides and any shift in its blending shows.
    for (int y = 26; y < 28; ++y)
        for (int x = 0; x < 30; ++x)
            pic.setPixelColor(x, y, Qt::black);
    // The grid leaves borders of 10 pixels, so the dark line falls in the bottom strip. In a
    // target 41 high that strip begins at 31 and the line at 37, or 37.5 with the offset.
    const Skin skin = Skin::scale9("line", QPixmap::fromImage(pic), QRectF(10, 10, 10, 10), 1);
    QImage out(120, 50, QImage::Format_ARGB32);
    out.fill(Qt::gray);
    QPainter p(&out);
    // With smoothing, half a pixel of offset spreads the line over a neighbouring row. Corner and
    // edge are separate pieces, so each could blend differently.
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.translate(0.5, 0.5);
    skin.paint(&p, QRectF(0, 0, 100, 41));
    p.end();
    // Column 60 is in the stretched middle and column 5 in the left corner. Rows 30 to 44 take in
    // the whole bottom strip and some of the grey below it.
    for (int y = 30; y < 45; ++y)
        QCOMPARE(out.pixelColor(60, y), out.pixelColor(5, y));
}

void TestControls::progressPageIndicatorAndInput()
{
    UiTestEnv env;
    auto *bar = new ProgressBar;
    env.root->addChild(bar);
    QCOMPARE(bar->size(), QSizeF(240, 22));
    QCOMPARE(bar->fillRect().width(), 8.0); // at least the fill's own width
    // Half of 240 is 120. The value of 7 further on is held at the full width, so the fill never
    // leaves the bar.
    bar->setValue(0.5);
    QCOMPARE(bar->fillRect().width(), 120.0);
    bar->setValue(7);
    QCOMPARE(bar->fillRect().width(), 240.0);

    auto *pages = new PageIndicator;
    pages->setPageCount(3);
    env.root->addChild(pages);
    QCOMPARE(pages->symbolAt(0).name, QStringLiteral("page-indicator-selected-skin"));
    QCOMPARE(pages->symbolAt(1).name, QStringLiteral("page-indicator-normal-skin"));
    QCOMPARE(pages->padding.left(), 6.0);
    // An index past the end becomes the last page: 5 of 3 pages gives 2.
    pages->setSelectedIndex(5);
    QCOMPARE(pages->selectedIndex(), 2);

    auto *input = new TextInput;
    env.root->addChild(input);
    QCOMPARE(input->currentSkin().name, QStringLiteral("background-inset-skin"));
    // The margins are given as left, top, right, bottom.
    QCOMPARE(input->padding, QMarginsF(14, 20, 14, 10));
    QCOMPARE(input->editorFormat().size, 24.0);
    input->setFocus();
    QCOMPARE(input->currentSkin().name, QStringLiteral("background-focused-skin"));
    input->setEnabled(false);
    // The field had the focus when it was disabled, and the disabled skin has to replace the
    // focused one.
    QCOMPARE(input->currentSkin().name, QStringLiteral("background-disabled-skin"));

    auto *alert = new Alert;
    alert->buttonGroup()->setItems({{"Ok", nullptr, true}});
    env.root->addChild(alert);
    // The theme gives the group a style name for its buttons, and the button made from the item
    // must carry that name to get the alert look.
    QCOMPARE(alert->buttonGroup()->customButtonStyleName, LumPavetaMobileTheme::COMPONENT_NAME_ALERT_BUTTON_GROUP_BUTTON);
    // value() gives null for an empty list, so a missing button fails the next check instead of
    // crashing the test.
    Button *ok = alert->buttonGroup()->buttons().value(0);
    QVERIFY(ok);
    QVERIFY(ok->hasStyleName(LumPavetaMobileTheme::COMPONENT_NAME_ALERT_BUTTON_GROUP_BUTTON));
    QCOMPARE(ok->minWidth, 120.0);
    QCOMPARE(alert->message()->textFormat.color, QColor(Qt::black));
}

QTEST_MAIN(TestControls)
#include "tst_Controls.moc"
