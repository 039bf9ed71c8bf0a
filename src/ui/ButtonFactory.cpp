/*
 * Builds buttons from a static table of named looks and restyles existing ones. createButton tags
 * the new button with its style name and font size and registers one theme initializer per style,
 * which dresses the button through applyLook. changeButtonTheme calls applyLook directly and
 * records the new name on the button, so that the initializer uses it too. The grid and label
 * formats are shared statics overwritten by each factory call, so applyLook first rebuilds them
 * from the font size kept on the button.
 */
#include "ui/ButtonFactory.h"

#include "core/Global.h"
#include "engine/sound/SoundManager.h"
#include "ui/Button.h"
#include "ui/LumPavetaMobileTheme.h"
#include "ui/UiAssets.h"

#include <QPointer>

namespace {
// Holds the font size in design units; rebuild multiplies it by SCALEFACTOR, so a size stored
// already scaled would be scaled twice.
const char *kFontSizeProperty = "buttonFactoryFontSize";
// The look a factory call gave the button last (restyled before it reached the stage).
const char *kLookProperty = "buttonFactoryLook";

// Derives the picture names from one base: "btn_red" gives "btn_red" for up and selected,
// "btn_red_down" for down and "btn_red_disable" for both disabled states. These pictures are
// stretched by nine-slice, so one picture serves buttons of many sizes.
ButtonFactory::Look labelled(const QString &base, ButtonFactory::Look::Label label)
{
    ButtonFactory::Look l;
    l.up = base;
    l.selected = base;
    l.down = base + QStringLiteral("_down");
    l.disabled = base + QStringLiteral("_disable");
    l.disabledSelected = l.disabled;
    l.nineSlice = true;
    l.label = label;
    return l;
}

// Takes each picture name as given and leaves nineSlice off, so applyLook uses a plain skin
// without the grid. A null disSel becomes an empty name, which applyLook replaces with the
// selected picture.
ButtonFactory::Look picture(const char *up, const char *sel, const char *down, const char *dis, const char *disSel,
                            ButtonFactory::Look::Label label = ButtonFactory::Look::NoLabel, bool alsoDown = false,
                            qreal touch = 0)
{
    ButtonFactory::Look l;
    l.up = QLatin1String(up);
    l.selected = QLatin1String(sel);
    l.down = QLatin1String(down);
    l.disabled = QLatin1String(dis);
    l.disabledSelected = disSel ? QLatin1String(disSel) : QString();
    l.label = label;
    l.labelAlsoDown = alsoDown;
    l.minTouch = touch;
    return l;
}
} // namespace

