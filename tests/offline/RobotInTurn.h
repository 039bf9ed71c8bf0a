#pragma once

// Robot tests that call a turn's steps themselves: a two-seat bed whose robot "Robo 1"
// is in turn with its timers stopped, side melds put on the table from the stock, and a
// list's codes in sorted order to compare.
#include "OfflineTestBed.h"
#include "RobotTestHands.h"
#include "offline/LocalServer.h"
#include "rules/LocalServerCardGame.h"
#include "rules/MeldRules.h"

#include <QStringList>
#include <memory>

inline QStringList codes(const CardList &cards)
{
    QStringList out;
    for (const ICard *c : cards)
        out << c->getAsString();
    out.sort();
    return out;
}

// player's hand made of these codes (the cards it held back to the stock first).
inline void giveHand(LocalServer *s, const QString &player, const QString &codes)
{
    CardList &cards = *s->getPlayerCards(player);
    s->mountCards().append(cards);
    cards = takeCards(s, codes);
}

// player's side melds, each as its sorted codes, " | " between two.
inline QString sideCodes(LocalServer *s, const QString &player)
{
    QStringList got;
    for (const auto &m : std::as_const(*s->getPlayerCardGames(player)))
        got << codes(m->cards()).join(QLatin1Char(' '));
    return got.join(QStringLiteral(" | "));
}

inline std::unique_ptr<OfflineTestBed> robotInTurn(const QString &game)
{
    std::unique_ptr<OfflineTestBed> bed;
    for (quint64 seed = 1;; ++seed) {
        bed.reset(); // one bed at a time
        bed = std::make_unique<OfflineTestBed>(seed, editionOf(game), false);
        bed->join(*GameTypes::parse(game), 2, QStringLiteral("batida"));
        bed->startHand();
        if (bed->server()->playerInTurn() == QStringLiteral("Robo 1"))
            break;
    }
    bed->server()->killAllTimers();
    return bed;
}

// A meld of these codes (taken from the stock or a dead pile) on player's side, with
// its points and kind as the server would declare them.
inline std::shared_ptr<LocalServerCardGame> addMeld(LocalServer *s, const QString &player, const QString &codes,
                                                    const QString &id)
{
    auto m = std::make_shared<LocalServerCardGame>(id, QStringLiteral("N"));
    CardList cards = takeCards(s, codes);
    m->setCardGamePoints(s->rules().calculateTotal(cards));
    m->setCanastra(s->rules().isCanasta(cards));
    m->setCleanCanastra(s->rules().isCleanCanasta(cards));
    m->setCards(cards);
    s->getPlayerCardGames(player)->append(m);
    return m;
}
