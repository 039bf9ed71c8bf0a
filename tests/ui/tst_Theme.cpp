/*
 * Checks how the theme derives its scale and fonts from the screen, how it chooses an initializer
 * for each control, and what it keeps of its atlas. Controls are styled when they enter the stage,
 * by the theme in Global::theme, so style names and theme have to be set before addChild. The
 * device override and Global::theme are shared by the whole process, and tests that change them
 * have to mind what the next one finds.
 */
#include "UiTestEnv.h"

#include "ui/Button.h"
#include "ui/Check.h"

#include "engine/Quad.h"

#include <QtTest>

// Q_OBJECT gives this class a meta-object of its own. Without it, DerivedButton::staticMetaObject
// would be the one inherited from Button, and the registry could not tell the two kinds apart.
class DerivedButton : public Button
{
    Q_OBJECT
public:
    using Button::Button;
};

class TestTheme : public QObject
{
    Q_OBJECT
private slots:
    void dpiScaleAndFonts_data();
    void dpiScaleAndFonts();
    void registryRules();
    void derivedKindsAndRoot();
    void smallScaleButtonKeepsTouchArea();
    void regionsOfTheAtlas();
    void atlasImageAndDisposal();
};

void TestTheme::dpiScaleAndFonts_data()
{
    QTest::addColumn<double>("dpi");
    QTest::addColumn<bool>("tablet");
    QTest::addColumn<bool>("scaleToDPI");
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("originalDPI");
    QTest::addColumn<double>("header");
    QTest::addColumn<double>("ui");
    // The scale is the density divided by a reference, 326 for phones and 264 for tablets. Header
    // sizes are rounded to whole numbers, the others are not: at 480 the header is 36 * 1.472 =
    // 53.006, so 53, while the UI size stays near 35.34.
    QTest::newRow("phone 326") << 326.0 << false << true << 1.0 << 326 << 36.0 << 24.0;
    QTest::newRow("phone 480") << 480.0 << false << true << 480.0 / 326 << 326 << 53.0 << 24 * 480.0 / 326;
    // 36 * 160 / 264 is about 21.8 and gives 22, so the header is rounded and not cut.
    QTest::newRow("tablet 160") << 160.0 << true << true << 160.0 / 264 << 264 << 22.0 << 24 * 160.0 / 264;
    QTest::newRow("tablet 132") << 132.0 << true << true << 0.5 << 264 << 18.0 << 12.0;
    // 326.9 becomes 326 before the division, which makes the scale exactly 1.
    QTest::newRow("fractional density is cut") << 326.9 << false << true << 1.0 << 326 << 36.0 << 24.0;
    // Without scaling, originalDPI reports the screen's own density and not the reference.
    QTest::newRow("not scaled to DPI") << 480.0 << false << false << 1.0 << 480 << 36.0 << 24.0;
    // A screen without a usable density (no physical size: infinite, not a number, 0, or
    // beyond any integer) is taken at the reference density, not at a scale of 0 or less.
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("infinite density") << inf << false << true << 1.0 << 326 << 36.0 << 24.0;
    QTest::newRow("density not a number, tablet") << std::nan("") << true << true << 1.0 << 264 << 36.0 << 24.0;
    QTest::newRow("density 0") << 0.0 << false << true << 1.0 << 326 << 36.0 << 24.0;
    QTest::newRow("density below 1") << 0.4 << false << true << 1.0 << 326 << 36.0 << 24.0;
    QTest::newRow("negative density") << -326.0 << false << true << 1.0 << 326 << 36.0 << 24.0;
    QTest::newRow("density beyond any integer") << 1e300 << false << true << 1.0 << 326 << 36.0 << 24.0;
    QTest::newRow("infinite density, not scaled") << inf << false << false << 1.0 << 326 << 36.0 << 24.0;
}

