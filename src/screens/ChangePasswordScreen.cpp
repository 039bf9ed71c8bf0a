/*
 * Takes a new password twice, sends it to the portal and, once it is accepted, logs in again with
 * the stored user. Control runs from the button through change(), changePasswordCallback() and
 * loginWithLumPavetaSuccess(), each step started by the reply to the one before. Replies to the
 * change and login requests are dropped when the screen is gone or no longer active. m_requestOut
 * is set while the change request waits for its reply.
 */
#include "screens/ChangePasswordScreen.h"

#include "core/Debug.h"
#include "core/Global.h"
#include "ui/navigation/ScreenNavigator.h"
#include "core/data/SiteUser.h"
#include "net/services/SiteServices.h"
#include "ui/ButtonFactory.h"
#include "ui/TextInputFactory.h"
#include "ui/WaitingPopup.h"

ChangePasswordScreen::ChangePasswordScreen(QGraphicsItem *parent) : EntryScreen(parent) {}

QPair<qreal, qreal> ChangePasswordScreen::bandFractions() const
{
    return isLandscape() ? qMakePair(0.1406, 0.7812) : qMakePair(0.1875, 0.5208);
}

void ChangePasswordScreen::buildContent()
{
    m_new = makeInput(TextInputFactory::DEFAULT_TEXT_INPUT_THEME, text(QStringLiteral("newPassword")), true,
                      QStringLiteral("default"));
    m_confirm = makeInput(TextInputFactory::DEFAULT_TEXT_INPUT_THEME, text(QStringLiteral("confirmNewPassword")), true,
                          QStringLiteral("default"));
    m_change = ButtonFactory::createButton(ButtonFactory::YELLOW_BUTTON, this, text(QStringLiteral("changePassword")),
                                           false, 260, 40);
    QPointer<ChangePasswordScreen> self(this);
    connect(m_change, &Button::triggered, this, [self] {
        if (self)
            self->change();
    });
}

void ChangePasswordScreen::change()
{
    // A second press while a reply is awaited is ignored, so one form cannot send two changes at
    // once.
    if (m_requestOut || !m_new || !m_confirm)
        return;
    // Exact comparison; no rule of length or characters.
    if (m_new->text() != m_confirm->text()) {
        warn(text(QStringLiteral("diferentPassword")));
        return;
    }
    // Tested before the flag is raised; otherwise a missing service would leave the button dead
    // with no reply to clear it.
    if (!Global::siteService)
        return;
    m_requestOut = true;
    // The reply may arrive after the screen is destroyed; the QPointer is then null, where a
    // captured this would dangle.
    QPointer<ChangePasswordScreen> self(this);
    Global::siteService->requestChangePassword(m_new->text(), [self](const PortalReply &reply) {
        if (self && self->isActiveScreen())
            self->changePasswordCallback(reply);
    });
}

void ChangePasswordScreen::changePasswordCallback(const PortalReply &reply)
{
    // Cleared ahead of every branch, so the user can try again after a failed or refused request.
    m_requestOut = false;
    if (!reply.ok()) {
        // No answer the screen can read: the usual connection alert; the form stays.
        if (Global::siteService)
            Global::siteService->serverRequestFail();
        return;
    }
    if (!reply.success()) {
        // The portal kept the temporary password: its own words, as plain text, and
        // the form stays. No login is tried with a password the portal did not take.
        const QString message = reply.message();
        warn(message.isEmpty() ? CHANGE_REFUSED : message);
        return;
    }
    // The local shared pointer keeps the user alive through this call even if Global::siteUser is
    // replaced meanwhile.
    std::shared_ptr<SiteUser> user = Global::siteUser;
    if (!user || !Global::siteService)
        return;
    QPointer<ChangePasswordScreen> self(this);
    Global::siteService->loginWithLumPaveta(user->getUsername(), user->getPassword(), [self](const PortalReply &login) {
        if (self && self->isActiveScreen())
            self->loginWithLumPavetaSuccess(login);
    });
}

void ChangePasswordScreen::loginWithLumPavetaSuccess(const PortalReply &reply)
{
    // A reply without this key yields false and so counts as a lasting password.
    if (reply.dataMap().value(QStringLiteral("usingTempPassword")).toBool()) {
        // Still a temporary password: a new, empty change form.
        WaitingPopup::hide();
        if (m_new)
            m_new->setText(QString());
        if (m_confirm)
            m_confirm->setText(QString());
        if (owner())
            owner()->showScreen(QStringLiteral("changePassword"));
        return;
    }
    // The empty callback means this screen does nothing with the answer.
    if (Global::siteService)
        Global::siteService->getRankListObject([](const PortalReply &) {});
}

void ChangePasswordScreen::onBack()
{
    if (owner())
        owner()->showScreen(QStringLiteral("login"));
}

void ChangePasswordScreen::layoutContent()
{
    const qreal w = Global::WIDTH;
    const qreal h = Global::HEIGHT;
    const qreal width = columnWidth();
    const qreal row = rowHeight();
    const qreal gap = h * 0.02;
    const qreal x = (w - width) / 2;
    const QRectF band = bandRect();
    // Centres three rows and two gaps in the band: with a band of 520, rows of 60 and gaps of 20,
    // the first row starts (520 - 180 - 40) / 2 = 150 below the band's top.
    qreal y = band.top() + (band.height() - 3 * row - 2 * gap) / 2;
    for (UiControl *c : {static_cast<UiControl *>(m_new.data()), static_cast<UiControl *>(m_confirm.data()),
                         static_cast<UiControl *>(m_change.data())}) {
        // A missing control is skipped before y advances, so the ones after it move up and leave
        // no hole.
        if (!c)
            continue;
        c->setSize(width, row);
        c->setPos(x, y);
        y += row + gap;
    }
}
