#pragma once

#include "ui/Skin.h"
#include "ui/StyleNames.h"
#include "ui/TextFormat.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>
#include <QImage>

class QGraphicsItem;
#include <QGraphicsScene>
class UiControl;
class Button;
class Alert;
class ButtonGroup;
class Callout;
class Check;
class DefaultGroupedListHeaderOrFooterRenderer;
class DefaultListItemRenderer;
class GroupedList;
class Header;
class Label;
class List;
class NumericStepper;
class PageIndicator;
class Panel;
class PickerList;
class ProgressBar;
class Radio;
class ScrollContainer;
class ScrollText;
class SimpleScrollBar;
class Slider;
class TextInput;
class ToggleSwitch;
class Quad;

// The app's look for every toolkit control. It keeps a registry of style functions
// by control kind and style name and styles each control as it enters the stage
// below its root: a control that carries a style name registered for its exact kind
// takes that style, any other its kind's default style; a kind with no entry is left
// as it is. Sizes of the stock styles follow the theme's own DPI scale. The style names
// (StyleNames) are its own as well: LumPavetaMobileTheme::TAB_ROLE.
class LumPavetaMobileTheme : public QObject, public StyleNames
{
    Q_OBJECT
public:
    using Style = std::function<void(UiControl *)>;

    // What the theme needs to know of the device; tests put their own in place.
    struct Device {
        double dpi = 326;
        bool tablet = false;
        double contentScaleFactor = 1;
        bool restoresLostContexts = false; // the atlas image is kept for restoring GPU contexts
    };
    // The device the next theme reads (none: the primary screen).
    static void setDeviceOverride(const std::optional<Device> &d);
    static Device currentDevice();
    // The DPI scale and reference DPI for a device.
    static double computeScale(const Device &d, bool scaleToDPI, int *originalDPI = nullptr);

    static constexpr QRgb PRIMARY_BACKGROUND_COLOR = 0x333333;
    static constexpr QRgb LIGHT_TEXT_COLOR = 0xB2B2B2;
    static constexpr QRgb DARK_TEXT_COLOR = 0x000000;
    static constexpr QRgb SELECTED_TEXT_COLOR = 0xFFFFFF;
    static constexpr QRgb DISABLED_TEXT_COLOR = 0x8A8A8A;
    static constexpr QRgb DARK_DISABLED_TEXT_COLOR = 0x383430;
    static constexpr QRgb LIST_BACKGROUND_COLOR = 0xFFFFFF;
    static constexpr QRgb TAB_DISABLED_BACKGROUND_COLOR = 0x333333;
    static constexpr QRgb GROUPED_LIST_HEADER_BACKGROUND_COLOR = 0x2E2A26;
    static constexpr QRgb GROUPED_LIST_FOOTER_BACKGROUND_COLOR = 0x2E2A26;
    static constexpr QRgb MODAL_OVERLAY_COLOR = 0x29241E;
    static constexpr qreal MODAL_OVERLAY_ALPHA = 0.8;
    static constexpr int ORIGINAL_DPI_IPHONE_RETINA = 326;
    static constexpr int ORIGINAL_DPI_IPAD_RETINA = 264;

    static inline const QRectF DEFAULT_SCALE9_GRID{5, 5, 22, 22};
    static inline const QRectF POPUP_SCALE9_GRID{22, 22, 22, 22};
    static inline const QRectF BUTTON_SCALE9_GRID{5, 5, 50, 50};
    static inline const QRectF BUTTON_SELECTED_SCALE9_GRID{8, 8, 44, 44};
    static inline const QRectF TAB_SCALE9_GRID{19, 19, 50, 50};
    static inline const QRectF ITEM_RENDERER_SCALE9_GRID{13, 0, 2, 82};
    static inline const QRectF INSET_ITEM_RENDERER_FIRST_SCALE9_GRID{13, 13, 3, 70};
    static inline const QRectF INSET_ITEM_RENDERER_LAST_SCALE9_GRID{13, 0, 3, 75};
    static inline const QRectF INSET_ITEM_RENDERER_SINGLE_SCALE9_GRID{13, 13, 3, 62};
    static constexpr int BACK_BUTTON_SCALE3_REGION1 = 24, BACK_BUTTON_SCALE3_REGION2 = 6;
    static constexpr int FORWARD_BUTTON_SCALE3_REGION1 = 6, FORWARD_BUTTON_SCALE3_REGION2 = 6;
    static constexpr int SCROLL_BAR_THUMB_REGION1 = 5, SCROLL_BAR_THUMB_REGION2 = 14;

