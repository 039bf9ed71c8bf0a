#pragma once

#include "engine/Sprite.h"

class Image;

// The glowing strip along the screen edge of one drawn seat, shaped for the
// orientation of the screen when it is made.
class TurnIndicator : public Sprite
{
    Q_OBJECT
public:
    explicit TurnIndicator(const QString &locale, QGraphicsItem *parent = nullptr);
    QString locale() const { return m_locale; }
    Image *strip() const { return m_image; }

private:
    QString m_locale;
    Image *m_image = nullptr;
};
