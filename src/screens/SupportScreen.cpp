/*
 * Shows a scrolling contact form under two fixed bands and sends its contents to the portal.
 * initialize() creates the parts once with rough sizes and wires their signals, and relayout()
 * gives them their real places from the current screen size. The subject picker gets its look
 * through two theme names, which must be registered before it is created. Sending goes from
 * sendMail(), which tests the fields, through the service to sendMailCallBack(), which reports the
 * outcome; m_requestOut keeps a second request from leaving meanwhile.
 */
#include "screens/SupportScreen.h"

#include "core/Config.h"
#include "core/Global.h"
#include "ui/navigation/ScreenNavigator.h"
#include "core/MultiLanguage.h"
#include "core/data/SiteUser.h"
#include "net/services/SiteServices.h"
#include "screens/MenuFooter.h"
#include "ui/AlertPopup.h"
#include "ui/ButtonFactory.h"
#include "ui/DefaultListItemRenderer.h"
#include "ui/List.h"
#include "ui/LumPavetaMobileTheme.h"
#include "ui/SoftKeyboard.h"
#include "ui/TextInputFactory.h"
#include "ui/UiAssets.h"

namespace {
QString lang(const QString &key)
{
    return MultiLanguage::getLanguage(key);
}
// Turns design units into screen units with the scale factor of the moment: u(40) is 80 at a
// factor of 2. The factor is read at each call, so a later relayout() follows a change.
qreal u(qreal v)
{
    return v * Global::SCALEFACTOR;
}
void alert(const QString &message, const QString &title)
{
    AlertPopup::show(message, title, {PopupItem{QStringLiteral("Ok"), {}, nullptr}});
}
} // namespace

SupportScreen::SupportScreen(QGraphicsItem *parent) : Screen(parent) {}

// The position in this list is the picker's row number, and sendMail() uses it to look up the text
// it sends. The picker is filled from the same list, so the two agree as long as the order stays
// fixed while the form is open.
QStringList SupportScreen::subjects()
{
    return {QStringLiteral("Dúvida Geral"), QStringLiteral("Pontos Negativos (Abandono)"),
            QStringLiteral("O Jogo não carrega"), QStringLiteral("Sugestões / Reclamações"),
            QStringLiteral("Ofensas / Denúncias"), QStringLiteral("Problemas de conexão no jogo")};
}

// Ties the two theme names to functions that dress a button and a list. Without a theme nothing is
// registered and the picker keeps whatever look it has.
void SupportScreen::registerPickerStyles()
{
    LumPavetaMobileTheme *theme = Global::theme;
    if (!theme)
        return;
    // The grids below are measured in texture pixels, so they grow with the texture factor: at 2
    // the button's grid is 54, 54, 4, 4. A factor of zero or less counts as 1, which keeps the
    // grid from collapsing.
    const qreal tf = Global::TEXTURE_FACTOR > 0 ? Global::TEXTURE_FACTOR : 1;
    theme->setInitializerForClass(&Button::staticMetaObject, [tf](UiControl *c) {
        auto *b = static_cast<Button *>(c);
        const QRectF grid(27 * tf, 27 * tf, 2 * tf, 2 * tf);
        // Skins set earlier are removed first, so states not named here fall to the new default
        // instead of keeping an old picture.
        b->stateToSkin.clear();
        b->stateToSkin.setDefault(Skin::scale9(QStringLiteral("btn_white"), UiAssets::texture(QStringLiteral("btn_white")), grid));
        b->stateToSkin.setValue(ControlState::Down, false,
                                Skin::scale9(QStringLiteral("btn_white_down"), UiAssets::texture(QStringLiteral("btn_white_down")), grid));
        b->stateToSkin.setValue(ControlState::Disabled, false,
                                Skin::scale9(QStringLiteral("btn_white_disable"),
                                             UiAssets::texture(QStringLiteral("btn_white_disable")), grid));
        b->labelFormats.clear();
        b->labelFormats.setDefault(TextFormat(QStringLiteral("SourceSansPro"), u(14), 0x000000, true));
        b->horizontalAlign = Button::AlignLeft;
        b->padding.setLeft(u(15));
        b->update();
    }, PICKER_BUTTON_THEME);
    theme->setInitializerForClass(&List::staticMetaObject, [tf](UiControl *c) {
        auto *list = static_cast<List *>(c);
        list->backgroundSkin = Skin::rect(0xCCCCCC, 10, 10);
        const QRectF grid(20 * tf, 20 * tf, 20 * tf, 10 * tf);
        // The grid is captured by value, because the list can call the factory for new rows long
        // after this function has returned.
        list->itemRendererFactory = [grid] {
            auto *row = new DefaultListItemRenderer;
            const Skin skin = Skin::scale9(QStringLiteral("bg_chat_friends"), UiAssets::texture(QStringLiteral("bg_chat_friends")), grid);
            row->stateToSkin.setDefault(skin);
            // The pressed state gets the same skin as the default, so a row does not change its
            // background under the finger.
            row->stateToSkin.setValue(ControlState::Down, false, skin);
            Skin ok = Skin::plain(QStringLiteral("ico_chat_ok"), UiAssets::texture(QStringLiteral("ico_chat_ok")));
            ok.size = QSizeF(u(15), u(15));
            row->selectedIcon = ok;
            row->keepIconPlace = true;
            row->minWidth = row->minHeight = u(30);
            row->minTouchWidth = row->minTouchHeight = u(30);
            row->labelFormats.setDefault(TextFormat(QStringLiteral("SourceSansPro"), u(14), 0x000000, true));
            return row;
        };
    }, PICKER_LIST_THEME);
}

