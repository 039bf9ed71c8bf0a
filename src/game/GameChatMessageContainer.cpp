/*
 * Builds one chat row and works out its geometry. The constructor creates the child items once
 * with provisional sizes and ends in layoutFor(), which has to run again whenever the list's width
 * changes; side, balloon image and text stay fixed from construction. The layout is a chain: the
 * text is measured first, the balloon is sized and placed from it, and rowHeight() reads the
 * placed balloon to size the invisible area.
 */
#include "game/GameChatMessageContainer.h"

#include "core/Global.h"
#include "core/data/SiteUser.h"
#include "engine/Quad.h"
#include "engine/Scale9Image.h"
#include "engine/TextField.h"
#include "game/TextChatEngine.h"
#include "table/TableImages.h"
#include "ui/RoundImageLoader.h"

#include <QFontMetricsF>

GameChatMessageContainer::GameChatMessageContainer(const QString &_photo, const QString &_name,
                                                   const QString &_displayName, const QString &_message,
                                                   bool alert, QGraphicsItem *parent)
    : Sprite(parent), userName(_name), message(_message), isAlert(alert)
{
    // An empty address stays empty (the default picture); a relative one is the portal's.
    if (!_photo.isEmpty())
        photo = _photo.contains(QLatin1String("http://")) || _photo.contains(QLatin1String("https://")) ? _photo : Global::webServer + _photo;
    // Ownership goes by user name, not display name; with no site user loaded the row counts as
    // someone else's.
    own = Global::siteUser && _name == Global::siteUser->getUsername();
    const qreal u = Global::SCALEFACTOR;
    // The row's whole area, invisible: lists stack and scroll rows by it.
    area = new Quad(10, 10, Qt::transparent, this);
    area->setAlpha(0);
    area->setTouchable(false);
    photoBox = new RoundImageLoader(photo, 35, 35);
    photoBox->setParentItem(this);
    photoBox->setTouchable(false);
    nameLabel = new TextField(Global::WIDTH, 15 * u, _displayName, QStringLiteral("Arial"), 12 * u, QColor(0x339933), true);
    addChild(nameLabel);
    balloon = TableImages::nineSlice(own ? QStringLiteral("chat_green_ballon") : QStringLiteral("chat_blue_ballon"),
                                     QRect(10, 22, 4, 2), 20, 30, this);
    // An alert shows the engine's alert text, while the message field keeps the string that was
    // passed in.
    const QString shown = isAlert ? TextChatEngine::alertText() : _message;
    text = new TextField(200 * u, 20 * u, shown, QStringLiteral("Arial"), 14 * u, isAlert ? QColor(0xFF0000) : QColor(Qt::black),
                         isAlert);
    text->setWordWrap(true);
    text->setHAlign(TextField::Left);
    addChild(text);
    layoutFor(Global::WIDTH);
}

qreal GameChatMessageContainer::rowHeight() const
{
    // Valid only once layoutFor() has placed the balloon, since its y and height are read back.
    return balloon->y() + balloon->height() + 6 * Global::SCALEFACTOR;
}

void GameChatMessageContainer::layoutFor(qreal width)
{
    const qreal u = Global::SCALEFACTOR;
    // The text's own size, wrapped at 200 units.
    const QSizeF t = QFontMetricsF(text->currentFont())
                         .boundingRect(QRectF(0, 0, 200 * u, 100000), Qt::TextWordWrap, text->text())
                         .size();
    // At scale 1, text measured at 80 by 17 gives a box of 84 by 19 and a balloon of 99 by 29, so
    // the row is 15 + 29 + 6 = 50 high.
    const qreal tw = qMin<qreal>(200 * u, t.width() + 4), th = qMax<qreal>(14 * u, t.height() + 2);
    text->setBoxSize(tw, th);
    balloon->setSize(tw + 15 * u, th + 10 * u);
    if (own) {
        photoBox->setPos(5 * u, 0);
        nameLabel->setBoxSize(qMax<qreal>(1, width - 55 * u), 15 * u);
        nameLabel->setHAlign(TextField::Left);
        nameLabel->setPos(50 * u, 0);
        balloon->setPos(photoBox->x() + 35 * u + 5 * u, 15 * u);
        text->setPos(balloon->x() + 11 * u, balloon->y() + 4 * u);
    } else {
        photoBox->setPos(width - 5 * u - 35 * u, 0);
        // Right-aligned, ending 10 units left of the photo.
        nameLabel->setBoxSize(qMax<qreal>(1, photoBox->x() - 10 * u), 15 * u);
        nameLabel->setHAlign(TextField::Right);
        nameLabel->setPos(0, 0);
        // The balloon is 15 units wider than tw, so it ends 2.5 units before the photo: at width
        // 320 and tw 84 it starts at 280 - 17.5 - 84 = 178.5 and ends at 277.5. On a very narrow
        // list it stops at the left edge instead.
        balloon->setPos(qMax<qreal>(0, photoBox->x() - 35 * u / 2 - tw), 15 * u);
        text->setPos(balloon->x() + 3 * u, balloon->y() + 5 * u);
    }
    area->setSize(width, rowHeight());
}