void TestTheme::dpiScaleAndFonts()
{
    QFETCH(double, dpi);
    QFETCH(bool, tablet);
    QFETCH(bool, scaleToDPI);
    QFETCH(double, scale);
    QFETCH(int, originalDPI);
    QFETCH(double, header);
    QFETCH(double, ui);
    LumPavetaMobileTheme::Device d;
    d.dpi = dpi;
    d.tablet = tablet;
    // The override must be in place while the theme is constructed. It is cleared before the first
    // comparison because a failing QCOMPARE returns at once and would leave it set for the next
    // row.
    LumPavetaMobileTheme::setDeviceOverride(d);
    LumPavetaMobileTheme theme(nullptr, scaleToDPI);
    LumPavetaMobileTheme::setDeviceOverride(std::nullopt);
    // QCOMPARE allows doubles a tiny relative difference, so the order of multiplying and dividing
    // in the data rows does not matter.
    QCOMPARE(theme.scale, scale);
    QCOMPARE(theme.originalDPI(), originalDPI);
    QCOMPARE(theme.headerTextFormat.size, header);
    QCOMPARE(theme.darkUITextFormat.size, ui);
    QCOMPARE(theme.lightTextFormat.size, ui);
    QCOMPARE(theme.largeLightTextFormat.size, 28 * theme.scale);
    QCOMPARE(theme.smallLightTextFormat.size, 18 * theme.scale);
    QCOMPARE(theme.headerTextFormat.font, QStringLiteral("SourceSansProSemibold"));
    QVERIFY(theme.darkUITextFormat.bold);
    QVERIFY(!theme.lightTextFormat.bold);
    QCOMPARE(theme.lightTextFormat.font, QStringLiteral("SourceSansPro"));
    QCOMPARE(theme.lightCenteredUITextFormat.align, Qt::Alignment(Qt::AlignHCenter));
    QCOMPARE(theme.lightUITextFormat.color, QColor(0xB2, 0xB2, 0xB2));
}

void TestTheme::registryRules()
{
    UiTestEnv env;
    auto *theme = env.theme.get();
    QStringList log;
    const QMetaObject *kind = &DerivedButton::staticMetaObject;
    // Registered without a name, this is the default for the kind; the named ones below stand
    // beside it.
    theme->setInitializerForClass(kind, [&](UiControl *) { log << "default"; });
    theme->setInitializerForClass(kind, [&](UiControl *) { log << "red-old"; }, "red");
    theme->setInitializerForClass(kind, [&](UiControl *) { log << "red"; }, "red"); // replaces
    theme->setInitializerForClass(kind, [](UiControl *) {}, "empty");

    // The names are set before addChild because entering the stage applies the style.
    auto add = [&](const QStringList &names) {
        auto *b = new DerivedButton;
        b->styleNames = names;
        env.root->addChild(b);
        return b;
    };
    add({});
    add({"red"});
    add({"unknown"});
    add({"unknown", "red"});
    // Names that nobody registered are passed over: "unknown" alone falls back to the default,
    // while "unknown" with "red" finds "red". "red-old" never appears, as the later registration
    // took its place.
    QCOMPARE(log, (QStringList{"default", "red", "default", "red"}));

    // An empty style leaves the control as it was made, not with the kind's default.
    log.clear();
    auto *e = add({"empty"});
    QVERIFY(log.isEmpty());
    // An initializer that does nothing still counts as styling, so the control is marked as styled
    // even though it has no default skin.
    QVERIFY(e->isStyled());
    QVERIFY(!e->stateToSkin.defaultValue);

    // Styled once: leaving and entering the stage again does not restyle.
    e->removeFromParent();
    env.root->addChild(e);
    QVERIFY(log.isEmpty());

    // A plain button takes the theme's plain button style, a subclass only its own.
    auto *plain = new Button;
    env.root->addChild(plain);
    QCOMPARE(plain->currentSkin().name, QStringLiteral("button-up-skin"));
    auto *check = new Check;
    env.root->addChild(check);
    QVERIFY(check->currentSkin().name != QStringLiteral("button-up-skin"));

    // A style name registered for another kind does not apply.
    theme->setInitializerForClass(&Button::staticMetaObject, [&](UiControl *) { log << "button-only"; }, "onlyButtons");
    add({"onlyButtons"});
    // The log has been empty since it was cleared, so this one entry comes from the button just
    // added: the name exists for Button only, and DerivedButton gets its own default.
    QCOMPARE(log, QStringList{"default"});
    QVERIFY(theme->hasInitializer(kind, "red"));
    QVERIFY(!theme->hasInitializer(kind, "blue"));
}