void SupportScreen::initialize()
{
    // The quads start at one by one because relayout() sets their real sizes.
    m_background = new Quad(1, 1, QColor(0xE6, 0xE6, 0xE6));
    addChild(m_background);
    m_header = new Quad(1, 1, QColor(0x33, 0x33, 0x33));
    addChild(m_header);
    m_title = new LumpavetaTextField(200, 30, lang(QStringLiteral("support")), QStringLiteral("Arial"), 18, 0xFFFFFF);
    addChild(m_title);
    m_back = ButtonFactory::createButton(ButtonFactory::BACK_BLACK_BUTTON, this, QString(), false, 30, 30);
    m_greenBand = new Quad(1, 1, QColor(0x33, 0x99, 0x33));
    addChild(m_greenBand);
    m_contact = new LumpavetaTextField(200, 30, lang(QStringLiteral("contactUs")), QStringLiteral("Arial"), 18, 0xFFFFFF);
    addChild(m_contact);

    // Has to come before the picker is created, so that both names are known to the theme when the
    // picker's parts are styled.
    registerPickerStyles();
    m_form = new ScrollContainer;
    m_form->horizontalScrollPolicy = Scroller::ScrollOff;
    addChild(m_form);
    m_name = TextInputFactory::createTextInput(TextInputFactory::DEFAULT_TEXT_INPUT_THEME, nullptr,
                                               lang(QStringLiteral("username")), false);
    m_name->setReturnKeyLabel(QStringLiteral("next"));
    // Only a starting value: sendMail() reads the field, so a changed name is the one sent. With
    // no account the field starts empty.
    if (Global::siteUser)
        m_name->setText(Global::siteUser->getUsername());
    m_form->addItem(m_name);
    m_picker = new PickerList;
    m_picker->customButtonName = PICKER_BUTTON_THEME;
    m_picker->customListName = PICKER_LIST_THEME;
    // Named before the picker reaches the stage, where its parts are styled.
    if (m_picker->button())
        m_picker->button()->styleNames = {PICKER_BUTTON_THEME};
    if (m_picker->list())
        m_picker->list()->styleNames = {PICKER_LIST_THEME};
    m_picker->prompt = SUBJECT_PROMPT;
    m_picker->labelField = QStringLiteral("text");
    QVariantList items;
    for (const QString &s : subjects())
        items << QVariantMap{{QStringLiteral("text"), s}};
    m_picker->setDataProvider(items);
    // No row is chosen at first, so the user has to pick a subject; sendMail() turns -1 away with
    // its own message.
    m_picker->setSelectedIndex(-1);
    m_form->addItem(m_picker);
    m_message = TextInputFactory::createTextInput(TextInputFactory::DEFAULT_TEXT_INPUT_THEME, nullptr,
                                                  lang(QStringLiteral("typeYourMessage")), false, false, 0, 0, u(14));
    m_message->setMultiline(true);
    m_message->setReturnKeyLabel(QStringLiteral("go"));
    m_form->addItem(m_message);
    m_send = ButtonFactory::createButton(ButtonFactory::YELLOW_BUTTON, nullptr, lang(QStringLiteral("send")), false);
    m_form->addItem(m_send);
    m_version = new LumpavetaTextField(200, 40, Config::APP_VERSION, QStringLiteral("Arial"), 12, 0x333333);
    m_form->addItem(m_version);

    QPointer<SupportScreen> self(this);
    connect(m_back, &Button::triggered, this, [self] {
        if (self)
            self->back();
    });
    connect(m_send, &Button::triggered, this, [self] {
        if (self)
            self->sendMail();
    });
    connect(m_name, &TextInput::enter, this, [] { SoftKeyboard::instance()->clearFocus(); });
    connect(m_message, &TextInput::enter, this, [self] {
        SoftKeyboard::instance()->clearFocus();
        if (self)
            self->sendMail();
    });
}

