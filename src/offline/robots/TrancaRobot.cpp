#include "offline/robots/TrancaRobot.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/Debug.h"
#include "offline/LocalServer.h"
#include "offline/robots/RobotPile.h"
#include "offline/robots/RobotCards.h"
#include "rules/MeldRules.h"
#include "rules/TrancaScoreUtils.h"

// What the late-stock take read of a side meld: its cards (held, so that they stay as
// they were: a held list never changes in place, a change to a shared list copies it
// first), what the engine made of a copy of them, and the last candidates' faces asked
// with the answer. The engine reads nothing of a card but its face, so the same meld
// with candidates of the same faces in the same order gets the same answer.
struct TrancaRobot::SideReach
{
    struct Meld
    {
        CardList cards;
        quint32 used = 0;
        // The copy after isSequenceGame(): the answer, and its first natural card.
        bool run = false;
        const ICard *natural = nullptr;
        // The copy after calculateTotal() too: the list the search starts from, its total.
        CardList base;
        int old = 0;
        // The candidates' faces last asked and whether the meld reached a canasta's worth.
        bool asked = false;
        std::string faces;
        bool reaches = false;
    };
    static constexpr size_t MELDS = 16;
    std::array<Meld, MELDS> melds;
    quint32 clock = 0;

    // The entry of cards, read afresh when they are not held: a fresh one takes the
    // place of a list no one else holds any more, else of the one asked longest ago.
    Meld &of(const MeldRules &rules, const CardList &cards)
    {
        ++clock;
        const ICard *const *data = cards.constData();
        for (Meld &m : melds)
            if (m.cards.constData() == data && m.cards.size() == cards.size() && !m.cards.isEmpty()) {
                m.used = clock;
                return m;
            }
        Meld *free = &melds[0];
        for (Meld &m : melds) {
            if (free->cards.isEmpty() || free->cards.isDetached())
                break;
            if (m.cards.isEmpty() || m.cards.isDetached() || m.used < free->used)
                free = &m;
        }
        Meld &m = *free;
        m = Meld();
        m.cards = cards;
        m.used = clock;
        CardList base = cards;
        m.run = rules.isSequenceGame(base);
        for (const ICard *c : std::as_const(base))
            if (!c->isJoker()) {
                m.natural = c;
                break;
            }
        m.old = rules.calculateTotal(base);
        m.base = base;
        return m;
    }
};

TrancaRobot::TrancaRobot(const QString &name, LocalServer *server) : CanastaBaseRobot(name, server) {}

TrancaRobot::~TrancaRobot() = default;

// A three is never taken from the pile: it goes in no meld but a red three alone.
bool TrancaRobot::verifyCardGamesToTakeGarbage()
{
    const CardList &pile = server()->getGarbageCards();
    return !pile.isEmpty() && pile.last()->getCardNumberValue() != 3 && improveCardGameWithCardFromGarbage2(pile.last(), true);
}

bool TrancaRobot::verifyHandCardsToTakeGarbage()
{
    const CardList &pile = server()->getGarbageCards();
    // The new meld holds the top card and hand cards: none where no such meld exists.
    if (pile.isEmpty() || pile.last()->getCardNumberValue() == 3)
        return false;
    ICard *top = pile.last();
    const bool useJoker = canUseJokerToJustifyGarbagePurchase(false);
    return RobotPile::mayOpenMeld(rules(), top, *myCards()) && RobotPile::mayOpenRunOrRank(top, *myCards(), useJoker)
           && createNewCardGameWithCardFromGarbage2(top, useJoker, true);
}

