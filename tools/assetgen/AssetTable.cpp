/*
 * Builds the lists that say which pictures and sounds must exist: an entry joins a picture's name,
 * its atlas if it has one, its size at 1x, a Kind and a drawing argument. Nothing is drawn here.
 * The Kind picks a function of the painter in draw(), and the argument is a short text which that
 * function compares or splits at its separators. Both sides therefore share spellings: a look
 * renamed here must be renamed there, or the painter falls back to a plain shape or leaves the
 * picture empty. The lists are built anew on every call and keep no state.
 */
#include "AssetTable.h"

namespace assetgen {

namespace {
// Fills a Picture by position, in the order its fields are declared, so a field added in the
// middle of the struct must be added here too. An empty atlas stands for a picture with a file of
// its own.
void add(QList<Picture> &l, const QString &name, const QString &atlas, int w, int h, Kind k, const QString &arg = QString())
{
    l.append(Picture{name, atlas, w, h, k, arg});
}
} // namespace

// Many names are put together from parts in loops, so a search for a full name such as cards_10P
// may find nothing here; search for its beginning instead.
QList<Picture> pictures()
{
    QList<Picture> l;
    // Cards: faces of every code, the joker and ten backs (43 x 58 design units).
    const QStringList values = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
    // The letters as the painter reads them: P is drawn as clubs, C as hearts, E as spades and O
    // as diamonds, with C and O in red.
    const QStringList suits = {"P", "C", "E", "O"};
    // Value first, suit last: 4 suits by 13 values give 52 faces, for example cards_10P with the
    // code 10P. cardFace() takes the last character as the suit and the rest as the value, so a
    // suit must stay a single letter.
    for (const QString &s : suits)
        for (const QString &v : values)
            add(l, "cards_" + v + s, "cards", 43, 58, Kind::CardFace, v + s);
    // Not a value with a suit: cardFace() compares the whole code with JK before it splits
    // anything.
    add(l, "cards_JK", "cards", 43, 58, Kind::CardFace, "JK");
    // Counts from 1 because cardBack() subtracts 1 to find the colour. It has ten colours and ten
    // patterns, so an eleventh back needs a new one of each there.
    for (int i = 1; i <= 10; ++i)
        add(l, "cards_back" + QString::number(i), "cards", 43, 58, Kind::CardBack, QString::number(i));
    // The next three have the size of a card face, so they cover it exactly when drawn at the same
    // place.
    add(l, "cardSelected", "cards", 43, 58, Kind::Panel, "cardSelected");
    add(l, "selected_red", "cards", 43, 58, Kind::Panel, "selectedRed");
    add(l, "deadShadow", "cards", 43, 58, Kind::Panel, "deadShadow");
    add(l, "locker_closed", "cards", 14, 20, Kind::Icon, "lock");
    // A little larger than a card, 45 x 65 against 43 x 58. Its painter draws rings a 45th of the
    // width thick, so one pixel each at 1x.
    add(l, "glow", "cards", 45, 65, Kind::Panel, "glow");

    // Table felts and their thumbnails, game-card backgrounds.
    for (int i = 1; i <= 5; ++i) {
        // The full felt has no atlas, the thumbnail goes into ui. Both carry the same number and
        // both are drawn by felt(), so a thumbnail always has the colours of its background.
        // felt() knows five colours, which the loop bound matches.
        add(l, "tableBackground" + QString::number(i), QString(), 480, 320, Kind::Felt, QString::number(i));
        add(l, "tableTexture" + QString::number(i), "ui", 40, 40, Kind::FeltThumb, QString::number(i));
    }
    // The two pictures of a game differ in shape only, 280 x 200 and 200 x 200. The argument is
    // the bare game name, from which gameBackground() picks the colour; a name it does not know
    // gets the same purple as tranca.
    for (const QString &g : {QStringLiteral("buraco"), QStringLiteral("buraco_fechado"), QStringLiteral("buraco_stbl"), QStringLiteral("tranca")}) {
        add(l, "bg_" + g + "_v", QString(), 280, 200, Kind::GameBackground, g);
        add(l, "bg_" + g + "_h", QString(), 200, 200, Kind::GameBackground, g);
    }
    add(l, "game_animated_background", QString(), 320, 209, Kind::AnimatedBackground);

    // Labelled buttons: up, down, disabled (nine-slice grid 27, 27, 2, 2).
    const QList<QPair<QString, QString>> colours = {{"white", "#f4f4f4"}, {"red", "#d63c33"}, {"green", "#35a844"},
                                                    {"yellow", "#f5c426"}, {"blue", "#2f7fd8"}, {"facebook", "#3b5998"}};
    // Colour and state are joined by a comma, for example #d63c33,down. button() tests for
    // disabled, flat and down; up is what is left when none of them matches. Six colours in three
    // states give 18 pictures.
    for (const auto &c : colours) {
        add(l, "btn_" + c.first, "ui", 56, 56, Kind::Button, c.second + ",up");
        add(l, "btn_" + c.first + "_down", "ui", 56, 56, Kind::Button, c.second + ",down");
        add(l, "btn_" + c.first + "_disable", "ui", 56, 56, Kind::Button, c.second + ",disabled");
    }
    add(l, "btn_list_gray", "ui", 56, 56, Kind::Button, "#dcdcdc,flat");
    // Goes to panel(), whose transparent look leaves the canvas as draw() cleared it: a picture
    // with a size but no visible pixel.
    add(l, "btn_transparent", "ui", 56, 56, Kind::Panel, "transparent");
    add(l, "btn_white_border", "ui", 20, 20, Kind::Panel, "whiteBorder");
    add(l, "btn_white_border_down", "ui", 20, 20, Kind::Panel, "whiteBorderDown");
    add(l, "btn_white_border_disable", "ui", 20, 20, Kind::Panel, "whiteBorderDisabled");
    add(l, "btn_tab_down", "ui", 88, 88, Kind::Panel, "tabDown");
    add(l, "btn_tab_selected", "ui", 88, 88, Kind::Panel, "tabSelected");
    add(l, "btn_aba", "ui", 60, 50, Kind::Panel, "abaSelected");
    add(l, "btn_aba_down", "ui", 60, 50, Kind::Panel, "aba");

    // Picture buttons (glyph, state).
    struct IB { const char *name; const char *glyph; int w, h; };
    // The glyph is a word known to glyph() in the painter. It matches cog, back and expand by
    // their beginning, so cogLeft gives the same wheel as cog, and backBlack and backGray the same
    // arrow as back; those two differ in the colours iconButton() chooses.
    const IB iconButtons[] = {
        {"btn_config", "menu", 30, 30}, {"btn_game_config", "cog", 30, 30}, {"btn_close", "close", 30, 30},
        {"btn_search", "search", 30, 30}, {"btn_chatcog", "cog", 30, 30}, {"btn_chatback", "back", 30, 30},
        {"btn_back_black", "backBlack", 30, 30}, {"btn_config_voltar", "backGray", 16, 25},
        {"btn_in_game_config", "cogLeft", 30, 30}, {"btn_in_game_config_single", "cog", 30, 30},
        {"btn_chat", "chat", 30, 30}, {"btn_expand", "expandUp", 30, 30}, {"btn_expand_inverted", "expandDown", 30, 30},
        {"btn_order", "orderSuit", 30, 30}, {"btn_order2", "orderNumber", 30, 30}, {"btn_soccer", "soccer", 30, 30},
    };
    // The name endings are not uniform, so the special cases spell out their own: btn_config and
    // btn_soccer have no picture under the bare name, btn_back_black ends in _disabled and the
    // others in _disable. The 16 rows give 43 pictures.
    for (const IB &b : iconButtons) {
        const QString n = b.name;
        if (n == "btn_config") {
            add(l, "btn_config_up", "ui", b.w, b.h, Kind::IconButton, QString(b.glyph) + ",down");
            add(l, "btn_config_disabled", "ui", b.w, b.h, Kind::IconButton, QString(b.glyph) + ",up");
        } else if (n == "btn_soccer") {
            add(l, "btn_soccer_up", "ui", b.w, b.h, Kind::IconButton, QString(b.glyph) + ",up");
            add(l, "btn_soccer_down", "ui", b.w, b.h, Kind::IconButton, QString(b.glyph) + ",down");
        } else if (n == "btn_back_black") {
            add(l, n, "ui", b.w, b.h, Kind::IconButton, QString(b.glyph) + ",up");
            add(l, n + "_down", "ui", b.w, b.h, Kind::IconButton, QString(b.glyph) + ",down");
            add(l, n + "_disabled", "ui", b.w, b.h, Kind::IconButton, QString(b.glyph) + ",disabled");
        } else {
            add(l, n, "ui", b.w, b.h, Kind::IconButton, QString(b.glyph) + ",up");
            add(l, n + "_down", "ui", b.w, b.h, Kind::IconButton, QString(b.glyph) + ",down");
            // These three stop at up and down. Whole names are compared, so btn_expand_inverted
            // and btn_order2 still get a disabled picture.
            if (n != "btn_config_voltar" && n != "btn_expand" && n != "btn_order")
                add(l, n + "_disable", "ui", b.w, b.h, Kind::IconButton, QString(b.glyph) + ",disabled");
        }
    }
    add(l, "btn_jogoline", "ui", 40, 40, Kind::Icon, "online");
    add(l, "btn_jogorapido", "ui", 40, 40, Kind::Icon, "quick");
    add(l, "bg_btn_game_config", "ui", 60, 60, Kind::Panel, "gameConfigBg");
    // Track and thumb are separate pictures. The track is 60 wide and the thumb 26, which leaves
    // 34 pixels for the word; toggle() keeps ON and OFF within 44 percent of the width, 26.4
    // pixels.
    add(l, "btn_configon", "ui", 60, 26, Kind::Toggle, "on");
    add(l, "btn_configoff", "ui", 60, 26, Kind::Toggle, "off");
    add(l, "btn_configoff_handler", "ui", 26, 26, Kind::Toggle, "thumb");

    // Panels, fields, separators, balloons.
    add(l, "whiteBackgorundRounded", "ui", 88, 88, Kind::Panel, "whiteRounded");
    add(l, "greenBackground", "ui", 71, 71, Kind::Panel, "greenRounded");
    add(l, "whiteBackground", "ui", 25, 25, Kind::Panel, "white");
    add(l, "titleBackground", "ui", 25, 25, Kind::Panel, "title");
    add(l, "greenTitleBackground", "ui", 25, 25, Kind::Panel, "greenTitle");
    add(l, "redTitleBackground", "ui", 25, 25, Kind::Panel, "redTitle");
    add(l, "cardsBackground", "ui", 32, 32, Kind::Panel, "cardsBackground");
    add(l, "alert_msgs", "ui", 61, 61, Kind::Panel, "alert");
    add(l, "field", "ui", 56, 56, Kind::Panel, "field");
    add(l, "field_down", "ui", 56, 56, Kind::Panel, "fieldDown");
    // Two pixels high because panel() paints the upper and the lower half in different colours:
    // one line of each at 1x.
    add(l, "separator", "ui", 61, 2, Kind::Panel, "separator");
    add(l, "divisao_horizontal", "ui", 61, 2, Kind::Panel, "separatorDark");
    add(l, "drop_shadow", "ui", 32, 48, Kind::Panel, "dropShadow");
    add(l, "tooltip_background", "ui", 40, 30, Kind::Panel, "tooltip");
    add(l, "bg_chat_friends", "ui", 60, 50, Kind::Panel, "chatRow");
    add(l, "bg_chat_friends_header", "ui", 60, 50, Kind::Panel, "chatHeader");
    add(l, "bg_user_profile_games_holder", "ui", 60, 60, Kind::Panel, "profileHolder");
    add(l, "chat_blue_ballon", "ui", 40, 30, Kind::Panel, "balloonBlue");
    add(l, "chat_green_ballon", "ui", 40, 30, Kind::Panel, "balloonGreen");
    add(l, "img_table_ballon_bg", "ui", 60, 60, Kind::Panel, "tableBalloon");
    // The tails are pictures apart from the balloon, triangles in the same white: the first points
    // right, the second down.
    add(l, "img_table_ballon_horizontal_tail", "ui", 10, 12, Kind::Icon, "tailH");
    add(l, "img_table_ballon_vertical_tail", "ui", 12, 10, Kind::Icon, "tailV");
    add(l, "partnerBaloon", "ui", 120, 60, Kind::Panel, "partnerBalloon");
    add(l, "notification", "ui", 27, 18, Kind::Band, "notification");
    add(l, "progressbar_background", "ui", 32, 32, Kind::Panel, "progressBg");
    add(l, "progressbar_fill", "ui", 32, 32, Kind::Panel, "progressFill");
    // The turn strip: plain (light on its lower edge, for the bottom of the screen) and
    // mirrored (light on its upper edge).
    add(l, "highlight", "ui", 320, 73, Kind::Panel, "highlightBottom");
    add(l, "highlight_mirror", "ui", 320, 73, Kind::Panel, "highlight");
    // Both vertical strips share one look. Its gradient is strongest in the middle and fades alike
    // to both sides, so a mirrored copy would be identical.
    add(l, "highlight_vertical", "ui", 23, 320, Kind::Panel, "highlightV");
    add(l, "highlight_vertical_mirror", "ui", 23, 320, Kind::Panel, "highlightV");
    add(l, "red_bar_texture", "ui", 16, 8, Kind::Band, "redBar");
    add(l, "blue_bar_texture", "ui", 16, 8, Kind::Band, "blueBar");

    // Icons.
    const QStringList icons = {"icon_chat", "icon_friends", "icon_lobby", "icon_ranking", "icon_menuslider_arrow",
                               "icon_config_sounds", "icon_personalize", "icon_velo", "ico_chat_ok", "ico_off",
                               "ico_joker", "ico_limpa", "ico_suja", "ico_trash_open", "ico_trash_closed", "ico_trinca",
                               "ico_add_friends", "ico_remove_friends", "ico_chat_no_friends", "ico_chat_no_online_friends",
                               "ico_facebook", "ico_nickname", "ico_senha", "ico-vincular", "ico_chatStatus_online",
                               "ico_chatStatus_away", "ico_chatStatus_busy", "ico_chatStatus_offline", "primeiro_lugar",
                               "carregando", "canastra_icone_coroa", "canastra_icone_meiarealcoroa", "canastra_icone_limpa",
                               "canastra_icone_suja"};
    // The name is also the argument: icon() recognises it whole or by its beginning. A name added
    // here without a case there comes out as a blank grey disc.
    for (const QString &i : icons)
        add(l, i, "ui", 32, 32, Kind::Icon, i);

    // Logos.
    add(l, "logo_lumpaveta", "logos", 400, 154, Kind::Logo, "LumPaveta");
    // A bar in the text starts a second line. logo() also searches the text for Fechado, STBL and
    // Tranca to choose the accent colour, so wording and colour are tied together. The small logos
    // repeat these texts at half the size.
    add(l, "display_logo_buraco", "logos", 200, 90, Kind::Logo, "Buraco");
    add(l, "display_logo_buraco_fechado", "logos", 200, 90, Kind::Logo, "Buraco|Fechado");
    add(l, "display_logo_buraco_stbl", "logos", 200, 90, Kind::Logo, "Buraco|STBL");
    add(l, "display_logo_tranca", "logos", 200, 90, Kind::Logo, "Tranca");
    add(l, "logo_buraco_small", "logos", 100, 45, Kind::Logo, "Buraco");
    add(l, "logo_buraco_fechado_small", "logos", 100, 45, Kind::Logo, "Buraco|Fechado");
    add(l, "logo_buraco_stbl_small", "logos", 100, 45, Kind::Logo, "Buraco|STBL");
    add(l, "logo_tranca_small", "logos", 100, 45, Kind::Logo, "Tranca");
    add(l, "game_buraco", "logos", 100, 45, Kind::Logo, "Buraco");
    add(l, "game_buraco_fechado", "logos", 100, 45, Kind::Logo, "Buraco|Fechado");
    add(l, "game_buraco_stbl", "logos", 100, 45, Kind::Logo, "Buraco|STBL");
    add(l, "watermark", "logos", 220, 77, Kind::Logo, "watermark");

    // Avatars and seat pieces.
    add(l, "sem_foto", "ui", 50, 50, Kind::Avatar, "none");
    add(l, "square_without_photo", "ui", 50, 50, Kind::Avatar, "square");
    for (int i = 1; i <= 3; ++i)
        add(l, "robot_" + QString::number(i), "ui", 50, 50, Kind::Avatar, "robot" + QString::number(i));
    // The frames have a transparent middle and the size of the avatars, so they can be laid over
    // one.
    add(l, "avatar_azul", "ui", 50, 50, Kind::Avatar, "frameBlue");
    add(l, "avatar_vermelho", "ui", 50, 50, Kind::Avatar, "frameRed");
    add(l, "avatar_number_holder", "ui", 20, 14, Kind::Band, "numberHolder");
    add(l, "ball_blue", "ui", 12, 12, Kind::Ball, "#2f7fd8");
    add(l, "ball_red", "ui", 12, 12, Kind::Ball, "#d63c33");
    add(l, "ball_grey", "ui", 12, 12, Kind::Ball, "#9a9a9a");

    // Score plates, canasta bands and boxes, point tags.
    add(l, "placar_azul_pontos", "ui", 71, 16, Kind::Band, "plateBlue");
    add(l, "placar_vermelho_pontos", "ui", 71, 16, Kind::Band, "plateRed");
    add(l, "placar_azul_batida", "ui", 71, 14, Kind::Band, "plateBlueDark");
    add(l, "placar_vermelho_batida", "ui", 71, 14, Kind::Band, "plateRedDark");
    // Look and colour, joined by a comma. The ribbon (faixa) and the box (caixa) of one kind use
    // the same colour; the tags below repeat it for SUJA and LIMPA but take darker tones for
    // MEIAREAL and REAL.
    add(l, "canastra_real_faixa", "ui", 96, 20, Kind::Band, "faixa,#e0a800");
    add(l, "canastra_meiareal_faixa", "ui", 138, 20, Kind::Band, "faixa,#c77dff");
    add(l, "canastra_limpa_faixa", "ui", 96, 20, Kind::Band, "faixa,#2f9e44");
    add(l, "canastra_suja_faixa", "ui", 96, 20, Kind::Band, "faixa,#8d6e63");
    add(l, "canastra_real_caixa", "ui", 96, 37, Kind::Band, "caixa,#e0a800");
    add(l, "canastra_meiareal_caixa", "ui", 138, 19, Kind::Band, "caixa,#c77dff");
    add(l, "canastra_limpa_caixa", "ui", 96, 18, Kind::Band, "caixa,#2f9e44");
    add(l, "canastra_suja_caixa", "ui", 96, 18, Kind::Band, "caixa,#8d6e63");
    add(l, "canastra_sombra", "ui", 96, 20, Kind::Band, "sombra");
    add(l, "tag_tooltip_SUJA", "ui", 42, 16, Kind::Band, "tag,#8d6e63");
    add(l, "tag_tooltip_LIMPA", "ui", 42, 16, Kind::Band, "tag,#2f9e44");
    add(l, "tag_tooltip_MEIAREAL", "ui", 42, 16, Kind::Band, "tag,#9c4dcc");
    add(l, "tag_tooltip_REAL", "ui", 42, 16, Kind::Band, "tag,#d4a000");
    add(l, "label_points", "ui", 42, 16, Kind::Band, "tag,#333333");

    // Frame sequences.
    for (int i = 1; i <= 12; ++i)
        add(l, QStringLiteral("mao_animada_%1").arg(i, 4, 10, QLatin1Char('0')), "frames", 75, 80, Kind::Frame, "hand," + QString::number(i) + ",12");
    // Padded to four digits, so frame 7 ends in 0007 and the names sort in playing order. The
    // argument holds the sequence, the frame counted from 1 and the total. The painter divides by
    // that total, so the loop bound and the closing 24 must change together; the same goes for the
    // 12 of the hand.
    for (int i = 1; i <= 24; ++i)
        add(l, QStringLiteral("animacao_cartas_loading_%1").arg(i, 4, 10, QLatin1Char('0')), "frames", 138, 100, Kind::Frame, "cards," + QString::number(i) + ",24");
    return l;
}

// Two names, progressbar_background and progressbar_fill, also occur in pictures(), there in the
// ui atlas and drawn by panel() in other colours. A name alone is therefore not enough to find a
// picture across both lists; the atlas must be known as well.
QList<Picture> themePictures()
{
    QList<Picture> l;
    // Fixes the atlas and the Kind for all theme entries, so a row holds just the name, the size
    // and the look.
    auto t = [&](const char *name, int w, int h, const char *look) { add(l, name, "theme", w, h, Kind::Theme, look); };
    // The look must be a word that theme() tests for. It has no final branch, so a misspelt one
    // gives a transparent picture and no error.
    t("background-skin", 32, 32, "bg");
    t("background-inset-skin", 32, 32, "bgInset");
    t("background-disabled-skin", 32, 32, "bgDisabled");
    t("background-focused-skin", 32, 32, "bgFocused");
    t("background-down-skin", 32, 32, "bgDown");
    t("progressbar_background", 32, 32, "progressBg");
    t("progressbar_fill", 32, 32, "progressFill");
    t("background-popup-skin", 66, 66, "popup");
    t("button-up-skin", 60, 60, "btnUp");
    t("button-down-skin", 60, 60, "btnDown");
    t("button-disabled-skin", 60, 60, "btnDisabled");
    t("button-selected-up-skin", 60, 60, "btnSelected");
    t("button-selected-disabled-skin", 60, 60, "btnSelectedDisabled");
    t("button-call-to-action-up-skin", 60, 60, "ctaUp");
    t("button-call-to-action-down-skin", 60, 60, "ctaDown");
    t("button-quiet-up-skin", 60, 60, "quietUp");
    t("button-quiet-down-skin", 60, 60, "quietDown");
    t("button-danger-up-skin", 60, 60, "dangerUp");
    t("button-danger-down-skin", 60, 60, "dangerDown");
    t("button-back-up-skin", 36, 60, "backUp");
    t("button-back-down-skin", 36, 60, "backDown");
    t("button-back-disabled-skin", 36, 60, "backDisabled");
    t("button-forward-up-skin", 24, 60, "fwdUp");
    t("button-forward-down-skin", 24, 60, "fwdDown");
    t("button-forward-disabled-skin", 24, 60, "fwdDisabled");
    t("tab-down-skin", 88, 88, "tabDown");
    t("tab-selected-skin", 88, 88, "tabSelected");
    t("tab-selected-disabled-skin", 88, 88, "tabSelectedDisabled");
    t("list-item-up-skin", 28, 82, "itemUp");
    t("list-item-selected-skin", 28, 82, "itemSelected");
    // theme() searches these looks for First, Last and Single to decide at which edges the box
    // ends, and checks for Selected at the end to pick the colour.
    t("list-inset-item-first-up-skin", 29, 83, "insetFirstUp");
    t("list-inset-item-first-selected-skin", 29, 83, "insetFirstSelected");
    t("list-inset-item-last-up-skin", 29, 88, "insetLastUp");
    t("list-inset-item-last-selected-skin", 29, 88, "insetLastSelected");
    t("list-inset-item-single-up-skin", 29, 88, "insetSingleUp");
    t("list-inset-item-single-selected-skin", 29, 88, "insetSingleSelected");
    t("horizontal-scroll-bar-thumb-skin", 24, 8, "thumbH");
    t("vertical-scroll-bar-thumb-skin", 8, 24, "thumbV");
    t("radio-up-icon", 32, 32, "radioOff");
    t("radio-down-icon", 32, 32, "radioOffDown");
    t("radio-disabled-icon", 32, 32, "radioOffDisabled");
    t("radio-selected-up-icon", 32, 32, "radioOn");
    t("radio-selected-down-icon", 32, 32, "radioOnDown");
    t("radio-selected-disabled-icon", 32, 32, "radioOnDisabled");
    t("check-icon", 32, 32, "check");
    t("check-selected-up-icon", 32, 32, "checkOn");
    t("check-selected-down-icon", 32, 32, "checkOnDown");
    t("check-selected-disabled-icon", 32, 32, "checkOnDisabled");
    t("slider-minimum-track-skin", 60, 60, "sliderMin");
    t("slider-maximum-track-skin", 60, 60, "sliderMax");
    t("slider-track-disabled-skin", 60, 60, "sliderDisabled");
    t("picker-list-icon", 24, 24, "pickerIcon");
    t("picker-list-item-selected-icon", 24, 24, "tick");
    t("search-icon", 24, 24, "searchIcon");
    t("page-indicator-normal-skin", 12, 12, "dot");
    t("page-indicator-selected-skin", 12, 12, "dotSelected");
    t("header-background-skin", 16, 88, "header");
    t("callout-arrow-top-skin", 24, 12, "arrowTop");
    t("callout-arrow-right-skin", 12, 24, "arrowRight");
    t("callout-arrow-bottom-skin", 24, 12, "arrowBottom");
    t("callout-arrow-left-skin", 12, 24, "arrowLeft");
    t("list-accessory-drill-down-icon", 16, 24, "drill");
    return l;
}

// A sound needs no drawing data, so its name is enough. The spelling is mixed, carta_comprar
// beside chatMessage, and has to match the file names letter for letter where the file system
// minds case.
QStringList soundNames()
{
    return {"canastra_real1", "canastra_real1_carimbo", "canastra_real_complete", "canastra_suja2", "carta_comprar",
            "carta_pornamesa", "cartas_embaralhar", "derrota", "morto", "ui_click4", "vitoria_aplausos",
            "adicionarAmigo", "chatMessage", "selectCard", "turn", "startgame", "welcome", "addPlayer", "tictac",
            "lock", "theme1"};
}

} // namespace assetgen
