/*
 * Keeps one table of function pointers per game and hands out references to it. A game type, a
 * game letter or the open table's game all end in the same switch, so equal games share one
 * object, and Buraco is the fallback when no type is known.
 */
#include "rules/RuleClass.h"

#include "core/Global.h"
#include "rules/BuracoFechadoRule.h"
#include "rules/BuracoFechadoScoreUtils.h"
#include "rules/BuracoRule.h"
#include "rules/BuracoSTBLRule.h"
#include "rules/BuracoSTBLScoreUtils.h"
#include "rules/BuracoScoreUtils.h"
#include "rules/TrancaRule.h"
#include "rules/TrancaScoreUtils.h"

namespace {

// The values fill RuleClass by position, so they must follow its member order. isCanasta and
// isCleanCanasta have the same signature: swapping them would still compile.
template <class Rule, class Score>
RuleClass tableOf(const char *gameType)
{
    return RuleClass{QLatin1String(gameType),
                     &Rule::verifyGame,
                     Rule::VERIFY_GAME_RESPONSE_VALID,
                     &Rule::isCanasta,
                     &Rule::isCleanCanasta,
                     &Rule::cardsToString,
                     &Rule::verifyEligibleCardCardsInAllGames,
                     &Score::calculateTotal};
}

} // namespace

const RuleClass &RuleClass::forGameType(GameType type)
{
    // The first call builds all four tables, whichever type it asks for; later calls reuse them,
    // so returned references stay valid.
    static const RuleClass buraco = tableOf<BuracoRule, BuracoScoreUtils>("B");
    static const RuleClass fechado = tableOf<BuracoFechadoRule, BuracoFechadoScoreUtils>("F");
    static const RuleClass stbl = tableOf<BuracoSTBLRule, BuracoSTBLScoreUtils>("S");
    static const RuleClass tranca = tableOf<TrancaRule, TrancaScoreUtils>("T");
    switch (type) {
    case GameType::Buraco: return buraco;
    case GameType::BuracoFechado: return fechado;
    case GameType::BuracoSTBL: return stbl;
    case GameType::Tranca: return tranca;
    }
    return buraco;
}

const RuleClass &RuleClass::forGameType(const QString &gameType)
{
    // Empty text skips the parser, so it reaches the Buraco fallback without being logged as an
    // unknown letter.
    const auto type = gameType.isEmpty() ? std::nullopt : GameTypes::parse(gameType, QStringLiteral("RuleClass"));
    return forGameType(type.value_or(GameType::Buraco));
}

const RuleClass &Global::getRuleClass()
{
    return RuleClass::forGameType(Global::game().value_or(GameType::Buraco));
}
