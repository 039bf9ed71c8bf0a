#pragma once

#include "net/services/PortalUi.h"

#include <QStringList>

// A PortalUi that records what the portal client shows, in order, as lines of text
// ("alert:<title>|<message>|<labels>", "waiting:<text>|<labels>|<delay>",
// "hideWaiting", "activity", "hideActivity", "screen:<id>", "clearScreen",
// "link:<networkId>,<userId>,<email>,<back>", "clearFocus", "sound:<id>", "offline",
// "picture:<w>x<h>"), and lets the test press the buttons of its popups.
class FakePortalUi : public PortalUi
{
public:
    struct Alert {
        QString message;
        QString title;
        QList<Button> buttons;
        bool open = true;
    };

    QStringList events;
    QList<Alert> alerts;
    bool waitingShown = false;
    QString waitingText;
    QList<Button> waitingButtons;
    int waitingButtonDelay = 0;
    bool activityShown = false;
    QString active = QStringLiteral("login");

    void showAlert(const QString &message, const QString &title, const QList<Button> &buttons) override;
    void showWaitingPopup(const QString &text, const QList<Button> &buttons, int timeToShowButtonsMs,
                          bool showBlocker) override;
    void hideWaitingPopup() override;
    void showActivityIndicator() override;
    void hideActivityIndicator() override;
    void showScreen(const QString &id) override;
    void clearScreen() override;
    QString activeScreenId() const override { return active; }
    void showLinkAccountScreen(int networkId, const QString &networkUserId, const QString &networkUserEmail,
                               const QString &backScreenName) override;
    void clearTextFocus() override;
    void playSound(const QString &id) override;
    void enterOfflinePlay() override;
    QVariant makePictureTexture(const QByteArray &encoded, int width, int height) override;

    // Presses a button of the waiting popup (runs it, then the popup closes).
    bool pressWaitingButton(const QString &label);
    // Presses a button of the last open alert.
    bool pressAlertButton(const QString &label);
    const Alert *lastAlert() const { return alerts.isEmpty() ? nullptr : &alerts.last(); }
    QStringList screens() const;
    void clear();
};