// Tests name, subject and message in that order and stops at the first one that fails, so one
// press shows at most one alert. Nothing is sent, and the flag stays clear, until all three pass.
void SupportScreen::sendMail()
{
    if (m_requestOut || !m_name || !m_picker || !m_message)
        return;
    const QString name = m_name->text();
    if (name.isEmpty()) {
        alert(NAME_ERROR, TITLE_WARNING);
        return;
    }
    const int subject = m_picker->selectedIndex();
    // Catches the -1 of an unchosen subject and also keeps the lookup by subjects().at() below
    // within the list.
    if (subject < 0 || subject >= subjects().size()) {
        alert(SUBJECT_ERROR, TITLE_WARNING);
        return;
    }
    const QString message = m_message->text();
    if (message.isEmpty()) {
        alert(MESSAGE_ERROR, TITLE_WARNING);
        return;
    }
    if (!Global::siteService)
        return;
    m_requestOut = true;
    QPointer<SupportScreen> self(this);
    // The texts are passed on as they are now, so later edits do not alter the request. The first
    // callback reports the outcome only while this screen is active; the second shows nothing and
    // just allows another try.
    Global::siteService->sendEmailToSupport(
        name, subjects().at(subject), message,
        [self](const PortalReply &reply) {
            if (self && self->isActiveScreen())
                self->sendMailCallBack(reply);
        },
        [self](const PortalReply &) {
            if (self)
                self->m_requestOut = false;
        });
}

// After a success the subject and message are emptied but the name stays, ready for another
// ticket. After a failure all the fields keep their contents, so the user can send again without
// retyping.
void SupportScreen::sendMailCallBack(const PortalReply &reply)
{
    m_requestOut = false;
    if (reply.success()) {
        alert(SENT, QStringLiteral("Sucesso!"));
        if (m_picker)
            m_picker->setSelectedIndex(-1);
        if (m_message)
            m_message->setText(QString());
        return;
    }
    alert(SEND_FAILED, TITLE_WARNING);
}

// The tab bar is made visible even when there is no owner to change the screen.
void SupportScreen::back()
{
    if (owner())
        owner()->showScreen(QStringLiteral("home"));
    if (Global::tabBarMenuPrincipal)
        Global::tabBarMenuPrincipal->setVisible(true);
}

// Can run again after each change of size: everything is worked out from the current width, height
// and scale, and parts that do not exist are passed over. A square screen counts as landscape.
void SupportScreen::relayout()
{
    const qreal w = Global::WIDTH;
    const qreal h = Global::HEIGHT;
    const bool land = w >= h;
    const qreal headerH = u(40);
    const qreal bandH = u(45);
    if (m_background)
        m_background->setSize(w, h);
    if (m_header)
        m_header->setSize(w, headerH);
    if (m_title) {
        m_title->setFontSize(u(18));
        m_title->setBoxSize(w, headerH);
        m_title->setPos(0, 0);
    }
    if (m_back) {
        // The button has to settle its size first, because its height is read in the next line to
        // centre it in the header.
        m_back->validate();
        m_back->setPos(u(6), (headerH - m_back->height()) / 2);
    }
    if (m_greenBand) {
        m_greenBand->setSize(w, bandH);
        m_greenBand->setPos(0, headerH);
    }
    if (m_contact) {
        m_contact->setFontSize(u(18));
        m_contact->setBoxSize(w, bandH);
        m_contact->setPos(0, headerH);
    }
    if (!m_form)
        return;
    // The column takes two thirds of the width in landscape and 0.8125 in portrait: a portrait
    // width of 320 gives 260, with 30 left on each side.
    const qreal colW = w * (land ? 0.6666 : 0.8125);
    const qreal row = u(40);
    const qreal gap = u(12);
    const qreal left = (w - colW) / 2;
    m_form->setPos(0, headerH + bandH);
    m_form->setSize(w, h - headerH - bandH);
    // The container's own arrangement is turned off, since the loop below sets each position
    // itself.
    m_form->layout = ScrollContainer::NoLayout;
    qreal y = gap;
    // Places the controls from top to bottom, the message box being three rows high. At a scale of
    // 1 the tops are 12, 64, 116 and 248, and y ends at 300.
    for (UiControl *c : {static_cast<UiControl *>(m_name.data()), static_cast<UiControl *>(m_picker.data()),
                         static_cast<UiControl *>(m_message.data()), static_cast<UiControl *>(m_send.data())}) {
        if (!c)
            continue;
        const qreal ch = c == m_message ? 3 * row : row;
        c->setSize(colW, ch);
        c->setPos(left, y);
        y += ch + gap;
    }
    if (m_version) {
        m_version->setFontSize(u(12));
        m_version->setBoxSize(w, u(40));
        // Takes back the last gap and leaves 20 units under the send button instead: at a scale of
        // 1 that is 300 - 12 + 20 = 308.
        m_version->setPos(0, y - gap + u(20));
    }
    // The rows were moved by hand, so the container is marked as changed and brought up to date
    // within this pass.
    m_form->invalidate();
    m_form->validate();
}
