/*
 * Plays one turn by reading the server's state, choosing a move and making it through the Mover,
 * then reading again. Any move can end the hand or the turn, so running() is tested between steps.
 * One script serves several seats, with a shared move count and a separate meld counter per
 * player.
 */
#include "TurnScript.h"

#include "offline/LocalServer.h"
#include "rules/MeldRules.h"

namespace {

QStringList codesOf(const CardList &cards)
{
    QStringList out;
    for (const ICard *c : cards)
        out << c->getAsString();
    return out;
}

bool running(LocalServer *s, const QString &name)
{
    return !s->isHandOver() && s->playerInTurn() == name;
}

} // namespace

// The counter is kept for the script's whole life, so a player's ids do not repeat in later hands:
// seat "a" gives a-1, a-2 and so on.
QString TurnScript::nextId(LocalServer *server, const QString &name)
{
    const QString seat = server->getPlayer(name).value(QStringLiteral("gameLocale")).toString();
    const int n = ++m_counters[name];
    return seat + QLatin1Char('-') + QString::number(n);
}

void TurnScript::layWhatIsValid(LocalServer *s, const QString &name, const Mover &mover)
{
    const MeldRules &rules = s->rules();
    // Each round lays at most one meld and reads the hand and melds afresh. The limit of 40 ends
    // the loop even if the server refuses a move and nothing changes.
    for (int guard = 0; guard < 40 && running(s, name); ++guard) {
        const LocalServer::Hand hand = s->getPlayerCards(name);
        const LocalServer::Melds melds = s->getPlayerCardGames(name);
        if (!hand || hand->isEmpty() || !melds)
            return;
        // The hand's first 16 cards are the candidates (the searches' bound).
        const CardList candidates = hand->mid(0, MeldRules::MAX_COMBINATION_CARDS);
        bool laid = false;
        for (const LocalServer::Meld &meld : std::as_const(*melds)) {
            CardList base = meld->cards();
            const CardList add = rules.createBestGame2(base, candidates);
            if (add.isEmpty())
                continue;
            CardList whole = meld->cards() + add;
            if (rules.verify(whole) != MeldRules::Verdict::Valid)
                continue;
            const int points = rules.calculateTotal(whole);
            // Only the added cards are sent, but points and canasta flags describe the whole meld:
            // two cards added to four are judged as six.
            mover.meld(codesOf(add), meld->id(), points, rules.isCanasta(whole), rules.isCleanCanasta(whole));
            ++m_moves;
            laid = true;
            break;
        }
        // Start over, so new melds wait until no extension fits.
        if (laid)
            continue;
        CardList best = rules.createBestGame(candidates);
        if (best.isEmpty())
            return;
        const int points = rules.calculateTotal(best);
        mover.meld(codesOf(best), nextId(s, name), points, rules.isCanasta(best), rules.isCleanCanasta(best));
        ++m_moves;
    }
}

void TurnScript::playTurn(LocalServer *s, const QString &name, const Mover &mover)
{
    if (!m_enabled || !running(s, name))
        return;
    mover.draw();
    ++m_moves;
    layWhatIsValid(s, name, mover);
    const LocalServer::Hand hand = s->getPlayerCards(name);
    if (!running(s, name) || !hand)
        return;
    if (hand->isEmpty()) {
        if (!s->hasDeadAvailable(name))
            return;
        mover.takeDead();
        ++m_moves;
        layWhatIsValid(s, name, mover);
        // The same hand handle is read again after the moves, so this relies on it showing the
        // server's current cards.
        if (!running(s, name) || hand->isEmpty())
            return;
    }
    mover.discard(hand->first()->getAsString());
    ++m_moves;
    // Tests isHandOver() and not running(), since the discard may already have passed the turn on.
    if (!s->isHandOver() && hand->isEmpty() && s->hasDeadAvailable(name)) {
        mover.takeDead();
        ++m_moves;
    }
}
