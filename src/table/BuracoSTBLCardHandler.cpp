/*
 * Lays the discard pile out as a tight stack by tweening each card to its place, and keeps the
 * resulting width in _garbageWidth.
 */
#include "table/BuracoSTBLCardHandler.h"

#include "core/Config.h"
#include "core/Global.h"
#include "engine/Sprite.h"
#include "table/Card.h"

void BuracoSTBLCardHandler::reorganizeGarbage()
{
    _garbageWidth = stackGarbage(garbage);
}

int BuracoSTBLCardHandler::stackGarbage(const QList<Card *> &garbage)
{
    const int x0 = int(Global::WIDTH * Config::CONFIG_GARBAGE_X_PERCENT());
    const int y = int(Global::HEIGHT * Config::CONFIG_GARBAGE_Y_PERCENT);
    const int n = int(garbage.size());
    for (int i = 0; i < n; ++i) {
        Card *c = garbage.at(i);
        if (Sprite *p = c->parentSprite())
            p->addChild(c);
        c->setPositionWithTween(CardPosition(x0 + STACK_STEP * i, y, 0, 1, 1), Config::CONFIG_CARD_TO_GARBAGE_TIME());
    }
    // The width is n - 1 steps plus one card: five cards give four steps, and max keeps an empty
    // pile at one card's width.
    return int(std::max(n - 1, 0) * STACK_STEP + Card::CARD_WIDTH * Global::SCALEFACTOR);
}