void TestTheme::derivedKindsAndRoot()
{
    UiTestEnv env;
    QStringList log;
    // Logs the class name of the actual control, which shows that one registration serves both the
    // derived and the plain button.
    env.theme->setInitializerForClassAndSubclasses(&Button::staticMetaObject, [&](UiControl *c) { log << c->metaObject()->className(); });
    env.root->addChild(new DerivedButton);
    env.root->addChild(new Button);
    QCOMPARE(log, (QStringList{"DerivedButton", "Button"}));

    // A theme rooted at a container styles only what stands below it, and leaves the
    // stage colour alone.
    auto *container = new Sprite;
    env.root->addChild(container);
    LumPavetaMobileTheme inner(container);
    QVERIFY(!inner.stageColor.isValid());
    QVERIFY(env.theme->stageColor == QColor(0x33, 0x33, 0x33));
    // Points the global at a local theme, so it has to be set back before this method returns and
    // the local one is destroyed.
    Global::theme = &inner;
    auto *inside = new Button;
    container->addChild(inside);
    auto *outside = new Button;
    env.root->addChild(outside);
    QCOMPARE(inside->currentSkin().name, QStringLiteral("button-up-skin"));
    // Standing beside the container and not below it, this button gets no skin from the inner
    // theme.
    QVERIFY(outside->currentSkin().isNull());
    Global::theme = env.theme.get();
}

void TestTheme::smallScaleButtonKeepsTouchArea()
{
    // A density of 132 on a tablet is half the reference of 264.
    UiTestEnv env(1, 1, 132, true); // scale 0.5
    auto *b = new Button;
    env.root->addChild(b);
    QVERIFY(b->width() >= 30 && b->height() >= 30);
    QVERIFY(b->touchRect().width() >= 44 && b->touchRect().height() >= 44);
    // The touch area is centred on the drawn button and is hit.
    const QPointF outsideDrawn(b->width() / 2, -5);
    QVERIFY(!b->drawnRect().contains(outsideDrawn));
    QVERIFY(b->shape().contains(outsideDrawn));
    // The scene finds items by their shape, so the wider shape is what lets a touch outside the
    // picture reach the button.
    QVERIFY(env.scene.items(b->mapToScene(outsideDrawn)).contains(b));
}

void TestTheme::regionsOfTheAtlas()
{
    UiTestEnv env;
    // Every region the theme cuts has a picture in the embedded atlas.
    QStringList missing;
    // Gathers every missing name first, so that one failure lists them all.
    for (const QString &n : LumPavetaMobileTheme::atlasRegionNames())
        if (env.theme->atlasTexture(n).isNull())
            missing << n;
    // With an empty atlas no region could be found, so the test is skipped before the list is
    // judged.
    if (env.theme->atlas().isEmpty())
        QSKIP("the theme atlas is not built into this test");
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(", ")));
}

void TestTheme::atlasImageAndDisposal()
{
    UiTestEnv env;
    if (env.theme->atlas().isEmpty())
        QSKIP("the theme atlas is not built into this test");
    // The decoded image is kept only where lost GPU contexts are restored.
    QVERIFY(env.theme->atlasBitmapData.isNull());
    LumPavetaMobileTheme::Device d;
    d.restoresLostContexts = true;
    // Has to come before the next theme is constructed, which then keeps its decoded image.
    LumPavetaMobileTheme::setDeviceOverride(d);
    LumPavetaMobileTheme keeping;
    QVERIFY(!keeping.atlasBitmapData.isNull());
    keeping.dispose();
    QVERIFY(keeping.isDisposed());
    QVERIFY(keeping.atlasBitmapData.isNull());
    QVERIFY(keeping.atlas().isEmpty());
    keeping.dispose(); // twice: nothing more
    // The disposed theme is a local object, so the global must point at the environment's theme
    // from here on.
    Global::theme = env.theme.get();

    // The modal overlay of the toolkit's pop-ups.
    std::unique_ptr<Quad> overlay(LumPavetaMobileTheme::popUpOverlayFactory());
    QCOMPARE(overlay->size(), QSizeF(100, 100));
    QCOMPARE(overlay->color(), QColor(0x29, 0x24, 0x1E));
    QCOMPARE(overlay->alpha(), 0.8);
}

QTEST_MAIN(TestTheme)
#include "tst_Theme.moc"
