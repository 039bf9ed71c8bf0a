/*
 * Builds the look of the toolkit's controls and hands it out control by control. Construction
 * works out one scale from the screen density, derives the text formats from it, cuts the atlas
 * picture into named regions, wraps those in skins, and lastly registers a style function per
 * control kind and style name. applyStyles later looks up the functions that fit a control and
 * runs them; they copy the stored formats and skins into the control and multiply their design
 * sizes by the scale. That order matters, since the style functions read what the earlier steps
 * stored. A device override has to be in place before a theme is constructed, because the scale
 * and the tablet flag are worked out only then.
 */
#include "ui/LumPavetaMobileTheme.h"

#include "core/Global.h"
#include "engine/Quad.h"
#include "engine/Stage.h"
#include "ui/UiControl.h"

#include <QFile>
#include <QGraphicsScene>
#include <QGuiApplication>
#include <QScreen>
#include <QLineEdit>
#include <QXmlStreamReader>
#include <cmath>
#include <limits>

namespace {
// Shared by every theme in the process. While it holds a value, currentDevice returns that value
// whole and neither asks the screen nor sets the Android flag.
std::optional<LumPavetaMobileTheme::Device> g_deviceOverride;
const QString kSemibold = QStringLiteral("SourceSansProSemibold");
const QString kRegular = QStringLiteral("SourceSansPro");
}

// Passing an empty optional goes back to the real screen. A theme that already exists keeps its
// scale and tablet flag, so the override affects only themes constructed afterwards.
void LumPavetaMobileTheme::setDeviceOverride(const std::optional<Device> &d)
{
    g_deviceOverride = d;
}

// Builds the description afresh on each call. Without a primary screen, the density and tablet
// flag keep the defaults of Device, and computeScale then has to cope with whatever density that
// is.
LumPavetaMobileTheme::Device LumPavetaMobileTheme::currentDevice()
{
    if (g_deviceOverride)
        return *g_deviceOverride;
    Device d;
    if (QScreen *s = QGuiApplication::primaryScreen()) {
        d.dpi = s->physicalDotsPerInch();
        // A tablet has a screen of at least 5 inches across its diagonal.
        const QSizeF mm = s->physicalSize();
        // physicalSize is in millimetres, and 25.4 of them make an inch. A screen of 120 by 70 mm
        // has a diagonal of about 138.9 mm, or 5.5 inches, and counts as a tablet; one of 100 by
        // 60 mm comes to about 4.6 inches and does not.
        const double inches = std::hypot(mm.width(), mm.height()) / 25.4;
        d.tablet = inches >= 5.0 && s->size().width() > 0;
    }
#ifdef Q_OS_ANDROID
    // The flag makes initialize keep the decoded atlas image in atlasBitmapData. On other
    // platforms it keeps its default unless an override sets it.
    d.restoresLostContexts = true;
#endif
    return d;
}

// Turns a density into the factor that the design sizes are multiplied by. With scaleToDPI the
// result is density divided by the reference for a tablet or a phone, so a screen at half the
// reference gives 0.5 and a 60-unit button becomes 30. Without it the scale stays 1 and
// originalDPI receives the screen's own density. The pointer may be null when the caller wants
// only the scale.
double LumPavetaMobileTheme::computeScale(const Device &d, bool scaleToDPI, int *originalDPI)
{
    // A content scale factor of 0 or less is replaced by 1, which avoids a division by zero or a
    // negative density. A density of 400 with a factor of 2 counts as 200.
    const double reported = d.dpi / (d.contentScaleFactor > 0 ? d.contentScaleFactor : 1);
    // A screen that reports no usable density (no physical size gives infinity or
    // not-a-number; 0 or less; more than an integer holds) counts as one at the
    // reference density, so the scale is 1 instead of 0, negative or undefined.
    const int reference = d.tablet ? ORIGINAL_DPI_IPAD_RETINA : ORIGINAL_DPI_IPHONE_RETINA;
    // The range is checked before the cast because converting a double that does not fit an int is
    // undefined. The lower limit is 1 and not 0 since the cast drops the fraction: 0.7 would
    // become 0 and give a scale of 0, while 326.9 simply becomes 326.
    const int density = std::isfinite(reported) && reported >= 1 && reported < double(std::numeric_limits<int>::max())
                            ? int(reported)
                            : reference;
    int original = density;
    double s = 1;
    if (scaleToDPI) {
        original = reference;
        // The cast to double forces a floating-point division; two integers would give 0 for every
        // density below the reference.
        s = double(density) / original;
    }
    if (originalDPI)
        *originalDPI = original;
    return s;
}

// Returns the shared pointer as it stands, so the result can be null, for instance after the
// destructor of the current theme has cleared it.
LumPavetaMobileTheme *LumPavetaMobileTheme::current()
{
    return Global::theme;
}

// A null container means that the theme covers the whole stage: initializeRoot and colourStage
// then set the background colour, and isBelowRoot accepts any control in a scene. With a
// container, only that item and its descendants belong to the theme. All loading and registering
// happens before the constructor returns.
LumPavetaMobileTheme::LumPavetaMobileTheme(QGraphicsItem *container, bool scaleToDPI, QObject *parent)
    : QObject(parent), m_root(container), _scaleToDPI(scaleToDPI)
{
    initialize();
}

// The shared pointer is cleared only if it still names this theme. Destroying an older or
// temporary theme must not unset another one that has become current.
LumPavetaMobileTheme::~LumPavetaMobileTheme()
{
    dispose();
    if (Global::theme == this)
        Global::theme = nullptr;
}

// May be called early and runs again from the destructor, where the flag turns the second call
// into a no-op. It drops the region pictures, the kept atlas image and the list of stages. The
// skin members and the registered styles stay, but atlasTexture finds no region from here on.
void LumPavetaMobileTheme::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    m_regions.clear();
    atlasBitmapData = QImage();
    m_colouredStages.clear();
}

// These three formats have a fixed size of 16 and take nothing from initialize, so the scale does
// not affect them. They differ only in colour: white for drawn text, black for the editors.
TextFormat LumPavetaMobileTheme::textRendererFactory() { return TextFormat(QStringLiteral("Arial"), 16, 0xFFFFFF); }
TextFormat LumPavetaMobileTheme::textEditorFactory() { return TextFormat(QStringLiteral("Arial"), 16, 0x000000); }
TextFormat LumPavetaMobileTheme::stepperTextEditorFactory() { return TextFormat(QStringLiteral("Arial"), 16, 0x000000); }

// Returns a newly allocated quad with no parent and no scene, so the caller has to place it and
// take charge of its lifetime.
Quad *LumPavetaMobileTheme::popUpOverlayFactory()
{
    auto *q = new Quad(100, 100, QColor::fromRgb(MODAL_OVERLAY_COLOR));
    q->setAlpha(MODAL_OVERLAY_ALPHA);
    return q;
}

// Lists the region names that initialize and sliderInitializer look up. Keep it in step with them:
// a look-up with a name that the atlas lacks does not stop anything, it only produces a skin
// around a null pixmap, so a spelling slip is easy to miss.
QStringList LumPavetaMobileTheme::atlasRegionNames()
{
    return {QStringLiteral("background-skin"), QStringLiteral("background-inset-skin"), QStringLiteral("background-disabled-skin"),
            QStringLiteral("background-focused-skin"), QStringLiteral("background-down-skin"), QStringLiteral("progressbar_background"),
            QStringLiteral("progressbar_fill"), QStringLiteral("background-popup-skin"), QStringLiteral("button-up-skin"),
            QStringLiteral("button-down-skin"), QStringLiteral("button-disabled-skin"), QStringLiteral("button-selected-up-skin"),
            QStringLiteral("button-selected-disabled-skin"), QStringLiteral("button-call-to-action-up-skin"),
            QStringLiteral("button-call-to-action-down-skin"), QStringLiteral("button-quiet-up-skin"),
            QStringLiteral("button-quiet-down-skin"), QStringLiteral("button-danger-up-skin"), QStringLiteral("button-danger-down-skin"),
            QStringLiteral("button-back-up-skin"), QStringLiteral("button-back-down-skin"), QStringLiteral("button-back-disabled-skin"),
            QStringLiteral("button-forward-up-skin"), QStringLiteral("button-forward-down-skin"),
            QStringLiteral("button-forward-disabled-skin"), QStringLiteral("tab-down-skin"), QStringLiteral("tab-selected-skin"),
            QStringLiteral("tab-selected-disabled-skin"), QStringLiteral("list-item-up-skin"), QStringLiteral("list-item-selected-skin"),
            QStringLiteral("list-inset-item-first-up-skin"), QStringLiteral("list-inset-item-first-selected-skin"),
            QStringLiteral("list-inset-item-last-up-skin"), QStringLiteral("list-inset-item-last-selected-skin"),
            QStringLiteral("list-inset-item-single-up-skin"), QStringLiteral("list-inset-item-single-selected-skin"),
            QStringLiteral("horizontal-scroll-bar-thumb-skin"), QStringLiteral("vertical-scroll-bar-thumb-skin"),
            QStringLiteral("radio-up-icon"), QStringLiteral("radio-down-icon"), QStringLiteral("radio-disabled-icon"),
            QStringLiteral("radio-selected-up-icon"), QStringLiteral("radio-selected-down-icon"),
            QStringLiteral("radio-selected-disabled-icon"), QStringLiteral("check-icon"), QStringLiteral("check-selected-up-icon"),
            QStringLiteral("check-selected-down-icon"), QStringLiteral("check-selected-disabled-icon"),
            QStringLiteral("slider-minimum-track-skin"), QStringLiteral("slider-maximum-track-skin"),
            QStringLiteral("slider-track-disabled-skin"), QStringLiteral("picker-list-icon"), QStringLiteral("picker-list-item-selected-icon"), QStringLiteral("search-icon"),
            QStringLiteral("page-indicator-normal-skin"), QStringLiteral("page-indicator-selected-skin"),
            QStringLiteral("header-background-skin"), QStringLiteral("callout-arrow-top-skin"),
            QStringLiteral("callout-arrow-right-skin"), QStringLiteral("callout-arrow-bottom-skin"),
            QStringLiteral("callout-arrow-left-skin"), QStringLiteral("list-accessory-drill-down-icon")};
}

