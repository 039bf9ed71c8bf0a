#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

// What the portal client needs of the user interface. The client lives in core and
// cannot show anything itself; the UI layer implements this interface once and hands
// it to SiteServices::setUi(). Every call is made on the UI thread and returns at once.
class PortalUi
{
public:
    // One button of an alert or waiting popup, left to right. theme names a
    // ButtonFactory style; empty means "whiteButton". A press runs triggered (when set)
    // and then closes the popup.
    struct Button {
        QString label;
        QString theme;
        std::function<void()> triggered;
    };

    virtual ~PortalUi();

    // AlertPopup.show(message, title, buttons): a modal alert on the alert layer.
    virtual void showAlert(const QString &message, const QString &title, const QList<Button> &buttons) = 0;

    // WaitingPopup.show(text, alert layer, buttons, timeToShowButtonsMs, showBlocker):
    // replaces the current waiting popup. The button row appears timeToShowButtonsMs
    // after the call (negative: never).
    virtual void showWaitingPopup(const QString &text, const QList<Button> &buttons, int timeToShowButtonsMs,
                                  bool showBlocker) = 0;
    // WaitingPopup.hide(): removes the current waiting popup, if any.
    virtual void hideWaitingPopup() = 0;

    // ActivityIndicator.showActivityIndicator() / hideActivityIndicator().
    virtual void showActivityIndicator() = 0;
    virtual void hideActivityIndicator() = 0;

    // Shows the screen registered under id ("home", "gameType", "changePassword" ...).
    virtual void showScreen(const QString &id) = 0;
    // Clears the navigator's active screen (before showing another one).
    virtual void clearScreen() = 0;
    // Id of the screen shown now (empty when none).
    virtual QString activeScreenId() const = 0;

    // Shows "linkAccountScreen", gives it the social-login reply's parameters
    // (LinkAccountScreen.setParameters) and sets its backScreenName.
    virtual void showLinkAccountScreen(int networkId, const QString &networkUserId,
                                       const QString &networkUserEmail, const QString &backScreenName) = 0;

    // Takes the text focus away, so that the soft keyboard closes.
    virtual void clearTextFocus() = 0;

    // Plays a sound of the effects player ("welcome").
    virtual void playSound(const QString &id) = 0;

    // Offline play after the portal failed, once Global::siteUser is set: sets
    // Global::localServer to a new offline server of the edition
    // (LocalServer::getInstance()), shows "home", takes the main tab bar off the
    // display and plays "welcome".
    virtual void enterOfflinePlay() = 0;

    // Draws a downloaded picture (encoded bytes) into a fully transparent canvas of
    // width x height, from the top-left corner, scaled by width / the picture's width
    // in both directions, smoothed; returns the display texture made from the canvas,
    // or an invalid QVariant when the bytes hold no picture.
    virtual QVariant makePictureTexture(const QByteArray &encoded, int width, int height) = 0;
};