bool TrancaRobot::verifyToTakeGarbageOneCard()
{
    if (server()->mountCards().isEmpty())
        return false;
    // Near the end of the stock: a take only for a side meld the pile raises by a
    // canasta's worth, or once the dead pile is taken and no black three is held.
    if (server()->mountCards().size() >= MIN_GARBAGE_AMOUNT_TO_DOUBLE_CHECK)
        return true;
    const CardList &pile = server()->getGarbageCards();
    const CardList pileWilds = MeldRules::jokersFromCardList(pile);
    // The suits and numbers of the pile's natural cards: a meld whose natural cards
    // share neither (and no wild card on the pile) has no candidate, whatever its shape.
    quint32 pileSuits = 0;
    quint64 pileNumbers = 0;
    for (const ICard *p : pile) {
        pileSuits |= quint32(1) << RobotCards::suitPlace(p->suitLetter());
        if (!p->isJoker())
            pileNumbers |= quint64(1) << (p->getCardNumberValue() & 63);
    }
    const auto noCandidate = [&](const CardList &cards) {
        if (!pileWilds.isEmpty())
            return false;
        for (const ICard *c : cards)
            if (!c->isJoker()) {
                const int suit = RobotCards::suitPlace(c->suitLetter());
                return suit < 4 && !(pileSuits & (quint32(1) << suit))
                       && !(pileNumbers & (quint64(1) << (c->getCardNumberValue() & 63)));
            }
        return true;
    };
    // Each meld's candidates in one list, filled again for the next.
    if (!_sideReach)
        _sideReach = std::make_unique<SideReach>();
    CardList candidates;
    std::string faces;
    if (const auto melds = getMyCardGames())
        for (const auto &m : std::as_const(*melds)) {
            if (noCandidate(m->cards()))
                continue;
            SideReach::Meld &read = _sideReach->of(rules(), m->cards());
            candidates.clear();
            if (read.run) {
                const ICard *natural = read.natural;
                if (natural && natural->suitLetter())
                    RobotCards::filterInto(pile, natural->suitLetter(), RobotCards::Keep::All, candidates);
                else if (natural)
                    candidates = RobotCards::bySuit(pile, natural);
            } else if (const ICard *c = read.natural) {
                for (ICard *p : pile)
                    if (!p->isJoker() && p->getCardNumberValue() == c->getCardNumberValue())
                        candidates.append(p);
            }
            for (ICard *w : pileWilds)
                if (!candidates.contains(w))
                    candidates.append(w);
            if (candidates.isEmpty())
                continue;
            // The same candidates' faces as the last time: the same answer.
            faces.clear();
            bool byFaces = true;
            for (const ICard *c : std::as_const(candidates)) {
                byFaces = byFaces && c->facts();
                faces.push_back(RobotCards::faceOf(c));
            }
            if (byFaces && read.asked && read.faces == faces) {
                if (read.reaches)
                    return true;
                continue;
            }
            // The best extension's total (the first the engine would list), without the
            // list: the highest total of those it visits.
            struct Best
            {
                bool any = false;
                int total = 0;
            } best;
            const MeldRules::MeldVisitor highest = [](void *context, quint64, int total) {
                Best &b = *static_cast<Best *>(context);
                if (!b.any || total > b.total)
                    b.total = total;
                b.any = true;
            };
            // A search that wrote a log line is asked again the next time (and writes it
            // again).
            const qint64 lines = Debug::lineCount();
            CardList base = read.base;
            const bool reaches = rules().visitBestPossibilities(base, candidates, highest, &best) && best.any
                                 && best.total >= read.old + TrancaScoreUtils::CANASTA;
            read.asked = byFaces && Debug::lineCount() == lines;
            if (read.asked) {
                read.faces = faces;
                read.reaches = reaches;
            }
            if (reaches)
                return true;
        }
    if (!_hasDeadBought)
        return false;
    for (const ICard *c : std::as_const(*myCards()))
        if (c->isBlack3())
            return false;
    return true;
}

int TrancaRobot::declaredPoints(CardList &whole) const
{
    return TrancaScoreUtils::calculateTotalWithRed3Points(whole, _hasCanastra);
}

namespace {

// Whether a card is a red three, read from its facts where it has them.
bool isRedThree(const ICard *c)
{
    const ICard::Facts *f = c->facts();
    return f ? f->red3 : c->isRed3();
}

} // namespace

void TrancaRobot::layRedThrees()
{
    // Each red three is laid alone and replaced by a card from the stock (none when the
    // stock is empty); a red three drawn so is laid in the next pass. Stops when a lay
    // does not shrink the hand (the guard or the server refused it).
    for (bool laid = true; laid && handRuns();) {
        laid = false;
        for (ICard *c : std::as_const(*myCards()))
            if (isRedThree(c)) {
                laid = layMeld(CardList{c}, nullptr);
                break;
            }
        if (laid && handRuns())
            CanastaBaseRobot::buyCardFromMount();
    }
}

void TrancaRobot::buyCardFromMount()
{
    CanastaBaseRobot::buyCardFromMount();
    // The status is read again for the red threes' lays alone: without one in hand
    // nothing reads it before the turn reads it again after the draw.
    const auto hand = myCards();
    if (!hand || std::none_of(hand->cbegin(), hand->cend(), isRedThree))
        return;
    checkStatus();
    layRedThrees();
}

void TrancaRobot::buyDead(bool keepPlaying)
{
    server()->simulateServerSort(11, QStringLiteral("dead1"), false, name());
    checkStatus();
    layRedThrees();
    if (keepPlaying && handRuns())
        makeCardGames();
}

void TrancaRobot::cardBoughtFromGarbage(ICard *)
{
    layRedThrees();
}