const QHash<QString, ButtonFactory::Look> &ButtonFactory::looks()
{
    // Filled once, on the first call, and constant from then on, so references and iterators into
    // it stay valid for the whole run.
    static const QHash<QString, Look> table = [] {
        using L = Look;
        QHash<QString, Look> t;
        t.insert(WHITE_BUTTON, labelled(QStringLiteral("btn_white"), L::Dark));
        t.insert(RED_BUTTON, labelled(QStringLiteral("btn_red"), L::Light));
        t.insert(GREEN_BUTTON, labelled(QStringLiteral("btn_green"), L::Light));
        t.insert(YELLOW_BUTTON, labelled(QStringLiteral("btn_yellow"), L::Dark));
        Look blue = labelled(QStringLiteral("btn_blue"), L::Light);
        // Blue swaps its pictures: the selected state shows the "_down" picture, while a press on
        // an unselected button keeps the up picture.
        blue.selected = QStringLiteral("btn_blue_down");
        blue.down = QStringLiteral("btn_blue");
        blue.labelAlsoDown = true;
        t.insert(BLUE_BUTTON, blue);
        t.insert(FACEBOOK_BUTTON, labelled(QStringLiteral("btn_facebook"), L::Light));
        Look gray = labelled(QStringLiteral("btn_list_gray"), L::Dark);
        // With selected already equal to the base name, every state now uses "btn_list_gray", and
        // textureNames asks for no "_down" or "_disable" variant of it.
        gray.down = gray.disabled = gray.disabledSelected = gray.up;
        gray.labelAlsoDown = true;
        gray.leftInset = 10;
        t.insert(LIST_GRAY_BUTTON, gray);

        t.insert(TRANSPARENT_BUTTON, picture("btn_transparent", "btn_transparent", "btn_transparent", "btn_transparent", "btn_transparent", L::Dark, true));
        // Unselected, this one shows the same picture as when disabled; only selection brings the
        // "up" picture.
        t.insert(CONFIG_BUTTON, picture("btn_config_disabled", "btn_config_up", "btn_config_up", "btn_config_disabled", "btn_config_disabled", L::Dark, false, 45));
        t.insert(GAME_CONFIG_BUTTON, picture("btn_game_config", "btn_game_config", "btn_game_config_down", "btn_game_config_disable", "btn_game_config_disable", L::Dark, false, 45));
        t.insert(CLOSE_BUTTON, picture("btn_close", "btn_close_down", "btn_close_down", "btn_close", nullptr));
        t.insert(SEARCH_BUTTON, picture("btn_search", "btn_search_down", "btn_search_disable", "btn_search_disable", nullptr));
        t.insert(CONFIG_COG_BUTTON, picture("btn_chatcog", "btn_chatcog_down", "btn_chatcog_down", "btn_chatcog_disable", nullptr));
        t.insert(CHAT_BACK_BUTTON, picture("btn_chatback", "btn_chatback", "btn_chatback_down", "btn_chatback_disable", "btn_chatback_disable"));
        t.insert(BACK_BLACK_BUTTON, picture("btn_back_black", "btn_back_black", "btn_back_black_down", "btn_back_black_disabled", "btn_back_black_disabled"));
        t.insert(GRAY_BACK_BUTTON, picture("btn_config_voltar", "btn_config_voltar", "btn_config_voltar_down", "btn_config_voltar", "btn_config_voltar", L::NoLabel, false, 45));
        t.insert(INGAME_CONFIG_BUTTON, picture("btn_in_game_config", "btn_in_game_config_down", "btn_in_game_config_down", "btn_in_game_config_disable", "btn_in_game_config_disable"));
        t.insert(INGAME_CONFIG_SINGLE_BUTTON, picture("btn_in_game_config_single", "btn_in_game_config_single_down", "btn_in_game_config_single_down", "btn_in_game_config_single_disable", "btn_in_game_config_single_disable"));
        t.insert(CHAT_BUTTON, picture("btn_chat", "btn_chat", "btn_chat_down", "btn_chat_disable", "btn_chat_disable"));
        t.insert(CHAT_BUTTON_DISABLED, picture("btn_chat_disable", "btn_chat_disable", "btn_chat_disable", "btn_chat_disable", "btn_chat_disable"));
        t.insert(EXPAND_CARDS_BUTTON, picture("btn_expand", "btn_expand", "btn_expand_down", "btn_expand", "btn_expand"));
        t.insert(EXPAND_CARDS_BUTTON_INVERTED, picture("btn_expand_inverted", "btn_expand_inverted", "btn_expand_inverted_down", "btn_expand_inverted_disable", "btn_expand_inverted_disable"));
        t.insert(ORDER_SUIT_BUTTON, picture("btn_order", "btn_order", "btn_order_down", "btn_order", "btn_order"));
        t.insert(ORDER_NUMBER_BUTTON, picture("btn_order2", "btn_order2", "btn_order2_down", "btn_order2", "btn_order2_disable"));
        t.insert(BALL_BUTTON, picture("btn_soccer_up", "btn_soccer_down", "btn_soccer_down", "btn_soccer_up", "btn_soccer_up", L::NoLabel, false, 45));
        t.insert(TOGGLE_THUMB, picture("btn_configoff_handler", "btn_configoff_handler", "btn_configoff_handler", "btn_configoff_handler", nullptr));
        t.insert(TOGGLE_BG_ON, picture("btn_configon", "btn_configon", "btn_configon", "btn_configon", nullptr));
        t.insert(TOGGLE_BG_OFF, picture("btn_configoff", "btn_configoff", "btn_configoff", "btn_configoff", nullptr));
        return t;
    }();
    return table;
}