    // root: the container whose controls are styled; none means the whole stage.
    explicit LumPavetaMobileTheme(QGraphicsItem *container = nullptr, bool scaleToDPI = true, QObject *parent = nullptr);
    ~LumPavetaMobileTheme() override;

    // Frees the atlas and its image; controls styled before keep their look.
    void dispose();
    bool isDisposed() const { return m_disposed; }

    int originalDPI() const { return _originalDPI; }
    bool scaleToDPI() const { return _scaleToDPI; }
    double scale = 1;

    // Registry. A style for exactly one kind, under a style name or (empty name) as
    // the kind's default; registering again for the same kind and name replaces it.
    void setInitializerForClass(const QMetaObject *kind, Style style, const QString &styleName = QString());
    template<typename T>
    void setInitializerForClass(std::function<void(T *)> style, const QString &styleName = QString())
    {
        setInitializerForClass(&T::staticMetaObject, [style](UiControl *c) { style(static_cast<T *>(c)); }, styleName);
    }
    // A style for a kind and every kind derived from it.
    void setInitializerForClassAndSubclasses(const QMetaObject *kind, Style style);
    // The same for a kind known by its class name (kinds of higher layers: screens).
    void setInitializerForClassAndSubclasses(const char *className, Style style);
    bool isTablet() const { return m_tablet; }
    bool hasInitializer(const QMetaObject *kind, const QString &styleName = QString()) const;
    // Applies the registry rule to c (called when c enters the stage below the root).
    void applyStyles(UiControl *c);
    // Whether c stands below the theme's root.
    bool isBelowRoot(const UiControl *c) const;

    // The theme in force for the controls (Global::theme); may be null.
    static LumPavetaMobileTheme *current();

    // Text formats (sizes follow scale).
    TextFormat headerTextFormat, darkUITextFormat, lightUITextFormat, selectedUITextFormat,
        lightUIDisabledTextFormat, darkUIDisabledTextFormat, lightCenteredUITextFormat,
        largeUIDarkTextFormat, largeUIDisabledTextFormat, darkTextFormat, lightTextFormat,
        disabledTextFormat, smallLightTextFormat, smallDisabledTextFormat, largeDarkTextFormat,
        largeLightTextFormat, largeDisabledTextFormat;

    // Factories for the whole toolkit: the formats its default text renderer and
    // text editors are made with, and the modal overlay behind its pop-ups.
    static TextFormat textRendererFactory();      // "Arial" 16 white, embedded glyphs
    static TextFormat textEditorFactory();        // "Arial" 16 black, native editor
    static TextFormat stepperTextEditorFactory(); // "Arial" 16 black, the numeric stepper's input
    static Quad *popUpOverlayFactory();           // 100 x 100 of 0x29241E at 0.8
    qreal calloutStageMargin = 16;

    // The atlas and the skins cut from it.
    // Regions of the theme atlas, by name.
    const QHash<QString, QPixmap> &atlas() const { return m_regions; }
    // The decoded atlas image, kept only where lost GPU contexts are restored.
    QImage atlasBitmapData;
    QPixmap atlasTexture(const QString &region) const;
    Skin atlasSkin(const QString &region) const; // the skin of that region as cut by the theme