// An unknown name, or an atlas that was not loaded, yields a null pixmap and no error. The skin
// helpers in initialize rely on this, so a theme can still be constructed without its pictures.
QPixmap LumPavetaMobileTheme::atlasTexture(const QString &region) const
{
    return m_regions.value(region);
}

// Runs once, from the constructor. Each step feeds the next: the scale goes into formats and
// skins, the regions have to be cut before a skin can wrap them, and the styles registered at the
// end copy those finished members into controls.
void LumPavetaMobileTheme::initialize()
{
    // 1. DPI and scale.
    scale = computeScale(currentDevice(), _scaleToDPI, &_originalDPI);
    // Kept as a member because the picker list styles need it later, when a control is styled. A
    // device override changed in the meantime therefore does not split one theme between tablet
    // and phone behaviour.
    m_tablet = currentDevice().tablet;
    const double s = scale;

    // 3. Text formats.
    headerTextFormat = TextFormat(kSemibold, std::round(36 * s), DARK_TEXT_COLOR, true);
    // Unlike the header format, these sizes are passed on without rounding. At a scale of 0.51 the
    // header size of 18.36 becomes 18, while 24 units go in as 12.24.
    darkUITextFormat = TextFormat(kSemibold, 24 * s, DARK_TEXT_COLOR, true);
    lightUITextFormat = TextFormat(kSemibold, 24 * s, LIGHT_TEXT_COLOR, true);
    selectedUITextFormat = TextFormat(kSemibold, 24 * s, SELECTED_TEXT_COLOR, true);
    lightUIDisabledTextFormat = TextFormat(kSemibold, 24 * s, DISABLED_TEXT_COLOR, true);
    darkUIDisabledTextFormat = TextFormat(kSemibold, 24 * s, DARK_DISABLED_TEXT_COLOR, true);
    lightCenteredUITextFormat = TextFormat(kSemibold, 24 * s, LIGHT_TEXT_COLOR, true, Qt::AlignHCenter);
    largeUIDarkTextFormat = TextFormat(kSemibold, 28 * s, DARK_TEXT_COLOR, true);
    largeUIDisabledTextFormat = TextFormat(kSemibold, 28 * s, DISABLED_TEXT_COLOR, true);
    darkTextFormat = TextFormat(kRegular, 24 * s, DARK_TEXT_COLOR);
    lightTextFormat = TextFormat(kRegular, 24 * s, LIGHT_TEXT_COLOR);
    disabledTextFormat = TextFormat(kRegular, 24 * s, DISABLED_TEXT_COLOR);
    smallLightTextFormat = TextFormat(kRegular, 18 * s, LIGHT_TEXT_COLOR);
    smallDisabledTextFormat = TextFormat(kRegular, 18 * s, DISABLED_TEXT_COLOR);
    largeDarkTextFormat = TextFormat(kRegular, 28 * s, DARK_TEXT_COLOR);
    largeLightTextFormat = TextFormat(kRegular, 28 * s, LIGHT_TEXT_COLOR);
    largeDisabledTextFormat = TextFormat(kRegular, 28 * s, DISABLED_TEXT_COLOR);

    // 4. Overlay and callout margins.
    calloutStageMargin = 16 * s;

    // 5. The atlas: one image with its region list.
    QImage image(ATLAS_IMAGE);
    QFile xml(ATLAS_XML);
    // Both files are needed, since the picture is useless without its region list. If either is
    // missing the warning is logged and construction goes on with an empty region table.
    if (!image.isNull() && xml.open(QIODevice::ReadOnly)) {
        // Converted once and then cut up, which saves a conversion for each region. Pixmaps need a
        // running QGuiApplication, so a theme cannot be made before one exists.
        const QPixmap whole = QPixmap::fromImage(image);
        QXmlStreamReader r(&xml);
        // atEnd also becomes true when the reader meets an XML error. A damaged list therefore
        // ends the loop without a message, and the regions read up to that point remain usable.
        while (!r.atEnd()) {
            if (r.readNext() == QXmlStreamReader::StartElement && r.name() == QLatin1String("SubTexture")) {
                const auto a = r.attributes();
                // A missing or non-numeric attribute converts to 0. For x or y that means the left
                // or top edge; for width or height it makes the rectangle invalid, and the next
                // test drops the entry.
                const QRect rc(a.value("x").toInt(), a.value("y").toInt(), a.value("width").toInt(), a.value("height").toInt());
                // Only rectangles that lie wholly inside the picture are cut. On a picture 512
                // wide, x 500 with width 20 would reach past the edge, where copy has no atlas
                // pixels to take, so that region is left out and its name stays unknown.
                if (rc.isValid() && whole.rect().contains(rc))
                    m_regions.insert(a.value("name").toString(), whole.copy(rc));
            }
        }
    } else {
        qWarning("theme atlas missing: controls draw without their skins");
    }
    // Elsewhere the decoded image goes out of scope when this method returns. If the picture could
    // not be read, what is kept here is a null image.
    if (currentDevice().restoresLostContexts)
        atlasBitmapData = image;

    // 6. Skins.
    auto n9 = [&](const char *name, const QRectF &grid) { return Skin::scale9(QLatin1String(name), atlasTexture(QLatin1String(name)), grid, s); };
    // The three helpers add the region name, its pixmap and the scale to each skin. Grids and
    // region limits are passed in unscaled, with the scale as a separate argument, so do not
    // multiply them here. The helpers capture by reference and must not be kept beyond this
    // method.
    auto p = [&](const char *name) { return Skin::plain(QLatin1String(name), atlasTexture(QLatin1String(name)), s); };
    // The last flag gives the direction in which the three parts follow each other: true for the
    // back and forward buttons and the horizontal thumb, false for the vertical thumb.
    auto s3 = [&](const char *name, int r1, int r2, bool h) { return Skin::scale3(QLatin1String(name), atlasTexture(QLatin1String(name)), r1, r2, h, s); };
    backgroundSkinTextures = n9("background-skin", DEFAULT_SCALE9_GRID);
    backgroundInsetSkinTextures = n9("background-inset-skin", DEFAULT_SCALE9_GRID);
    backgroundDisabledSkinTextures = n9("background-disabled-skin", DEFAULT_SCALE9_GRID);
    backgroundFocusedSkinTextures = n9("background-focused-skin", DEFAULT_SCALE9_GRID);
    // These two region names use an underscore where the others use hyphens. They must match the
    // atlas exactly, or the progress bar gets null pixmaps.
    backgroundSkinProgressBar = n9("progressbar_background", DEFAULT_SCALE9_GRID);
    backgroundSkinProgressBarFill = n9("progressbar_fill", DEFAULT_SCALE9_GRID);
    backgroundPopUpSkinTextures = n9("background-popup-skin", POPUP_SCALE9_GRID);
    buttonUpSkinTextures = n9("button-up-skin", BUTTON_SCALE9_GRID);
    buttonDownSkinTextures = n9("button-down-skin", BUTTON_SCALE9_GRID);
    buttonDisabledSkinTextures = n9("button-disabled-skin", BUTTON_SCALE9_GRID);
    // The selected skins are cut with their own grid, apart from the one the other button skins
    // share, so a change to one grid does not carry over to the other.
    buttonSelectedUpSkinTextures = n9("button-selected-up-skin", BUTTON_SELECTED_SCALE9_GRID);
    buttonSelectedDisabledSkinTextures = n9("button-selected-disabled-skin", BUTTON_SELECTED_SCALE9_GRID);
    buttonCallToActionUpSkinTextures = n9("button-call-to-action-up-skin", BUTTON_SCALE9_GRID);
    buttonCallToActionDownSkinTextures = n9("button-call-to-action-down-skin", BUTTON_SCALE9_GRID);
    buttonQuietUpSkinTextures = n9("button-quiet-up-skin", BUTTON_SCALE9_GRID);
    buttonQuietDownSkinTextures = n9("button-quiet-down-skin", BUTTON_SCALE9_GRID);
    buttonDangerUpSkinTextures = n9("button-danger-up-skin", BUTTON_SCALE9_GRID);
    buttonDangerDownSkinTextures = n9("button-danger-down-skin", BUTTON_SCALE9_GRID);
    buttonBackUpSkinTextures = s3("button-back-up-skin", BACK_BUTTON_SCALE3_REGION1, BACK_BUTTON_SCALE3_REGION2, true);
    buttonBackDownSkinTextures = s3("button-back-down-skin", BACK_BUTTON_SCALE3_REGION1, BACK_BUTTON_SCALE3_REGION2, true);
    buttonBackDisabledSkinTextures = s3("button-back-disabled-skin", BACK_BUTTON_SCALE3_REGION1, BACK_BUTTON_SCALE3_REGION2, true);
    buttonForwardUpSkinTextures = s3("button-forward-up-skin", FORWARD_BUTTON_SCALE3_REGION1, FORWARD_BUTTON_SCALE3_REGION2, true);
    buttonForwardDownSkinTextures = s3("button-forward-down-skin", FORWARD_BUTTON_SCALE3_REGION1, FORWARD_BUTTON_SCALE3_REGION2, true);
    buttonForwardDisabledSkinTextures = s3("button-forward-disabled-skin", FORWARD_BUTTON_SCALE3_REGION1, FORWARD_BUTTON_SCALE3_REGION2, true);
    tabDownSkinTextures = n9("tab-down-skin", TAB_SCALE9_GRID);
    tabSelectedSkinTextures = n9("tab-selected-skin", TAB_SCALE9_GRID);
    tabSelectedDisabledSkinTextures = n9("tab-selected-disabled-skin", TAB_SCALE9_GRID);
    itemRendererUpSkinTextures = n9("list-item-up-skin", ITEM_RENDERER_SCALE9_GRID);
    itemRendererSelectedSkinTextures = n9("list-item-selected-skin", ITEM_RENDERER_SCALE9_GRID);
    insetItemRendererFirstUpSkinTextures = n9("list-inset-item-first-up-skin", INSET_ITEM_RENDERER_FIRST_SCALE9_GRID);
    insetItemRendererFirstSelectedSkinTextures = n9("list-inset-item-first-selected-skin", INSET_ITEM_RENDERER_FIRST_SCALE9_GRID);
    insetItemRendererLastUpSkinTextures = n9("list-inset-item-last-up-skin", INSET_ITEM_RENDERER_LAST_SCALE9_GRID);
    insetItemRendererLastSelectedSkinTextures = n9("list-inset-item-last-selected-skin", INSET_ITEM_RENDERER_LAST_SCALE9_GRID);
    insetItemRendererSingleUpSkinTextures = n9("list-inset-item-single-up-skin", INSET_ITEM_RENDERER_SINGLE_SCALE9_GRID);
    insetItemRendererSingleSelectedSkinTextures = n9("list-inset-item-single-selected-skin", INSET_ITEM_RENDERER_SINGLE_SCALE9_GRID);
    horizontalScrollBarThumbSkinTextures = s3("horizontal-scroll-bar-thumb-skin", SCROLL_BAR_THUMB_REGION1, SCROLL_BAR_THUMB_REGION2, true);
    // Uses the same two region limits as the horizontal thumb; only the direction flag differs, so
    // the limits count from the top and not from the left.
    verticalScrollBarThumbSkinTextures = s3("vertical-scroll-bar-thumb-skin", SCROLL_BAR_THUMB_REGION1, SCROLL_BAR_THUMB_REGION2, false);
    // Unselected radios are round wells like the selected ones (a square plain
    // background would read as a check box).
    radioUpIconTexture = p("radio-up-icon");
    radioDownIconTexture = p("radio-down-icon");
    radioDisabledIconTexture = p("radio-disabled-icon");
    radioSelectedUpIconTexture = p("radio-selected-up-icon");
    radioSelectedDownIconTexture = p("radio-selected-down-icon");
    radioSelectedDisabledIconTexture = p("radio-selected-disabled-icon");
    // One region serves the up, down and disabled state of an unticked box. The ticked states
    // below have a picture each.
    checkUpIconTexture = checkDownIconTexture = checkDisabledIconTexture = p("check-icon");
    checkSelectedUpIconTexture = p("check-selected-up-icon");
    checkSelectedDownIconTexture = p("check-selected-down-icon");
    checkSelectedDisabledIconTexture = p("check-selected-disabled-icon");
    pickerListButtonIconTexture = p("picker-list-icon");
    pickerListItemSelectedIconTexture = p("picker-list-item-selected-icon");
    searchIconTexture = p("search-icon");
    pageIndicatorNormalSkinTexture = p("page-indicator-normal-skin");
    pageIndicatorSelectedSkinTexture = p("page-indicator-selected-skin");
    // Built as a tiled skin, unlike the others, because header and toolbar backgrounds are given
    // other sizes later; the picture repeats where a plain skin would stretch.
    headerBackgroundSkinTexture = Skin::tiled(QStringLiteral("header-background-skin"), atlasTexture(QStringLiteral("header-background-skin")), s);
    calloutTopArrowSkinTexture = p("callout-arrow-top-skin");
    calloutRightArrowSkinTexture = p("callout-arrow-right-skin");
    calloutBottomArrowSkinTexture = p("callout-arrow-bottom-skin");
    calloutLeftArrowSkinTexture = p("callout-arrow-left-skin");
    drillDownAccessoryIconTexture = p("list-accessory-drill-down-icon");

    // 7. Stage colour.
    initializeRoot();
    // 8. Default styles.
    initializeStyleProviders();
}

