/*
 * Keeps one meld: its cards, its canasta kind, its points, and the band and pop-ups that show
 * them. addCards works out kind and points; setCardsPosition then moves the cards, updates the
 * band and stores position and scale, and animatePointsIfNeed uses those to place the pop-ups, so
 * it has to come after. What changed is handed from the first step to the last through m_newKind,
 * m_kindBeforeChange and m_pointsToShow. The rule calls work on copied lists and may reorder them,
 * so a new card order has to be written back to m_cards.
 */
#include "table/CardGame.h"

#include "core/Config.h"
#include "core/Global.h"
#include "core/Scheduler.h"
#include "engine/Juggler.h"
#include "engine/sound/SoundManager.h"
#include "rules/BuracoRule.h"
#include "rules/BuracoScoreUtils.h"
#include "rules/RuleClass.h"
#include "engine/TextField.h"
#include "table/CanastaMarker.h"
#include "table/Card.h"
#include "table/CardPosition.h"
#include "table/ScoreAnimation.h"


CardGame::CardGame(const QList<Card *> &cards, const QString &id, bool mine, Sprite *markerContainer,
                   Sprite *scoreContainer)
    : cardGameId(id), isMyGame(mine), m_scoreContainer(scoreContainer),
      m_step(int(16 * Global::SCALEFACTOR)), m_plainPopup(std::make_shared<QPointer<ScoreAnimation>>()),
      m_canastaPopup(std::make_shared<QPointer<ScoreAnimation>>())
{
    // The marker has to exist before addCards, which may schedule the canasta sound on it.
    m_marker = new CanastaMarker;
    m_marker->setVisible(false);
    if (markerContainer)
        markerContainer->addChild(m_marker);
    addCards(cards);
}

CardGame::~CardGame()
{
    // Pending pop-ups come up even after the meld is gone; the sound timer belongs to
    // the band and ends with it.
}

QList<Card *> CardGame::gameCards() const
{
    QList<Card *> out;
    for (const QPointer<Card> &c : m_cards)
        if (c)
            out << c;
    return out;
}

void CardGame::orderByRules(QList<Card *> &cards)
{
    CardList l = Card::asCardList(cards);
    if (Global::getRuleClass().verifyGame(l) != Global::getRuleClass().VERIFY_GAME_RESPONSE_VALID)
        return;
    cards.clear();
    for (ICard *c : l)
        cards << static_cast<Card *>(c);
}

void CardGame::putInTableOrder()
{
    QList<Card *> cards = gameCards();
    orderByRules(cards);
    m_cards.clear();
    for (Card *c : cards)
        m_cards << c;
}

QString CardGame::getType() const
{
    const RuleClass &rules = Global::getRuleClass();
    CardList l = Card::asCardList(gameCards());
    // Clean is tested first, so a meld that passes both tests gets a clean kind, and its size then
    // decides between real, half real and plain clean.
    if (rules.isCleanCanasta(l)) {
        if (l.size() == BuracoRule::MAX_GAME_SIZE)
            return GAME_TYPE_REAL_CANASTA;
        if (l.size() == BuracoRule::MAX_GAME_SIZE_HALF_ROYAL)
            return GAME_TYPE_HALF_REAL_CANASTA;
        return GAME_TYPE_CLEAN_CANASTA;
    }
    l = Card::asCardList(gameCards());
    if (rules.isCanasta(l))
        return GAME_TYPE_CANASTA;
    return QString();
}

int CardGame::getPointsByCanastaType(const QString &kind)
{
    if (kind == GAME_TYPE_REAL_CANASTA)
        return BuracoScoreUtils::REAL_CANASTA;
    if (kind == GAME_TYPE_HALF_REAL_CANASTA)
        return BuracoScoreUtils::HALF_REAL_CANASTA;
    if (kind == GAME_TYPE_CLEAN_CANASTA)
        return BuracoScoreUtils::CLEAN_CANASTA;
    if (kind == GAME_TYPE_CANASTA)
        return BuracoScoreUtils::CANASTA;
    return 0;
}

void CardGame::addCards(const QList<Card *> &newCards)
{
    for (Card *c : newCards)
        m_cards << c;
    kindAndPoints();
}

void CardGame::kindAndPoints()
{
    // The canasta tests put a valid meld of seven or more cards in table order.
    const RuleClass &rules = Global::getRuleClass();
    CardList l = Card::asCardList(gameCards());
    rules.isCleanCanasta(l);
    if (l.size() >= BuracoRule::MIN_CANASTRA_SIZE) {
        m_cards.clear();
        for (ICard *c : l)
            m_cards << static_cast<Card *>(c);
    }
    const QString kind = getType();
    if (kind != m_kindBefore) {
        m_newKind = true;
        // Kept for animatePointsIfNeed, which needs the old kind's bonus after m_kindBefore has
        // moved on.
        m_kindBeforeChange = m_kindBefore;
        if (m_marker)
            Scheduler::after(m_marker, 300, [] {
                if (Global::soundManager)
                    Global::soundManager->playSound(QStringLiteral("canastra_real1"));
            });
    }
    m_kindBefore = kind;
    CardList all = Card::asCardList(gameCards());
    cardGamePoints = rules.calculateTotal(all);
    if (cardGamePoints > m_pointsBefore)
        m_pointsToShow = cardGamePoints - m_pointsBefore;
    m_pointsBefore = cardGamePoints;
}

