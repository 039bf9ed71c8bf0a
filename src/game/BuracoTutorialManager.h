#pragma once

#include "core/Scheduler.h"
#include "engine/Sprite.h"

#include <QList>
#include <QPointer>

class AutoClosePopup;
class GameBuracoScreen;

// The first-play hints: a pointer at the stock when a newcomer hesitates in the draw
// step, and the discard message in the meld-or-discard step, whose first tap on a card
// moves the pointer to the discard pile, until the player has once drawn from the stock
// and once discarded. The hints only watch taps beside the table's own handling. Its
// timers, watches and pointer belong to it and so die with the table.
class BuracoTutorialManager : public Sprite
{
    Q_OBJECT

public:
    static inline const QString DISCARD_MESSAGE = QStringLiteral("Selecione uma carta para descartar");
    static constexpr qint64 DISCARD_MESSAGE_TIME = 9999999;
    static constexpr qint64 RESIZE_DELAY = 1000;
    explicit BuracoTutorialManager(GameBuracoScreen *gameInstance, QGraphicsItem *parent = nullptr);

    void initStep(const QString &step);
    bool pointerShown() const;
    // Where the pointer points, in this manager's coordinates (null when none shows).
    QPointF pointerTarget() const;
    // The discard message while it is still the toast shown.
    QString messageShown() const;
    // Hand cards watched for a tap.
    int watchedCards() const { return int(cardWatches.size()); }
    bool watchingPile() const { return bool(pileWatch); }
    bool watchingStock() const { return bool(stockWatch); }

    // The touch watchers on the pile and the stock.
    void garbageClick();
    void mountClick();

private:
    QPointer<GameBuracoScreen> game;
    QString step;
    Scheduler::TimerId hintTimer = 0, resizeTimer = 0;
    QPointer<AutoClosePopup> message;
    QList<QMetaObject::Connection> cardWatches;
    QMetaObject::Connection pileWatch, stockWatch;
    QPointF lastTarget;
    void startStockHint();
    void startDiscardHint();
    void watchHand(void (BuracoTutorialManager::*onTap)());
    void firstCardTap();
    void furtherCardTap();
    void stopWatchingHand();
    void stopWatchingPile();
    void stopWatchingStock();
    void removeMessage();
    void pointAt(QGraphicsItem *item, const QPointF &local);
    void hidePointer();
    void stageResized();
};
