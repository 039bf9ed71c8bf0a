/*
 * Sends a typed e-mail address to the site service and replaces the form with a success or a
 * failure panel according to the reply. The controls are all built up front and switched by
 * visibility: send() works from the form, the callback picks a panel, and retry() goes from the
 * failure panel back to the form. m_requestOut blocks a second request until the callback clears
 * it. The screen named in the opening parameters is kept for onBack().
 */
#include "screens/ForgotPasswordScreen.h"

#include "core/Debug.h"
#include "core/Global.h"
#include "ui/navigation/ScreenNavigator.h"
#include "net/services/SiteServices.h"
#include "ui/ButtonFactory.h"
#include "ui/TextInputFactory.h"

ForgotPasswordScreen::ForgotPasswordScreen(QGraphicsItem *parent) : EntryScreen(parent) {}

// Parameters that are no map, or lack the entry, leave the name empty, and onBack() then falls
// back to "login". The new screen has no parent yet.
ForgotPasswordScreen *ForgotPasswordScreen::fromParameters(const QVariant &parameters)
{
    auto *screen = new ForgotPasswordScreen;
    screen->setPreviousScreen(parameters.toMap().value(QStringLiteral("previousScreen")).toString());
    return screen;
}

QPair<qreal, qreal> ForgotPasswordScreen::bandFractions() const
{
    // On a stage 320 high in landscape the band runs from about 45 to 295, on one 480 high in
    // portrait from about 115 to 365.
    return isLandscape() ? qMakePair(0.1406, 0.7812) : qMakePair(0.2395, 0.5208);
}

// Background, title and text are children of the root, so they are placed relative to it and
// hidden with it. The sizes given here hold only until layoutContent() runs. The returned Panel
// has guarded pointers and owns nothing.
ForgotPasswordScreen::Panel ForgotPasswordScreen::makePanel(quint32 color, qreal alpha, const QString &title,
                                                            const QString &body)
{
    auto *panel = new Sprite;
    auto *back = new Quad(1, 1, QColor(QRgb(color)));
    back->setName(QStringLiteral("back"));
    back->setAlpha(alpha);
    panel->addChild(back);
    auto *t = new LumpavetaTextField(200, 20, title, QStringLiteral("Arial"), 14, 0xFFFFFF, true);
    t->setName(QStringLiteral("title"));
    t->setHAlign(TextField::Left);
    panel->addChild(t);
    auto *b = new LumpavetaTextField(200, 60, body, QStringLiteral("Arial"), 14, 0xFFFFFF);
    b->setName(QStringLiteral("text"));
    b->setHAlign(TextField::Left);
    b->setVAlign(TextField::Top);
    panel->addChild(b);
    panel->setVisible(false);
    addChild(panel);
    return Panel{panel, back, t, b};
}

void ForgotPasswordScreen::buildContent()
{
    m_heading = new LumpavetaTextField(260, 24, text(QStringLiteral("enterRegisteredMail")), QStringLiteral("Arial"), 14, 0xFFFFFF);
    m_heading->setHAlign(TextField::Left);
    addChild(m_heading);
    m_email = makeInput(TextInputFactory::DEFAULT_TEXT_INPUT_THEME, text(QStringLiteral("email")), false, QStringLiteral("go"));
    m_send = ButtonFactory::createButton(ButtonFactory::YELLOW_BUTTON, this, text(QStringLiteral("send")), false, 260, 40);
    QPointer<ForgotPasswordScreen> self(this);
    connect(m_email, &TextInput::enter, this, [self] {
        if (self)
            self->send();
    });
    connect(m_send, &Button::triggered, this, [self] {
        if (self)
            self->send();
    });
    m_success = makePanel(0x000000, 0.5, text(QStringLiteral("emailConfirmation")),
                          text(QStringLiteral("emailConfirmationExplanation")));
    m_fail = makePanel(0xFF3333, 0.7, text(QStringLiteral("fail")) + QStringLiteral("!"),
                       text(QStringLiteral("emailFailExplanation")));
    // The button is a child of the screen and not of the failure panel, so showFailAlert() and
    // retry() must switch it separately.
    m_retry = ButtonFactory::createButton(ButtonFactory::WHITE_BUTTON, this, text(QStringLiteral("tryAgain")), false, 260, 40);
    m_retry->setVisible(false);
    connect(m_retry, &Button::triggered, this, [self] {
        if (self)
            self->retry();
    });
}

// The enter key and the button both end up here; while a request is out, a second trigger does
// nothing.
void ForgotPasswordScreen::send()
{
    if (m_requestOut || !m_email)
        return;
    const QString email = m_email->text();
    // Only emptiness is tested; the address goes as typed.
    if (email.isEmpty()) {
        warn(text(QStringLiteral("mailFormError")));
        return;
    }
    // Leaves before m_requestOut is set; otherwise the form would stay blocked with no reply to
    // come.
    if (!Global::siteService)
        return;
    // Set before the call, so that a completion that ran at once would still be the last to change
    // it.
    m_requestOut = true;
    QPointer<ForgotPasswordScreen> self(this);
    Global::siteService->sendEmailToRecoveryPassword(email, [self](const PortalReply &reply) {
        // A reply for a screen that is deleted or no longer active is dropped, so it can raise no
        // notice over another screen.
        if (self && self->isActiveScreen())
            self->recoveryPasswordCallback(reply);
    });
}

