/*
 * Builds and lays out the user and password form that login screens share, and checks what was
 * typed before it goes out. Enter in the user field moves the focus on to the password; Enter
 * there, or the button, runs enter(), which hands both texts to the subclass's submit(). A
 * subclass calls layoutForm() from its own layout with the column's place and sizes. The controls
 * are held in weak pointers, so layout and checks skip one that is gone.
 */
#include "screens/LoginFormScreen.h"

#include "core/Global.h"
#include "ui/navigation/ScreenNavigator.h"
#include "engine/DisplayUtils.h"
#include "core/data/SiteUser.h"
#include "ui/ButtonFactory.h"
#include "ui/SoftKeyboard.h"
#include "ui/TextInputFactory.h"
#include "ui/UiAssets.h"

LoginFormScreen::LoginFormScreen(QGraphicsItem *parent) : EntryScreen(parent) {}

void LoginFormScreen::playClick()
{
    ButtonFactory::playClick();
}

void LoginFormScreen::buildContent()
{
    // Added before the other controls so that it lies behind them. The size of 1 by 1 is a
    // placeholder until layoutForm() runs.
    m_panel = new Quad(1, 1, Qt::black);
    m_panel->setAlpha(0.5);
    addChild(m_panel);
    m_title = new LumpavetaTextField(260, 30, text(QStringLiteral("lumpavetaLogin")), QStringLiteral("Arial"), 18, 0xFFFFFF);
    m_title->setHAlign(TextField::Left);
    addChild(m_title);

    m_user = makeInput(TextInputFactory::NAME_TEXT_INPUT_THEME, text(QStringLiteral("username_email")), false,
                       QStringLiteral("next"));
    m_user->icon = Skin::plain(QStringLiteral("ico_nickname"), UiAssets::texture(QStringLiteral("ico_nickname")));
    m_password = makeInput(TextInputFactory::PASSWORD_TEXT_INPUT_THEME, text(QStringLiteral("password")), true,
                           QStringLiteral("go"));
    m_password->icon = Skin::plain(QStringLiteral("ico_senha"), UiAssets::texture(QStringLiteral("ico_senha")));
    // Guards the callbacks against a screen already deleted. connect() with this as context drops
    // its link by itself, but defineButton() below is given no context object and relies on this
    // test.
    QPointer<LoginFormScreen> self(this);
    connect(m_user, &TextInput::enter, this, [self] {
        if (self && self->m_password)
            self->m_password->setFocus();
    });
    connect(m_password, &TextInput::enter, this, [self] {
        SoftKeyboard::instance()->clearFocus();
        if (self)
            self->enter();
    });

    m_enter = ButtonFactory::createButton(ButtonFactory::YELLOW_BUTTON, this, text(QStringLiteral("enterLumpaveta")),
                                          false, 260, 40);
    connect(m_enter, &Button::triggered, this, [self] {
        if (self)
            self->enter();
    });
    m_recovery = new LumpavetaTextField(260, 20, text(QStringLiteral("forgotPassword")), QStringLiteral("Arial"), 14,
                                        0xFFFFFF, true);
    addChild(m_recovery);
    DisplayUtils::defineButton(m_recovery, [self] {
        if (self)
            self->openRecovery();
    });

    // The stored account fills the form, so "Entrar" can be pressed at once.
    if (std::shared_ptr<SiteUser> stored = SiteUser::loadStored()) {
        // Building the form also makes the stored account the current one, even when emptyPassword
        // holds its password back. That flag is read only here, so it must be set before the
        // content is built.
        Global::siteUser = stored;
        m_user->setText(stored->getUsername());
        if (!emptyPassword)
            m_password->setText(stored->getPassword());
    }
}

void LoginFormScreen::enter()
{
    // A missing field reads as an empty text and so ends in a warning. The user name is tested
    // first: with both fields empty only its warning shows.
    const QString user = m_user ? m_user->text() : QString();
    const QString password = m_password ? m_password->text() : QString();
    // As typed: nothing is trimmed, a name of blanks passes.
    if (user.isEmpty()) {
        warn(text(QStringLiteral("userLoginFormError")));
        return;
    }
    if (password.isEmpty()) {
        warn(text(QStringLiteral("passwordFormError")));
        return;
    }
    submit(user, password);
}

void LoginFormScreen::onBack()
{
    if (owner())
        owner()->showScreen(backScreenName.isEmpty() ? QStringLiteral("gameType") : backScreenName);
}

void LoginFormScreen::openRecovery()
{
    playClick();
    if (owner())
        owner()->showScreen(QStringLiteral("forgotPassword"));
}

// Sets the picture, left padding and gap so that the text starts at a fixed share of the screen
// height, but never closer to the picture than units(4). In landscape with a height of 400 and a
// row of 50, side is min(30, 56.8) = 30 and left is 9; 36 - 9 - 30 is negative, so the gap is
// units(4).
void LoginFormScreen::styleField(LumpavetaTextInput *field, qreal row)
{
    if (!field)
        return;
    const bool land = isLandscape();
    const qreal h = Global::HEIGHT;
    const qreal side = std::min(row * 0.6, h * (land ? 0.142 : 0.094));
    const qreal left = row * 0.18;
    field->icon.size = QSizeF(side, side);
    field->padding.setLeft(left);
    field->gap = std::max<qreal>(units(4), h * (land ? 0.09 : 0.06) - left - side);
}

// y runs down the column and moves on only past controls that exist. With units(26) = 26, a row of
// 50 and a gap of 6, the fields stand at top + 32 and top + 88, the button at top + 144 and the
// link at top + 200.
void LoginFormScreen::layoutForm(qreal x, qreal top, qreal width, qreal row, qreal gap)
{
    qreal y = top;
    if (m_title) {
        m_title->setFontSize(units(18));
        m_title->setBoxSize(width, units(26));
        m_title->setPos(x, y);
        y += units(26) + gap;
    }
    for (LumpavetaTextInput *f : {m_user.data(), m_password.data()}) {
        if (!f)
            continue;
        styleField(f, row);
        f->setSize(width, row);
        f->setPos(x, y);
        y += row + gap;
    }
    if (m_enter) {
        m_enter->setSize(width, row);
        m_enter->setPos(x, y);
        y += row + gap;
    }
    if (m_recovery) {
        m_recovery->setFontSize(units(isLandscape() ? 12 : 14));
        m_recovery->setBoxSize(width, units(20));
        m_recovery->setPos(x, y);
    }
    // The panel ignores x and top: it fills the right 48.95% of the screen, so at a width of 1000
    // it runs from 510.5 to the edge.
    if (m_panel) {
        const bool land = isLandscape();
        m_panel->setVisible(land);
        if (land) {
            m_panel->setSize(Global::WIDTH * 0.4895, Global::HEIGHT * 0.775);
            m_panel->setPos(Global::WIDTH * (1 - 0.4895), Global::HEIGHT * 0.1406);
        }
    }
}