void LumPavetaMobileTheme::initializeRoot()
{
    // Only a theme whose root is the whole stage colours it.
    if (m_root)
        return;
    // Stored before any stage is painted, because colourStage uses it for stages that turn up
    // later. A theme with a container never reaches this line.
    stageColor = QColor::fromRgb(PRIMARY_BACKGROUND_COLOR);
    if (Stage *st = Stage::current())
        st->setColor(stageColor);
    // Repaints the stages that colourStage has listed, skipping null entries. Stage::current above
    // may be null as well, in which case only this list is served.
    for (QGraphicsScene *sc : std::as_const(m_colouredStages))
        if (sc)
            sc->setBackgroundBrush(stageColor);
}

// Gives a stage the theme's background and remembers it, so that initializeRoot can repaint it.
// Null stages and themes bound to a container are ignored. There is no check for duplicates: a
// stage passed twice is listed twice and simply gets the same brush set twice.
void LumPavetaMobileTheme::colourStage(QGraphicsScene *stage)
{
    if (m_root || !stage)
        return;
    m_colouredStages.append(stage);
    stage->setBackgroundBrush(stageColor);
}

// Tells whether a control falls under this theme. A control that is not in a scene yet never does,
// even when it already has a parent, so the question has to be asked after it was added.
bool LumPavetaMobileTheme::isBelowRoot(const UiControl *c) const
{
    if (!c || !c->scene())
        return false;
    if (!m_root)
        return true;
    // Starts at the control itself, so the root counts as being below the root. Reaching the top
    // of the parent chain without meeting it means that the control lies elsewhere.
    for (const QGraphicsItem *p = c; p; p = p->parentItem())
        if (p == m_root)
            return true;
    return false;
}

// Keeps at most one entry for each pair of kind and style name: registering a pair again replaces
// the style in its old place. applyStyles stops at the first match, so an appended duplicate would
// never run. An empty style name marks the default of the kind.
void LumPavetaMobileTheme::setInitializerForClass(const QMetaObject *kind, Style style, const QString &styleName)
{
    for (Entry &e : m_exact) {
        if (e.kind == kind && e.name == styleName) {
            e.style = std::move(style);
            return;
        }
    }
    m_exact.append({kind, styleName, std::move(style)});
}

// Entries in this list apply to the kind and to whatever inherits it, and applyStyles runs them
// before the exact style. A second registration for the same kind replaces the first and keeps its
// position, hence also its turn in the running order.
void LumPavetaMobileTheme::setInitializerForClassAndSubclasses(const QMetaObject *kind, Style style)
{
    for (Entry &e : m_derived) {
        if (e.kind == kind) {
            e.style = std::move(style);
            return;
        }
    }
    m_derived.append({kind, QString(), std::move(style)});
}

// Registers by class name for when the caller has no meta object at hand. Such entries have a null
// kind and carry the class name in the name field, which is how applyStyles tells them from the
// others. The name must equal the one the class reports through className, including any
// namespace.
void LumPavetaMobileTheme::setInitializerForClassAndSubclasses(const char *className, Style style)
{
    const QString name = QString::fromLatin1(className);
    for (Entry &e : m_derived) {
        if (!e.kind && e.name == name) {
            e.style = std::move(style);
            return;
        }
    }
    m_derived.append({nullptr, name, std::move(style)});
}

// Looks only at exact registrations. A style that would reach the kind through a base class is not
// reported, and an empty style name asks for the default.
bool LumPavetaMobileTheme::hasInitializer(const QMetaObject *kind, const QString &styleName) const
{
    for (const Entry &e : m_exact)
        if (e.kind == kind && e.name == styleName)
            return true;
    return false;
}

// Styles a control in two passes. First come all styles registered for its class or a base class,
// in order of registration; then one exact style at most, which can therefore overwrite what the
// first pass set.
void LumPavetaMobileTheme::applyStyles(UiControl *c)
{
    // Styles may register further styles: copy each before running it.
    const QMetaObject *kind = c->metaObject();
    // Calling the styles straight from the loop over m_derived would be risky: a style that
    // registers another one could make the list reallocate in the middle of the iteration.
    QVector<Style> derived;
    // Walks from the control's own class up to the root of the meta-object chain, so a name
    // matches the class itself as well as its bases. This is the counterpart of inherits for
    // entries that have no meta object.
    auto derivesFromName = [kind](const QString &n) {
        for (const QMetaObject *m = kind; m; m = m->superClass())
            if (QLatin1String(m->className()) == n)
                return true;
        return false;
    };
    // Entries that hold an empty function are skipped, since calling one would throw.
    for (const Entry &e : std::as_const(m_derived))
        if (e.style && (e.kind ? kind->inherits(e.kind) : derivesFromName(e.name)))
            derived.append(e.style);
    for (const Style &st : derived)
        st(c);
    // A registered style name of the exact kind wins over the kind's default.
    Style chosen;
    bool found = false;
    // The outer loop runs over the control's names, so their order decides, not the order of
    // registration. With the names A and B, where only B is registered for this kind, B is chosen;
    // if both are registered, A is.
    for (const QString &n : std::as_const(c->styleNames)) {
        for (const Entry &e : std::as_const(m_exact)) {
            if (!n.isEmpty() && e.kind == kind && e.name == n) {
                chosen = e.style;
                found = true;
                break;
            }
        }
        if (found)
            break;
    }
    // Reached when the control has no style name or none that is registered for its kind. A name
    // registered with an empty function does count as found, so it suppresses the default and
    // nothing runs in this pass.
    if (!found) {
        for (const Entry &e : std::as_const(m_exact)) {
            // The kind is compared by identity, without regard to inheritance. A Radio, for
            // example, does not receive the default style of Button and needs its own
            // registration.
            if (e.kind == kind && e.name.isEmpty()) {
                chosen = e.style;
                break;
            }
        }
    }
    if (chosen)
        chosen(c);
}

