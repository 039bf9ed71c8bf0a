#include "ui/LumPavetaMobileTheme.h"

#include "core/Global.h"
#include "engine/Stage.h"
#include "ui/UiControl.h"

#include <QFile>
#include <QGraphicsScene>
#include <QGuiApplication>
#include <QScreen>
#include <QLineEdit>
#include <QXmlStreamReader>
#include <cmath>

namespace {
std::optional<LumPavetaMobileTheme::Device> g_deviceOverride;
const QString kSemibold = QStringLiteral("SourceSansProSemibold");
const QString kRegular = QStringLiteral("SourceSansPro");
}

void LumPavetaMobileTheme::setDeviceOverride(const std::optional<Device> &d)
{
    g_deviceOverride = d;
}

LumPavetaMobileTheme::Device LumPavetaMobileTheme::currentDevice()
{
    if (g_deviceOverride)
        return *g_deviceOverride;
    Device d;
    if (QScreen *s = QGuiApplication::primaryScreen()) {
        d.dpi = s->physicalDotsPerInch();
        // A tablet has a screen of at least 5 inches across its diagonal.
        const QSizeF mm = s->physicalSize();
        const double inches = std::hypot(mm.width(), mm.height()) / 25.4;
        d.tablet = inches >= 5.0 && s->size().width() > 0;
    }
#ifdef Q_OS_ANDROID
    d.restoresLostContexts = true;
#endif
    return d;
}

double LumPavetaMobileTheme::computeScale(const Device &d, bool scaleToDPI, int *originalDPI)
{
    const int density = int(d.dpi / (d.contentScaleFactor > 0 ? d.contentScaleFactor : 1));
    int original = density;
    double s = 1;
    if (scaleToDPI) {
        original = d.tablet ? ORIGINAL_DPI_IPAD_RETINA : ORIGINAL_DPI_IPHONE_RETINA;
        s = double(density) / original;
    }
    if (originalDPI)
        *originalDPI = original;
    return s;
}

LumPavetaMobileTheme *LumPavetaMobileTheme::current()
{
    return Global::theme;
}

LumPavetaMobileTheme::LumPavetaMobileTheme(QGraphicsItem *container, bool scaleToDPI, QObject *parent)
    : QObject(parent), m_root(container), _scaleToDPI(scaleToDPI)
{
    initialize();
}

LumPavetaMobileTheme::~LumPavetaMobileTheme()
{
    m_regions.clear();
    atlasBitmapData = QImage();
    if (Global::theme == this)
        Global::theme = nullptr;
}

TextFormat LumPavetaMobileTheme::textRendererFormat() { return TextFormat(QStringLiteral("Arial"), 16, 0xFFFFFF); }
TextFormat LumPavetaMobileTheme::textEditorFormat() { return TextFormat(QStringLiteral("Arial"), 16, 0x000000); }
TextFormat LumPavetaMobileTheme::stepperTextEditorFormat() { return TextFormat(QStringLiteral("Arial"), 16, 0x000000); }
Skin LumPavetaMobileTheme::popUpOverlaySkin() { return Skin::rect(MODAL_OVERLAY_COLOR, 100, 100, MODAL_OVERLAY_ALPHA); }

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
            QStringLiteral("radio-selected-up-icon"), QStringLiteral("radio-selected-down-icon"),
            QStringLiteral("radio-selected-disabled-icon"), QStringLiteral("check-icon"), QStringLiteral("check-selected-up-icon"),
            QStringLiteral("check-selected-down-icon"), QStringLiteral("check-selected-disabled-icon"),
            QStringLiteral("picker-list-icon"), QStringLiteral("picker-list-item-selected-icon"), QStringLiteral("search-icon"),
            QStringLiteral("page-indicator-normal-skin"), QStringLiteral("page-indicator-selected-skin"),
            QStringLiteral("header-background-skin"), QStringLiteral("callout-arrow-top-skin"),
            QStringLiteral("callout-arrow-right-skin"), QStringLiteral("callout-arrow-bottom-skin"),
            QStringLiteral("callout-arrow-left-skin"), QStringLiteral("list-accessory-drill-down-icon")};
}

QPixmap LumPavetaMobileTheme::atlasTexture(const QString &region) const
{
    return m_regions.value(region);
}

