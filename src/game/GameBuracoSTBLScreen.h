#pragma once

#include "game/GameTopCardScreen.h"

// The table screen of Buraco STBL ("S"): the pile's top card is held and justified
// (see GameTopCardScreen), the pile stacked, and going out needs a clean canasta.
class GameBuracoSTBLScreen : public GameTopCardScreen
{
    Q_OBJECT
public:
    explicit GameBuracoSTBLScreen(QGraphicsItem *parent = nullptr);
    QString gameLetter() const override { return QStringLiteral("S"); }

    // No refusal while a card is held over the pile (its rest is still to come).
    bool verifyBeatWithoutCleanCanasta(const QList<Card *> &cards, const QString &cardGameId) override;

protected:
    // Only the open Buraco table keeps its configuration; offline this one uses the defaults.
    bool storesServerConfig() const override { return false; }
    QString beatRefusal(const QList<Card *> &cards, const QString &cardGameId) override;
};
