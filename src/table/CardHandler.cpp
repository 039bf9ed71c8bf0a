/*
 * Keeps each player's hand as a list under the user's name and works out where every card of it
 * lies. New cards enter through distributeCardsToPlayer, which appends them and then either sorts
 * the local hand or lays out another player's as it stands; both ways end in reorganizeCards,
 * which asks slotAt for each place and tweens the card there. The list order is the layout order,
 * so sorting only reorders the list before the same layout runs. The sort pattern is static,
 * shared by all handlers and written to the local store at each sort.
 */
#include "table/CardHandler.h"

#include "core/Config.h"
#include "core/Global.h"
#include "core/SharedObjectManager.h"
#include "core/Utils.h"
#include "core/data/Player.h"
#include "engine/sound/SoundManager.h"
#include "table/Card.h"

#include <algorithm>
#include <cmath>

namespace {
// Whole numbers cut toward zero; halves up where the layout rounds.
int cut(double v) { return int(std::trunc(v)); }
// Differs from cut on fractions and below zero: 2.5 gives 3 here and 2 there, while -2.7 gives -3
// here and -2 there.
int roundHalfUp(double v) { return int(std::floor(v + 0.5)); }
} // namespace

void CardHandler::loadCurrentSortPattern()
{
    const QVariant v = SharedObjectManager::getData(SharedObjectManager::SHARED_SORT_CARD);
    if (!v.isValid() || v.toString().isEmpty()) {
        currentSortPattern = SORT_SUIT;
        SharedObjectManager::setData(SharedObjectManager::SHARED_SORT_CARD, currentSortPattern);
    } else {
        currentSortPattern = v.toString();
    }
}

// A null player and one without a user object both give the empty string, which is then their key
// in the hands' table.
QString CardHandler::nameOf(const std::shared_ptr<Player> &player)
{
    return player && player->getUserObj() ? player->getUserObjName() : QString();
}

QString CardHandler::myName()
{
    return nameOf(Global::player);
}

void CardHandler::playSound(const QString &id)
{
    if (Global::soundManager)
        Global::soundManager->playSound(id);
}

void CardHandler::distributeCardsToPlayer(const std::shared_ptr<Player> &player, const QList<Card *> &newCards,
                                          const CardPosition *originPosition)
{
    if (!player)
        return;
    // Only a card that already has a parent jumps to the origin, since positions are relative to
    // the parent. The jump comes before the layout, so the tween starts from there.
    for (Card *c : newCards) {
        if (originPosition && c->parentItem())
            c->setPosition(*originPosition);
        addCard(player, c);
    }
    if (player->itsMe())
        sortMyCards(currentSortPattern);
    else
        reorganizeCards(player);
}

void CardHandler::addCard(const std::shared_ptr<Player> &player, Card *card)
{
    // The index operator creates an empty hand on a player's first card, so no hand has to be set
    // up beforehand.
    cards[nameOf(player)].append(card);
}

int CardHandler::getPlayerIndex(const std::shared_ptr<Player> &player) const
{
    static const QStringList seats = {QStringLiteral("S"), QStringLiteral("L"), QStringLiteral("N"), QStringLiteral("O")};
    if (!player)
        return 0;
    // An unknown seat letter gives -1 from indexOf, which is raised to 0, the local player's seat
    // at the bottom.
    return std::max(0, int(seats.indexOf(player->getGameLocaleRotate())));
}

CardPosition CardHandler::getCardPosition(const std::shared_ptr<Player> &player, int index, int totalCards,
                                          bool selected) const
{
    return slotAt(getPlayerIndex(player), index, totalCards, selected);
}

