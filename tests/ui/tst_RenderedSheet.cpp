// Draws every factory button style in every state, inputs, toggles, a list, a tab bar
// and each overlay with the generated pictures, offscreen, into PNG files under the
// build tree (ui-sheets/) for a person to look at.

#include "core/Global.h"
#include "core/Scheduler.h"
#include "engine/AssetManager.h"
#include "engine/Image.h"
#include "engine/Stage.h"
#include "engine/TextField.h"
#include "ui/ActivityIndicator.h"
#include "ui/AlertPopup.h"
#include "ui/AutoClosePopup.h"
#include "ui/Button.h"
#include "ui/ButtonFactory.h"
#include "ui/Check.h"
#include "ui/DefaultListItemRenderer.h"
#include "ui/DropShadowFilter.h"
#include "ui/GlowFilter.h"
#include "ui/List.h"
#include "ui/GlowAnimation.h"
#include "ui/Header.h"
#include "ui/NumericStepper.h"
#include "ui/PageIndicator.h"
#include "ui/PhotoImageLoader.h"
#include "ui/Radio.h"
#include "ui/RoundImageLoader.h"
#include "ui/ScrollContainer.h"
#include "ui/Slider.h"
#include "ui/TextInput.h"
#include "ui/LumPavetaMobileTheme.h"
#include "ui/LumpavetaTextInput.h"
#include "ui/LumpavetaToggleSwitch.h"
#include "ui/ProgressBar.h"
#include "ui/TabBar.h"
#include "ui/TextInputFactory.h"
#include "ui/TiledRowsLayout.h"
#include "ui/UiAssets.h"
#include "ui/WaitingPopup.h"

#include <QDir>
#include <QGraphicsScene>
#include <QPainter>
#include <QtTest>

// Qt Test runs these slots in declaration order between initTestCase() and cleanupTestCase(), and
// runs overlays() once for each row of overlays_data(). The drawing slots share the asset manager,
// the theme and the virtual clock set up at the start, but each builds its own Stage and sets
// Global::WIDTH and Global::HEIGHT to match it. Most of them check just that a picture was
// written; pagedScrolling() also checks positions and signal counts.
class TestRenderedSheet : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void buttonsInputsTogglesListTabs();
    void themeDefaultsAndAvatars();
    void tilesEffectsHighlightsRadiosSliders();
    void pagedScrolling();
    void overlays_data();
    void overlays();

private:
    QString save(Stage &stage, const QString &name);
    // Folder of the PNG files. It is filled in by initTestCase(), so save() must not run before
    // that.
    QString m_out;
    // Owned here through a plain pointer and deleted in cleanupTestCase(); Global::assetManager
    // points to the same object without owning it.
    AssetManager *m_assets = nullptr;
    // While this lives, time moves only when a test calls advance() or runUntilIdle(), so an
    // animation can be drawn at an exact moment.
    std::unique_ptr<ScopedVirtualScheduler> m_vs;
    std::unique_ptr<LumPavetaMobileTheme> m_theme;
};

// A skip or a failure in here keeps the drawing slots from running, so they can rely on the
// pictures, the theme and the clock being there.
void TestRenderedSheet::initTestCase()
{
    const QString bin = qEnvironmentVariable("LUMPAVETA_TEST_BINARY_DIR");
    // The empty case is tested first, since otherwise the folder looked for would be
    // "/assets/images/2x" at the root of the file system.
    if (bin.isEmpty() || !QDir(bin + "/assets/images/2x").exists())
        QSKIP("the generated pictures are not in this build tree");
    m_out = bin + "/ui-sheets";
    QDir().mkpath(m_out);
    // The virtual scheduler is in place before the queue is started, so runUntilIdle() below can
    // drive the loading to its end within this method.
    m_vs = std::make_unique<ScopedVirtualScheduler>();
    // Texture factor 2 goes with the 2x folder tested above and the AssetManager(2) below. With a
    // scale of 1.5, a 2x picture is drawn at 1.5 / 2 = 0.75 of its pixel size, as the card in
    // tilesEffectsHighlightsRadiosSliders() is.
    Global::SCALEFACTOR = 1.5;
    Global::TEXTURE_FACTOR = 2;
    AssetManager::setAssetsRoot(bin + "/assets");
    m_assets = new AssetManager(2);
    Global::assetManager = m_assets;
    m_assets->enqueueImages();
    bool done = false;
    // The callback gets the progress as a ratio, and only a value of 1 or more counts as finished.
    // The lambda writes to a local by reference, so the queue has to be run to its end before this
    // method returns.
    m_assets->loadQueue([&](double r) { done = r >= 1; });
    (*m_vs)->runUntilIdle();
    QVERIFY(done);
    // A finished queue does not by itself show that the names resolve, so one known picture is
    // looked up by the route the controls use.
    QVERIFY(!UiAssets::texture("btn_white").isNull());
    // The override is set before the theme is constructed, so the theme can start from a fixed 326
    // dpi instead of the density of the machine running the test.
    LumPavetaMobileTheme::Device d;
    d.dpi = 326;
    LumPavetaMobileTheme::setDeviceOverride(d);
    m_theme = std::make_unique<LumPavetaMobileTheme>();
    Global::theme = m_theme.get();
}

