#pragma once

#include "table/BuracoCardHandler.h"

// The card-layout controller of the Buraco Fechado and Buraco STBL tables: everything
// of the open Buraco table, but the discard pile lies as a tight stack in which only a
// 3-pixel sliver of each lower card shows.
class BuracoSTBLCardHandler : public BuracoCardHandler
{
public:
    // The step between two stacked cards: a sixth of the spread step, cut, in pixels
    // on every screen size.
    static constexpr int STACK_STEP = int(GARBAGE_DISTANCE * 0.15);

    using BuracoCardHandler::BuracoCardHandler;

    void reorganizeGarbage() override;

    // Lays the pile out as a stack, bottom card first; returns its width (one card
    // wide when empty). The Tranca table stacks its pile the same way.
    static int stackGarbage(const QList<Card *> &garbage);
};
