/*
 * Checks what a button from the factory shows and does: its picture in each state, its size,
 * pivot, label and touch area, and the sound of a click. A button takes its look when it reaches
 * the stage, so the tests build some in a container that is already there and some in one attached
 * later, and both must end up alike. A look can also be replaced on a finished button, which must
 * not disturb its size or add a second click sound. The sound hook is static and outlives a test;
 * the tests that set it capture their own locals, so they clear it before they return.
 */
#include "UiTestEnv.h"

#include "ui/Button.h"
#include "ui/ButtonFactory.h"

#include <QGraphicsView>
#include <QtTest>

class TestButtonFactory : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls this before each test function and each data row, so a picture source set
    // elsewhere does not carry over.
    void init() { UiTestEnv::useFakePictures(); }
    void skinOfEachState_data();
    void skinOfEachState();
    void sizeAndPivot_data();
    void sizeAndPivot();
    void fontSizeOfItsOwnCall();
    void oneClickPerPress();
    void restyling();
    void unknownStyle();
    void touchAreaAndInset();
};

void TestButtonFactory::skinOfEachState_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<QStringList>("skins"); // up, selected, down, disabled, disabled+selected, down+selected
    // skinOfEachState() reads the list by position, so a row must keep the six names in the order
    // of the column.
    auto row = [](const char *style, QStringList s) { QTest::newRow(style) << QString::fromLatin1(style) << s; };
    // The common pattern, in which selection has no picture of its own: "btn_red" gives btn_red,
    // btn_red, btn_red_down, btn_red_disable, btn_red_disable, btn_red. A press shows only while
    // the button is not selected.
    auto lab = [&](const char *style, const QString &b) {
        row(style, {b, b, b + "_down", b + "_disable", b + "_disable", b});
    };
    lab("whiteButton", "btn_white");
    lab("redButton", "btn_red");
    lab("greenButton", "btn_green");
    lab("yellowButton", "btn_yellow");
    // Here selection changes the picture and a press alone does not.
    row("blueButton", {"btn_blue", "btn_blue_down", "btn_blue", "btn_blue_disable", "btn_blue_disable", "btn_blue_down"});
    lab("facebookButton", "btn_facebook");
    row("listGrayButton", {"btn_list_gray", "btn_list_gray", "btn_list_gray", "btn_list_gray", "btn_list_gray", "btn_list_gray"});
    row("transparentButton", {"btn_transparent", "btn_transparent", "btn_transparent", "btn_transparent", "btn_transparent", "btn_transparent"});
    // At rest this style shows the picture named "disabled"; selection or a press brings the "up"
    // one.
    row("configButton", {"btn_config_disabled", "btn_config_up", "btn_config_up", "btn_config_disabled", "btn_config_disabled", "btn_config_up"});
    row("gameConfigButton", {"btn_game_config", "btn_game_config", "btn_game_config_down", "btn_game_config_disable", "btn_game_config_disable", "btn_game_config"});
    row("closeButton", {"btn_close", "btn_close_down", "btn_close_down", "btn_close", "btn_close_down", "btn_close_down"});
    // A press shows the picture named "disable" unless the button is selected, and a selected
    // button keeps its "down" picture even when disabled.
    row("searchButton", {"btn_search", "btn_search_down", "btn_search_disable", "btn_search_disable", "btn_search_down", "btn_search_down"});
    // A disabled button that is selected shows the "down" picture, not the disabled one.
    row("configCogButton", {"btn_chatcog", "btn_chatcog_down", "btn_chatcog_down", "btn_chatcog_disable", "btn_chatcog_down", "btn_chatcog_down"});
    row("chatBackButton", {"btn_chatback", "btn_chatback", "btn_chatback_down", "btn_chatback_disable", "btn_chatback_disable", "btn_chatback"});
    row("backBlackButton", {"btn_back_black", "btn_back_black", "btn_back_black_down", "btn_back_black_disabled", "btn_back_black_disabled", "btn_back_black"});
    row("grayBackButton", {"btn_config_voltar", "btn_config_voltar", "btn_config_voltar_down", "btn_config_voltar", "btn_config_voltar", "btn_config_voltar"});
    row("ingameConfigButton", {"btn_in_game_config", "btn_in_game_config_down", "btn_in_game_config_down", "btn_in_game_config_disable", "btn_in_game_config_disable", "btn_in_game_config_down"});
    row("ingameConfigSingleButton", {"btn_in_game_config_single", "btn_in_game_config_single_down", "btn_in_game_config_single_down", "btn_in_game_config_single_disable", "btn_in_game_config_single_disable", "btn_in_game_config_single_down"});
    row("chatButton", {"btn_chat", "btn_chat", "btn_chat_down", "btn_chat_disable", "btn_chat_disable", "btn_chat"});
    // Looks disabled in all six states, even when the button is enabled and takes presses.
    row("chatButtonDisabled", {"btn_chat_disable", "btn_chat_disable", "btn_chat_disable", "btn_chat_disable", "btn_chat_disable", "btn_chat_disable"});
    row("expandCardsButton", {"btn_expand", "btn_expand", "btn_expand_down", "btn_expand", "btn_expand", "btn_expand"});
    row("expandCardsButtonInverted", {"btn_expand_inverted", "btn_expand_inverted", "btn_expand_inverted_down", "btn_expand_inverted_disable", "btn_expand_inverted_disable", "btn_expand_inverted"});
    row("orderSuitButton", {"btn_order", "btn_order", "btn_order_down", "btn_order", "btn_order", "btn_order"});
    // Disabling alone keeps the normal picture; the disabled one appears only together with
    // selection.
    row("orderNumberButton", {"btn_order2", "btn_order2", "btn_order2_down", "btn_order2", "btn_order2_disable", "btn_order2"});
    row("ballButton", {"btn_soccer_up", "btn_soccer_down", "btn_soccer_down", "btn_soccer_up", "btn_soccer_up", "btn_soccer_down"});
    // The three toggle parts have a single picture each. Their names do not end in "Button", so
    // skinOfEachState() expects a plain skin for them.
    row("toggleThumb", {"btn_configoff_handler", "btn_configoff_handler", "btn_configoff_handler", "btn_configoff_handler", "btn_configoff_handler", "btn_configoff_handler"});
    row("toggleBgOn", {"btn_configon", "btn_configon", "btn_configon", "btn_configon", "btn_configon", "btn_configon"});
    row("toggleBgOff", {"btn_configoff", "btn_configoff", "btn_configoff", "btn_configoff", "btn_configoff", "btn_configoff"});
}