// The set drops names shared between states and styles, and the sort gives a stable order, since
// neither hash container guarantees one.
QStringList ButtonFactory::textureNames()
{
    QSet<QString> names;
    for (const Look &l : looks())
        for (const QString &n : {l.up, l.selected, l.down, l.disabled, l.disabledSelected})
            if (!n.isEmpty())
                names.insert(n);
    QStringList out(names.begin(), names.end());
    out.sort();
    return out;
}

// Recomputes the shared grid and both label formats. The grid is in texture pixels: at a
// TEXTURE_FACTOR of 2 it starts at 54, 54 and is 4 by 4. A factor of zero or less counts as 1,
// which keeps the grid from collapsing.
void ButtonFactory::rebuild(int fontSize)
{
    const qreal tf = Global::TEXTURE_FACTOR > 0 ? Global::TEXTURE_FACTOR : 1;
    s_grid = QRectF(27 * tf, 27 * tf, 2 * tf, 2 * tf);
    s_dark = TextFormat(QStringLiteral("SourceSansPro"), fontSize * Global::SCALEFACTOR, 0x000000, true);
    s_light = TextFormat(QStringLiteral("SourceSansPro"), fontSize * Global::SCALEFACTOR, 0xFFFFFF, true);
}

void ButtonFactory::playClick()
{
    const QString id = QStringLiteral("ui_click4");
    // A hook that is set replaces the real sound; the sound manager is then not asked at all.
    if (clickSound) {
        clickSound(id);
        return;
    }
    // No sound while the players are not made or the sound is not loaded yet.
    if (SoundManager *sm = Global::soundManager; sm && sm->soundIsAdded(id))
        sm->playSound(id);
}

// Replaces the button's skins with those of the named look, then adds the label formats, touch
// size and inset the look asks for. An unknown name or a null button changes nothing.
void ButtonFactory::applyLook(Button *b, const QString &name)
{
    const auto it = looks().constFind(name);
    if (it == looks().constEnd() || !b)
        return;
    const Look &l = *it;
    // The look takes the font size of the factory call that made or restyled this
    // button, whatever other calls came in between.
    const QVariant fs = b->property(kFontSizeProperty);
    // If one button is made at size 18 and another at 24 before the first is dressed, the shared
    // formats hold 24 by then; this brings back 18. Without the property the formats of the latest
    // rebuild are used.
    if (fs.isValid())
        rebuild(fs.toInt());
    // Reads s_grid when called, so it must run after the rebuild above.
    auto skin = [&](const QString &n) {
        const QPixmap pm = UiAssets::texture(n);
        return l.nineSlice ? Skin::scale9(n, pm, s_grid, 1) : Skin::plain(n, pm, 1);
    };
    // Values of the previous look must go first, or a state the new look does not set would keep
    // its old picture.
    b->stateToSkin.clear();
    b->stateToSkin.setDefault(skin(l.up));
    b->stateToSkin.setDefaultSelected(skin(l.selected));
    b->stateToSkin.setValue(ControlState::Down, false, skin(l.down));
    b->stateToSkin.setValue(ControlState::Disabled, false, skin(l.disabled));
    // The close button, for example, names no picture for this state and so shows
    // "btn_close_down", its selected one.
    b->stateToSkin.setValue(ControlState::Disabled, true, skin(l.disabledSelected.isEmpty() ? l.selected : l.disabledSelected));
    // Dark is the black format and Light the white one. The pressed state gets an entry of its own
    // only when the look has labelAlsoDown.
    if (l.label != Look::NoLabel) {
        const TextFormat f = l.label == Look::Dark ? s_dark : s_light;
        b->labelFormats.setDefault(f);
        b->labelFormats.setValue(ControlState::Disabled, false, f);
        b->labelFormats.setValue(ControlState::Disabled, true, f);
        if (l.labelAlsoDown)
            b->labelFormats.setValue(ControlState::Down, false, f);
    }
    // The larger value wins, so a bigger touch area already set on the button is kept. A minTouch
    // of 45 at a SCALEFACTOR of 2 asks for at least 90.
    if (l.minTouch > 0) {
        b->minTouchWidth = std::max(b->minTouchWidth, l.minTouch * Global::SCALEFACTOR);
        b->minTouchHeight = std::max(b->minTouchHeight, l.minTouch * Global::SCALEFACTOR);
    }
    if (l.leftInset > 0)
        b->padding.setLeft(l.leftInset * Global::SCALEFACTOR);
    b->invalidate();
    b->validate();
    b->update();
}