void ForgotPasswordScreen::recoveryPasswordCallback(const PortalReply &reply)
{
    // Cleared ahead of the branches, so whichever outcome follows, send() can run again.
    m_requestOut = false;
    if (reply.failure() == PortalReply::Failure::Network) {
        // No answer: the form stays as it was, and the user is told.
        if (Global::siteService)
            Global::siteService->serverRequestFail();
        return;
    }
    // Tested before success(), so an unreadable reply opens neither panel and the form stays in
    // place for another try.
    if (!reply.ok()) {
        Debug::print(QStringLiteral("ForgotPasswordScreen: unreadable reply"));
        return;
    }
    if (reply.success())
        showSuccessAlert();
    else
        showFailAlert();
}

// The casts give the three controls one common type for the list.
void ForgotPasswordScreen::showForm(bool shown)
{
    for (Sprite *s : {static_cast<Sprite *>(m_heading.data()), static_cast<Sprite *>(m_email.data()),
                      static_cast<Sprite *>(m_send.data())})
        if (s)
            s->setVisible(shown);
}

// The retry button stays hidden here, so the way on from this panel is the back button.
void ForgotPasswordScreen::showSuccessAlert()
{
    showForm(false);
    if (m_success.root)
        m_success.root->setVisible(true);
}

void ForgotPasswordScreen::showFailAlert()
{
    showForm(false);
    if (m_fail.root)
        m_fail.root->setVisible(true);
    if (m_retry)
        m_retry->setVisible(true);
}

// The field is not cleared, so the address typed before is there to be corrected.
void ForgotPasswordScreen::retry()
{
    if (m_fail.root)
        m_fail.root->setVisible(false);
    if (m_retry)
        m_retry->setVisible(false);
    showForm(true);
}

void ForgotPasswordScreen::onBack()
{
    if (owner())
        owner()->showScreen(m_previous.isEmpty() ? QStringLiteral("login") : m_previous);
}

void ForgotPasswordScreen::layoutContent()
{
    const qreal w = Global::WIDTH;
    const qreal h = Global::HEIGHT;
    const bool land = isLandscape();
    const qreal width = columnWidth();
    const qreal row = rowHeight();
    const qreal gap = h * 0.02;
    const qreal x = (w - width) / 2;
    const QRectF band = bandRect();
    // Heading, two rows and two gaps, centred in the band. On a 320 by 480 stage at a scale factor
    // of 1 this is 22 + 80 + 19.2 = 121.2, and the heading starts at about 179 in a band from 115
    // to 365.
    const qreal formH = units(22) + 2 * row + 2 * gap;
    qreal y = band.top() + (band.height() - formH) / 2;
    if (m_heading) {
        m_heading->setFontSize(units(14));
        m_heading->setBoxSize(width, units(22));
        m_heading->setPos(x, y);
        y += units(22) + gap;
    }
    if (m_email) {
        m_email->setSize(width, row);
        m_email->setPos(x, y);
        y += row + gap;
    }
    if (m_send) {
        m_send->setSize(width, row);
        m_send->setPos(x, y);
    }
    const qreal panelW = w * (land ? 0.5625 : 0.8437);
    const qreal inner = units(12);
    const qreal panelH = units(20) + units(62) + 3 * inner;
    const qreal px = (w - panelW) / 2;
    // Room for the retry button is reserved for both panels, so they share one position. On the
    // same stage the panel is 20 + 62 + 36 = 118 high and starts at about 156; the button follows
    // at about 279 and ends at 319, still inside the band.
    const qreal py = band.top() + (band.height() - panelH - (row + gap)) / 2;
    for (const Panel *panel : {&m_success, &m_fail}) {
        if (!panel->root)
            continue;
        panel->root->setPos(px, py);
        if (panel->back)
            panel->back->setSize(panelW, panelH);
        if (panel->title) {
            panel->title->setFontSize(units(14));
            panel->title->setBoxSize(panelW - 2 * inner, units(20));
            panel->title->setPos(inner, inner);
        }
        if (panel->text) {
            panel->text->setFontSize(units(14));
            panel->text->setBoxSize(panelW - 2 * inner, units(62));
            // At a scale factor of 1 the text runs from 44 to 106, which leaves the same margin of
            // 12 below it as above the title.
            panel->text->setPos(inner, 2 * inner + units(20));
        }
    }
    if (m_retry) {
        m_retry->setSize(panelW, row);
        m_retry->setPos(px, py + panelH + gap / 2);
    }
}
