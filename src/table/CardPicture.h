#pragma once

#include "engine/Image.h"

// The face or the back of a card. A card at rest (upright, on its side or upside down,
// at any uniform scale) is copied from one picture shared by every card showing the same
// texture at the same size and turn, made once; only a card in flight or at an odd angle
// is drawn through the painter's transform, and while its tween runs without smoothing
// (it moves too fast for the difference to show).
class CardPicture : public Image
{
    Q_OBJECT
public:
    explicit CardPicture(const Texture &texture, QGraphicsItem *parent = nullptr) : Image(texture, parent) {}

    void paint(QPainter *p, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    // How many shared pictures are held (for tests and benchmarks).
    static int sharedCount();
    static void clearShared();
};