void TestButtonFactory::skinOfEachState()
{
    QFETCH(QString, style);
    QFETCH(QStringList, skins);
    UiTestEnv env(1.5, 2);
    // Made on the stage (styled at once) and restyled: both paths show the same skins.
    Button *made = ButtonFactory::createButton(style, env.root, "x", true, 100, 40);
    // This button arrives on the stage with no style name and gets the theme's own look first,
    // which the factory then has to replace completely.
    auto *plain = new Button;
    env.root->addChild(plain);
    ButtonFactory::changeButtonTheme(plain, style);
    for (Button *b : {made, plain}) {
        // Puts the button into one combination of states, reads the picture and returns the button
        // to rest, so that the next call starts from the up state. The skin name is copied before
        // the reset.
        auto shown = [&](bool selected, bool down, bool enabled) {
            b->setSelected(selected);
            b->setEnabled(enabled);
            if (down)
                b->press();
            const QString n = b->currentSkin().name;
            // Released without a trigger, so reading a pressed state does not count as a click.
            b->release(false);
            b->setEnabled(true);
            b->setSelected(false);
            return n;
        };
        QCOMPARE(shown(false, false, true), skins[0]);
        QCOMPARE(shown(true, false, true), skins[1]);
        QCOMPARE(shown(false, true, true), skins[2]);
        QCOMPARE(shown(false, false, false), skins[3]);
        QCOMPARE(shown(true, false, false), skins[4]);
        QCOMPARE(shown(true, true, true), skins[5]);
        // The fake source draws a picture for any name, so a null pixmap here would mean that the
        // skin was never given one.
        QVERIFY(!b->currentSkin().pixmap.isNull());
    }
    // Labelled styles are nine-slices with the factory's grid times the texture factor.
    const bool labelled = style.endsWith("Button") && ButtonFactory::looks().value(style).nineSlice;
    // A name such as "chatButtonDisabled" fails the suffix test and is expected to be plain. The
    // nine-slice grid of 54, 54, 4, 4 is 27, 27, 2, 2 times the texture factor of 2.
    QCOMPARE(made->currentSkin().kind, labelled ? Skin::Scale9 : Skin::Plain);
    if (labelled)
        QCOMPARE(made->currentSkin().grid, QRectF(54, 54, 4, 4));
}