Button *ButtonFactory::createButton(const QString &buttonTheme, QGraphicsItem *container, const QString &label,
                                    bool centralized, qreal width, qreal height, int fontSize)
{
    rebuild(fontSize);
    LumPavetaMobileTheme *theme = Global::theme;
    // The registered set belongs to the theme it was registered on (one for the run).
    static QPointer<LumPavetaMobileTheme> registeredOn;
    if (registeredOn != theme) {
        s_registered.clear();
        registeredOn = theme;
    }
    auto *b = new Button;
    b->addStyleName(buttonTheme);
    // Must be set before the theme initializer runs, because applyLook reads the font size from
    // here.
    b->setProperty(kFontSizeProperty, fontSize);
    if (theme && !s_registered.contains(buttonTheme)) {
        // Marked before the style check, so an unknown name is looked up once per theme; its
        // buttons get the style name but no look from here.
        s_registered.insert(buttonTheme);
        if (isStyle(buttonTheme)) {
            // Copied because the initializer outlives this call and the caller's string.
            const QString name = buttonTheme;
            theme->setInitializerForClass(&Button::staticMetaObject, [name](UiControl *c) {
                // A button restyled before it reached the stage keeps its new look.
                const QString look = c->property(kLookProperty).toString();
                applyLook(static_cast<Button *>(c), look.isEmpty() ? name : look);
            }, name);
        }
    }
    b->setLabel(label);
    if (width != 0)
        b->setWidth(width);
    if (height != 0)
        b->setHeight(height);
    if (container) {
        // Plain graphics items give a null object here and take the setParentItem path. With no
        // container the button stays without a parent and belongs to the caller.
        if (auto *s = qobject_cast<Sprite *>(container->toGraphicsObject()))
            s->addChild(b);
        else
            b->setParentItem(container);
    }
    // Validated first, so that a width or height left at 0 has its measured value before scaling.
    // A width of 100 at a SCALEFACTOR of 2 ends as 200, and the pivot below is taken from the
    // scaled size.
    b->validate();
    b->setWidth(b->width() * Global::SCALEFACTOR);
    b->setHeight(b->height() * Global::SCALEFACTOR);
    if (centralized)
        b->setPivot(b->width() / 2, b->height() / 2);
    // The button is the context object, so the connection ends with it.
    QObject::connect(b, &Button::triggered, b, [] { playClick(); });
    return b;
}

// Restyles at once through applyLook. The shared grid and formats are rebuilt even when the button
// is null or the name unknown, but then no button is touched.
void ButtonFactory::changeButtonTheme(Button *button, const QString &buttonTheme, int fontSize)
{
    rebuild(fontSize);
    if (!button || !isStyle(buttonTheme))
        return;
    button->setProperty(kFontSizeProperty, fontSize);
    // Read by the theme initializer, which would otherwise put back the style the button was
    // created with.
    button->setProperty(kLookProperty, buttonTheme);
    applyLook(button, buttonTheme);
}
