#pragma once

#include "screens/GameTypeScreen.h"

// The start screen of the Tranca edition: the same screen with one showcase page, the
// Tranca card, that never moves.
class GameTypeScreenTranca : public GameTypeScreen
{
    Q_OBJECT
public:
    explicit GameTypeScreenTranca(QGraphicsItem *parent = nullptr);

protected:
    void buildShowcase() override;
    bool pages() const override { return false; }
    void layoutCard(Sprite *card, qreal width, qreal height) override;
};
