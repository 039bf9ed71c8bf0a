#pragma once

#include "game/GameTopCardScreen.h"

// The table screen of Buraco Fechado ("F"): the pile's top card is held and justified
// (see GameTopCardScreen), the pile stacked, and going out needs a canasta of any kind.
class GameBuracoFechadoScreen : public GameTopCardScreen
{
    Q_OBJECT
public:
    explicit GameBuracoFechadoScreen(QGraphicsItem *parent = nullptr);
    QString gameLetter() const override { return QStringLiteral("F"); }

    // The play would go out with no canasta among the resulting meld and the side's
    // other melds; never while a card is held over the pile.
    bool verifyBeatWithoutCanasta(const QList<Card *> &cards, const QString &cardGameId);

protected:
    // Only the open Buraco table keeps its configuration; offline this one uses the defaults.
    bool storesServerConfig() const override { return false; }
    QString beatRefusal(const QList<Card *> &cards, const QString &cardGameId) override;
};