// ---------------------------------------------------------------------------------
// Default styles of the toolkit's kinds.

#include "ui/Alert.h"
#include "ui/Button.h"
#include "ui/ButtonGroup.h"
#include "ui/Callout.h"
#include "ui/Check.h"
#include "ui/DefaultListItemRenderer.h"
#include "ui/GroupedList.h"
#include "ui/Header.h"
#include "ui/Label.h"
#include "ui/List.h"
#include "ui/NumericStepper.h"
#include "ui/PageIndicator.h"
#include "ui/Panel.h"
#include "ui/PickerList.h"
#include "ui/ProgressBar.h"
#include "ui/Radio.h"
#include "ui/ScrollContainer.h"
#include "ui/ScrollText.h"
#include "ui/SimpleScrollBar.h"
#include "ui/Slider.h"
#include "ui/TextInput.h"
#include "ui/ToggleSwitch.h"
#include "ui/UiAssets.h"

// Wraps a typed member function as a style that takes any control. The cast is unchecked, so the
// kind it is registered for must be T or derive from T. The function object holds a bare pointer
// to this theme and must not be run after the theme is gone.
template<typename T>
LumPavetaMobileTheme::Style LumPavetaMobileTheme::bind(void (LumPavetaMobileTheme::*fn)(T *))
{
    return [this, fn](UiControl *c) { (this->*fn)(static_cast<T *>(c)); };
}

// Fills the table for Button, where the style name decides the look, and then the tables for the
// other kinds. The parts of larger controls are buttons too, and each gets its look through the
// role name registered here.
void LumPavetaMobileTheme::initializeStyleProviders()
{
    const QMetaObject *button = &Button::staticMetaObject;
    setInitializerForClass(button, bind(&LumPavetaMobileTheme::buttonInitializer));
    setInitializerForClass(button, bind(&LumPavetaMobileTheme::callToActionButtonInitializer), ALTERNATE_NAME_CALL_TO_ACTION_BUTTON);
    setInitializerForClass(button, bind(&LumPavetaMobileTheme::quietButtonInitializer), ALTERNATE_NAME_QUIET_BUTTON);
    setInitializerForClass(button, bind(&LumPavetaMobileTheme::dangerButtonInitializer), ALTERNATE_NAME_DANGER_BUTTON);
    setInitializerForClass(button, bind(&LumPavetaMobileTheme::backButtonInitializer), ALTERNATE_NAME_BACK_BUTTON);
    setInitializerForClass(button, bind(&LumPavetaMobileTheme::forwardButtonInitializer), ALTERNATE_NAME_FORWARD_BUTTON);
    setInitializerForClass(button, bind(&LumPavetaMobileTheme::buttonGroupButtonInitializer), BUTTON_GROUP_BUTTON_ROLE);
    setInitializerForClass(button, bind(&LumPavetaMobileTheme::alertButtonGroupButtonInitializer), COMPONENT_NAME_ALERT_BUTTON_GROUP_BUTTON);
    setInitializerForClass(button, bind(&LumPavetaMobileTheme::pickerListButtonInitializer), PICKER_LIST_BUTTON_ROLE);
    // Thumbs get skins and sizes only. The simple style sets no label format, padding or gap.
    setInitializerForClass(button, bind(&LumPavetaMobileTheme::simpleButtonInitializer), TOGGLE_SWITCH_THUMB_ROLE);
    setInitializerForClass(button, bind(&LumPavetaMobileTheme::simpleButtonInitializer), SLIDER_THUMB_ROLE);
    setInitializerForClass(button, bind(&LumPavetaMobileTheme::toggleSwitchTrackInitializer), TOGGLE_SWITCH_TRACK_ROLE);
    setInitializerForClass(button, bind(&LumPavetaMobileTheme::tabInitializer), TAB_ROLE);
    // An empty style is registered on purpose. Without an entry for these names, applyStyles would
    // fall back to the default and dress the parts as ordinary buttons, although sliderInitializer
    // and the scroll bar styles supply their skins.
    setInitializerForClass(button, bind(&LumPavetaMobileTheme::nothingInitializer), SLIDER_MINIMUM_TRACK_ROLE);
    setInitializerForClass(button, bind(&LumPavetaMobileTheme::nothingInitializer), SLIDER_MAXIMUM_TRACK_ROLE);
    setInitializerForClass(button, bind(&LumPavetaMobileTheme::nothingInitializer), SCROLL_BAR_THUMB_ROLE);
    // The two stepper buttons look like default buttons. Registering their names explicitly also
    // makes hasInitializer answer true for them.
    setInitializerForClass(button, bind(&LumPavetaMobileTheme::buttonInitializer), NUMERIC_STEPPER_INCREMENT_ROLE);
    setInitializerForClass(button, bind(&LumPavetaMobileTheme::buttonInitializer), NUMERIC_STEPPER_DECREMENT_ROLE);

    initializeOtherStyles();
}

void LumPavetaMobileTheme::initializeOtherStyles()
{
    // Both screen kinds are registered by class name and for subclasses, so an application's own
    // screens receive the density without an entry each. This file needs no header for them.
    setInitializerForClassAndSubclasses("Screen", bind(&LumPavetaMobileTheme::screenInitializer));
    setInitializerForClassAndSubclasses("PanelScreen", bind(&LumPavetaMobileTheme::panelScreenInitializer));

    const QMetaObject *label = &Label::staticMetaObject;
    setInitializerForClass(label, bind(&LumPavetaMobileTheme::labelInitializer));
    setInitializerForClass(label, bind(&LumPavetaMobileTheme::headingLabelInitializer), ALTERNATE_NAME_HEADING_LABEL);
    setInitializerForClass(label, bind(&LumPavetaMobileTheme::detailLabelInitializer), ALTERNATE_NAME_DETAIL_LABEL);
    setInitializerForClass(label, bind(&LumPavetaMobileTheme::alertMessageInitializer), ALERT_MESSAGE_ROLE);
    setInitializerForClass(label, bind(&LumPavetaMobileTheme::itemRendererAccessoryLabelInitializer), ITEM_ACCESSORY_LABEL_ROLE);
    setInitializerForClass(&ScrollText::staticMetaObject, bind(&LumPavetaMobileTheme::scrollTextInitializer));

    setInitializerForClass(&ButtonGroup::staticMetaObject, bind(&LumPavetaMobileTheme::buttonGroupInitializer));
    setInitializerForClass(&ButtonGroup::staticMetaObject, bind(&LumPavetaMobileTheme::alertButtonGroupInitializer), ALERT_BUTTON_GROUP_ROLE);

    const QMetaObject *row = &DefaultListItemRenderer::staticMetaObject;
    // Grouped rows need entries of their own because exact styles are matched by identity. Their
    // functions take a DefaultListItemRenderer, so the grouped kind has to stay derived from it
    // for the cast in bind to hold.
    const QMetaObject *groupedRow = &DefaultGroupedListItemRenderer::staticMetaObject;
    setInitializerForClass(row, bind(&LumPavetaMobileTheme::itemRendererInitializer));
    setInitializerForClass(groupedRow, bind(&LumPavetaMobileTheme::itemRendererInitializer));
    setInitializerForClass(row, bind(&LumPavetaMobileTheme::pickerListItemRendererInitializer), COMPONENT_NAME_PICKER_LIST_ITEM_RENDERER);
    setInitializerForClass(groupedRow, bind(&LumPavetaMobileTheme::insetMiddleItemRendererInitializer), INSET_ITEM_ROLE);
    setInitializerForClass(groupedRow, bind(&LumPavetaMobileTheme::insetFirstItemRendererInitializer), INSET_FIRST_ITEM_ROLE);
    setInitializerForClass(groupedRow, bind(&LumPavetaMobileTheme::insetLastItemRendererInitializer), INSET_LAST_ITEM_ROLE);
    setInitializerForClass(groupedRow, bind(&LumPavetaMobileTheme::insetSingleItemRendererInitializer), INSET_SINGLE_ITEM_ROLE);
    const QMetaObject *headerRow = &DefaultGroupedListHeaderOrFooterRenderer::staticMetaObject;
    setInitializerForClass(headerRow, bind(&LumPavetaMobileTheme::headerRendererInitializer));
    setInitializerForClass(headerRow, bind(&LumPavetaMobileTheme::footerRendererInitializer), FOOTER_ROLE);
    setInitializerForClass(headerRow, bind(&LumPavetaMobileTheme::insetHeaderRendererInitializer), INSET_HEADER_ROLE);
    setInitializerForClass(headerRow, bind(&LumPavetaMobileTheme::insetFooterRendererInitializer), INSET_FOOTER_ROLE);

    setInitializerForClass(&Radio::staticMetaObject, bind(&LumPavetaMobileTheme::radioInitializer));
    setInitializerForClass(&Check::staticMetaObject, bind(&LumPavetaMobileTheme::checkInitializer));
    setInitializerForClass(&Slider::staticMetaObject, bind(&LumPavetaMobileTheme::sliderInitializer));
    setInitializerForClass(&ToggleSwitch::staticMetaObject, bind(&LumPavetaMobileTheme::toggleSwitchInitializer));
    setInitializerForClass(&NumericStepper::staticMetaObject, bind(&LumPavetaMobileTheme::numericStepperInitializer));
    setInitializerForClass(&SimpleScrollBar::staticMetaObject, bind(&LumPavetaMobileTheme::scrollBarInitializer));

    const QMetaObject *input = &TextInput::staticMetaObject;
    setInitializerForClass(input, bind(&LumPavetaMobileTheme::textInputInitializer));
    setInitializerForClass(input, bind(&LumPavetaMobileTheme::searchTextInputInitializer), ALTERNATE_NAME_SEARCH_TEXT_INPUT);
    setInitializerForClass(input, bind(&LumPavetaMobileTheme::numericStepperTextInputInitializer), NUMERIC_STEPPER_TEXT_INPUT_ROLE);

    setInitializerForClass(&PageIndicator::staticMetaObject, bind(&LumPavetaMobileTheme::pageIndicatorInitializer));
    setInitializerForClass(&ProgressBar::staticMetaObject, bind(&LumPavetaMobileTheme::progressBarInitializer));
    setInitializerForClass(&PickerList::staticMetaObject, bind(&LumPavetaMobileTheme::pickerListInitializer));
    // The default style for List is registered further down. The order does not matter, because
    // the style name is part of the key; a list with this role gets this style in place of the
    // default, not on top of it.
    setInitializerForClass(&List::staticMetaObject, bind(&LumPavetaMobileTheme::pickerListListInitializer), PICKER_LIST_LIST_ROLE);

    const QMetaObject *header = &Header::staticMetaObject;
    setInitializerForClass(header, bind(&LumPavetaMobileTheme::headerInitializer));
    // Panels, alerts and the alternate name share one style that removes the background, so the
    // header shows what lies behind it.
    setInitializerForClass(header, bind(&LumPavetaMobileTheme::headerWithoutBackgroundInitializer), HEADER_OF_PANEL_ROLE);
    setInitializerForClass(header, bind(&LumPavetaMobileTheme::headerWithoutBackgroundInitializer), HEADER_OF_ALERT_ROLE);
    setInitializerForClass(header, bind(&LumPavetaMobileTheme::headerWithoutBackgroundInitializer), ALTERNATE_NAME_HEADER_WITHOUT_BACKGROUND);
    setInitializerForClass(&Callout::staticMetaObject, bind(&LumPavetaMobileTheme::calloutInitializer));
    setInitializerForClass(&Panel::staticMetaObject, bind(&LumPavetaMobileTheme::panelInitializer));
    setInitializerForClass(&Alert::staticMetaObject, bind(&LumPavetaMobileTheme::alertInitializer));

    setInitializerForClass(&List::staticMetaObject, bind(&LumPavetaMobileTheme::listInitializer));
    setInitializerForClass(&GroupedList::staticMetaObject, bind(&LumPavetaMobileTheme::groupedListInitializer));
    setInitializerForClass(&GroupedList::staticMetaObject, bind(&LumPavetaMobileTheme::insetGroupedListInitializer), ALTERNATE_NAME_INSET_GROUPED_LIST);
    setInitializerForClass(&ScrollContainer::staticMetaObject, bind(&LumPavetaMobileTheme::scrollContainerToolbarInitializer),
                           ALTERNATE_NAME_TOOLBAR_SCROLL_CONTAINER);
}

