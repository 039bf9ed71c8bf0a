#pragma once

#include "engine/Sprite.h"

class Quad;
class RoundImageLoader;
class Scale9Image;
class TextField;

// One row of a chat's message list: the sender's name and the text in a balloon, on
// the left for the local player's own rows and on the right for everyone else's. The
// text is always shown as plain text; only a row made by the local flood guard (alert)
// is styled, bold and red.
class GameChatMessageContainer : public Sprite
{
    Q_OBJECT

public:
    GameChatMessageContainer(const QString &_photo, const QString &_name, const QString &_displayName,
                             const QString &_message, bool alert = false, QGraphicsItem *parent = nullptr);

    QString userName;
    QString photo;
    QString message;
    bool isAlert = false;
    bool isOwnRow() const { return own; }
    // Places photo, balloon and name for a list width.
    void layoutFor(qreal width);
    qreal rowHeight() const;
    RoundImageLoader *photoLoader() const { return photoBox; }
    Scale9Image *balloonImage() const { return balloon; }

private:
    bool own = false;
    Quad *area = nullptr;
    RoundImageLoader *photoBox = nullptr;
    Scale9Image *balloon = nullptr;
    TextField *nameLabel = nullptr;
    TextField *text = nullptr;
};
