/*
 * Builds the account form, tests its three texts locally and hands them to the portal service. The
 * button and "go" in the password field both lead to create(), which runs validateForm() and sends
 * the request; createAccountCallBack() then either warns or makes the new account the current one
 * and stores it. m_requestOut ties these steps together: it is set when a request leaves and holds
 * back another until an answer clears it. Positions are worked out anew in layoutContent(), so
 * buildContent() only needs rough starting sizes.
 */
#include "screens/SignInScreen.h"

#include "core/Debug.h"
#include "core/Global.h"
#include "ui/navigation/ScreenNavigator.h"
#include "core/SharedObjectManager.h"
#include "engine/DisplayUtils.h"
#include "core/data/SiteUser.h"
#include "net/services/AnalyticsManager.h"
#include "net/services/MetricManager.h"
#include "net/services/SiteServices.h"
#include "ui/AlertPopup.h"
#include "ui/ButtonFactory.h"
#include "ui/SoftKeyboard.h"
#include "ui/TextInputFactory.h"
#include "ui/WebBrowser.h"

SignInScreen::SignInScreen(QGraphicsItem *parent) : EntryScreen(parent) {}

const QRegularExpression &SignInScreen::REGREX_WITHOUT_SPECIAL_CHARACTERS()
{
    static const QRegularExpression re(QStringLiteral("[\\sA-Za-z0-9_]+"));
    return re;
}

bool SignInScreen::hasInvalidInformation(const QString &text, const QRegularExpression *validCharacters,
                                         const QRegularExpression *invalidCharacters)
{
    QString left = text;
    if (validCharacters) {
        left.remove(*validCharacters);
        if (!left.isEmpty())
            return true;
    }
    if (invalidCharacters) {
        left.remove(*invalidCharacters);
        if (!left.isEmpty())
            return true;
    }
    return false;
}

// The order of the tests decides which message is seen when several fields are wrong: name, then
// e-mail, then password. A single word such as "Ana" gets the full-name message, since the name
// needs a space.
QString SignInScreen::validateForm(const QString &name, const QString &email, const QString &password)
{
    static const QRegularExpression allowedInMail(QStringLiteral("[^()\\[\\]><\\\\]+"));
    if (name.isEmpty() || !name.contains(QLatin1Char(' ')))
        return text(QStringLiteral("userFullNameError"));
    if (hasInvalidInformation(name, &REGREX_WITHOUT_SPECIAL_CHARACTERS(), nullptr))
        return SPECIAL_CHARACTERS_ERROR;
    if (email.isEmpty())
        return text(QStringLiteral("mailFormError"));
    if (!email.contains(QLatin1Char('@')) || !email.contains(QLatin1Char('.'))
        || hasInvalidInformation(email, nullptr, &allowedInMail))
        return text(QStringLiteral("invalidMailError"));
    // Both limits are accepted: 6 and 16 characters pass, 5 and 17 do not.
    if (password.size() < 6 || password.size() > 16)
        return text(QStringLiteral("passwordCharactersNumberError"));
    return QString();
}

QPair<qreal, qreal> SignInScreen::bandFractions() const
{
    return isLandscape() ? qMakePair(0.1406, 0.7812) : qMakePair(0.1875, 0.6875);
}