// Takes the picture from UiAssets by name and not from the theme's atlas; the theme contributes
// only its scale.
Skin LumPavetaMobileTheme::imageLoaderFactory(const QString &name) const
{
    return Skin::plain(name, UiAssets::texture(name), scale);
}

Skin LumPavetaMobileTheme::pageIndicatorNormalSymbolFactory() const
{
    return pageIndicatorNormalSkinTexture;
}

Skin LumPavetaMobileTheme::pageIndicatorSelectedSymbolFactory() const
{
    return pageIndicatorSelectedSkinTexture;
}

// --- Buttons ---------------------------------------------------------------------

void LumPavetaMobileTheme::baseButtonInitializer(Button *b)
{
    // Shared part of the button styles: labels, spacing and sizes, but no skins. It overwrites
    // padding, gap and minimum size, so a style that wants other values must set them after
    // calling this.
    const double s = scale;
    b->labelFormats.setDefault(darkUITextFormat);
    b->labelFormats.setValue(ControlState::Disabled, false, darkUIDisabledTextFormat);
    b->labelFormats.setValue(ControlState::Disabled, true, darkUIDisabledTextFormat);
    b->padding = QMarginsF(16 * s, 8 * s, 16 * s, 8 * s);
    b->gap = 12 * s;
    b->setMinimumSize(60 * s);
    // The touch area is asked to be larger than the visible button. At a scale of 0.5 the button
    // may shrink to 30 while the touch size stays at 44 or more.
    b->setMinTouchSize(88 * s);
    b->skinSize = QSizeF(60 * s, 60 * s);
}

// Clearing comes first because a button can be styled a second time under another name. Entries
// that are not set below, such as the selected skins from plainButtonSkins, would otherwise
// survive from the earlier style.
void LumPavetaMobileTheme::variantSkins(Button *b, const Skin &up, const Skin &down, const Skin &disabled)
{
    b->stateToSkin.clear();
    b->stateToSkin.setDefault(up);
    b->stateToSkin.setValue(ControlState::Down, false, down);
    b->stateToSkin.setValue(ControlState::Disabled, false, disabled);
}

// Differs from variantSkins in that it also covers selected buttons, both enabled and disabled.
// Use it for buttons that can be toggled.
void LumPavetaMobileTheme::plainButtonSkins(Button *b)
{
    b->stateToSkin.clear();
    b->stateToSkin.setDefault(buttonUpSkinTextures);
    b->stateToSkin.setDefaultSelected(buttonSelectedUpSkinTextures);
    b->stateToSkin.setValue(ControlState::Down, false, buttonDownSkinTextures);
    b->stateToSkin.setValue(ControlState::Disabled, false, buttonDisabledSkinTextures);
    b->stateToSkin.setValue(ControlState::Disabled, true, buttonSelectedDisabledSkinTextures);
}

void LumPavetaMobileTheme::buttonInitializer(Button *b)
{
    plainButtonSkins(b);
    baseButtonInitializer(b);
}

void LumPavetaMobileTheme::callToActionButtonInitializer(Button *b)
{
    variantSkins(b, buttonCallToActionUpSkinTextures, buttonCallToActionDownSkinTextures, buttonDisabledSkinTextures);
    baseButtonInitializer(b);
}

void LumPavetaMobileTheme::quietButtonInitializer(Button *b)
{
    variantSkins(b, buttonQuietUpSkinTextures, buttonQuietDownSkinTextures, buttonDisabledSkinTextures);
    baseButtonInitializer(b);
}

void LumPavetaMobileTheme::dangerButtonInitializer(Button *b)
{
    variantSkins(b, buttonDangerUpSkinTextures, buttonDangerDownSkinTextures, buttonDisabledSkinTextures);
    baseButtonInitializer(b);
}

void LumPavetaMobileTheme::backButtonInitializer(Button *b)
{
    variantSkins(b, buttonBackUpSkinTextures, buttonBackDownSkinTextures, buttonBackDisabledSkinTextures);
    baseButtonInitializer(b);
    // Has to follow the base style, which sets the left padding to 16 units. The wider 28 units
    // keep the label off the left end of the back skin; at a scale of 0.5 that is 14 in place of
    // 8.
    b->padding.setLeft(28 * scale);
}

void LumPavetaMobileTheme::forwardButtonInitializer(Button *b)
{
    variantSkins(b, buttonForwardUpSkinTextures, buttonForwardDownSkinTextures, buttonForwardDisabledSkinTextures);
    baseButtonInitializer(b);
    // Mirror image of the back button: only the right padding grows, and again only after the base
    // style has written its own value.
    b->padding.setRight(28 * scale);
}

// Sets all the values that baseButtonInitializer would set, so that one is not called. The
// differences are the larger text formats and a size of 76 units in place of 60.
void LumPavetaMobileTheme::buttonGroupButtonInitializer(Button *b)
{
    const double s = scale;
    plainButtonSkins(b);
    b->skinSize = QSizeF(76 * s, 76 * s);
    b->labelFormats.setDefault(largeUIDarkTextFormat);
    b->labelFormats.setValue(ControlState::Disabled, false, largeUIDisabledTextFormat);
    b->labelFormats.setValue(ControlState::Disabled, true, largeUIDisabledTextFormat);
    b->padding = QMarginsF(16 * s, 8 * s, 16 * s, 8 * s);
    b->gap = 12 * s;
    b->setMinimumSize(76 * s);
    b->setMinTouchSize(88 * s);
}

void LumPavetaMobileTheme::alertButtonGroupButtonInitializer(Button *b)
{
    buttonInitializer(b);
    // Comes after the shared button style because that one sets a minimum size of 60 units of its
    // own.
    b->minWidth = 120 * scale;
}

void LumPavetaMobileTheme::pickerListButtonInitializer(Button *b)
{
    buttonInitializer(b);
    // Icons are cleared so that one button shows no state icon left over from an earlier style;
    // the single default icon set next stands for the states.
    b->stateToIcon.clear();
    b->stateToIcon.setDefault(pickerListButtonIconTexture);
    b->snapIconToPixels = true;
    b->iconPosition = Button::IconRight;
    // Replaces the 12-unit gap from the shared style, so it must come later. Infinity is no real
    // distance: layout code has to test for it before adding gaps up, or the resulting positions
    // are infinite too.
    b->gap = INFINITY;
}

void LumPavetaMobileTheme::simpleButtonInitializer(Button *b)
{
    const double s = scale;
    variantSkins(b, buttonUpSkinTextures, buttonDownSkinTextures, buttonDisabledSkinTextures);
    b->skinSize = QSizeF(60 * s, 60 * s);
    b->setMinimumSize(60 * s);
    b->setMinTouchSize(88 * s);
}