// The off-stage row matters for the pivot: it has to be right although the button is styled only
// after createButton() has returned.
void TestButtonFactory::sizeAndPivot_data()
{
    QTest::addColumn<bool>("centralized");
    QTest::addColumn<bool>("onStage");
    QTest::newRow("top-left, on stage") << false << true;
    QTest::newRow("centred, on stage") << true << true;
    QTest::newRow("centred, off stage") << true << false;
}

void TestButtonFactory::sizeAndPivot()
{
    QFETCH(bool, centralized);
    QFETCH(bool, onStage);
    // Scale 2 turns 260 x 40 into 520 x 80, so the centred pivot is 260, 40. The label size of 36
    // is the default 18 doubled, as the call names no font size.
    UiTestEnv env(2, 2);
    auto *c = new Sprite;
    if (onStage)
        env.root->addChild(c);
    Button *b = ButtonFactory::createButton("whiteButton", c, "Enviar", centralized, 260, 40);
    // The container arrives with the button already in it, which is when the button gets its
    // style.
    if (!onStage)
        env.root->addChild(c);
    QCOMPARE(b->width(), 520.0);
    QCOMPARE(b->height(), 80.0);
    QCOMPARE(b->pivotX(), centralized ? 260.0 : 0.0);
    QCOMPARE(b->pivotY(), centralized ? 40.0 : 0.0);
    const TextFormat f = b->currentLabelFormat();
    QCOMPARE(f.font, QStringLiteral("SourceSansPro"));
    QVERIFY(f.bold);
    QCOMPARE(f.size, 36.0);
    QCOMPARE(f.color, QColor(Qt::black));
    // Placed at the screen centre, the centred button covers it symmetrically.
    b->setPos(240, 160);
    // The mapping takes the pivot into account. Centred, the rectangle runs from 240 - 260 = -20
    // and 160 - 40 = 120, so its middle is the given position; with a zero pivot its top left
    // corner is.
    const QRectF onScreen = b->mapRectToScene(b->drawnRect());
    if (centralized)
        QCOMPARE(onScreen.center(), QPointF(240, 160));
    else
        QCOMPARE(onScreen.topLeft(), QPointF(240, 160));
}

// The first two buttons share a style name and wait unstyled while a third call passes another
// size. If the size were kept per style or as the last one passed, the first button would come out
// with 11 or 14 instead of 18. At scale 2 the expected sizes are 36, 22 and 28.
void TestButtonFactory::fontSizeOfItsOwnCall()
{
    UiTestEnv env(2, 2);
    auto *c = new Sprite; // not on the stage yet
    Button *first = ButtonFactory::createButton("greenButton", c, "Jogar", false, 100, 30, 18);
    Button *second = ButtonFactory::createButton("greenButton", c, "Sair", false, 100, 30, 11);
    Button *other = ButtonFactory::createButton("redButton", env.root, "Agora", false, 100, 30, 14);
    env.root->addChild(c);
    QCOMPARE(first->currentLabelFormat().size, 36.0);
    QCOMPARE(second->currentLabelFormat().size, 22.0);
    QCOMPARE(other->currentLabelFormat().size, 28.0);
    QCOMPARE(second->currentLabelFormat().color, QColor(Qt::white));
}

void TestButtonFactory::oneClickPerPress()
{
    UiTestEnv env;
    int clicks = 0;
    QStringList names;
    // The hook gets the name of the sound, so the test counts clicks and checks which sound was
    // asked for.
    ButtonFactory::clickSound = [&](const QString &n) { ++clicks; names << n; };
    Button *b = ButtonFactory::createButton("orderSuitButton", env.root, QString(), false, 30, 30);
    // Restyled twice before the first press: if each change connected the sound again, one press
    // would play it more than once.
    ButtonFactory::changeButtonTheme(b, "orderNumberButton");
    ButtonFactory::changeButtonTheme(b, "orderSuitButton");
    b->press();
    b->release();
    b->press();
    b->release(false); // released outside: no trigger
    // Two presses, one click: the second was released without a trigger.
    QCOMPARE(clicks, 1);
    QCOMPARE(names, QStringList{"ui_click4"});
    // A real press on the stage goes through the touch path.
    QGraphicsView view(&env.scene);
    b->setPos(10, 10);
    // The button is 30 x 30 at scale 1, so 15, 15 is its middle. The point goes through the scene
    // to the view, because the view may place the scene at an offset.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.mapFromScene(b->mapToScene(15, 15)));
    QCOMPARE(clicks, 2);
    // A disabled button plays nothing.
    b->setEnabled(false);
    b->press();
    b->release();
    QCOMPARE(clicks, 2);
    // The hook holds references to this function's locals, so it must not stay set after the
    // return.
    ButtonFactory::clickSound = nullptr;
}

