/*
 * Calls of the portal client are translated here into popups, navigation and sounds of the app.
 * Whatever may not exist yet, such as the navigator, the player or the footer, is tested at each
 * call, and a request that cannot be met is dropped, in several cases with a log line.
 * makePictureTexture() stands apart: it checks, decodes and scales downloaded bytes, and gives an
 * invalid QVariant when it refuses them.
 */
#include "app/AppPortalUi.h"

#include "offline/LocalServer.h"

#include "app/LumpavetaScreenNavigator.h"
#include "app/Screens.h"
#include "core/Debug.h"
#include "core/Global.h"
#include "engine/Stage.h"
#include "engine/Texture.h"
#include "engine/sound/SoundManager.h"
#include "screens/MenuFooter.h"
#include "ui/ActivityIndicator.h"
#include "ui/AlertPopup.h"
#include "ui/ButtonFactory.h"
#include "ui/PopupItem.h"
#include "ui/SoftKeyboard.h"
#include "ui/WaitingPopup.h"

#include <QBuffer>
#include <QGraphicsScene>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QInputMethod>
#include <QPainter>

QList<PopupItem> AppPortalUi::toPopupItems(const QList<Button> &buttons)
{
    QList<PopupItem> items;
    items.reserve(buttons.size());
    // The order of the buttons is kept, and an empty list gives a popup without rows.
    for (const Button &b : buttons)
        items.append(PopupItem{b.label, b.theme.isEmpty() ? ButtonFactory::WHITE_BUTTON : b.theme, b.triggered});
    return items;
}

void AppPortalUi::showAlert(const QString &message, const QString &title, const QList<Button> &buttons)
{
    AlertPopup::show(message, title, toPopupItems(buttons));
}

void AppPortalUi::showWaitingPopup(const QString &text, const QList<Button> &buttons, int timeToShowButtonsMs,
                                   bool showBlocker)
{
    // The alert layer, above everything; a new one replaces the one shown.
    WaitingPopup::show(text, nullptr, toPopupItems(buttons), timeToShowButtonsMs, showBlocker);
}

void AppPortalUi::hideWaitingPopup()
{
    WaitingPopup::hide();
}

void AppPortalUi::showActivityIndicator()
{
    ActivityIndicator::showActivityIndicator();
}

void AppPortalUi::hideActivityIndicator()
{
    ActivityIndicator::hideActivityIndicator();
}

void AppPortalUi::showScreen(const QString &id)
{
    if (!Global::screenNavigator) {
        Debug::print(QStringLiteral("AppPortalUi: no navigator to show ") + id);
        return;
    }
    Global::screenNavigator->showScreen(id);
}

void AppPortalUi::clearScreen()
{
    if (Global::screenNavigator)
        Global::screenNavigator->clearScreen();
}

QString AppPortalUi::activeScreenId() const
{
    return Global::screenNavigator ? Global::screenNavigator->activeScreenID() : QString();
}

void AppPortalUi::showLinkAccountScreen(int networkId, const QString &networkUserId, const QString &networkUserEmail,
                                        const QString &backScreenName)
{
    if (!Global::screenNavigator) {
        Debug::print(QStringLiteral("AppPortalUi: no navigator to show ") + Screens::LINK_ACCOUNT_SCREEN);
        return;
    }
    // The values belong to the screen built now; nothing of them outlives it.
    Global::screenNavigator->showScreen(Screens::LINK_ACCOUNT_SCREEN,
                                        QVariantMap{{QStringLiteral("networkId"), networkId},
                                                    {QStringLiteral("networkUserId"), networkUserId},
                                                    {QStringLiteral("networkUserEmail"), networkUserEmail},
                                                    {QStringLiteral("backScreenName"), backScreenName}});
}

void AppPortalUi::clearTextFocus()
{
    SoftKeyboard::instance()->clearFocus();
}

void AppPortalUi::playSound(const QString &id)
{
    SoundManager *player = Global::soundManager;
    // Two separate misses are told apart in the log: no player at all, and a player that does not
    // hold this sound.
    if (!player) {
        Debug::print(QStringLiteral("AppPortalUi: no sound player for ") + id);
        return;
    }
    if (!player->soundIsAdded(id)) {
        Debug::print(QStringLiteral("AppPortalUi: sound not loaded: ") + id);
        return;
    }
    player->playSound(id);
}

void AppPortalUi::enterOfflinePlay()
{
    // A new offline server of the edition: offline mode for the whole app.
    LocalServer::getInstance();
    showScreen(Screens::HOME_SCREEN);
    // Offline play has no footer tab bar: off its layer, so that no screen of the
    // offline lobby can show it again (a log-out puts it back).
    if (Global::tabBarMenuPrincipal)
        Global::tabBarMenuPrincipal->removeFromParent();
    // Comes last and may fail quietly: without a player or the sound, offline play has still
    // begun.
    playSound(SoundManager::SOUND_WELCOME);
}

QVariant AppPortalUi::makePictureTexture(const QByteArray &encoded, int width, int height)
{
    // Tested before anything is allocated. At the limit, 4096 x 4096 pixels of 4 bytes already
    // take 64 MiB.
    if (width <= 0 || height <= 0 || width > MAX_CANVAS_SIDE || height > MAX_CANVAS_SIDE) {
        Debug::print(QStringLiteral("AppPortalUi: picture canvas refused: %1 x %2").arg(width).arg(height));
        return {};
    }
    // The reader works on this buffer through a pointer, so the buffer is declared first and
    // outlives it.
    QBuffer buffer;
    buffer.setData(encoded);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // size() asks for the dimensions without decoding the pixels, so an oversized picture is
    // turned away before its memory is needed. Some formats cannot tell and give an invalid size;
    // those pass on to the check after decoding.
    const QSize declared = reader.size();
    if (declared.isValid() && (declared.width() > MAX_PICTURE_SIDE || declared.height() > MAX_PICTURE_SIDE)) {
        Debug::print(QStringLiteral("AppPortalUi: picture too large: %1 x %2").arg(declared.width()).arg(declared.height()));
        return {};
    }
    const QImage picture = reader.read();
    // The decoded size is what counts from here on. A width above 0 also keeps the division for
    // the scale valid.
    if (picture.isNull() || picture.width() <= 0 || picture.width() > MAX_PICTURE_SIDE
        || picture.height() > MAX_PICTURE_SIDE) {
        Debug::print(QStringLiteral("AppPortalUi: no picture in the downloaded bytes (%1)").arg(reader.errorString()));
        return {};
    }

    QImage canvas(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialized pixels, and the picture may not cover the whole canvas.
    canvas.fill(Qt::transparent);
    {
        // The inner block ends the painter before the canvas is turned into a texture.
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Only the width decides the scale, so proportions are kept. On a 100 x 100 canvas a 200 x
        // 100 picture is drawn at 100 x 50, leaving the lower half transparent, while a 100 x 300
        // one loses its lowest 200 rows.
        const qreal scale = qreal(width) / picture.width();
        painter.scale(scale, scale);
        painter.drawImage(QPointF(0, 0), picture);
    }
    return QVariant::fromValue(Texture::fromImage(canvas));
}
