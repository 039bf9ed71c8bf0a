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

const RuleClass &RuleClass::forGameType(const QString &gameType)
{
    static const RuleClass buraco = tableOf<BuracoRule, BuracoScoreUtils>("B");
    static const RuleClass fechado = tableOf<BuracoFechadoRule, BuracoFechadoScoreUtils>("F");
    static const RuleClass stbl = tableOf<BuracoSTBLRule, BuracoSTBLScoreUtils>("S");
    static const RuleClass tranca = tableOf<TrancaRule, TrancaScoreUtils>("T");
    if (gameType == u"F")
        return fechado;
    if (gameType == u"S")
        return stbl;
    if (gameType == u"T")
        return tranca;
    return buraco;
}

const RuleClass &Global::getRuleClass()
{
    return RuleClass::forGameType(Global::gameType);
}