    Skin backgroundSkinTextures, backgroundInsetSkinTextures, backgroundDisabledSkinTextures,
        backgroundFocusedSkinTextures, backgroundSkinProgressBar, backgroundSkinProgressBarFill,
        backgroundPopUpSkinTextures, buttonUpSkinTextures, buttonDownSkinTextures,
        buttonDisabledSkinTextures, buttonSelectedUpSkinTextures, buttonSelectedDisabledSkinTextures,
        buttonCallToActionUpSkinTextures, buttonCallToActionDownSkinTextures,
        buttonQuietUpSkinTextures, buttonQuietDownSkinTextures, buttonDangerUpSkinTextures,
        buttonDangerDownSkinTextures, buttonBackUpSkinTextures, buttonBackDownSkinTextures,
        buttonBackDisabledSkinTextures, buttonForwardUpSkinTextures, buttonForwardDownSkinTextures,
        buttonForwardDisabledSkinTextures, tabDownSkinTextures, tabSelectedSkinTextures,
        tabSelectedDisabledSkinTextures, itemRendererUpSkinTextures, itemRendererSelectedSkinTextures,
        insetItemRendererFirstUpSkinTextures, insetItemRendererFirstSelectedSkinTextures,
        insetItemRendererLastUpSkinTextures, insetItemRendererLastSelectedSkinTextures,
        insetItemRendererSingleUpSkinTextures, insetItemRendererSingleSelectedSkinTextures,
        horizontalScrollBarThumbSkinTextures, verticalScrollBarThumbSkinTextures,
        radioUpIconTexture, radioDownIconTexture, radioDisabledIconTexture,
        radioSelectedUpIconTexture, radioSelectedDownIconTexture, radioSelectedDisabledIconTexture,
        checkUpIconTexture, checkDownIconTexture, checkDisabledIconTexture,
        checkSelectedUpIconTexture, checkSelectedDownIconTexture, checkSelectedDisabledIconTexture,
        pickerListButtonIconTexture, pickerListItemSelectedIconTexture, searchIconTexture,
        pageIndicatorNormalSkinTexture, pageIndicatorSelectedSkinTexture, headerBackgroundSkinTexture,
        calloutTopArrowSkinTexture, calloutRightArrowSkinTexture, calloutBottomArrowSkinTexture,
        calloutLeftArrowSkinTexture, drillDownAccessoryIconTexture;

    // Every atlas region the theme cuts a skin from.
    static QStringList atlasRegionNames();
    // Where the embedded atlas comes from (resource paths).
    static inline QString ATLAS_IMAGE = QStringLiteral(":/theme/atlas.png");
    static inline QString ATLAS_XML = QStringLiteral(":/theme/atlas.xml");
    // The embedded faces behind "SourceSansPro" and "SourceSansProSemibold".
    static inline QString SOURCE_SANS_PRO_REGULAR = QStringLiteral(":/fonts/source-sans-3-latin-400-normal.woff");
    static inline QString SOURCE_SANS_PRO_SEMIBOLD = QStringLiteral(":/fonts/source-sans-3-latin-600-normal.woff");

    // The stage colour; a theme rooted at the stage paints every stage handed to it.
    QColor stageColor;
    void colourStage(QGraphicsScene *stage);

protected:
    void initialize();
    void initializeRoot();
    void initializeStyleProviders();
    void initializeOtherStyles();

