#pragma once

#include "core/Scheduler.h"
#include "engine/Sprite.h"

#include <QPointer>

class GameBuracoScreen;
class TextField;

// The first-play hints: a pointer at the stock when a newcomer hesitates in the draw
// step, and the discard message with a pointer at the discard pile in the meld-or-
// discard step, until the player has once drawn from the stock and once discarded.
// Its timers and pointer belong to it and so die with the table.
class BuracoTutorialManager : public Sprite
{
    Q_OBJECT

public:
    static inline const QString DISCARD_MESSAGE = QStringLiteral("Selecione uma carta para descartar");
    explicit BuracoTutorialManager(GameBuracoScreen *gameInstance, QGraphicsItem *parent = nullptr);

    void initStep(const QString &step);
    bool pointerShown() const;
    QString messageShown() const;

private:
    QPointer<GameBuracoScreen> game;
    QString step;
    Scheduler::TimerId hintTimer = 0, resizeTimer = 0;
    QPointer<TextField> message;
    void startStockHint();
    void startDiscardHint();
    void clearHint();
    void stageResized();
};