void LumPavetaMobileTheme::toggleSwitchTrackInitializer(Button *b)
{
    b->stateToSkin.clear();
    b->stateToSkin.setDefault(backgroundSkinTextures);
    b->stateToSkin.setValue(ControlState::Disabled, false, backgroundDisabledSkinTextures);
    // The track is wider than the 60-unit thumb styled by simpleButtonInitializer, which leaves 80
    // units of travel before the scale is applied: 140 minus 60.
    b->skinSize = QSizeF(140 * scale, 60 * scale);
}

void LumPavetaMobileTheme::tabInitializer(Button *b)
{
    const double s = scale;
    // The unselected disabled tab is a plain coloured rectangle, since the atlas has a disabled
    // picture only for the selected tab.
    const Skin tabDisabled = Skin::rect(TAB_DISABLED_BACKGROUND_COLOR, 88 * s, 88 * s);
    b->stateToSkin.clear();
    b->stateToSkin.setDefault(tabDownSkinTextures);
    b->stateToSkin.setValue(ControlState::Down, false, tabDownSkinTextures);
    b->stateToSkin.setValue(ControlState::Disabled, false, tabDisabled);
    // No default is set for selected tabs, so the enabled states are filled in one by one; the
    // selected disabled state follows below with a skin of its own. A new control state would need
    // adding here.
    for (ControlState st : {ControlState::Up, ControlState::Down, ControlState::Hover, ControlState::Focused})
        b->stateToSkin.setValue(st, true, tabSelectedSkinTextures);
    b->stateToSkin.setValue(ControlState::Hover, false, tabDownSkinTextures);
    b->stateToSkin.setValue(ControlState::Disabled, true, tabSelectedDisabledSkinTextures);
    // Dark text goes with the selected tab and light text with the others. Clearing first removes
    // formats that another button style may have left.
    b->labelFormats.clear();
    b->labelFormats.setDefault(lightUITextFormat);
    b->labelFormats.setDefaultSelected(darkUITextFormat);
    b->labelFormats.setValue(ControlState::Disabled, false, darkUIDisabledTextFormat);
    b->labelFormats.setValue(ControlState::Disabled, true, darkUIDisabledTextFormat);
    b->padding = QMarginsF(16 * s, 8 * s, 16 * s, 8 * s);
    b->gap = 12 * s;
    b->setMinimumSize(88 * s);
    b->setMinTouchSize(88 * s);
}

// Takes the common base type, so it can be registered for any kind of control without depending on
// the cast in bind.
void LumPavetaMobileTheme::nothingInitializer(UiControl *)
{
}

// --- Screens, labels and text ----------------------------------------------------

void LumPavetaMobileTheme::screenInitializer(UiControl *c)
{
    // Set by property name because the style is registered by class name and knows only the base
    // type. The value comes from computeScale: the reference density when the theme scales,
    // otherwise the density of the screen itself.
    c->setProperty("originalDPI", _originalDPI);
}

// If the control also matches the Screen entry, both styles run and write the same value, so the
// order between them has no effect.
void LumPavetaMobileTheme::panelScreenInitializer(UiControl *c)
{
    c->setProperty("originalDPI", _originalDPI);
}

namespace {
// Assigning the public fields does not by itself tell the label that it changed. invalidate marks
// it and validate brings it up to date at once, so the two calls must follow the assignments and
// stay in this order.
void setLabelFormats(Label *l, const TextFormat &f, const TextFormat &disabled)
{
    l->textFormat = f;
    l->disabledTextFormat = disabled;
    l->invalidate();
    l->validate();
}
}

void LumPavetaMobileTheme::labelInitializer(Label *l)
{
    setLabelFormats(l, lightTextFormat, disabledTextFormat);
}

void LumPavetaMobileTheme::headingLabelInitializer(Label *l)
{
    setLabelFormats(l, largeLightTextFormat, largeDisabledTextFormat);
}

void LumPavetaMobileTheme::detailLabelInitializer(Label *l)
{
    setLabelFormats(l, smallLightTextFormat, smallDisabledTextFormat);
}

// Leaves disabledTextFormat as it was, which is why it does not go through setLabelFormats.
void LumPavetaMobileTheme::itemRendererAccessoryLabelInitializer(Label *l)
{
    l->textFormat = lightTextFormat;
    l->invalidate();
    l->validate();
}

void LumPavetaMobileTheme::alertMessageInitializer(Label *l)
{
    // Wrapping is switched on before validate so that the text is measured with it. The text is
    // dark because alerts draw on the pop-up background and not on the dark stage.
    l->wordWrap = true;
    l->textFormat = darkTextFormat;
    l->invalidate();
    l->validate();
}

void LumPavetaMobileTheme::scrollTextInitializer(ScrollText *t)
{
    const double s = scale;
    t->textFormat = lightTextFormat;
    // Margins are given as left, top, right, bottom, so the right side is the wider one, with 36
    // units against 32.
    t->padding = QMarginsF(32 * s, 32 * s, 36 * s, 32 * s);
}

// --- Button groups ---------------------------------------------------------------

void LumPavetaMobileTheme::buttonGroupInitializer(ButtonGroup *g)
{
    g->minWidth = 560 * scale;
    g->gap = 18 * scale;
}

void LumPavetaMobileTheme::alertButtonGroupInitializer(ButtonGroup *g)
{
    g->direction = ButtonGroup::Horizontal;
    g->distributeButtonSizes = true;
    g->gap = 12 * scale;
    g->setPadding(12 * scale);
    // Passes the style name on to the buttons the group makes, so that they get
    // alertButtonGroupButtonInitializer and its minimum width of 120 units.
    g->customButtonStyleName = COMPONENT_NAME_ALERT_BUTTON_GROUP_BUTTON;
}

// --- List rows -------------------------------------------------------------------

void LumPavetaMobileTheme::itemRendererSettings(DefaultListItemRenderer *r)
{
    // Shared by plain, inset and picker rows: text, spacing, sizes and the icon source, but no
    // skins. The picker style replaces several of these values, so it has to call this first.
    const double s = scale;
    r->labelFormats.clear();
    r->labelFormats.setDefault(largeLightTextFormat);
    // Pressed and selected rows switch to dark text because itemRendererSkins gives both of them
    // the selected skin.
    r->labelFormats.setValue(ControlState::Down, false, largeDarkTextFormat);
    r->labelFormats.setDefaultSelected(largeDarkTextFormat);
    r->horizontalAlign = Button::AlignLeft;
    r->padding = QMarginsF(32 * s, 8 * s, 24 * s, 8 * s);
    r->gap = 20 * s;
    r->iconPosition = Button::IconLeft;
    r->setMinimumSize(88 * s);
    r->setMinTouchSize(88 * s);
    r->skinSize = QSizeF(88 * s, 88 * s);
    r->accessoryLabelFormat = lightTextFormat;
    // The rows may outlive a theme made for a test: they keep the scale, not the theme.
    const double textureScale = scale;
    // Does the same as imageLoaderFactory but captures only a number. Calling that method here
    // would store a pointer to the theme in each row.
    r->iconLoader = [textureScale](const QString &name) { return Skin::plain(name, UiAssets::texture(name), textureScale); };
}

// A pressed row uses the selected skin, so touching a row already shows how it will look once
// chosen.
void LumPavetaMobileTheme::itemRendererSkins(DefaultListItemRenderer *r, const Skin &up, const Skin &selected)
{
    r->stateToSkin.clear();
    r->stateToSkin.setDefault(up);
    r->stateToSkin.setDefaultSelected(selected);
    r->stateToSkin.setValue(ControlState::Down, false, selected);
}

void LumPavetaMobileTheme::itemRendererInitializer(DefaultListItemRenderer *r)
{
    itemRendererSkins(r, itemRendererUpSkinTextures, itemRendererSelectedSkinTextures);
    itemRendererSettings(r);
}

// Starts from the common row settings and then overrides label formats, icon position and gap, so
// the call must stay at the top. No selected skin or selected format is set: the chosen row is
// marked by selectedIcon alone. That is also why the label formats are cleared before they are
// filled again.
void LumPavetaMobileTheme::pickerListItemRendererInitializer(DefaultListItemRenderer *r)
{
    itemRendererSettings(r);
    r->stateToSkin.clear();
    r->stateToSkin.setDefault(itemRendererUpSkinTextures);
    r->stateToSkin.setValue(ControlState::Down, false, itemRendererSelectedSkinTextures);
    r->selectedIcon = pickerListItemSelectedIconTexture;
    // Belongs with selectedIcon: the room for the mark is kept on rows that do not show it, so
    // labels do not shift when the selection moves.
    r->keepIconPlace = true;
    r->labelFormats.clear();
    r->labelFormats.setDefault(largeDarkTextFormat);
    r->labelFormats.setValue(ControlState::Down, false, largeDarkTextFormat);
    r->iconField = QStringLiteral("__no_icon__");
    r->iconPosition = Button::IconRight;
    r->gap = INFINITY;
}

// The four inset styles differ only in the two skins they pass in. First and last rows have art
// for their end of the group, and a single row has art for both ends at once; middle rows reuse
// the skins of plain lists.
void LumPavetaMobileTheme::insetItemRendererInitializer(DefaultListItemRenderer *r, const Skin &up, const Skin &selected)
{
    itemRendererSkins(r, up, selected);
    itemRendererSettings(r);
}

void LumPavetaMobileTheme::insetMiddleItemRendererInitializer(DefaultListItemRenderer *r)
{
    insetItemRendererInitializer(r, itemRendererUpSkinTextures, itemRendererSelectedSkinTextures);
}

