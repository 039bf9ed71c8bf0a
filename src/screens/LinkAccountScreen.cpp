/*
 * Adds a picture, an explanation and a linking request to the inherited login form. The
 * navigator's parameters are stored by fromParameters(), the base class supplies the fields and
 * calls the overrides, and submit() sends name and password to the portal and passes the reply to
 * the login callback. Going back ends the network session first. layoutContent() stacks everything
 * in portrait and puts the form left and the explanation right in landscape.
 */
#include "screens/LinkAccountScreen.h"

#include "core/Global.h"
#include "ui/navigation/ScreenNavigator.h"
#include "net/services/FacebookManager.h"
#include "net/services/SiteServices.h"
#include "screens/MenuFooter.h"
#include "ui/PopupItem.h"
#include "ui/WaitingPopup.h"

LinkAccountScreen::LinkAccountScreen(QGraphicsItem *parent) : LoginFormScreen(parent) {}

LinkAccountScreen *LinkAccountScreen::fromParameters(const QVariant &parameters)
{
    auto *screen = new LinkAccountScreen;
    // A value that is not a map gives an empty map, so missing entries become 0 or an empty string
    // rather than an error.
    const QVariantMap p = parameters.toMap();
    screen->setParameters(p.value(QStringLiteral("networkId")).toInt(), p.value(QStringLiteral("networkUserId")).toString(),
                          p.value(QStringLiteral("networkUserEmail")).toString());
    const QString back = p.value(QStringLiteral("backScreenName")).toString();
    // An absent name keeps the inherited default, so the back button still has a target.
    if (!back.isEmpty())
        screen->backScreenName = back;
    return screen;
}

void LinkAccountScreen::setParameters(int networkId, const QString &networkUserId, const QString &networkUserEmail)
{
    m_networkId = networkId;
    m_networkUserId = networkUserId;
    m_networkUserEmail = networkUserEmail;
}

QPair<qreal, qreal> LinkAccountScreen::bandFractions() const
{
    // Top and height of the band as fractions of the screen height. The landscape pair is repeated
    // in layoutContent() and must be changed there too.
    return isLandscape() ? qMakePair(0.1406, 0.775) : qMakePair(0.1875, 0.7447);
}

void LinkAccountScreen::buildContent()
{
    // Over the landscape side panel, which the form builds.
    LoginFormScreen::buildContent();
    m_linkPicture = picture(QStringLiteral("ico-vincular"));
    addChild(m_linkPicture);
    m_explanation = new LumpavetaTextField(260, 70, text(QStringLiteral("facebookLinkAccount")), QStringLiteral("Arial"),
                                           13.5, 0xFFFFFF);
    m_explanation->setHAlign(TextField::Left);
    addChild(m_explanation);
    // A full-screen form: no footer tab bar.
    if (Global::tabBarMenuPrincipal)
        Global::tabBarMenuPrincipal->setVisible(false);
}

void LinkAccountScreen::submit(const QString &user, const QString &password)
{
    if (!Global::siteService)
        return;
    // Here "Cancelar" only closes the band; the request goes on and the screen stays.
    WaitingPopup::show(text(QStringLiteral("connecting")) + QStringLiteral("..."), nullptr,
                       {PopupItem{text(QStringLiteral("cancel")), {}, nullptr}}, SiteServices::CANCEL_BUTTON_DELAY_MS,
                       true);
    // The callback kept by FacebookManager goes first; the portal's ordinary login handler is used
    // only when there is none.
    PortalCallback done = FacebookManager::loginCallback();
    if (!done)
        done = Global::siteService->loginSuccessCallback();
    QPointer<LinkAccountScreen> self(this);
    Global::siteService->linkFacebook(user, password, [self, done](const PortalReply &reply) {
        // The reply is dropped if the screen was destroyed or another one is active, so a late
        // answer cannot log the player in from elsewhere. Closing the waiting band leaves this
        // screen active, so the reply still counts.
        if (self && self->isActiveScreen() && done)
            done(reply);
    });
}

void LinkAccountScreen::onBack()
{
    // The network login is ended before leaving, so the player does not return to the earlier
    // screen still signed in there without a linked account.
    if (FacebookManager::isAuthenticated())
        FacebookManager::logout();
    LoginFormScreen::onBack();
}

void LinkAccountScreen::openRecovery()
{
    playClick();
    // Without an owning navigator only the click is heard. The parameter names this screen as the
    // one the player came from.
    if (owner())
        owner()->showScreen(QStringLiteral("forgotPassword"),
                                            QVariantMap{{QStringLiteral("previousScreen"), QStringLiteral("linkAccountScreen")}});
}

void LinkAccountScreen::layoutContent()
{
    const qreal w = Global::WIDTH;
    const qreal h = Global::HEIGHT;
    const bool land = isLandscape();
    const qreal row = h * (land ? 0.125 : 0.0833);
    const qreal width = w * (land ? 0.4583 : 0.8125);
    const qreal gap = h * 0.015;
    const qreal picW = units(65);
    const qreal picH = units(45);
    if (m_linkPicture) {
        // The scale is reset before the size is set, so repeated layouts start from the same
        // state.
        m_linkPicture->setScale(1);
        m_linkPicture->setWidth(picW);
        m_linkPicture->setHeight(picH);
    }
    if (m_explanation) {
        m_explanation->setFontSize(units(13.5));
        m_explanation->setBoxSize(land ? width : w * 0.8225, units(70));
    }
    if (!land) {
        const qreal x = w * 0.0937;
        qreal y = h * 0.2;
        if (m_linkPicture)
            m_linkPicture->setPos((w - picW) / 2, y);
        // The offset advances even when the picture is missing, so the form keeps its place. On a
        // 320 by 480 screen with one pixel per unit the picture is at 96, the text at 148.2 and
        // the form at 225.4.
        y += picH + gap;
        if (m_explanation)
            m_explanation->setPos(x, y);
        y += units(70) + gap;
        layoutForm(x, y, width, row, gap);
        return;
    }
    const qreal leftPart = w * (1 - 0.4895);
    const qreal bandTop = h * 0.1406;
    const qreal bandH = h * 0.775;
    // Used only to centre the form in the band; layoutForm() is not given it, so the sum must
    // match what that method stacks. At 480 by 320 with one pixel per unit it is 26 + 120 + 20 +
    // 19.2 = 185.2, and the form starts at 45 + (248 - 185.2) / 2 = 76.4.
    const qreal formH = units(26) + 3 * row + units(20) + 4 * gap;
    layoutForm((leftPart - width) / 2, bandTop + (bandH - formH) / 2, width, row, gap);
    // The text column is as wide as the form and centred in the part right of leftPart; picture
    // and text are centred vertically as one block.
    const qreal panelX = leftPart + (w - leftPart - width) / 2;
    const qreal panelH = picH + gap + units(70);
    const qreal y = bandTop + (bandH - panelH) / 2;
    if (m_linkPicture)
        m_linkPicture->setPos(leftPart + (w - leftPart - picW) / 2, y);
    if (m_explanation)
        m_explanation->setPos(panelX, y + picH + gap);
}