void TestButtonFactory::restyling()
{
    UiTestEnv env(1.5, 2);
    Button *b = ButtonFactory::createButton("orderSuitButton", env.root, QString(), false, 30, 30);
    // 30 * 1.5 = 45 on each side; the size belongs to the button and must outlast both changes of
    // style.
    const QSizeF size = b->size();
    ButtonFactory::changeButtonTheme(b, "orderNumberButton");
    QCOMPARE(b->currentSkin().name, QStringLiteral("btn_order2"));
    ButtonFactory::changeButtonTheme(b, "orderSuitButton");
    QCOMPARE(b->currentSkin().name, QStringLiteral("btn_order"));
    QCOMPARE(b->size(), size);
    // A change of style replaces the old name. If names piled up, an earlier style could still
    // take part when the button is styled again.
    QCOMPARE(b->styleNames, QStringList{"orderSuitButton"});

    // Restyled while its container is not on the stage yet: the new look stays when
    // the container gets there.
    auto *offStage = new Sprite;
    Button *early = ButtonFactory::createButton("orderSuitButton", offStage, QString(), false, 30, 30);
    ButtonFactory::changeButtonTheme(early, "orderNumberButton");
    env.root->addChild(offStage);
    // Arriving on the stage styles the button, and it must use the later of the two names.
    QVERIFY(early->isStyled());
    QCOMPARE(early->currentSkin().name, QStringLiteral("btn_order2"));

    // Registered once per name; both buttons show it.
    Button *a1 = ButtonFactory::createButton("chatButton", env.root);
    // The style name is already registered at this point, and the second button must still get its
    // look.
    Button *a2 = ButtonFactory::createButton("chatButton", env.root);
    QVERIFY(ButtonFactory::isRegistered("chatButton"));
    QCOMPARE(a1->currentSkin().name, QStringLiteral("btn_chat"));
    QCOMPARE(a2->currentSkin().name, QStringLiteral("btn_chat"));

    // Restyled from a labelled style to a picture style, the label keeps its format.
    Button *opt = ButtonFactory::createButton("blueButton", env.root, "Batida", false, 80, 30, 11);
    // The font size is passed again with the new style and scaled as before: 11 * 1.5 = 16.5.
    ButtonFactory::changeButtonTheme(opt, "transparentButton", 11);
    QCOMPARE(opt->currentLabelFormat().size, 11 * 1.5);
    QCOMPARE(opt->currentLabelFormat().color, QColor(Qt::black));
}

// An unknown name is no error. The button falls back to the theme's plain look but keeps the size
// asked for and its click sound, and changing to another unknown name gives the same plain look.
void TestButtonFactory::unknownStyle()
{
    UiTestEnv env;
    int clicks = 0;
    ButtonFactory::clickSound = [&](const QString &) { ++clicks; };
    Button *b = ButtonFactory::createButton("noSuchButton", env.root, "Ok", false, 60, 30);
    QCOMPARE(b->currentSkin().name, QStringLiteral("button-up-skin")); // the theme's plain look
    QCOMPARE(b->size(), QSizeF(60, 30));
    b->press();
    b->release();
    QCOMPARE(clicks, 1);
    ButtonFactory::changeButtonTheme(b, "alsoUnknown");
    QCOMPARE(b->currentSkin().name, QStringLiteral("button-up-skin"));
    ButtonFactory::clickSound = nullptr;
}

void TestButtonFactory::touchAreaAndInset()
{
    UiTestEnv env(2, 2);
    Button *cfg = ButtonFactory::createButton("configButton", env.root, QString(), false, 20, 20);
    QCOMPARE(cfg->size(), QSizeF(40, 40));
    // The button is 20 * 2 = 40 pixels square, and its touch area reaches 25 pixels past each
    // side: 25 + 40 + 25 = 90, starting at -25.
    QCOMPARE(cfg->touchRect(), QRectF(-25, -25, 90, 90));
    Button *row = ButtonFactory::createButton("listGrayButton", env.root, "Perfil", false, 200, 40);
    QCOMPARE(row->padding.left(), 20.0);
    // Restyled away from a larger touch area, the area stays.
    ButtonFactory::changeButtonTheme(cfg, "closeButton");
    QCOMPARE(cfg->touchRect().width(), 90.0);
}

QTEST_MAIN(TestButtonFactory)
#include "tst_ButtonFactory.moc"