void LumPavetaMobileTheme::initialize()
{
    // 1. DPI and scale.
    scale = computeScale(currentDevice(), _scaleToDPI, &_originalDPI);
    m_tablet = currentDevice().tablet;
    const double s = scale;

    // 3. Text formats.
    headerTextFormat = TextFormat(kSemibold, std::round(36 * s), DARK_TEXT_COLOR, true);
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
    if (!image.isNull() && xml.open(QIODevice::ReadOnly)) {
        const QPixmap whole = QPixmap::fromImage(image);
        QXmlStreamReader r(&xml);
        while (!r.atEnd()) {
            if (r.readNext() == QXmlStreamReader::StartElement && r.name() == QLatin1String("SubTexture")) {
                const auto a = r.attributes();
                const QRect rc(a.value("x").toInt(), a.value("y").toInt(), a.value("width").toInt(), a.value("height").toInt());
                if (rc.isValid() && whole.rect().contains(rc))
                    m_regions.insert(a.value("name").toString(), whole.copy(rc));
            }
        }
    } else {
        qWarning("theme atlas missing: controls draw without their skins");
    }
    if (currentDevice().restoresLostContexts)
        atlasBitmapData = image;

    // 6. Skins.
    auto n9 = [&](const char *name, const QRectF &grid) { return Skin::scale9(QLatin1String(name), atlasTexture(QLatin1String(name)), grid, s); };
    auto p = [&](const char *name) { return Skin::plain(QLatin1String(name), atlasTexture(QLatin1String(name)), s); };
    auto s3 = [&](const char *name, int r1, int r2, bool h) { return Skin::scale3(QLatin1String(name), atlasTexture(QLatin1String(name)), r1, r2, h, s); };
    backgroundSkinTextures = n9("background-skin", DEFAULT_SCALE9_GRID);
    backgroundInsetSkinTextures = n9("background-inset-skin", DEFAULT_SCALE9_GRID);
    backgroundDisabledSkinTextures = n9("background-disabled-skin", DEFAULT_SCALE9_GRID);
    backgroundFocusedSkinTextures = n9("background-focused-skin", DEFAULT_SCALE9_GRID);
    backgroundSkinProgressBar = n9("progressbar_background", DEFAULT_SCALE9_GRID);
    backgroundSkinProgressBarFill = n9("progressbar_fill", DEFAULT_SCALE9_GRID);
    backgroundPopUpSkinTextures = n9("background-popup-skin", POPUP_SCALE9_GRID);
    buttonUpSkinTextures = n9("button-up-skin", BUTTON_SCALE9_GRID);
    buttonDownSkinTextures = n9("button-down-skin", BUTTON_SCALE9_GRID);
    buttonDisabledSkinTextures = n9("button-disabled-skin", BUTTON_SCALE9_GRID);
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
    verticalScrollBarThumbSkinTextures = s3("vertical-scroll-bar-thumb-skin", SCROLL_BAR_THUMB_REGION1, SCROLL_BAR_THUMB_REGION2, false);
    radioUpIconTexture = p("background-skin");
    radioDownIconTexture = p("background-down-skin");
    radioDisabledIconTexture = p("background-disabled-skin");
    radioSelectedUpIconTexture = p("radio-selected-up-icon");
    radioSelectedDownIconTexture = p("radio-selected-down-icon");
    radioSelectedDisabledIconTexture = p("radio-selected-disabled-icon");
    checkUpIconTexture = checkDownIconTexture = checkDisabledIconTexture = p("check-icon");
    checkSelectedUpIconTexture = p("check-selected-up-icon");
    checkSelectedDownIconTexture = p("check-selected-down-icon");
    checkSelectedDisabledIconTexture = p("check-selected-disabled-icon");
    pickerListButtonIconTexture = p("picker-list-icon");
    pickerListItemSelectedIconTexture = p("picker-list-item-selected-icon");
    searchIconTexture = p("search-icon");
    pageIndicatorNormalSkinTexture = p("page-indicator-normal-skin");
    pageIndicatorSelectedSkinTexture = p("page-indicator-selected-skin");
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
    stageColor = QColor::fromRgb(PRIMARY_BACKGROUND_COLOR);
    if (Stage *st = Stage::current())
        st->setColor(stageColor);
    for (QGraphicsScene *sc : std::as_const(m_colouredStages))
        if (sc)
            sc->setBackgroundBrush(stageColor);
}

void LumPavetaMobileTheme::colourStage(QGraphicsScene *stage)
{
    if (m_root || !stage)
        return;
    m_colouredStages.append(stage);
    stage->setBackgroundBrush(stageColor);
}

bool LumPavetaMobileTheme::isBelowRoot(const UiControl *c) const
{
    if (!c || !c->scene())
        return false;
    if (!m_root)
        return true;
    for (const QGraphicsItem *p = c; p; p = p->parentItem())
        if (p == m_root)
            return true;
    return false;
}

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

bool LumPavetaMobileTheme::hasInitializer(const QMetaObject *kind, const QString &styleName) const
{
    for (const Entry &e : m_exact)
        if (e.kind == kind && e.name == styleName)
            return true;
    return false;
}

