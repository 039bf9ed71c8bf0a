/*
 * Scores a side from its melds, its remaining hand cards and the caller's flags. Meld events reuse
 * that computation, so both totals follow the same rules; each call builds a new board and stores
 * nothing on the server.
 */
#include "offline/TrancaLocalServer.h"

#include "core/data/ScoreBoardTO.h"
#include "rules/MeldRules.h"
#include "rules/TrancaRule.h"
#include "rules/TrancaScoreUtils.h"

TrancaLocalServer::TrancaLocalServer(Key key) : LocalServer(key) {}

std::shared_ptr<ScoreBoardTO> TrancaLocalServer::getPlayerScoreBoard(const QVariantMap &player, bool isBeat,
                                                                     bool boughtDead, bool calculateHands)
{
    auto board = std::make_shared<ScoreBoardTO>();
    board->setBeatPoints(isBeat ? TrancaScoreUtils::BEAT : 0);
    board->setDeadBoughtPoints(boughtDead ? 0 : TrancaScoreUtils::DEAD_NOT_BOUGHT);
    const MeldRules &r = MeldRules::tranca();
    int cardPoints = 0, red3 = 0, clean = 0, canasta = 0;
    if (const Melds melds = getPlayerCardGames(nameOf(player))) {
        bool hasCanasta = false;
        // The whole list is searched before scoring, because a red-three meld may precede the
        // canasta that decides its sign: a single red three adds 10 + 100 with one, 10 - 100
        // without.
        for (const Meld &m : std::as_const(*melds))
            hasCanasta = r.isCanasta(m->cards()) || hasCanasta;
        for (const Meld &m : std::as_const(*melds)) {
            CardList &cards = m->cards();
            cardPoints += TrancaScoreUtils::CARD_VALUE * int(cards.size());
            if (TrancaRule::isRed3(cards))
                red3 += hasCanasta ? TrancaScoreUtils::RED3_WITH_CANASTA : TrancaScoreUtils::RED3_WITHOUT_CANASTA;
            // Clean is tested first and the other bonus sits in the else, so a meld earns at most
            // one.
            if (r.isCleanCanasta(cards))
                clean += TrancaScoreUtils::CLEAN_CANASTA;
            else if (r.isCanasta(cards))
                canasta += TrancaScoreUtils::CANASTA;
        }
    }
    board->setCardPoints(cardPoints);
    board->setRed3Points(red3);
    board->setCleanCanastaPoints(clean);
    board->setCanastaPoints(canasta);
    // Subtracted: five cards left cost 50.
    board->setHandPoints(calculateHands ? -TrancaScoreUtils::CARD_VALUE * int(sideHandCards(player).size()) : 0);
    board->setTotalGamePoints(cardPoints + board->getHandPoints() + board->getBeatPoints() + board->getDeadBoughtPoints()
                              + red3 + clean + canasta);
    return board;
}

int TrancaLocalServer::meldEventPoints(const QVariantMap &player)
{
    // These flags zero the beat, dead-pile and hand terms, leaving only meld points.
    return getPlayerScoreBoard(player, false, true, false)->getTotalGamePoints();
}
