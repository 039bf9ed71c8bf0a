#pragma once

#include "engine/TextField.h"
#include "ui/UiControl.h"

#include "engine/Sprite.h"

#include <QPointer>
#include <QString>


// The small number badge of unread chat messages (the main tab bar's chat tab, the
// table's chat button). It only shows the number its owner sets: visible exactly while
// that number is above 0. Past nine it reads "9+", so it stays a badge; text() still
// gives the number that was set, so owners can go on counting from it.
class ChatNotificationCounter : public Sprite
{
    Q_OBJECT
public:
    // The largest number written out; anything above shows as "9+".
    static constexpr int MAX_SHOWN = 9;

    explicit ChatNotificationCounter(QGraphicsItem *parent = nullptr);

    QString text() const { return _text; }
    void setText(const QString &value);

    // What the badge reads now ("0", "3", "9+").
    QString shownText() const;
    // The width of the background in design units times the scale factor.
    qreal badgeWidth() const;

    // The label text for a count text: the number, or "9+" past nine.
    static QString labelFor(const QString &count);

private:
    QString _text;
    QPointer<UiControl> m_background;
    QPointer<TextField> m_label;
};