void SignInScreen::buildContent()
{
    m_heading = new LumpavetaTextField(260, 24, text(QStringLiteral("freeSignin")), QStringLiteral("Arial"), 14, 0xFFFFFF);
    m_heading->setHAlign(TextField::Left);
    addChild(m_heading);
    m_name = makeInput(TextInputFactory::DEFAULT_TEXT_INPUT_THEME, text(QStringLiteral("fullName")), false, QStringLiteral("next"));
    m_email = makeInput(TextInputFactory::DEFAULT_TEXT_INPUT_THEME, text(QStringLiteral("email")), false, QStringLiteral("next"));
    m_password = makeInput(TextInputFactory::DEFAULT_TEXT_INPUT_THEME, text(QStringLiteral("password")), true, QStringLiteral("go"));
    // The callbacks given to defineButton() below name no receiver object, so this guarded pointer
    // is what makes them do nothing once the screen is gone.
    QPointer<SignInScreen> self(this);
    connect(m_name, &TextInput::enter, this, [self] {
        if (self && self->m_email)
            self->m_email->setFocus();
    });
    connect(m_email, &TextInput::enter, this, [self] {
        if (self && self->m_password)
            self->m_password->setFocus();
    });
    // The keyboard focus is let go before create(), which may put up a warning or start the
    // request.
    connect(m_password, &TextInput::enter, this, [self] {
        SoftKeyboard::instance()->clearFocus();
        if (self)
            self->create();
    });
    m_create = ButtonFactory::createButton(ButtonFactory::YELLOW_BUTTON, this, text(QStringLiteral("signin")), false, 260, 40);
    connect(m_create, &Button::triggered, this, [self] {
        if (self)
            self->create();
    });
    // Makes one piece of the terms sentence. The width of 100 is only a start: with automatic
    // width and no wrapping the piece becomes as wide as its text, and layoutContent() relies on
    // that to set the four pieces side by side.
    auto line = [this](const QString &key) {
        auto *t = new LumpavetaTextField(100, 16, text(key), QStringLiteral("Arial"), 12, 0xFFFFFF);
        t->setAutoSize(TextField::Horizontal);
        t->setWordWrap(false);
        addChild(t);
        return t;
    };
    m_bottom1 = line(QStringLiteral("signinBottomMessage1"));
    m_terms = line(QStringLiteral("signinBottomMessage2"));
    m_bottom3 = line(QStringLiteral("signinBottomMessage3"));
    m_privacy = line(QStringLiteral("signinBottomMessage4"));
    m_terms->setUnderline(true);
    m_privacy->setUnderline(true);
    DisplayUtils::defineButton(m_terms, [self] {
        if (self)
            self->showTerms();
    });
    DisplayUtils::defineButton(m_privacy, [self] {
        if (self)
            self->showPrivacyPolicy();
    });
}

void SignInScreen::create()
{
    // One request per form: a second press while the first is out sends nothing.
    if (m_requestOut || !m_name || !m_email || !m_password)
        return;
    const QString name = m_name->text();
    const QString email = m_email->text();
    const QString password = m_password->text();
    const QString error = validateForm(name, email, password);
    if (!error.isEmpty()) {
        warn(error);
        return;
    }
    if (!Global::siteService)
        return;
    // Set before the call, so that an answer delivered inside createAccount() can still clear it.
    m_requestOut = true;
    QPointer<SignInScreen> self(this);
    // The password is copied into the callback, so the account keeps the one that was sent even if
    // the field is edited while the request is out. An answer is acted on only while this screen
    // is the active one; the last callback just frees the form for another try.
    Global::siteService->createAccount(
        name, password, email,
        [self, password](const PortalReply &reply) {
            if (self && self->isActiveScreen())
                self->createAccountCallBack(reply, password);
        },
        [self](const PortalReply &) {
            if (self)
                self->m_requestOut = false;
        });
}

// Sorts the answer in three steps: unreadable, refused by the portal, or accepted. The flag is
// cleared first, so after either early return the user can press the button again.
void SignInScreen::createAccountCallBack(const PortalReply &reply, const QString &password)
{
    m_requestOut = false;
    if (!reply.ok()) {
        // Not an answer the form can read: logged by the service; the form stays.
        Debug::print(QStringLiteral("SignInScreen: unreadable reply"));
        return;
    }
    if (!reply.success()) {
        // The portal's own words, shown as plain text.
        warn(reply.message());
        return;
    }
    // The account comes from the "user" map of the reply, and the password from the request.
    // SessionLogout::run() later undoes this part: it blanks the stored password and turns
    // automatic login off.
    auto user = std::make_shared<SiteUser>(reply.dataMap().value(QStringLiteral("user")).toMap());
    user->setPassword(password);
    Global::siteUser = user;
    MetricManager::sendLoginOnline();
    AnalyticsManager::playOnline();
    SiteUser::store(*user);
    SharedObjectManager::setData(SharedObjectManager::SHARED_AUTO_LOGIN_ENABLE, true);
    // Called last, when the account is already in Global::siteUser and stored, so that code run
    // from here can find it.
    if (Global::siteService)
        Global::siteService->loginSuccess(reply);
}