void TestRenderedSheet::cleanupTestCase()
{
    // The global pointers are cleared first, so nothing can reach the theme or the assets through
    // them during destruction. The theme goes before the assets and the clock goes last, the
    // reverse of the order of creation. After an early skip the members are still null, which
    // reset() and delete accept.
    Global::theme = nullptr;
    Global::assetManager = nullptr;
    m_theme.reset();
    delete m_assets;
    m_vs.reset();
    AssetManager::setAssetsRoot(QString());
}

// Paints the stage one scene unit to one pixel and returns the path of the file, or a null string
// if it could not be written. The callers do the checking because QVERIFY leaves with a bare
// return, which does not fit a function that has a result.
QString TestRenderedSheet::save(Stage &stage, const QString &name)
{
    QImage img(stage.stageWidth(), stage.stageHeight(), QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it has to be filled before painting. The dark grey
    // also lets the white captions stand out.
    img.fill(QColor(0x33, 0x33, 0x33));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The empty target rectangle means the whole image. The source rectangle is given because the
    // default is the bounds of the scene, and items reaching past the stage would then change the
    // scale.
    stage.scene()->render(&p, QRectF(), QRectF(0, 0, stage.stageWidth(), stage.stageHeight()));
    // The painter has to let go of the image before it is saved.
    p.end();
    const QString path = m_out + "/" + name + ".png";
    if (!img.save(path))
        return QString();
    return path;
}

// The left part is a grid with one row per style and one column per state. Columns are 250 apart
// from x 230 and rows 44 apart from y 30, so 31 styles fit: the last would start at 30 + 30 * 44 =
// 1350 on a sheet 1400 high. More styles than that need a taller stage.
void TestRenderedSheet::buttonsInputsTogglesListTabs()
{
    Global::WIDTH = 1960;
    Global::HEIGHT = 1400;
    Stage stage(1960, 1400);
    Sprite *root = stage.root();
    const QStringList styles = ButtonFactory::looks().keys();
    QStringList sorted = styles;
    // Sorting by name keeps the rows in the same place from run to run, whatever order the keys
    // come in, so two sheets can be compared.
    sorted.sort();
    // The position in this list selects the state in the inner loop below: 1 is pressed, 2 and 4
    // are selected, 3 and 4 are disabled. Index 4 therefore gets both calls; a new state has to be
    // added to those conditions too.
    const QStringList states{"up", "down", "selected", "disabled", "disabled+selected"};
    for (int c = 0; c < states.size(); ++c) {
        auto *h = new TextField(200, 20, states[c], "Arial", 14, Qt::white, true);
        h->setPos(230 + c * 250, 4);
        root->addChild(h);
    }
    int row = 0;
    for (const QString &style : sorted) {
        const int y = 30 + row * 44;
        auto *name = new TextField(220, 40, style, "Arial", 13, Qt::white);
        name->setHAlign(TextField::Left);
        name->setPos(6, y);
        root->addChild(name);
        // A look without a nine-slice is treated as a fixed picture: it is made 26 x 26 instead of
        // 150 x 26 and gets no text, unless its name contains "transparent", in which case it
        // keeps the label.
        const bool picture = !ButtonFactory::looks().value(style).nineSlice;
        for (int c = 0; c < states.size(); ++c) {
            Button *b = ButtonFactory::createButton(style, root, picture && !style.contains("transparent") ? QString() : "Jogar",
                                                    false, picture ? 26 : 150, 26, 14);
            b->setPos(230 + c * 250, y);
            // No release follows, so the button is still held down when the sheet is drawn.
            if (c == 1)
                b->press();
            if (c == 2 || c == 4)
                b->setSelected(true);
            if (c >= 3)
                b->setEnabled(false);
        }
        ++row;
    }
    // Inputs, toggles, a check, a progress bar, a list and a tab bar on the right.
    const qreal x0 = 1540;
    qreal y = 30;
    // Here h is the distance to the next control, not the height of this one. The steps put the
    // controls at y 30, 80, 130, 180, 310, 380, 450 and 520 and leave y at 560, clear of the list
    // at 620.
    auto place = [&](UiControl *c, qreal h) { c->setPos(x0 - 20, y); y += h; };
    auto *name = TextInputFactory::createTextInput(TextInputFactory::NAME_TEXT_INPUT_THEME, root, "Usuário", false, false, 230, 40);
    place(name, 50);
    auto *pass = TextInputFactory::createTextInput(TextInputFactory::PASSWORD_TEXT_INPUT_THEME, root, "Senha", false, true, 230, 40);
    pass->setText("segredo");
    place(pass, 50);
    auto *off = TextInputFactory::createTextInput(TextInputFactory::DEFAULT_TEXT_INPUT_THEME, root, "Desativado", false, false, 230, 40);
    off->setEnabled(false);
    place(off, 50);
    auto *msg = TextInputFactory::createTextInput(TextInputFactory::DEFAULT_TEXT_INPUT_THEME, root, "Sua mensagem", false, false, 230, 120, 14);
    place(msg, 130);
    auto *on = new LumpavetaToggleSwitch;
    on->setSelected(true);
    root->addChild(on);
    on->setSize(100, 60);
    place(on, 70);
    auto *offSw = new LumpavetaToggleSwitch;
    root->addChild(offSw);
    offSw->setSize(100, 60);
    place(offSw, 70);
    auto *check = new Check;
    check->setLabel("Convidar");
    check->setSelected(true);
    root->addChild(check);
    place(check, 70);
    auto *bar = new ProgressBar;
    root->addChild(bar);
    bar->setValue(0.6);
    place(bar, 40);

    auto *list = new List;
    QVariantList items;
    // Gives eight rows, from "Jogador 1" with 1500 down to "Jogador 8" with 1500 - 7 * 37 = 1241.
    for (int i = 0; i < 8; ++i)
        items << QVariantMap{{"label", QStringLiteral("Jogador %1").arg(i + 1)}, {"accessory", QString::number(1500 - i * 37)}};
    list->setDataProvider(items);
    root->addChild(list);
    list->setSize(430, 360);
    // The selection comes after the data, so index 1 refers to an existing row, the second.
    list->setSelectedIndex(1);
    list->setPos(1500, 620);
    auto *tabs = new TabBar;
    tabs->setLabels({"Amigos", "Geral", "Semana"});
    root->addChild(tabs);
    tabs->setSize(430, 88);
    // With the middle tab selected and the last one disabled, the three tabs show a plain, a
    // selected and a disabled look side by side.
    tabs->setSelectedIndex(1);
    tabs->tabs()[2]->setEnabled(false);
    tabs->setPos(1500, 1000);

    const QString path = save(stage, "controls");
    QVERIFY(!path.isEmpty());
    // Prints the path so that whoever runs the test can open the picture.
    qInfo("sheet: %s", qPrintable(path));
}

// Apart from the header's width, the standard controls are given no size here, so the sheet shows
// the sizes they arrive at by themselves. Rows start at y 110, 200, 300, 410 and 510; the last
// holds the glow, 160 high, which ends at 670 of 720.
void TestRenderedSheet::themeDefaultsAndAvatars()
{
    // The theme's own looks (scale 1) and the glow and avatar views.
    Global::WIDTH = 960;
    Global::HEIGHT = 720;
    Stage stage(960, 720);
    Sprite *root = stage.root();
    auto *header = new Header;
    header->setTitle("Ranking");
    root->addChild(header);
    header->setWidth(960);
    qreal y = 110;
    // The empty first entry stands for the button without a style name, so the default look is
    // drawn beside the named ones.
    const QStringList variants{QString(), LumPavetaMobileTheme::ALTERNATE_NAME_CALL_TO_ACTION_BUTTON,
                               LumPavetaMobileTheme::ALTERNATE_NAME_QUIET_BUTTON, LumPavetaMobileTheme::ALTERNATE_NAME_DANGER_BUTTON,
                               LumPavetaMobileTheme::ALTERNATE_NAME_BACK_BUTTON, LumPavetaMobileTheme::ALTERNATE_NAME_FORWARD_BUTTON};
    qreal x = 20;
    for (const QString &v : variants) {
        auto *b = new Button;
        if (!v.isEmpty())
            b->addStyleName(v);
        // The label is the second part of the style name between dashes: a name of the form a-b-c
        // gives "b". A name without a dash would give an empty label.
        b->setLabel(v.isEmpty() ? "Botão" : v.section('-', 1, 1));
        root->addChild(b);
        b->setPos(x, y);
        // The width is read after the style, the label and the parent are set, as it depends on
        // them and decides where the next button starts.
        x += b->width() + 16;
    }
    y += 90;
    for (int i = 0; i < 2; ++i) {
        auto *r = new Radio;
        r->setLabel(i ? "Selecionado" : "Opção");
        r->setSelected(i == 1);
        root->addChild(r);
        r->setPos(20 + i * 260, y);
    }
    auto *check = new Check;
    check->setLabel("Convidar");
    root->addChild(check);
    check->setPos(540, y);
    y += 100;
    auto *input = new TextInput;
    input->setPrompt("Digite aqui");
    root->addChild(input);
    input->setPos(20, y);
    auto *search = new TextInput;
    search->addStyleName(LumPavetaMobileTheme::ALTERNATE_NAME_SEARCH_TEXT_INPUT);
    search->setPrompt("Buscar");
    root->addChild(search);
    search->setPos(320, y);
    auto *stepper = new NumericStepper;
    root->addChild(stepper);
    stepper->setValue(3);
    stepper->setPos(640, y);
    y += 110;
    auto *pages = new PageIndicator;
    pages->setPageCount(4);
    pages->setSelectedIndex(1);
    root->addChild(pages);
    pages->setPos(20, y);
    auto *slider = new Slider;
    root->addChild(slider);
    slider->setValue(0.4);
    slider->setPos(320, y);
    y += 100;
    auto *glow = new GlowAnimation(120, 160);
    root->addChild(glow);
    glow->setPos(20, y);
    // The loaders get an empty address, so the sheet does not depend on fetching a photo. Of the
    // two PhotoImageLoader views one names a picture, "robot_2", and the other names none, which
    // puts both cases side by side.
    auto *round = new RoundImageLoader(QString(), 60, 60);
    root->addChild(round);
    round->setPos(200, y);
    auto *seat = new PhotoImageLoader(QString(), 40, 40, "robot_2");
    root->addChild(seat);
    seat->setPos(320, y);
    auto *noPhoto = new PhotoImageLoader(QString(), 40, 40);
    root->addChild(noPhoto);
    noPhoto->setPos(420, y);
    const QString path = save(stage, "theme-defaults");
    QVERIFY(!path.isEmpty());
}

void TestRenderedSheet::tilesEffectsHighlightsRadiosSliders()
{
    // A friends-like grid of tiles and a paged one, the glow and the drop shadows, the
    // turn strips, and radios and sliders in each state.
    Global::WIDTH = 1280;
    Global::HEIGHT = 960;
    Stage stage(1280, 960);
    Sprite *root = stage.root();
    auto caption = [&](const QString &t, qreal x, qreal y) {
        auto *c = new TextField(400, 24, t, "Arial", 14, Qt::white, true);
        c->setHAlign(TextField::Left);
        c->setPos(x, y);
        root->addChild(c);
    };
    // Makes n entries labelled from 1, so the number on a tile tells its place in the data and the
    // order of filling can be read off the sheet.
    auto tiles = [](int n) {
        QVariantList items;
        for (int i = 0; i < n; ++i)
            items << QVariantMap{{"label", QString::number(i + 1)}};
        return items;
    };
    // Tiles in rows: gaps 10 across and -10 down, margins top 10, left 13, right 0,
    // bottom 10, centred, nothing selectable, scrolled to the middle.
    caption("tiled rows (48 tiles, scrolled)", 20, 10);
    auto *grid = new List;
    grid->isSelectable = false;
    // The function that sizes the renderers is assigned before the data provider, so it is there
    // when the list makes its first tiles.
    grid->itemRendererProperties = [](DefaultListItemRenderer *r) { r->setSize(100, 70); };
    TiledRowsLayout rows;
    rows.horizontalGap = 10;
    // With tiles 70 high this gives a row pitch of 70 - 10 = 60, so neighbouring rows overlap by
    // 10.
    rows.verticalGap = -10;
    // QMarginsF takes left, top, right, bottom, which is not the order of the comment above.
    rows.padding = QMarginsF(13, 10, 0, 10);
    rows.verticalAlign = TiledRowsLayout::AlignMiddle;
    rows.useSquareTiles = false;
    grid->setLayout(rows);
    grid->setDataProvider(tiles(48));
    root->addChild(grid);
    grid->setSize(600, 330);
    grid->setPos(20, 40);
    // The scroll range depends on both the tiles and the size of the view, so the middle can be
    // found only after setDataProvider() and setSize().
    grid->scrollToPosition(0, grid->maxVerticalScrollPosition() / 2);
    caption("tiled rows, 20 tiles in horizontal pages (the first shown)", 660, 10);
    auto *paged = new List;
    paged->isSelectable = false;
    paged->horizontalScrollPolicy = Scroller::ScrollOn;
    paged->verticalScrollPolicy = Scroller::ScrollOff;
    paged->itemRendererProperties = [](DefaultListItemRenderer *r) { r->setSize(100, 70); };
    TiledRowsLayout pages;
    // Inside the padding the view of 560 x 250 leaves 540 x 230. Five tiles across take 5 * 100 +
    // 4 * 8 = 532 and three down take 3 * 70 + 2 * 8 = 226, so there is room for 15 on a page and
    // 20 tiles need a second one. Changing a gap, the padding or the tile size can change that
    // count.
    pages.horizontalGap = 8;
    pages.verticalGap = 8;
    pages.padding = QMarginsF(10, 10, 10, 10);
    pages.verticalAlign = TiledRowsLayout::AlignMiddle;
    pages.useSquareTiles = false;
    pages.paging = TiledRowsLayout::PagingHorizontal;
    paged->setLayout(pages);
    paged->setDataProvider(tiles(20));
    root->addChild(paged);
    paged->setSize(560, 250);
    paged->setPos(660, 40);
    auto *dots = new PageIndicator;
    // The page count is asked for after the list has its size, since that decides how many tiles
    // go on a page.
    dots->setPageCount(paged->pageCount());
    root->addChild(dots);
    // 660 + 280 is the middle of the list, which is 560 wide. The width of the dots follows from
    // their number, so setPageCount() comes first.
    dots->setPos(660 + 280 - dots->width() / 2, 300);

    // Effects.
    const qreal ey = 400;
    caption("glow: card (2, blur 2), seat (3, blur 5)", 20, ey);
    auto *card = new Image(m_assets->getTexture("cards_AC"));
    // The scale factor over the texture factor from initTestCase(): the 2x picture is drawn at
    // 0.75 of its pixel size.
    card->setScale(1.5 / 2);
    root->addChild(card);
    card->setPos(40, ey + 40);
    // An item takes ownership of its graphics effect and an effect can sit on one item at a time,
    // so each item here gets a new one.
    card->setGraphicsEffect(new GlowFilter(QColor(0xFF, 0xFF, 0x00), 2, 2, 0.5));
    auto *seat = new PhotoImageLoader(QString(), 40, 40, "robot_1");
    root->addChild(seat);
    seat->setPos(160, ey + 60);
    seat->setGraphicsEffect(new GlowFilter(QColor(0xFF, 0xFF, 0x00), 3, 5, 0.5));
    caption("drop shadow: text, photo; photo without", 360, ey);
    // A light ground, added before the text and the photos so that it lies beneath them; a black
    // shadow would hardly show on the dark grey of the sheet.
    auto *light = new Quad(340, 110, QColor(0xE1, 0xE1, 0xE1));
    light->setPos(360, ey + 30);
    root->addChild(light);
    auto *points = new TextField(120, 40, "+15", "Arial Bold", 28, QColor(0x33, 0x99, 0x33), true);
    root->addChild(points);
    points->setPos(380, ey + 50);
    points->setGraphicsEffect(new DropShadowFilter);
    auto *photo = new RoundImageLoader(QString(), 57, 57);
    root->addChild(photo);
    photo->setPos(530, ey + 45);
    photo->setGraphicsEffect(new DropShadowFilter(0, 0, Qt::black, 0.5, 1));
    auto *plainPhoto = new RoundImageLoader(QString(), 57, 57);
    root->addChild(plainPhoto);
    plainPhoto->setPos(615, ey + 45);

    // Turn strips: plain along the bottom, mirrored along the top, and the vertical ones.
    caption("turn strips: plain, mirrored, vertical", 720, ey);
    // Draws the named picture stretched to w x h over a green ground of the same size, so that
    // transparent parts of it show as green.
    auto strip = [&](const QString &name, qreal x, qreal y, qreal w, qreal h) {
        auto *back = new Quad(w, h, QColor(0x1b, 0x5e, 0x20));
        back->setPos(x, y);
        root->addChild(back);
        auto *img = new Image(m_assets->getTexture(name));
        root->addChild(img);
        img->setWidth(w);
        img->setHeight(h);
        img->setPos(x, y);
    };
    strip("highlight", 720, ey + 40, 480, 110);
    strip("highlight_mirror", 720, ey + 160, 480, 110);
    strip("highlight_vertical", 1210, ey + 40, 30, 230);
    strip("highlight_vertical_mirror", 1245, ey + 40, 30, 230);

    // Radios and sliders.
    const qreal ry = 700;
    caption("radio: up, selected, down, disabled, disabled+selected", 20, ry);
    for (int i = 0; i < 5; ++i) {
        // The index chooses the state in the order of the caption: 1 selected, 2 pressed, 3
        // disabled, 4 disabled and selected. The list of labels needs one entry for each pass of
        // the loop.
        auto *r = new Radio;
        r->setLabel(QStringList{"Opção", "Sim", "Toque", "Não", "Fixo"}[i]);
        r->setSelected(i == 1 || i == 4);
        root->addChild(r);
        r->setPos(20 + i * 130, ry + 30);
        if (i == 2)
            r->press();
        if (i >= 3)
            r->setEnabled(false);
    }
    caption("check beside them: up, selected", 680, ry);
    for (int i = 0; i < 2; ++i) {
        auto *c = new Check;
        c->setLabel(i ? "Sim" : "Opção");
        c->setSelected(i == 1);
        root->addChild(c);
        c->setPos(680 + i * 160, ry + 30);
    }
    caption("slider: 0.2, 0.7, disabled 0.5; vertical 0.3", 20, ry + 110);
    const qreal values[] = {0.2, 0.7, 0.5};
    for (int i = 0; i < 3; ++i) {
        auto *sl = new Slider;
        root->addChild(sl);
        sl->setValue(values[i]);
        sl->setPos(20 + i * 300, ry + 150);
        if (i == 2)
            sl->setEnabled(false);
    }
    auto *vertical = new Slider;
    // A plain field, so it is set before the slider joins the stage and gets its value; assigning
    // it later would not by itself announce a change.
    vertical->direction = Slider::Vertical;
    root->addChild(vertical);
    vertical->setValue(0.3);
    vertical->setPos(960, ry + 20);

    const QString path = save(stage, "tiles-effects-strips");
    QVERIFY(!path.isEmpty());
}

// The four rows share one virtual clock, so the order of the calls decides the state each is drawn
// in. The settled row finishes first, then the stopped one is cut short, and the last two overlap
// so that both are in motion when the clock halts. With pages 480 wide, the scroll range is 3 *
// 480 = 1440.
void TestRenderedSheet::pagedScrolling()
{
    // A horizontal scroller of four pages with its page indicator, in the states a user
    // sees: released between two pages and snapping, come to rest on a page, half way
    // through an animated scroll, and stopped during one.
    Global::WIDTH = 1280;
    Global::HEIGHT = 900;
    Stage stage(1280, 900);
    Sprite *root = stage.root();
    const qreal pw = 480, ph = 150;
    // Refers to the parts of one row without owning them: the scroller, the dots and the caption
    // are children of the stage's root.
    struct Row
    {
        ScrollContainer *scroller;
        PageIndicator *dots;
        TextField *caption;
        // Number of scrollComplete signals so far, shown in the caption and checked for the
        // settled row.
        int completes = 0;
    };
    QList<Row *> rows;
    // Rows are 220 apart, so the fourth starts at y 680 and its view ends at 680 + 30 + 150 = 860,
    // which leaves room for the dots on a stage 900 high.
    auto makeRow = [&](int i) {
        auto *r = new Row;
        const qreal y = 20 + i * 220;
        r->caption = new TextField(1200, 24, QString(), "Arial", 14, Qt::white, true);
        r->caption->setHAlign(TextField::Left);
        r->caption->setPos(20, y);
        root->addChild(r->caption);
        auto *c = new ScrollContainer;
        c->layout = ScrollContainer::HorizontalLayout;
        c->verticalScrollPolicy = Scroller::ScrollOff;
        c->horizontalScrollPolicy = Scroller::ScrollOn;
        c->snapToPages = true;
        root->addChild(c);
        const QRgb colours[] = {0x2e7d32, 0x1565c0, 0xc62828, 0x6a1b9a};
        for (int p = 0; p < 4; ++p) {
            auto *page = new Quad(pw, ph, QColor(colours[p]));
            auto *label = new TextField(pw, ph, QStringLiteral("página %1").arg(p + 1), "Arial Bold", 40, Qt::white, true);
            page->addChild(label);
            c->addItem(page);
        }
        c->setSize(pw, ph);
        c->setPos(20, y + 30);
        // Lays out the pages now, so that horizontalPageCount() below counts them at the size just
        // set.
        c->validate();
        // The frame is 4 larger each way and starts 2 further up and left, which leaves a border
        // of 2 on every side. It is inserted at the scroller's own index so that it lies directly
        // beneath it and does not cover the pages.
        auto *frame = new Quad(pw + 4, ph + 4, QColor(0xE1, 0xE1, 0xE1));
        frame->setPos(18, y + 28);
        root->addChildAt(frame, root->getChildIndex(c));
        r->scroller = c;
        r->dots = new PageIndicator;
        r->dots->setPageCount(c->horizontalPageCount());
        root->addChild(r->dots);
        r->dots->setPos(20 + pw / 2 - r->dots->width() / 2, y + 30 + ph + 8);
        // The lambdas keep the bare Row pointer, so the Row must outlive any signal. The dots as
        // context end the connection when they are destroyed.
        connect(c, &Scroller::scrolled, r->dots, [r] { r->dots->setSelectedIndex(r->scroller->horizontalPageIndex()); });
        connect(c, &Scroller::scrollComplete, r->dots, [r] { ++r->completes; });
        rows << r;
        return r;
    };
    Row *snapping = makeRow(0);
    Row *settled = makeRow(1);
    Row *animated = makeRow(2);
    Row *stopped = makeRow(3);
    // m_vs is a smart pointer to a wrapper that has its own arrow operator, so calling the
    // operator by hand gives the scheduler itself.
    auto *vs = m_vs->operator->();

    // Released 60% of the way to the third page: it comes to rest there.
    settled->scroller->scrollToPosition(1.6 * pw, 0);
    // 1.6 * 480 = 768 lies nearer to 960 than to 480, so settling goes on to the third page, index
    // 2. The second of virtual time that follows must be longer than the snap.
    settled->scroller->settle();
    vs->advance(1000);
    // An animated scroll to the last page over 1 s, stopped after 0.25 s.
    stopped->scroller->scrollToPageIndex(3, 0, 1.0);
    vs->advance(250);
    stopped->scroller->stopScrolling();
    // Another over 1 s, shown half way; the released one shown half way through its snap.
    animated->scroller->scrollToPageIndex(3, 0, 1.0);
    // The two moves have to be half done at the same moment. snapDuration is in seconds, so times
    // 500 it is half the snap in milliseconds. For a snap of 0.4 s the clock goes 500 - 200 = 300,
    // the snap begins, and 200 more bring the long scroll to 500 of 1000 and the snap to 200 of
    // 400. A snap longer than 1 s would make the first step negative.
    vs->advance(500 - qint64(snapping->scroller->snapDuration * 500));
    snapping->scroller->scrollToPosition(1.6 * pw, 0);
    snapping->scroller->settle();
    vs->advance(qint64(snapping->scroller->snapDuration * 500));

    // Writes the state at the time of the call into the caption, so it runs after the last
    // advance(). Page indexes count from 0, hence the + 1.
    auto describe = [](Row *r, const QString &what) {
        r->caption->setText(QStringLiteral("%1: at x %2 of %3, page %4 of %5, %6, scroll complete %7 time(s)")
                                .arg(what)
                                .arg(qRound(r->scroller->horizontalScrollPosition()))
                                .arg(qRound(r->scroller->maxHorizontalScrollPosition()))
                                .arg(r->scroller->horizontalPageIndex() + 1)
                                .arg(r->scroller->horizontalPageCount())
                                .arg(r->scroller->isScrolling() ? "moving" : "still")
                                .arg(r->completes));
    };
    describe(snapping, "released at 60% towards page 3, half way through the snap");
    describe(settled, "released at 60% towards page 3, come to rest");
    describe(animated, "animated scroll to page 4 over 1 s, at 0.5 s");
    describe(stopped, "animated scroll to page 4 over 1 s, stopped at 0.25 s");
    const qreal snapX = snapping->scroller->horizontalScrollPosition();
    // Strictly between the release at 768 and the page at 960, which shows that the snap has begun
    // and not ended.
    QVERIFY(snapping->scroller->isScrolling() && snapX > 1.6 * pw && snapX < 2 * pw);
    QCOMPARE(settled->scroller->horizontalScrollPosition(), 2 * pw);
    // The dots are changed only by the scrolled signal, so this also checks that connection.
    QCOMPARE(settled->dots->selectedIndex(), 2);
    QCOMPARE(settled->completes, 1);
    QVERIFY(animated->scroller->isScrolling());
    QVERIFY(!stopped->scroller->isScrolling());
    // Both rows began the same scroll from 0 to 1440 over 1 s, so the one stopped at 250 ms has to
    // be behind the one seen at 500 ms.
    QVERIFY(stopped->scroller->horizontalScrollPosition() > 0
            && stopped->scroller->horizontalScrollPosition() < animated->scroller->horizontalScrollPosition());

    const QString path = save(stage, "paged-scrolling");
    QVERIFY(!path.isEmpty());
    // The two moves still running are stopped before the rows are deleted, because their signals
    // would reach lambdas that use the deleted Row.
    animated->scroller->stopScrolling();
    snapping->scroller->stopScrolling();
    // Frees just the Row structures; the controls go with the stage when the method returns.
    qDeleteAll(rows);
}

void TestRenderedSheet::overlays_data()
{
    // The value picks the branch in overlays() and becomes part of the file name. The last branch
    // there has no test of its own, so a new value without a branch would draw the activity
    // indicator.
    QTest::addColumn<QString>("which");
    QTest::newRow("alert") << "alert";
    QTest::newRow("alert-multiline") << "alert-multiline";
    QTest::newRow("alert-long") << "alert-long";
    QTest::newRow("alert-noitems") << "alert-noitems";
    QTest::newRow("waiting") << "waiting";
    QTest::newRow("toast") << "toast";
    QTest::newRow("activity") << "activity";
}

void TestRenderedSheet::overlays()
{
    QFETCH(QString, which);
    Global::WIDTH = 720;
    Global::HEIGHT = 480;
    Stage stage(720, 480);
    // Text on a ground as large as the stage, so the sheet shows how much of the game each overlay
    // covers.
    auto *table = new TextField(720, 480, "mesa de jogo", "Arial", 40, QColor(80, 160, 80));
    stage.root()->addChild(table);
    if (which == "alert")
        AlertPopup::show("Deseja realmente sair?", "Sair", {{"Sim", "redButton", nullptr}, {"Não", QString(), nullptr}});
    else if (which == "alert-multiline")
        AlertPopup::show("Não foi possível entrar.\nVerifique o usuário e a senha.\r\nTente de novo.", "Erro",
                         {{"OK", QString(), nullptr}});
    else if (which == "alert-long")
        AlertPopup::show(QString("Uma mensagem muito longa do servidor que passa de muitas linhas. ").repeated(12), "Aviso",
                         {{"OK", "greenButton", nullptr}});
    else if (which == "alert-noitems")
        AlertPopup::show("Sem botões: toque fora para fechar.", "Aviso", {}, "redTitleBackground");
    else if (which == "waiting")
        WaitingPopup::show("Aguardando jogadores...", nullptr, {{"Cancelar", "redButton", nullptr}}, 0, false);
    else if (which == "toast")
        AutoClosePopup::show("Não tem cartas no lixo", 3000);
    else
        ActivityIndicator::showActivityIndicator();
    (*m_vs)->advance(200);
    // Only 200 ms of virtual time have passed, well under the 3000 given to the toast, so it is
    // still up.
    const QString path = save(stage, "overlay-" + which);
    QVERIFY(!path.isEmpty());
    // These run for every row whichever overlay it showed, so they must accept having nothing to
    // hide.
    WaitingPopup::hide();
    AutoClosePopup::hide();
    ActivityIndicator::hideActivityIndicator();
    // Objects given to deleteLater() would otherwise wait for the event loop; deleting them here
    // happens while the stage they were shown on still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The .moc file is included below because the class with Q_OBJECT is declared in this source file
// and not in a header.
QTEST_MAIN(TestRenderedSheet)
#include "tst_RenderedSheet.moc"
