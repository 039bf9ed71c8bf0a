#pragma once

#include "engine/Sprite.h"

// The partner hint of the first four-player hand: "Seu Parceiro" at the top, where the
// partner sits, and "Você" at the bottom, for 4 s. It takes no touches.
class PartnerTutorial : public Sprite
{
    Q_OBJECT

public:
    static constexpr qint64 SHOW_MS = 4000;
    explicit PartnerTutorial(QGraphicsItem *parent = nullptr);
    void destroyMe();
    void layout();

private:
    Sprite *partner = nullptr;
    Sprite *me = nullptr;
};
