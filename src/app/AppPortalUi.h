#pragma once

#include "net/services/PortalUi.h"

#include <QList>

struct PopupItem;

// The portal client's user interface in the app: its alerts and busy popups are the
// UI kit's overlays, its screens those of Global::screenNavigator, its sounds those of
// Global::soundManager. Stateless; main_app owns the one the portal client uses.
class AppPortalUi : public PortalUi
{
public:
    // Largest canvas side makePictureTexture draws, and the largest picture side it
    // decodes (pixels).
    static constexpr int MAX_CANVAS_SIDE = 4096;
    static constexpr int MAX_PICTURE_SIDE = 8192;

    void showAlert(const QString &message, const QString &title, const QList<Button> &buttons) override;
    void showWaitingPopup(const QString &text, const QList<Button> &buttons, int timeToShowButtonsMs,
                          bool showBlocker) override;
    void hideWaitingPopup() override;
    void showActivityIndicator() override;
    void hideActivityIndicator() override;
    void showScreen(const QString &id) override;
    void clearScreen() override;
    QString activeScreenId() const override;
    void showLinkAccountScreen(int networkId, const QString &networkUserId, const QString &networkUserEmail,
                               const QString &backScreenName) override;
    void clearTextFocus() override;
    void playSound(const QString &id) override;
    void enterOfflinePlay() override;
    QVariant makePictureTexture(const QByteArray &encoded, int width, int height) override;

    // The popup rows the UI kit takes ("whiteButton" for an empty theme).
    static QList<PopupItem> toPopupItems(const QList<Button> &buttons);
};