// Works out n - 1 steps plus one card, less a small margin, cut to whole pixels at each stage.
// Seven cards at scale 1 and SCALEFACTOR 1: 7 * 16 = 112, plus 43 - 16 gives 139, less 1.5 gives
// 137.
int CardGame::getWidth(double scale) const
{
    const double step = m_step * scale;
    int w = 0;
    for (int i = 0; i < m_cards.size(); ++i)
        w = int(w + step);
    w = int(w + Card::CARD_WIDTH * Global::SCALEFACTOR * scale - step);
    w = int(w - 1.5 * Global::SCALEFACTOR * scale);
    return w;
}

void CardGame::setCardsPosition(int x, int y, double scale)
{
    currentScale = scale;
    m_firstX = x;
    m_firstY = y;
    const int time = Config::CONFIG_INSERT_CARD_ON_TABLE();
    double cx = x;
    for (Card *c : gameCards()) {
        if (Sprite *p = c->parentSprite())
            p->addChild(c);
        c->setPositionWithTween(CardPosition(cx, y, 0, scale, 1), time);
        cx = int(cx + m_step * scale);
    }
    if (!m_marker)
        return;
    m_marker->setVisible(true);
    m_marker->update(getType(), getWidth(scale), scale);
    // x is the centre of the first card, so half a card is taken off to reach the row's left edge.
    m_marker->setPos(x - Card::CARD_WIDTH / 2 * Global::SCALEFACTOR * scale, y + 6 * Global::SCALEFACTOR * scale);
    if (Sprite *p = m_marker->parentSprite())
        p->addChild(m_marker);
}

void CardGame::animatePointsIfNeed()
{
    if (m_pointsToShow <= 0 || !m_scoreContainer)
        return;
    Scheduler::stop(m_plainTimer);
    Scheduler::stop(m_canastaTimer);
    m_plainTimer = m_canastaTimer = 0;
    const double scale = currentScale;
    // The middle of the row: at scale 1 and SCALEFACTOR 1, with the first centre at 100 and a
    // width of 137, 100 + 68.5 - 21.5 = 147.
    const int px = int(m_firstX + getWidth(scale) / 2.0 - Card::CARD_WIDTH * Global::SCALEFACTOR * scale / 2);
    const int py = m_firstY;
    const QPointer<Sprite> container = m_scoreContainer;
    // Everything is copied in because the timers belong to the container and may fire after this
    // meld is gone. The shared slot still lets a new pop-up remove the previous one of its sort.
    auto show = [container, px, py, scale](std::shared_ptr<QPointer<ScoreAnimation>> slot, int points,
                                           const QString &kind) {
        return [container, px, py, scale, slot, points, kind] {
            if (!container)
                return;
            if (*slot)
                (*slot)->removeFromParent(true);
            auto *a = new ScoreAnimation(points, scale, kind);
            a->setPos(px, py);
            container->addChild(a);
            *slot = a;
        };
    };
    const int t = Config::CONFIG_INSERT_CARD_ON_TABLE();
    if (m_newKind) {
        const QString kind = m_kindBefore;
        const int bonus = getPointsByCanastaType(kind);
        if (bonus > 0)
            m_canastaTimer = Scheduler::after(m_scoreContainer, t + 1400, show(m_canastaPopup, bonus, kind));
        // The total is taken to include the canasta bonus, so the bonus increase is left out of
        // the plain pop-up. If the old kind gave 100, the new one 200 and the total rose by 110,
        // the plain pop-up shows 10 at t and the other the full 200 at t + 1400.
        const int rest = m_pointsToShow - (bonus - getPointsByCanastaType(m_kindBeforeChange));
        if (rest != 0)
            m_plainTimer = Scheduler::after(m_scoreContainer, t, show(m_plainPopup, rest, QString()));
        m_newKind = false;
    } else {
        m_plainTimer = Scheduler::after(m_scoreContainer, t + 400, show(m_plainPopup, m_pointsToShow, QString()));
    }
    // A second call without new points then shows nothing.
    m_pointsToShow = 0;
}

void CardGame::defineClickListener(std::function<void(const QString &)> callback)
{
    const QString id = cardGameId;
    for (Card *c : gameCards()) {
        // Drops every tapped connection of the card, so a repeated call does not fire the callback
        // twice. Cards added to the meld later are not connected until this is called again.
        QObject::disconnect(c, &Sprite::tapped, nullptr, nullptr);
        QObject::connect(c, &Sprite::tapped, c, [callback, id] {
            if (callback)
                callback(id);
        });
    }
}

bool CardGame::isRed3() const
{
    for (Card *c : gameCards())
        if (c->isRed3())
            return true;
    return false;
}
