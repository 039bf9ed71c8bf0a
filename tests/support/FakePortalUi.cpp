/*
 * Turns each call of the portal client into a line in events and keeps the latest popup, indicator
 * and screen state in plain fields. A test reads those fields or the lines, and drives the client
 * onward by pressing buttons, which runs the handlers the client passed in.
 */
#include "FakePortalUi.h"

// A theme is added after a slash, so a plain OK and a Cancel with theme red give "OK,Cancel/red".
static QString labelsOf(const QList<PortalUi::Button> &buttons)
{
    QStringList l;
    for (const PortalUi::Button &b : buttons)
        l << (b.theme.isEmpty() ? b.label : b.label + QLatin1Char('/') + b.theme);
    return l.join(QLatin1Char(','));
}

void FakePortalUi::showAlert(const QString &message, const QString &title, const QList<Button> &buttons)
{
    // Alerts pile up and stay open until a button is pressed, unlike the waiting popup, of which
    // only the latest is kept.
    alerts.append({message, title, buttons, true});
    events << QStringLiteral("alert:") + title + QLatin1Char('|') + message + QLatin1Char('|') + labelsOf(buttons);
}

void FakePortalUi::showWaitingPopup(const QString &text, const QList<Button> &buttons, int timeToShowButtonsMs, bool)
{
    waitingShown = true;
    waitingText = text;
    waitingButtons = buttons;
    waitingButtonDelay = timeToShowButtonsMs;
    events << QStringLiteral("waiting:") + text + QLatin1Char('|') + labelsOf(buttons) + QLatin1Char('|')
            + QString::number(timeToShowButtonsMs);
}

void FakePortalUi::hideWaitingPopup()
{
    // The text and buttons stay readable afterwards; pressWaitingButton looks at this flag and
    // refuses once it is down.
    waitingShown = false;
    events << QStringLiteral("hideWaiting");
}

void FakePortalUi::showActivityIndicator()
{
    activityShown = true;
    events << QStringLiteral("activity");
}

void FakePortalUi::hideActivityIndicator()
{
    activityShown = false;
    events << QStringLiteral("hideActivity");
}

void FakePortalUi::showScreen(const QString &id)
{
    active = id;
    events << QStringLiteral("screen:") + id;
}

void FakePortalUi::clearScreen()
{
    active.clear();
    events << QStringLiteral("clearScreen");
}

void FakePortalUi::showLinkAccountScreen(int networkId, const QString &networkUserId, const QString &networkUserEmail,
                                         const QString &backScreenName)
{
    active = QStringLiteral("linkAccountScreen");
    events << QStringLiteral("link:%1,%2,%3,%4").arg(networkId).arg(networkUserId, networkUserEmail, backScreenName);
}

void FakePortalUi::clearTextFocus()
{
    events << QStringLiteral("clearFocus");
}

void FakePortalUi::playSound(const QString &id)
{
    events << QStringLiteral("sound:") + id;
}

void FakePortalUi::enterOfflinePlay()
{
    active = QStringLiteral("home");
    events << QStringLiteral("offline");
}

QVariant FakePortalUi::makePictureTexture(const QByteArray &encoded, int width, int height)
{
    events << QStringLiteral("picture:%1x%2").arg(width).arg(height);
    // The picture is not decoded. A 50x40 request with 1200 bytes returns "texture:50x40:1200", so
    // a test can tell which data and size arrived.
    return QVariant(QStringLiteral("texture:%1x%2:%3").arg(width).arg(height).arg(encoded.size()));
}

bool FakePortalUi::pressWaitingButton(const QString &label)
{
    if (!waitingShown)
        return false;
    for (const Button &b : waitingButtons)
        if (b.label == label) {
            // The handler is copied and the popup marked closed before it runs, because it may
            // show a new waiting popup: that replaces the button list, and the new popup must stay
            // shown. No hideWaiting line is written.
            const auto run = b.triggered;
            waitingShown = false;
            if (run)
                run();
            return true;
        }
    return false;
}

bool FakePortalUi::pressAlertButton(const QString &label)
{
    // Searches from the newest alert and stops at the first open one. If that one lacks the label
    // the press fails, and older open alerts are not tried, as if they lay covered.
    for (int i = int(alerts.size()) - 1; i >= 0; --i) {
        if (!alerts[i].open)
            continue;
        for (const Button &b : alerts[i].buttons)
            if (b.label == label) {
                // Copied and closed first, because the handler may append another alert and move
                // the list's storage.
                const auto run = b.triggered;
                alerts[i].open = false;
                if (run)
                    run();
                return true;
            }
        return false;
    }
    return false;
}

QStringList FakePortalUi::screens() const
{
    QStringList out;
    // Only showScreen calls count; the link screen and offline play change the active screen
    // without a "screen:" line.
    for (const QString &e : events)
        if (e.startsWith(QLatin1String("screen:")))
            out << e.mid(7);
    return out;
}

// Empties the records only. The active screen and the popup and indicator flags keep their values,
// so a test can clear in the middle of a flow.
void FakePortalUi::clear()
{
    events.clear();
    alerts.clear();
}