// The page name is appended as it stands, so Global::webServer has to end with the separating
// slash.
void SignInScreen::openPage(const QString &page)
{
    if (!WebBrowser::navigateToURL(Global::webServer + page))
        AlertPopup::show(PAGE_ERROR, QStringLiteral("Atenção"), {PopupItem{QStringLiteral("Ok"), {}, nullptr}});
}

void SignInScreen::showTerms()
{
    openPage(QStringLiteral("_termos.jsp"));
}

void SignInScreen::showPrivacyPolicy()
{
    openPage(QStringLiteral("_politica.jsp"));
}

// An emptied backScreenName falls back to "login", so the button still has a target.
void SignInScreen::onBack()
{
    if (owner())
        owner()->showScreen(backScreenName.isEmpty() ? QStringLiteral("login") : backScreenName);
}

// Stacks heading, fields and button in a centred column, with y carrying the next free top. A
// missing heading or field takes no space. In portrait with a height of 1000 the column starts at
// 210 and the gaps are 18.
void SignInScreen::layoutContent()
{
    const qreal w = Global::WIDTH;
    const qreal h = Global::HEIGHT;
    const bool land = isLandscape();
    const qreal width = columnWidth();
    const qreal row = rowHeight();
    const qreal gap = h * (land ? 0.02 : 0.018);
    const qreal x = (w - width) / 2;
    qreal y = h * (land ? 0.16 : 0.21);
    if (m_heading) {
        m_heading->setFontSize(units(14));
        m_heading->setBoxSize(width, units(22));
        m_heading->setPos(x, y);
        y += units(22) + gap;
    }
    for (LumpavetaTextInput *f : {m_name.data(), m_email.data(), m_password.data()}) {
        if (!f)
            continue;
        f->setSize(width, row);
        f->setPos(x, y);
        y += row + gap;
    }
    if (m_create) {
        m_create->setSize(width, row);
        m_create->setPos(x, y);
    }
    // The terms line: two centred lines in portrait, one line in landscape.
    const qreal size = units(land ? 10 : 12);
    // The box is set to a width of 1 and the automatic sizing widens it to the text at the new
    // font size. This has to come before the widths are read below, or the pieces would be placed
    // by their old widths.
    for (LumpavetaTextField *t : {m_bottom1.data(), m_terms.data(), m_bottom3.data(), m_privacy.data()})
        if (t) {
            t->setFontSize(size);
            t->setBoxSize(1, size * 1.5);
        }
    if (!m_bottom1 || !m_terms || !m_bottom3 || !m_privacy)
        return;
    const qreal restW = m_terms->width() + m_bottom3->width() + m_privacy->width();
    // In landscape the first piece ends and the second begins at 49% of the width: with a width of
    // 1000 and a first piece of 200, they start at 290 and 490. In portrait the other three are
    // centred as a group, so a group of 300 starts at 350.
    if (land) {
        const qreal lineY = h * 0.9375;
        m_bottom1->setPos(w * 0.49 - m_bottom1->width(), lineY);
        m_terms->setPos(w * 0.49, lineY);
    } else {
        m_bottom1->setPos((w - m_bottom1->width()) / 2, h * 0.9075);
        m_terms->setPos((w - restW) / 2, h * 0.945);
    }
    // Each of the last two pieces starts at the right edge of the one before, so the order of
    // these two calls matters.
    m_bottom3->setPos(m_terms->x() + m_terms->width(), m_terms->y());
    m_privacy->setPos(m_bottom3->x() + m_bottom3->width(), m_terms->y());
}