void LumPavetaMobileTheme::insetFirstItemRendererInitializer(DefaultListItemRenderer *r)
{
    insetItemRendererInitializer(r, insetItemRendererFirstUpSkinTextures, insetItemRendererFirstSelectedSkinTextures);
}

void LumPavetaMobileTheme::insetLastItemRendererInitializer(DefaultListItemRenderer *r)
{
    insetItemRendererInitializer(r, insetItemRendererLastUpSkinTextures, insetItemRendererLastSelectedSkinTextures);
}

void LumPavetaMobileTheme::insetSingleItemRendererInitializer(DefaultListItemRenderer *r)
{
    insetItemRendererInitializer(r, insetItemRendererSingleUpSkinTextures, insetItemRendererSingleSelectedSkinTextures);
}

// Two independent flags cover four cases. The footer flag picks the text format and centring, the
// inset flag picks size and side padding. At a scale of 0.5 a plain header is at least 22 units on
// each side with 8 units of side padding, an inset one 33 with 16.
void LumPavetaMobileTheme::headerOrFooterRenderer(DefaultGroupedListHeaderOrFooterRenderer *h, bool footer, bool insetVariant)
{
    const double s = scale;
    const qreal side = insetVariant ? 66 * s : 44 * s;
    h->backgroundSkin = Skin::rect(GROUPED_LIST_HEADER_BACKGROUND_COLOR, side, side, insetVariant ? 0 : 1);
    // Works on a copy, because the alignment is changed next and the theme's own format is shared
    // with many other controls.
    TextFormat f = footer ? lightTextFormat : lightUITextFormat;
    f.align = footer ? Qt::AlignHCenter : Qt::AlignLeft;
    h->textFormat = f;
    h->contentAlign = footer ? DefaultGroupedListHeaderOrFooterRenderer::AlignCenter : DefaultGroupedListHeaderOrFooterRenderer::AlignLeft;
    h->padding = QMarginsF(insetVariant ? 32 * s : 16 * s, 4 * s, insetVariant ? 32 * s : 16 * s, 4 * s);
    h->setMinimumSize(side);
    h->setMinTouchSize(44 * s);
    h->invalidate();
    h->validate();
}

void LumPavetaMobileTheme::headerRendererInitializer(DefaultGroupedListHeaderOrFooterRenderer *h)
{
    headerOrFooterRenderer(h, false, false);
}

void LumPavetaMobileTheme::footerRendererInitializer(DefaultGroupedListHeaderOrFooterRenderer *h)
{
    headerOrFooterRenderer(h, true, false);
}

void LumPavetaMobileTheme::insetHeaderRendererInitializer(DefaultGroupedListHeaderOrFooterRenderer *h)
{
    headerOrFooterRenderer(h, false, true);
}

void LumPavetaMobileTheme::insetFooterRendererInitializer(DefaultGroupedListHeaderOrFooterRenderer *h)
{
    headerOrFooterRenderer(h, true, true);
}

// --- Radio, check, slider, toggle switch, stepper, scroll bars ---------------------

void LumPavetaMobileTheme::toggleIcons(Button *b, const Skin &up, const Skin &down, const Skin &disabled,
                                       const Skin &selectedUp, const Skin &selectedDown, const Skin &selectedDisabled)
{
    // Radios and checks show their state through icons rather than skins, so the icon table is
    // rebuilt and the skin table is left alone. Both kinds derive from Button, which is why one
    // helper can serve them.
    b->stateToIcon.clear();
    b->stateToIcon.setDefault(up);
    b->stateToIcon.setValue(ControlState::Down, false, down);
    b->stateToIcon.setValue(ControlState::Disabled, false, disabled);
    b->stateToIcon.setDefaultSelected(selectedUp);
    b->stateToIcon.setValue(ControlState::Down, true, selectedDown);
    b->stateToIcon.setValue(ControlState::Disabled, true, selectedDisabled);
    b->labelFormats.clear();
    b->labelFormats.setDefault(lightUITextFormat);
    b->labelFormats.setValue(ControlState::Disabled, false, lightUIDisabledTextFormat);
    b->labelFormats.setValue(ControlState::Disabled, true, lightUIDisabledTextFormat);
    // The icon and label alone may be small, so the touch size is asked to be at least 88 units;
    // at a scale of 0.5 that is 44.
    b->gap = 8 * scale;
    b->setMinTouchSize(88 * scale);
    b->invalidate();
    b->validate();
}

void LumPavetaMobileTheme::radioInitializer(Radio *r)
{
    toggleIcons(r, radioUpIconTexture, radioDownIconTexture, radioDisabledIconTexture, radioSelectedUpIconTexture,
                radioSelectedDownIconTexture, radioSelectedDisabledIconTexture);
}

void LumPavetaMobileTheme::checkInitializer(Check *c)
{
    toggleIcons(c, checkUpIconTexture, checkDownIconTexture, checkDisabledIconTexture, checkSelectedUpIconTexture,
                checkSelectedDownIconTexture, checkSelectedDisabledIconTexture);
}

void LumPavetaMobileTheme::sliderInitializer(Slider *sl)
{
    // The tracks get their skins here (their own role style is empty): a narrow groove
    // along the middle of the track, filled up to the thumb and dark beyond it, so the
    // control reads as a slider and not as a row of boxes.
    const double s = scale;
    // Read while the style runs. If the direction changes afterwards, the tracks keep the old
    // proportions until the slider is styled again, so set the direction first.
    const bool vertical = sl->direction == Slider::Vertical;
    // The middle cell covers 2 by 2 units starting at 29, so 29 units before it on each axis keep
    // their shape. In a region 60 units square the part after it would be 29 units as well, which
    // keeps the groove centred.
    static const QRectF trackGrid(29, 29, 2, 2);
    // Reads the atlas regions each time a slider is styled, not from skins stored by initialize.
    // The regions must therefore still be loaded at that moment.
    auto groove = [&](const char *name) { return Skin::scale9(QLatin1String(name), atlasTexture(QLatin1String(name)), trackGrid, s); };
    const Skin disabled = groove("slider-track-disabled-skin");
    // Both tracks are used without a test for null, so the slider has to have created its parts
    // before its style runs.
    for (Button *t : {sl->minimumTrack(), sl->maximumTrack()}) {
        const Skin up = groove(t == sl->minimumTrack() ? "slider-minimum-track-skin" : "slider-maximum-track-skin");
        t->stateToSkin.clear();
        t->stateToSkin.setDefault(up);
        // A pressed track gets the same skin as an idle one, so the groove does not change when it
        // is touched.
        t->stateToSkin.setValue(ControlState::Down, false, up);
        t->stateToSkin.setValue(ControlState::Disabled, false, disabled);
        // The long side follows the direction: at a scale of 0.5 a horizontal track starts at 105
        // by 30, a vertical one at 30 by 105.
        t->skinSize = vertical ? QSizeF(60 * s, 210 * s) : QSizeF(210 * s, 60 * s);
        t->update();
    }
    sl->invalidate();
    sl->validate();
}

void LumPavetaMobileTheme::toggleSwitchInitializer(ToggleSwitch *t)
{
    // The label formats are assigned before rebuildParts can run, so parts built here already find
    // them. A switch that has its track is not rebuilt.
    t->defaultLabelFormat = lightUITextFormat;
    t->onLabelFormat = selectedUITextFormat;
    if (!t->track())
        t->rebuildParts();
}

void LumPavetaMobileTheme::numericStepperInitializer(NumericStepper *n)
{
    // Both buttons are used directly, so the stepper must have created them already. Their look
    // comes from their own role styles; only the signs are set here.
    n->incrementButton()->setLabel(QStringLiteral("+"));
    n->decrementButton()->setLabel(QStringLiteral("-"));
}

void LumPavetaMobileTheme::horizontalScrollBarInitializer(SimpleScrollBar *b)
{
    const double s = scale;
    b->direction = SimpleScrollBar::Horizontal;
    // The thumb starts 10 units long and keeps the natural height of its picture. The length
    // matches thumbMinimumLength below, so change the two together.
    b->thumbSkin = horizontalScrollBarThumbSkinTextures.withSize(10 * s, horizontalScrollBarThumbSkinTextures.naturalSize().height());
    b->padding = QMarginsF(4 * s, 0, 4 * s, 4 * s);
    b->thumbMinimumLength = 10 * s;
}

// The horizontal style turned on its side: width is natural and height is 10 units. The side
// without padding moves as well, from the top to the left.
void LumPavetaMobileTheme::verticalScrollBarInitializer(SimpleScrollBar *b)
{
    const double s = scale;
    b->direction = SimpleScrollBar::Vertical;
    b->thumbSkin = verticalScrollBarThumbSkinTextures.withSize(verticalScrollBarThumbSkinTextures.naturalSize().width(), 10 * s);
    b->padding = QMarginsF(0, 4 * s, 4 * s, 4 * s);
    b->thumbMinimumLength = 10 * s;
}

// Any direction other than horizontal is treated as vertical, and the chosen style writes the
// direction again.
void LumPavetaMobileTheme::scrollBarInitializer(SimpleScrollBar *b)
{
    // A scroller makes each of its bars with its direction set.
    if (b->direction == SimpleScrollBar::Horizontal)
        horizontalScrollBarInitializer(b);
    else
        verticalScrollBarInitializer(b);
}

// --- Text inputs -----------------------------------------------------------------