    // The default styles, one per kind and per variant or role of a kind.
    void baseButtonInitializer(Button *b);
    void buttonInitializer(Button *b);
    void callToActionButtonInitializer(Button *b);
    void quietButtonInitializer(Button *b);
    void dangerButtonInitializer(Button *b);
    void backButtonInitializer(Button *b);
    void forwardButtonInitializer(Button *b);
    void buttonGroupButtonInitializer(Button *b);
    void alertButtonGroupButtonInitializer(Button *b);
    void pickerListButtonInitializer(Button *b);
    void simpleButtonInitializer(Button *b);
    void toggleSwitchTrackInitializer(Button *b);
    void tabInitializer(Button *b);
    void nothingInitializer(UiControl *c);
    void screenInitializer(UiControl *c);
    void panelScreenInitializer(UiControl *c);
    void labelInitializer(Label *l);
    void headingLabelInitializer(Label *l);
    void detailLabelInitializer(Label *l);
    void itemRendererAccessoryLabelInitializer(Label *l);
    void alertMessageInitializer(Label *l);
    void scrollTextInitializer(ScrollText *t);
    void buttonGroupInitializer(ButtonGroup *g);
    void alertButtonGroupInitializer(ButtonGroup *g);
    void itemRendererInitializer(DefaultListItemRenderer *r);
    void pickerListItemRendererInitializer(DefaultListItemRenderer *r);
    void insetItemRendererInitializer(DefaultListItemRenderer *r, const Skin &up, const Skin &selected);
    void insetMiddleItemRendererInitializer(DefaultListItemRenderer *r);
    void insetFirstItemRendererInitializer(DefaultListItemRenderer *r);
    void insetLastItemRendererInitializer(DefaultListItemRenderer *r);
    void insetSingleItemRendererInitializer(DefaultListItemRenderer *r);
    void headerRendererInitializer(DefaultGroupedListHeaderOrFooterRenderer *h);
    void footerRendererInitializer(DefaultGroupedListHeaderOrFooterRenderer *h);
    void insetHeaderRendererInitializer(DefaultGroupedListHeaderOrFooterRenderer *h);
    void insetFooterRendererInitializer(DefaultGroupedListHeaderOrFooterRenderer *h);
    void radioInitializer(Radio *r);
    void checkInitializer(Check *c);
    void sliderInitializer(Slider *s);
    void toggleSwitchInitializer(ToggleSwitch *t);
    void numericStepperInitializer(NumericStepper *n);
    void horizontalScrollBarInitializer(SimpleScrollBar *b);
    void verticalScrollBarInitializer(SimpleScrollBar *b);
    void scrollBarInitializer(SimpleScrollBar *b);
    void baseTextInputInitializer(TextInput *t);
    void textInputInitializer(TextInput *t);
    void searchTextInputInitializer(TextInput *t);
    void numericStepperTextInputInitializer(TextInput *t);
    void pageIndicatorInitializer(PageIndicator *p);
    void progressBarInitializer(ProgressBar *p);
    void pickerListInitializer(PickerList *p);
    void pickerListListInitializer(List *l);
    void headerInitializer(Header *h);
    void headerWithoutBackgroundInitializer(Header *h);
    void calloutInitializer(Callout *c);
    void panelInitializer(Panel *p);
    void alertInitializer(Alert *a);
    void listInitializer(List *l);
    void groupedListInitializer(GroupedList *g);
    void insetGroupedListInitializer(GroupedList *g);
    void scrollContainerToolbarInitializer(ScrollContainer *sc);

    // Pictures of list rows, page indicators and the like, at texture scale scale.
    Skin imageLoaderFactory(const QString &name) const;
    Skin pageIndicatorNormalSymbolFactory() const;
    Skin pageIndicatorSelectedSymbolFactory() const;

private:
    template<typename T>
    Style bind(void (LumPavetaMobileTheme::*fn)(T *));
    void plainButtonSkins(Button *b);
    void variantSkins(Button *b, const Skin &up, const Skin &down, const Skin &disabled);
    void itemRendererSettings(DefaultListItemRenderer *r);
    void itemRendererSkins(DefaultListItemRenderer *r, const Skin &up, const Skin &selected);
    void headerOrFooterRenderer(DefaultGroupedListHeaderOrFooterRenderer *h, bool footer, bool insetVariant);
    void toggleIcons(Button *b, const Skin &up, const Skin &down, const Skin &disabled, const Skin &selectedUp,
                     const Skin &selectedDown, const Skin &selectedDisabled);

    struct Entry { const QMetaObject *kind; QString name; Style style; };
    QVector<Entry> m_exact;
    QVector<Entry> m_derived;
    QGraphicsItem *m_root = nullptr;
    int _originalDPI = ORIGINAL_DPI_IPHONE_RETINA;
    bool _scaleToDPI = true;
    bool m_tablet = false;
    QHash<QString, QPixmap> m_regions;
    QVector<QPointer<QGraphicsScene>> m_colouredStages;
    bool m_disposed = false;
};