void LumPavetaMobileTheme::applyStyles(UiControl *c)
{
    // Styles may register further styles: copy each before running it.
    const QMetaObject *kind = c->metaObject();
    QVector<Style> derived;
    auto derivesFromName = [kind](const QString &n) {
        for (const QMetaObject *m = kind; m; m = m->superClass())
            if (QLatin1String(m->className()) == n)
                return true;
        return false;
    };
    for (const Entry &e : std::as_const(m_derived))
        if (e.style && (e.kind ? kind->inherits(e.kind) : derivesFromName(e.name)))
            derived.append(e.style);
    for (const Style &st : derived)
        st(c);
    // A registered style name of the exact kind wins over the kind's default.
    Style chosen;
    bool found = false;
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
    if (!found) {
        for (const Entry &e : std::as_const(m_exact)) {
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

#include "ui/Button.h"

void LumPavetaMobileTheme::initializeStyleProviders()
{
    const double s = scale;
    auto reg = [this](const QMetaObject *mo, auto fn, const QString &name = QString()) {
        setInitializerForClass(mo, [fn](UiControl *c) { fn(c); }, name);
    };

    // Buttons.
    auto baseButton = [this, s](Button *b) {
        b->labelFormats.setDefault(darkUITextFormat);
        b->labelFormats.setValue(ControlState::Disabled, false, darkUIDisabledTextFormat);
        b->labelFormats.setValue(ControlState::Disabled, true, darkUIDisabledTextFormat);
        b->padding = QMarginsF(16 * s, 8 * s, 16 * s, 8 * s);
        b->gap = 12 * s;
        b->setMinimumSize(60 * s);
        b->setMinTouchSize(88 * s);
        b->skinSize = QSizeF(60 * s, 60 * s);
    };
    auto plainSkins = [this](Button *b) {
        b->stateToSkin.clear();
        b->stateToSkin.setDefault(buttonUpSkinTextures);
        b->stateToSkin.setDefaultSelected(buttonSelectedUpSkinTextures);
        b->stateToSkin.setValue(ControlState::Down, false, buttonDownSkinTextures);
        b->stateToSkin.setValue(ControlState::Disabled, false, buttonDisabledSkinTextures);
        b->stateToSkin.setValue(ControlState::Disabled, true, buttonSelectedDisabledSkinTextures);
    };
    auto variant = [](Button *b, const Skin &up, const Skin &down, const Skin &disabled) {
        b->stateToSkin.clear();
        b->stateToSkin.setDefault(up);
        b->stateToSkin.setValue(ControlState::Down, false, down);
        b->stateToSkin.setValue(ControlState::Disabled, false, disabled);
    };
    auto buttonInitializer = [=](UiControl *c) { auto *b = static_cast<Button *>(c); plainSkins(b); baseButton(b); };
    reg(&Button::staticMetaObject, buttonInitializer);
    reg(&Button::staticMetaObject, [=](UiControl *c) {
        auto *b = static_cast<Button *>(c);
        variant(b, buttonCallToActionUpSkinTextures, buttonCallToActionDownSkinTextures, buttonDisabledSkinTextures);
        baseButton(b);
    }, ALTERNATE_NAME_CALL_TO_ACTION_BUTTON);
    reg(&Button::staticMetaObject, [=](UiControl *c) {
        auto *b = static_cast<Button *>(c);
        variant(b, buttonQuietUpSkinTextures, buttonQuietDownSkinTextures, buttonDisabledSkinTextures);
        baseButton(b);
    }, ALTERNATE_NAME_QUIET_BUTTON);
    reg(&Button::staticMetaObject, [=](UiControl *c) {
        auto *b = static_cast<Button *>(c);
        variant(b, buttonDangerUpSkinTextures, buttonDangerDownSkinTextures, buttonDisabledSkinTextures);
        baseButton(b);
    }, ALTERNATE_NAME_DANGER_BUTTON);
    reg(&Button::staticMetaObject, [=](UiControl *c) {
        auto *b = static_cast<Button *>(c);
        variant(b, buttonBackUpSkinTextures, buttonBackDownSkinTextures, buttonBackDisabledSkinTextures);
        baseButton(b);
        b->padding.setLeft(28 * s);
    }, ALTERNATE_NAME_BACK_BUTTON);
    reg(&Button::staticMetaObject, [=](UiControl *c) {
        auto *b = static_cast<Button *>(c);
        variant(b, buttonForwardUpSkinTextures, buttonForwardDownSkinTextures, buttonForwardDisabledSkinTextures);
        baseButton(b);
        b->padding.setRight(28 * s);
    }, ALTERNATE_NAME_FORWARD_BUTTON);
    reg(&Button::staticMetaObject, [=](UiControl *c) {
        auto *b = static_cast<Button *>(c);
        plainSkins(b);
        b->skinSize = QSizeF(76 * s, 76 * s);
        b->labelFormats.setDefault(largeUIDarkTextFormat);
        b->labelFormats.setValue(ControlState::Disabled, false, largeUIDisabledTextFormat);
        b->labelFormats.setValue(ControlState::Disabled, true, largeUIDisabledTextFormat);
        b->padding = QMarginsF(16 * s, 8 * s, 16 * s, 8 * s);
        b->gap = 12 * s;
        b->setMinimumSize(76 * s);
        b->setMinTouchSize(88 * s);
    }, BUTTON_GROUP_BUTTON_ROLE);
    reg(&Button::staticMetaObject, [=](UiControl *c) {
        buttonInitializer(c);
        c->minWidth = 120 * s;
    }, COMPONENT_NAME_ALERT_BUTTON_GROUP_BUTTON);
    reg(&Button::staticMetaObject, [=](UiControl *c) {
        auto *b = static_cast<Button *>(c);
        buttonInitializer(c);
        b->stateToIcon.clear();
        b->stateToIcon.setDefault(pickerListButtonIconTexture);
        b->snapIconToPixels = true;
        b->iconPosition = Button::IconRight;
        b->gap = INFINITY;
    }, PICKER_LIST_BUTTON_ROLE);
    auto simpleButton = [=](UiControl *c) {
        auto *b = static_cast<Button *>(c);
        variant(b, buttonUpSkinTextures, buttonDownSkinTextures, buttonDisabledSkinTextures);
        b->skinSize = QSizeF(60 * s, 60 * s);
        b->setMinimumSize(60 * s);
        b->setMinTouchSize(88 * s);
    };
    reg(&Button::staticMetaObject, simpleButton, TOGGLE_SWITCH_THUMB_ROLE);
    reg(&Button::staticMetaObject, simpleButton, SLIDER_THUMB_ROLE);
    reg(&Button::staticMetaObject, [=](UiControl *c) {
        auto *b = static_cast<Button *>(c);
        b->stateToSkin.clear();
        b->stateToSkin.setDefault(backgroundSkinTextures);
        b->stateToSkin.setValue(ControlState::Disabled, false, backgroundDisabledSkinTextures);
        b->skinSize = QSizeF(140 * s, 60 * s);
    }, TOGGLE_SWITCH_TRACK_ROLE);
    reg(&Button::staticMetaObject, [=](UiControl *c) {
        auto *b = static_cast<Button *>(c);
        const Skin tabDisabled = Skin::rect(TAB_DISABLED_BACKGROUND_COLOR, 88 * s, 88 * s);
        b->stateToSkin.clear();
        b->stateToSkin.setDefault(tabDownSkinTextures);
        b->stateToSkin.setValue(ControlState::Down, false, tabDownSkinTextures);
        b->stateToSkin.setValue(ControlState::Disabled, false, tabDisabled);
        for (ControlState st : {ControlState::Up, ControlState::Down, ControlState::Hover, ControlState::Focused})
            b->stateToSkin.setValue(st, true, tabSelectedSkinTextures);
        b->stateToSkin.setValue(ControlState::Hover, false, tabDownSkinTextures);
        b->stateToSkin.setValue(ControlState::Disabled, true, tabSelectedDisabledSkinTextures);
        b->labelFormats.clear();
        b->labelFormats.setDefault(lightUITextFormat);
        b->labelFormats.setDefaultSelected(darkUITextFormat);
        b->labelFormats.setValue(ControlState::Disabled, false, darkUIDisabledTextFormat);
        b->labelFormats.setValue(ControlState::Disabled, true, darkUIDisabledTextFormat);
        b->padding = QMarginsF(16 * s, 8 * s, 16 * s, 8 * s);
        b->gap = 12 * s;
        b->setMinimumSize(88 * s);
        b->setMinTouchSize(88 * s);
    }, TAB_ROLE);
    const Style nothing = [](UiControl *) {};
    setInitializerForClass(&Button::staticMetaObject, nothing, SLIDER_MINIMUM_TRACK_ROLE);
    setInitializerForClass(&Button::staticMetaObject, nothing, SLIDER_MAXIMUM_TRACK_ROLE);
    setInitializerForClass(&Button::staticMetaObject, nothing, SCROLL_BAR_THUMB_ROLE);

    initializeOtherStyles();
}

#include "ui/Alert.h"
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

void LumPavetaMobileTheme::initializeOtherStyles()
{
    const double s = scale;
    auto reg = [this](const QMetaObject *mo, Style fn, const QString &name = QString()) { setInitializerForClass(mo, std::move(fn), name); };
    auto imageLoader = [s](const QString &name) { return Skin::plain(name, UiAssets::texture(name), s); };

    // Screens take the reference DPI.
    const int dpi = _originalDPI;
    const Style screen = [dpi](UiControl *c) { c->setProperty("originalDPI", dpi); };
    setInitializerForClassAndSubclasses("Screen", screen);
    setInitializerForClassAndSubclasses("PanelScreen", screen);

    // Labels and text renderers.
    auto labelWith = [](const TextFormat &f, const TextFormat &d) {
        return [f, d](UiControl *c) { auto *l = static_cast<Label *>(c); l->textFormat = f; l->disabledTextFormat = d; l->invalidate(); l->validate(); };
    };
    reg(&Label::staticMetaObject, labelWith(lightTextFormat, disabledTextFormat));
    reg(&Label::staticMetaObject, labelWith(largeLightTextFormat, largeDisabledTextFormat), ALTERNATE_NAME_HEADING_LABEL);
    reg(&Label::staticMetaObject, labelWith(smallLightTextFormat, smallDisabledTextFormat), ALTERNATE_NAME_DETAIL_LABEL);
    reg(&Label::staticMetaObject, [this](UiControl *c) {
        auto *l = static_cast<Label *>(c);
        l->wordWrap = true;
        l->textFormat = darkTextFormat;
    }, ALERT_MESSAGE_ROLE);
    reg(&ScrollText::staticMetaObject, [this, s](UiControl *c) {
        auto *t = static_cast<ScrollText *>(c);
        t->textFormat = lightTextFormat;
        t->padding = QMarginsF(32 * s, 32 * s, 36 * s, 32 * s);
    });

    // Button groups.
    reg(&ButtonGroup::staticMetaObject, [s](UiControl *c) {
        auto *g = static_cast<ButtonGroup *>(c);
        g->minWidth = 560 * s;
        g->gap = 18 * s;
    });
    reg(&ButtonGroup::staticMetaObject, [s](UiControl *c) {
        auto *g = static_cast<ButtonGroup *>(c);
        g->direction = ButtonGroup::Horizontal;
        g->distributeButtonSizes = true;
        g->gap = 12 * s;
        g->setPadding(12 * s);
        g->customButtonStyleName = COMPONENT_NAME_ALERT_BUTTON_GROUP_BUTTON;
    }, ALERT_BUTTON_GROUP_ROLE);

    // List rows.
    auto rowBase = [this, s, imageLoader](DefaultListItemRenderer *r) {
        r->labelFormats.clear();
        r->labelFormats.setDefault(largeLightTextFormat);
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
        r->iconLoader = imageLoader;
    };
    auto rowSkins = [](DefaultListItemRenderer *r, const Skin &up, const Skin &sel) {
        r->stateToSkin.clear();
        r->stateToSkin.setDefault(up);
        r->stateToSkin.setDefaultSelected(sel);
        r->stateToSkin.setValue(ControlState::Down, false, sel);
    };
    const Style itemRenderer = [=](UiControl *c) {
        auto *r = static_cast<DefaultListItemRenderer *>(c);
        rowSkins(r, itemRendererUpSkinTextures, itemRendererSelectedSkinTextures);
        rowBase(r);
    };
    reg(&DefaultListItemRenderer::staticMetaObject, itemRenderer);
    reg(&DefaultGroupedListItemRenderer::staticMetaObject, itemRenderer);
    reg(&DefaultListItemRenderer::staticMetaObject, [=](UiControl *c) {
        auto *r = static_cast<DefaultListItemRenderer *>(c);
        rowBase(r);
        r->stateToSkin.clear();
        r->stateToSkin.setDefault(itemRendererUpSkinTextures);
        r->stateToSkin.setValue(ControlState::Down, false, itemRendererSelectedSkinTextures);
        r->selectedIcon = pickerListItemSelectedIconTexture;
        r->keepIconPlace = true;
        r->labelFormats.clear();
        r->labelFormats.setDefault(largeDarkTextFormat);
        r->labelFormats.setValue(ControlState::Down, false, largeDarkTextFormat);
        r->iconField = QStringLiteral("__no_icon__");
        r->iconPosition = Button::IconRight;
        r->gap = INFINITY;
    }, COMPONENT_NAME_PICKER_LIST_ITEM_RENDERER);
    auto inset = [=](const Skin &up, const Skin &sel) {
        return [=](UiControl *c) {
            auto *r = static_cast<DefaultListItemRenderer *>(c);
            rowSkins(r, up, sel);
            rowBase(r);
        };
    };
    reg(&DefaultGroupedListItemRenderer::staticMetaObject, inset(itemRendererUpSkinTextures, itemRendererSelectedSkinTextures), INSET_ITEM_ROLE);
    reg(&DefaultGroupedListItemRenderer::staticMetaObject, inset(insetItemRendererFirstUpSkinTextures, insetItemRendererFirstSelectedSkinTextures), INSET_FIRST_ITEM_ROLE);
    reg(&DefaultGroupedListItemRenderer::staticMetaObject, inset(insetItemRendererLastUpSkinTextures, insetItemRendererLastSelectedSkinTextures), INSET_LAST_ITEM_ROLE);
    reg(&DefaultGroupedListItemRenderer::staticMetaObject, inset(insetItemRendererSingleUpSkinTextures, insetItemRendererSingleSelectedSkinTextures), INSET_SINGLE_ITEM_ROLE);
    auto headerRow = [this, s](bool footer, bool insetVariant) {
        return [=](UiControl *c) {
            auto *h = static_cast<DefaultGroupedListHeaderOrFooterRenderer *>(c);
            const qreal side = insetVariant ? 66 * s : 44 * s;
            h->backgroundSkin = Skin::rect(GROUPED_LIST_HEADER_BACKGROUND_COLOR, side, side, insetVariant ? 0 : 1);
            TextFormat f = footer ? lightTextFormat : lightUITextFormat;
            f.align = footer ? Qt::AlignHCenter : Qt::AlignLeft;
            h->textFormat = f;
            h->contentAlign = footer ? DefaultGroupedListHeaderOrFooterRenderer::AlignCenter : DefaultGroupedListHeaderOrFooterRenderer::AlignLeft;
            h->padding = QMarginsF(insetVariant ? 32 * s : 16 * s, 4 * s, insetVariant ? 32 * s : 16 * s, 4 * s);
            h->setMinimumSize(side);
            h->setMinTouchSize(44 * s);
            h->invalidate();
            h->validate();
        };
    };
    reg(&DefaultGroupedListHeaderOrFooterRenderer::staticMetaObject, headerRow(false, false));
    reg(&DefaultGroupedListHeaderOrFooterRenderer::staticMetaObject, headerRow(true, false), FOOTER_ROLE);
    reg(&DefaultGroupedListHeaderOrFooterRenderer::staticMetaObject, headerRow(false, true), INSET_HEADER_ROLE);
    reg(&DefaultGroupedListHeaderOrFooterRenderer::staticMetaObject, headerRow(true, true), INSET_FOOTER_ROLE);

    // Radio and check.
    auto toggleIcons = [this, s](Button *b, const Skin &up, const Skin &down, const Skin &dis, const Skin &selUp,
                                 const Skin &selDown, const Skin &selDis) {
        b->stateToIcon.clear();
        b->stateToIcon.setDefault(up);
        b->stateToIcon.setValue(ControlState::Down, false, down);
        b->stateToIcon.setValue(ControlState::Disabled, false, dis);
        b->stateToIcon.setDefaultSelected(selUp);
        b->stateToIcon.setValue(ControlState::Down, true, selDown);
        b->stateToIcon.setValue(ControlState::Disabled, true, selDis);
        b->labelFormats.clear();
        b->labelFormats.setDefault(lightUITextFormat);
        b->labelFormats.setValue(ControlState::Disabled, false, lightUIDisabledTextFormat);
        b->labelFormats.setValue(ControlState::Disabled, true, lightUIDisabledTextFormat);
        b->gap = 8 * s;
        b->setMinTouchSize(88 * s);
        b->invalidate();
        b->validate();
    };
    reg(&Radio::staticMetaObject, [=](UiControl *c) {
        toggleIcons(static_cast<Button *>(c), radioUpIconTexture, radioDownIconTexture, radioDisabledIconTexture,
                    radioSelectedUpIconTexture, radioSelectedDownIconTexture, radioSelectedDisabledIconTexture);
    });
    reg(&Check::staticMetaObject, [=](UiControl *c) {
        toggleIcons(static_cast<Button *>(c), checkUpIconTexture, checkDownIconTexture, checkDisabledIconTexture,
                    checkSelectedUpIconTexture, checkSelectedDownIconTexture, checkSelectedDisabledIconTexture);
    });

    // Slider: tracks get their skins here (their own role style is empty).
    reg(&Slider::staticMetaObject, [this, s](UiControl *c) {
        auto *sl = static_cast<Slider *>(c);
        const bool vertical = sl->direction == Slider::Vertical;
        for (Button *t : {sl->minimumTrack(), sl->maximumTrack()}) {
            t->stateToSkin.clear();
            t->stateToSkin.setDefault(backgroundSkinTextures);
            t->stateToSkin.setValue(ControlState::Down, false, buttonDownSkinTextures);
            t->stateToSkin.setValue(ControlState::Disabled, false, backgroundDisabledSkinTextures);
            t->skinSize = vertical ? QSizeF(60 * s, 210 * s) : QSizeF(210 * s, 60 * s);
            t->update();
        }
        sl->invalidate();
        sl->validate();
    });
    reg(&ToggleSwitch::staticMetaObject, [this](UiControl *c) {
        auto *t = static_cast<ToggleSwitch *>(c);
        t->defaultLabelFormat = lightUITextFormat;
        t->onLabelFormat = selectedUITextFormat;
        if (!t->track())
            t->rebuildParts();
    });
    reg(&NumericStepper::staticMetaObject, [](UiControl *c) {
        auto *n = static_cast<NumericStepper *>(c);
        n->incrementButton()->setLabel(QStringLiteral("+"));
        n->decrementButton()->setLabel(QStringLiteral("-"));
    });
    const Style buttonInitializer = [this](UiControl *c) {
        // The plain button style of the registry.
        Style st;
        for (const Entry &e : std::as_const(m_exact))
            if (e.kind == &Button::staticMetaObject && e.name.isEmpty())
                st = e.style;
        if (st)
            st(c);
    };
    reg(&Button::staticMetaObject, buttonInitializer, NUMERIC_STEPPER_INCREMENT_ROLE);
    reg(&Button::staticMetaObject, buttonInitializer, NUMERIC_STEPPER_DECREMENT_ROLE);

    // Scroll bars.
    reg(&SimpleScrollBar::staticMetaObject, [this, s](UiControl *c) {
        auto *b = static_cast<SimpleScrollBar *>(c);
        if (b->direction == SimpleScrollBar::Horizontal) {
            b->thumbSkin = horizontalScrollBarThumbSkinTextures.withSize(10 * s, horizontalScrollBarThumbSkinTextures.naturalSize().height());
            b->padding = QMarginsF(4 * s, 0, 4 * s, 4 * s);
        } else {
            b->thumbSkin = verticalScrollBarThumbSkinTextures.withSize(verticalScrollBarThumbSkinTextures.naturalSize().width(), 10 * s);
            b->padding = QMarginsF(0, 4 * s, 4 * s, 4 * s);
        }
        b->thumbMinimumLength = 10 * s;
    });

    // Text inputs.
    auto textInput = [this, s](TextInput *t) {
        t->stateToSkin.clear();
        t->stateToSkin.setDefault(backgroundInsetSkinTextures.withSize(264 * s, 80 * s));
        t->stateToSkin.setValue(ControlState::Disabled, false, backgroundDisabledSkinTextures.withSize(264 * s, 80 * s));
        t->stateToSkin.setValue(ControlState::Focused, false, backgroundFocusedSkinTextures.withSize(264 * s, 80 * s));
        t->setMinimumSize(60 * s);
        t->setMinTouchSize(88 * s);
        t->gap = 12 * s;
        t->padding = QMarginsF(14 * s, 20 * s, 14 * s, 10 * s);
        t->setEditorFormat(TextFormat(QStringLiteral("Helvetica"), 24 * s, 0x000000));
        t->promptFormat = lightTextFormat;
        t->invalidate();
        t->validate();
    };
    reg(&TextInput::staticMetaObject, [=](UiControl *c) { textInput(static_cast<TextInput *>(c)); });
    reg(&TextInput::staticMetaObject, [=](UiControl *c) {
        auto *t = static_cast<TextInput *>(c);
        textInput(t);
        t->icon = searchIconTexture;
        t->invalidate();
        t->validate();
    }, ALTERNATE_NAME_SEARCH_TEXT_INPUT);
    reg(&TextInput::staticMetaObject, [this, s](UiControl *c) {
        auto *t = static_cast<TextInput *>(c);
        t->stateToSkin.clear();
        t->stateToSkin.setDefault(backgroundSkinTextures.withSize(60 * s, 60 * s));
        t->stateToSkin.setValue(ControlState::Disabled, false, backgroundDisabledSkinTextures.withSize(60 * s, 60 * s));
        t->stateToSkin.setValue(ControlState::Focused, false, backgroundFocusedSkinTextures.withSize(60 * s, 60 * s));
        t->setEditable(false);
        TextFormat f = lightCenteredUITextFormat;
        t->setEditorFormat(f);
        if (auto *line = qobject_cast<QLineEdit *>(t->editor()))
            line->setAlignment(Qt::AlignCenter);
        t->invalidate();
        t->validate();
    }, NUMERIC_STEPPER_TEXT_INPUT_ROLE);

    // Page indicator, progress bar.
    reg(&PageIndicator::staticMetaObject, [this, s](UiControl *c) {
        auto *p = static_cast<PageIndicator *>(c);
        const Skin normal = pageIndicatorNormalSkinTexture, selected = pageIndicatorSelectedSkinTexture;
        p->normalSymbolFactory = [normal] { return normal; };
        p->selectedSymbolFactory = [selected] { return selected; };
        p->gap = 10 * s;
        p->setPadding(6 * s);
        p->setMinTouchSize(44 * s);
        p->invalidate();
        p->validate();
    });
    reg(&ProgressBar::staticMetaObject, [this, s](UiControl *c) {
        auto *p = static_cast<ProgressBar *>(c);
        p->backgroundSkin = backgroundSkinProgressBar.withSize(240 * s, 22 * s);
        p->backgroundDisabledSkin = p->backgroundSkin;
        p->fillSkin = backgroundSkinProgressBarFill.withSize(8 * s, 22 * s);
        p->fillDisabledSkin = p->fillSkin;
        p->invalidate();
        p->validate();
    });

    // Picker list and its pop-up list.
    const bool tablet = m_tablet;
    reg(&PickerList::staticMetaObject, [s, tablet](UiControl *c) {
        auto *p = static_cast<PickerList *>(c);
        p->popUpInCallout = tablet;
        p->popUpMargin = 24 * s;
    });
    reg(&List::staticMetaObject, [this, s, tablet](UiControl *c) {
        auto *l = static_cast<List *>(c);
        l->gap = 0;
        l->layoutPadding = QMarginsF();
        l->verticalScrollPolicy = Scroller::ScrollOn;
        l->itemRendererName = COMPONENT_NAME_PICKER_LIST_ITEM_RENDERER;
        if (tablet) {
            l->minWidth = 560 * s;
            l->maxHeight = 528 * s;
        } else {
            l->backgroundSkin = backgroundSkinTextures.withSize(20 * s, 20 * s);
            l->setPadding(8 * s);
        }
        l->setDataProvider(l->dataProvider());
    }, PICKER_LIST_LIST_ROLE);

    // Header, callout, panel, alert.
    reg(&Header::staticMetaObject, [this, s](UiControl *c) {
        auto *h = static_cast<Header *>(c);
        h->minWidth = h->minHeight = 88 * s;
        h->setPadding(14 * s);
        h->gap = 8 * s;
        h->titleGap = 12 * s;
        h->backgroundSkin = headerBackgroundSkinTexture.withSize(88 * s, 88 * s);
        h->titleFormat = headerTextFormat;
        h->invalidate();
        h->validate();
    });
    const Style headerWithoutBackground = [this, s](UiControl *c) {
        auto *h = static_cast<Header *>(c);
        h->minWidth = h->minHeight = 88 * s;
        h->padding = QMarginsF(18 * s, 14 * s, 18 * s, 14 * s);
        h->titleFormat = headerTextFormat;
        h->backgroundSkin = Skin();
        h->invalidate();
        h->validate();
    };
    reg(&Header::staticMetaObject, headerWithoutBackground, HEADER_OF_PANEL_ROLE);
    reg(&Header::staticMetaObject, headerWithoutBackground, HEADER_OF_ALERT_ROLE);
    reg(&Header::staticMetaObject, headerWithoutBackground, ALTERNATE_NAME_HEADER_WITHOUT_BACKGROUND);
    reg(&Callout::staticMetaObject, [this, s](UiControl *c) {
        auto *co = static_cast<Callout *>(c);
        co->backgroundSkin = backgroundPopUpSkinTextures.withSize(0, 88 * s);
        co->topArrowSkin = calloutTopArrowSkinTexture;
        co->rightArrowSkin = calloutRightArrowSkinTexture;
        co->bottomArrowSkin = calloutBottomArrowSkinTexture;
        co->leftArrowSkin = calloutLeftArrowSkinTexture;
        co->setPadding(8 * s);
        co->invalidate();
        co->validate();
    });
    reg(&Panel::staticMetaObject, [this, s](UiControl *c) {
        c->backgroundSkin = backgroundPopUpSkinTextures;
        c->padding = QMarginsF(8 * s, 0, 8 * s, 8 * s);
    });
    reg(&Alert::staticMetaObject, [this, s](UiControl *c) {
        auto *a = static_cast<Alert *>(c);
        a->backgroundSkin = backgroundPopUpSkinTextures;
        a->padding = QMarginsF(24 * s, 0, 24 * s, 16 * s);
        a->layoutGap = 16 * s;
        a->maxWidth = a->maxHeight = 560 * s;
    });

    // Lists and scroll containers.
    const Style listBackground = [s](UiControl *c) { c->backgroundSkin = Skin::rect(LIST_BACKGROUND_COLOR, 88 * s, 88 * s); };
    reg(&List::staticMetaObject, listBackground);
    reg(&GroupedList::staticMetaObject, listBackground);
    reg(&GroupedList::staticMetaObject, [s](UiControl *c) {
        auto *g = static_cast<GroupedList *>(c);
        g->itemRendererName = INSET_ITEM_ROLE;
        g->firstItemRendererName = INSET_FIRST_ITEM_ROLE;
        g->lastItemRendererName = INSET_LAST_ITEM_ROLE;
        g->singleItemRendererName = INSET_SINGLE_ITEM_ROLE;
        g->headerRendererName = INSET_HEADER_ROLE;
        g->footerRendererName = INSET_FOOTER_ROLE;
        g->layoutPadding = QMarginsF(18 * s, 18 * s, 18 * s, 18 * s);
        g->gap = 0;
    }, ALTERNATE_NAME_INSET_GROUPED_LIST);
    reg(&ScrollContainer::staticMetaObject, [this, s](UiControl *c) {
        auto *sc = static_cast<ScrollContainer *>(c);
        if (!sc->hasLayout()) {
            sc->layout = ScrollContainer::HorizontalLayout;
            sc->layoutPadding = QMarginsF(14 * s, 14 * s, 14 * s, 14 * s);
            sc->layoutGap = 8 * s;
        }
        sc->setMinimumSize(88 * s);
        sc->backgroundSkin = headerBackgroundSkinTexture.withSize(88 * s, 88 * s);
    }, ALTERNATE_NAME_TOOLBAR_SCROLL_CONTAINER);
}