void LumPavetaMobileTheme::baseTextInputInitializer(TextInput *t)
{
    // The frame is 264 by 80 units for all three states, so gaining focus or being disabled swaps
    // the picture without changing the size.
    const double s = scale;
    t->stateToSkin.clear();
    t->stateToSkin.setDefault(backgroundInsetSkinTextures.withSize(264 * s, 80 * s));
    t->stateToSkin.setValue(ControlState::Disabled, false, backgroundDisabledSkinTextures.withSize(264 * s, 80 * s));
    t->stateToSkin.setValue(ControlState::Focused, false, backgroundFocusedSkinTextures.withSize(264 * s, 80 * s));
    t->setMinimumSize(60 * s);
    t->setMinTouchSize(88 * s);
    t->gap = 12 * s;
    // Top padding is twice the bottom padding, which places the text a little lower in the frame.
    // At a scale of 0.5 the margins are 7, 10, 7 and 5, in the order left, top, right, bottom.
    t->padding = QMarginsF(14 * s, 20 * s, 14 * s, 10 * s);
    t->setEditorFormat(TextFormat(QStringLiteral("Helvetica"), 24 * s, 0x000000));
    t->promptFormat = lightTextFormat;
    t->invalidate();
    t->validate();
}

void LumPavetaMobileTheme::textInputInitializer(TextInput *t)
{
    baseTextInputInitializer(t);
}

void LumPavetaMobileTheme::searchTextInputInitializer(TextInput *t)
{
    baseTextInputInitializer(t);
    t->icon = searchIconTexture;
    // The base style has already validated the input without an icon, so a second round is needed
    // for the icon to enter the layout.
    t->invalidate();
    t->validate();
}

void LumPavetaMobileTheme::numericStepperTextInputInitializer(TextInput *t)
{
    // Does not build on baseTextInputInitializer: the frame is 60 units square to match the
    // stepper buttons, and gap, padding and prompt format are left as they were.
    const double s = scale;
    t->stateToSkin.clear();
    t->stateToSkin.setDefault(backgroundSkinTextures.withSize(60 * s, 60 * s));
    t->stateToSkin.setValue(ControlState::Disabled, false, backgroundDisabledSkinTextures.withSize(60 * s, 60 * s));
    t->stateToSkin.setValue(ControlState::Focused, false, backgroundFocusedSkinTextures.withSize(60 * s, 60 * s));
    // The value is changed through the two buttons, so typing is turned off.
    t->setEditable(false);
    t->setEditorFormat(lightCenteredUITextFormat);
    // The cast gives null when the editor is some other widget, and the alignment is then skipped;
    // the centred format set above still applies.
    if (auto *line = qobject_cast<QLineEdit *>(t->editor()))
        line->setAlignment(Qt::AlignCenter);
    t->invalidate();
    t->validate();
}

// --- Page indicator, progress bar, picker list -------------------------------------

void LumPavetaMobileTheme::pageIndicatorInitializer(PageIndicator *p)
{
    const double s = scale;
    // Copies are taken so that the two factories below own their skins. They capture neither the
    // theme nor a reference to its members, and can be called after the theme is gone.
    const Skin normal = pageIndicatorNormalSymbolFactory(), selected = pageIndicatorSelectedSymbolFactory();
    p->normalSymbolFactory = [normal] { return normal; };
    p->selectedSymbolFactory = [selected] { return selected; };
    p->gap = 10 * s;
    p->setPadding(6 * s);
    p->setMinTouchSize(44 * s);
    p->invalidate();
    p->validate();
}

void LumPavetaMobileTheme::progressBarInitializer(ProgressBar *p)
{
    const double s = scale;
    p->backgroundSkin = backgroundSkinProgressBar.withSize(240 * s, 22 * s);
    // The disabled bar looks the same as the enabled one. Because these are assignments from the
    // fields just set, a later change to backgroundSkin or fillSkin does not reach the disabled
    // versions.
    p->backgroundDisabledSkin = p->backgroundSkin;
    // The fill is as high as the background, but its base width is only 8 units against 240.
    p->fillSkin = backgroundSkinProgressBarFill.withSize(8 * s, 22 * s);
    p->fillDisabledSkin = p->fillSkin;
    p->invalidate();
    p->validate();
}

void LumPavetaMobileTheme::pickerListInitializer(PickerList *p)
{
    // Uses the flag stored at construction, and pickerListListInitializer tests the same one. The
    // two must agree, since the list drops its own background when a callout is there to provide
    // it.
    p->popUpInCallout = m_tablet;
    p->popUpMargin = 24 * scale;
}

void LumPavetaMobileTheme::pickerListListInitializer(List *l)
{
    const double s = scale;
    l->gap = 0;
    l->layoutPadding = QMarginsF();
    l->verticalScrollPolicy = Scroller::ScrollOn;
    l->itemRendererName = COMPONENT_NAME_PICKER_LIST_ITEM_RENDERER;
    // On a tablet the list sits in a callout, so it only needs limits. The height of 528 units
    // holds six rows at their minimum of 88 with no gap between them. Elsewhere the list draws its
    // own background and padding.
    if (m_tablet) {
        l->minWidth = 560 * s;
        l->maxHeight = 528 * s;
    } else {
        l->backgroundSkin = backgroundSkinTextures.withSize(20 * s, 20 * s);
        l->setPadding(8 * s);
    }
    // Hands the list its own data again once the new row style name is in place, so it has to come
    // after that assignment.
    l->setDataProvider(l->dataProvider());
}

// --- Header, callout, panel, alert -------------------------------------------------

void LumPavetaMobileTheme::headerInitializer(Header *h)
{
    const double s = scale;
    // One value serves as minimum width and height; 88 units is also the size given to the
    // background skin below.
    h->minWidth = h->minHeight = 88 * s;
    h->setPadding(14 * s);
    h->gap = 8 * s;
    h->titleGap = 12 * s;
    h->backgroundSkin = headerBackgroundSkinTexture.withSize(88 * s, 88 * s);
    h->titleFormat = headerTextFormat;
    h->invalidate();
    h->validate();
}

void LumPavetaMobileTheme::headerWithoutBackgroundInitializer(Header *h)
{
    const double s = scale;
    h->minWidth = h->minHeight = 88 * s;
    h->padding = QMarginsF(18 * s, 14 * s, 18 * s, 14 * s);
    h->titleFormat = headerTextFormat;
    // Removes any background that an earlier style may have set. The gaps are not touched here, so
    // they keep their previous values.
    h->backgroundSkin = Skin();
    h->invalidate();
    h->validate();
}

void LumPavetaMobileTheme::calloutInitializer(Callout *co)
{
    co->backgroundSkin = backgroundPopUpSkinTextures.withSize(0, 88 * scale);
    co->topArrowSkin = calloutTopArrowSkinTexture;
    co->rightArrowSkin = calloutRightArrowSkinTexture;
    co->bottomArrowSkin = calloutBottomArrowSkinTexture;
    co->leftArrowSkin = calloutLeftArrowSkinTexture;
    // All skins and the padding are in place before the callout is invalidated and validated, so
    // it is laid out once with the complete set.
    co->setPadding(8 * scale);
    co->invalidate();
    co->validate();
}

void LumPavetaMobileTheme::panelInitializer(Panel *p)
{
    const double s = scale;
    p->backgroundSkin = backgroundPopUpSkinTextures;
    // The top margin is 0, so the header of the panel, styled without a background, can reach the
    // upper edge. The alert style below does the same.
    p->padding = QMarginsF(8 * s, 0, 8 * s, 8 * s);
}

void LumPavetaMobileTheme::alertInitializer(Alert *a)
{
    const double s = scale;
    a->backgroundSkin = backgroundPopUpSkinTextures;
    a->padding = QMarginsF(24 * s, 0, 24 * s, 16 * s);
    a->layoutGap = 16 * s;
    // The same limit applies to width and height. At a scale of 0.5 an alert grows to 280 units at
    // most either way.
    a->maxWidth = a->maxHeight = 560 * s;
}

// --- Lists and scroll containers ----------------------------------------------------

void LumPavetaMobileTheme::listInitializer(List *l)
{
    // A plain coloured rectangle, which needs no atlas region and so still draws when the atlas is
    // missing.
    l->backgroundSkin = Skin::rect(LIST_BACKGROUND_COLOR, 88 * scale, 88 * scale);
}

void LumPavetaMobileTheme::groupedListInitializer(GroupedList *g)
{
    g->backgroundSkin = Skin::rect(LIST_BACKGROUND_COLOR, 88 * scale, 88 * scale);
}

void LumPavetaMobileTheme::insetGroupedListInitializer(GroupedList *g)
{
    const double s = scale;
    // These names lead to the inset styles registered in initializeOtherStyles. All six have to be
    // set together; a part left out would keep the name it had and look like a row or header of a
    // plain list.
    g->itemRendererName = INSET_ITEM_ROLE;
    g->firstItemRendererName = INSET_FIRST_ITEM_ROLE;
    g->lastItemRendererName = INSET_LAST_ITEM_ROLE;
    g->singleItemRendererName = INSET_SINGLE_ITEM_ROLE;
    g->headerRendererName = INSET_HEADER_ROLE;
    g->footerRendererName = INSET_FOOTER_ROLE;
    g->layoutPadding = QMarginsF(18 * s, 18 * s, 18 * s, 18 * s);
    g->gap = 0;
}

void LumPavetaMobileTheme::scrollContainerToolbarInitializer(ScrollContainer *sc)
{
    const double s = scale;
    // A container that already has a layout keeps it along with its own padding and gap. The
    // minimum size and the background below are applied in either case.
    if (!sc->hasLayout()) {
        sc->layout = ScrollContainer::HorizontalLayout;
        sc->layoutPadding = QMarginsF(14 * s, 14 * s, 14 * s, 14 * s);
        sc->layoutGap = 8 * s;
    }
    sc->setMinimumSize(88 * s);
    sc->backgroundSkin = headerBackgroundSkinTexture.withSize(88 * s, 88 * s);
}
