#pragma once

#include "engine/Sprite.h"

class Image;
class Scale9Image;
class TextField;

// A short-lived speech bubble at the seat ("N", "L" or "O") of a player who wrote in
// the table chat. It takes no touches, fades after 2 s and removes itself.
class TableChatBallon : public Sprite
{
    Q_OBJECT

public:
    static constexpr qint64 SHOW_MS = 2000;
    TableChatBallon(const QString &msg, const QString &position, QGraphicsItem *parent = nullptr);

    QString position;
    QString text() const;
    void place();

    Scale9Image *bubble() const { return background; }
    Image *tailImage() const { return tail; }

private:
    Scale9Image *background = nullptr;
    Image *tail = nullptr;
    TextField *label = nullptr;
};
