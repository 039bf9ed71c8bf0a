#pragma once

#include "core/GameType.h"
#include "rules/ICard.h"

#include <QList>
#include <QString>

// The rule set of one game as a table of its members, so that callers can use the
// rule set of the open table without knowing which game it is:
//
//     const RuleClass &rules = Global::getRuleClass();
//     if (rules.verifyGame(cards) == rules.VERIFY_GAME_RESPONSE_VALID) ...
//
// Each member points at the static member of the same name of BuracoRule,
// BuracoFechadoRule, BuracoSTBLRule or TrancaRule (calculateTotal at the game's score
// table). verifyEligibleCardCardsInAllGames takes the card lists (gameCards) of the
// table's melds.
struct RuleClass
{
    QString gameType;
    QString (*verifyGame)(CardList &cards);
    QString VERIFY_GAME_RESPONSE_VALID;
    bool (*isCanasta)(CardList &cards);
    bool (*isCleanCanasta)(CardList &cards);
    QString (*cardsToString)(const CardList &cards);
    bool (*verifyEligibleCardCardsInAllGames)(const QList<CardList> &games, ICard *eligibleCard);
    int (*calculateTotal)(CardList &cards);

    static const RuleClass &forGameType(GameType type);
    // "F" Buraco Fechado, "S" Buraco STBL, "T" Tranca, anything else (null included)
    // Buraco; a letter of no game is logged.
    static const RuleClass &forGameType(const QString &gameType);
};
