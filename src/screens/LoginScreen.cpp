/*
 * Adds a Facebook button and a way to account creation to the shared form, and sends the checked
 * name and password to the site service. The base class calls submit() once both fields are
 * filled; the reply is passed on to loginSuccess() only while this screen is still the active one.
 * Portrait stacks the form above the account block, while landscape sets them side by side, with
 * the account block over the form's side panel.
 */
#include "screens/LoginScreen.h"

#include "core/Global.h"
#include "ui/navigation/ScreenNavigator.h"
#include "net/services/AnalyticsManager.h"
#include "net/services/FacebookManager.h"
#include "net/services/MetricManager.h"
#include "net/services/SiteServices.h"
#include "ui/ButtonFactory.h"
#include "ui/UiAssets.h"

LoginScreen::LoginScreen(QGraphicsItem *parent) : LoginFormScreen(parent) {}

// The landscape pair repeats the top and height of the side panel in layoutForm() and of bandTop
// and bandH in layoutContent(), so these numbers must change together.
QPair<qreal, qreal> LoginScreen::bandFractions() const
{
    return isLandscape() ? qMakePair(0.1406, 0.775) : qMakePair(0.1875, 0.5208);
}

void LoginScreen::buildContent()
{
    // The form is built first, so its panel lies behind the label and buttons added here, which
    // landscape places over it.
    LoginFormScreen::buildContent();
    m_noAccount = new LumpavetaTextField(260, 24, text(QStringLiteral("dontHaveAccYet")), QStringLiteral("Arial"), 16, 0xFFFFFF);
    addChild(m_noAccount);
    m_facebook = ButtonFactory::createButton(ButtonFactory::FACEBOOK_BUTTON, this, text(QStringLiteral("enterFacebook")),
                                             false, 260, 40);
    m_signIn = ButtonFactory::createButton(ButtonFactory::YELLOW_BUTTON, this, text(QStringLiteral("lumpavetaSignIn")),
                                           false, 260, 40);
    connect(m_facebook, &Button::triggered, this, [] {
        // Nothing happens where the social login is missing or not set up.
        if (Global::siteService)
            FacebookManager::login(Global::siteService->loginSuccessCallback());
    });
    QPointer<LoginScreen> self(this);
    connect(m_signIn, &Button::triggered, this, [self] {
        if (self && self->owner())
            self->owner()->showScreen(QStringLiteral("singIn"));
    });
}

void LoginScreen::submit(const QString &user, const QString &password)
{
    if (!Global::siteService)
        return;
    // The completion belongs to this screen: once it has gone, a late reply changes
    // nothing here.
    QPointer<LoginScreen> self(this);
    Global::siteService->loginWithLumPaveta(user, password, [self](const PortalReply &reply) {
        // The user may have moved to another screen, or the service may have been cleared, while
        // the request was out, so both are tested again when the reply comes.
        if (!self || !self->isActiveScreen() || !Global::siteService)
            return;
        MetricManager::sendLoginOnline();
        AnalyticsManager::playOnline();
        Global::siteService->loginSuccess(reply);
    });
}

void LoginScreen::layoutContent()
{
    const qreal w = Global::WIDTH;
    const qreal h = Global::HEIGHT;
    const bool land = isLandscape();
    const qreal row = h * (land ? 0.125 : 0.0833);
    const qreal width = w * (land ? 0.4583 : 0.8125);
    const qreal gap = h * 0.015;
    // The theme goes on before the sizes and the picture settings below, so that those have the
    // last word.
    for (Button *b : {m_facebook.data(), m_signIn.data()})
        if (b)
            ButtonFactory::changeButtonTheme(b, b == m_facebook ? ButtonFactory::FACEBOOK_BUTTON : ButtonFactory::YELLOW_BUTTON,
                                             land ? 14 : 18);
    if (m_facebook) {
        // The picture: a square as high as the button at its left, the label half the
        // button's height further right.
        m_facebook->setSize(width, row);
        Skin icon = Skin::plain(QStringLiteral("ico_facebook"), UiAssets::texture(QStringLiteral("ico_facebook")));
        icon.size = QSizeF(row, row);
        // Cleared first so that no button state keeps a picture of an earlier size.
        m_facebook->stateToIcon.clear();
        m_facebook->stateToIcon.setDefault(icon);
        m_facebook->horizontalAlign = Button::AlignLeft;
        m_facebook->gap = row / 2;
        m_facebook->padding.setLeft(0);
        m_facebook->update();
    }
    if (m_signIn)
        m_signIn->setSize(width, row);
    if (m_noAccount) {
        m_noAccount->setFontSize(units(16));
        m_noAccount->setBoxSize(width, units(24));
    }

    // The account block hangs from 72.5% of the height, whatever the form above takes up. With a
    // height of 800, a row of 66.64, a gap of 12 and units(24) = 24, the label stands at 580,
    // Facebook at 616 and account creation at 694.64.
    if (!land) {
        const qreal x = w * 0.0937;
        layoutForm(x, h * 0.2, width, row, gap);
        if (m_noAccount)
            m_noAccount->setPos(x, h * 0.725);
        if (m_facebook)
            m_facebook->setPos(x, h * 0.725 + units(24) + gap);
        if (m_signIn)
            m_signIn->setPos(x, h * 0.725 + units(24) + row + 2 * gap);
        return;
    }
    const qreal leftPart = w * (1 - 0.4895);
    // Title, three rows and link, with the four gaps between them; this must match the steps of
    // layoutForm() or the form sits off centre. With units(n) = n, a height of 400, a row of 50
    // and a gap of 6 it is 220, so the form starts at 56.24 + (310 - 220) / 2 = 101.24.
    const qreal formH = units(26) + 3 * row + units(20) + 4 * gap;
    const qreal bandTop = h * 0.1406;
    const qreal bandH = h * 0.775;
    layoutForm((leftPart - width) / 2, bandTop + (bandH - formH) / 2, width, row, gap);
    // Centres the column in the right part: at a width of 1000 that is 510.5 + (489.5 - 458.3) / 2
    // = 526.1.
    const qreal panelX = leftPart + (w - leftPart - width) / 2;
    const qreal panelH = units(24) + 2 * row + 2 * gap;
    qreal y = bandTop + (bandH - panelH) / 2;
    if (m_noAccount)
        m_noAccount->setPos(panelX, y);
    y += units(24) + gap;
    if (m_facebook)
        m_facebook->setPos(panelX, y);
    y += row + gap;
    if (m_signIn)
        m_signIn->setPos(panelX, y);
}