CardPosition CardHandler::slotAt(int seatIndex, int i, int n, bool selected) const
{
    const double sf = Global::SCALEFACTOR;
    const double w = Global::WIDTH;
    const double h = Global::HEIGHT;
    const double cw = Card::CARD_WIDTH * sf;
    // Keeps the divisions by n below valid for an empty hand.
    n = std::max(n, 1);
    switch (seatIndex) {
    case 1:
    case 3: {
        // The whole side fan stays within a fifth of the screen's height, so cards close up as the
        // hand grows, but never lie further apart than 0.8 of a card's width. Subtracting half of
        // step * (n - 1) centres the fan on its middle card.
        const double step = std::min(h * 0.2 / n, cw * 0.8);
        const double x = seatIndex == 1 ? cut(-15 * sf) : w + cut(15 * sf);
        const double y = cut(h * Config::CONFIG_MOUNT_Y_PERCENT) + i * step - step * (n - 1) / 2;
        return CardPosition(x, y, Utils::degreesToRadians(seatIndex == 1 ? 90 : -90), 1, 1);
    }
    case 2: {
        const double step = std::min(w * 0.2 / n, cw * 0.8);
        const double x = cut(w / 2) + i * step - step * (n - 1) / 2;
        return CardPosition(x, cut(-20 * sf), Utils::degreesToRadians(180), 1, 1);
    }
    default:
        break;
    }
    const double lift = selected ? cut(-10 * sf) : 0;
    if (!expandedHand) {
        // With a screen 1000 wide, cards 60 wide at scale 1 and 11 cards, the step is min(81.8,
        // 48) = 48. The first card lies at 500 - 240 = 260, the sixth at 500 and the last at 740.
        const double step = std::min(w * 0.9 / n, cw * 0.8);
        const double x = cut(w / 2) + i * step - roundHalfUp(step * (n - 1) / 2);
        const double y = cut(h - Card::CARD_HEIGHT * 0.19 * sf);
        return CardPosition(x, y + lift, 0, 1, 1);
    }
    // The expanded hand has two rows, the upper one taking the odd card: 11 cards give 6 above and
    // 5 below. One card gives m = 1, so the division by m holds.
    const int m = roundHalfUp(n / 2.0);
    const double step = std::min(w * 0.9 / m, cw * 1.5);
    const double baseY = cut(h - Card::CARD_HEIGHT * 0.5 * sf);
    if (i < m) {
        const double x = cut(w / 2) + i * step - roundHalfUp(step * (m - 1) / 2);
        const double y = cut(baseY - Card::CARD_HEIGHT * 1.01 * sf);
        return CardPosition(x, y + lift, 0, 1, 1);
    }
    // The lower row restarts its count at 0 and uses the upper row's step, but is centred on its
    // own n - m cards.
    const int j = i - m;
    const double x = cut(w / 2) + j * step - step * (n - m - 1) / 2;
    return CardPosition(x, baseY + lift, 0, 1, 1);
}

void CardHandler::reorganizeCards(const std::shared_ptr<Player> &player)
{
    const auto it = cards.constFind(nameOf(player));
    if (it == cards.constEnd())
        return;
    // Hands without an entry have returned by now. Going from first to last matters, because each
    // addChild puts its card above the one before.
    const QList<Card *> hand = *it;
    const int n = int(hand.size());
    for (int i = 0; i < n; ++i) {
        Card *c = hand.at(i);
        c->setPositionWithTween(getCardPosition(player, i, n, c->isSelected()), Config::CONFIG_REORGANIZE_CARDS());
        if (auto *parent = c->parentSprite())
            parent->addChild(c); // to the top, in hand order
    }
}

void CardHandler::selectCard(Card *card)
{
    playSound(QStringLiteral("selectCard"));
    const QList<Card *> hand = cards.value(myName());
    const int i = int(hand.indexOf(card));
    // A card outside the local hand changes nothing, though the sound has already played.
    if (!card || i < 0)
        return;
    if (card->isSelected())
        card->unselect();
    else
        card->select();
    // The card keeps its place in the fan's stacking: lifted on top of its neighbours it
    // would cover the next card (and, once lowered again, hide it for good).
    card->setPosition(getCardPosition(Global::player, i, int(hand.size()), card->isSelected()));
}

QList<Card *> CardHandler::getMyCards() const
{
    return cards.value(myName());
}

QList<Card *> CardHandler::getMySelectedCards() const
{
    QList<Card *> out;
    for (Card *c : cards.value(myName()))
        if (c->isSelected())
            out << c;
    return out;
}

void CardHandler::sortMyCards(const QString &pattern)
{
    currentSortPattern = pattern;
    SharedObjectManager::setData(SharedObjectManager::SHARED_SORT_CARD, pattern);
    const QString me = myName();
    auto it = cards.find(me);
    if (it != cards.end()) {
        // A pattern other than these two leaves the order as it is, yet is still stored and the
        // hand still laid out.
        if (pattern == SORT_SUIT)
            std::sort(it->begin(), it->end(), [](Card *a, Card *b) { return suitOrderMethod(a, b); });
        else if (pattern == SORT_NUMBER)
            std::sort(it->begin(), it->end(), [](Card *a, Card *b) { return numberOrderMethod(a, b); });
    }
    reorganizeCards(Global::player);
}

// The orders are strict weak orders for std::sort: the "a after b on a tie" of the
// comparison only means that equal cards are never reported as equal, which shows no
// difference on the table.
bool CardHandler::suitOrderMethod(const Card *a, const Card *b)
{
    if (a->getSuit() != b->getSuit())
        return a->getSuit() < b->getSuit();
    return a->getCardNumberValue() < b->getCardNumberValue();
}

bool CardHandler::numberOrderMethod(const Card *a, const Card *b)
{
    if (a->getCardNumberValue() != b->getCardNumberValue())
        return a->getCardNumberValue() < b->getCardNumberValue();
    return a->getSuit() < b->getSuit();
}

int CardHandler::getTotalCardsOfPlayer(const std::shared_ptr<Player> &player) const
{
    if (!player || !player->getUserObj())
        return 0;
    return int(cards.value(nameOf(player)).size());
}
