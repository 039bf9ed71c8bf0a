#pragma once

#include "engine/Sprite.h"

#include <QList>

class Quad;
class TextField;

// A row of numbered picture thumbnails of which exactly one wears the frame: the one
// whose number was last applied. The card-back and table pickers build on it.
class ThumbnailPicker : public Sprite
{
    Q_OBJECT

public:
    ThumbnailPicker(const QString &title, const QString &picturePrefix, int count, qreal thumbWidth, qreal thumbHeight,
                    int perRow, QGraphicsItem *parent = nullptr);

    int count() const { return int(thumbs.size()); }
    // The number whose frame shows (0 before the first choice).
    int framed() const { return current; }
    bool frameVisible(int n) const;
    // Lays the thumbnails out from x = 0 in rows across width, each turned by 90 degrees
    // when turned, made smaller when a row would not fit; returns the height used.
    qreal layout(qreal width, bool turned = false);
    bool isTurned() const { return turnedNow; }
    // A thumbnail's frame holder (1 to count), for its place on the screen.
    Sprite *thumbnail(int n) const { return n >= 1 && n <= thumbs.size() ? thumbs[n - 1].holder : nullptr; }

protected:
    // Plays the click when asked, moves the frame to n; false when n is no thumbnail.
    bool choose(int n, bool playSound);
    virtual void clicked(int n) = 0;

private:
    struct Thumb
    {
        Sprite *holder = nullptr;
        Sprite *border = nullptr;
    };
    TextField *titleLabel = nullptr;
    QList<Thumb> thumbs;
    qreal tw = 0, th = 0;
    int rowSize = 5;
    int current = 0;
    bool turnedNow = false;
};
