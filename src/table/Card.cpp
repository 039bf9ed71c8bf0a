/*
 * Builds a card from stacked picture layers and keeps its rule data next to them. The code string
 * is split into value and suit for the rules and also names the face picture; the back lies over
 * the face, and its visibility decides whether the card counts as closed. Cards enter a shared
 * list when they reach the stage and leave it when they go, and setBackground walks that list to
 * swap the backs. Tweened moves go through the Juggler, while the arrival mark and the glow are
 * ended by timers.
 */
#include "table/Card.h"

#include "core/Global.h"
#include "core/SharedObjectManager.h"
#include "engine/AssetManager.h"
#include "engine/Image.h"
#include "engine/Juggler.h"
#include "engine/Tween.h"
#include "table/CardPicture.h"
#include "table/TableImages.h"

#include <cmath>

#include <QGraphicsDropShadowEffect>

namespace {
QList<Card *> &cardsOnStage()
{
    static QList<Card *> list;
    return list;
}
} // namespace

Card::Card(const QString &code, bool closed, bool scaleEnable_, QGraphicsItem *parent)
    : Sprite(parent), scaleEnable(scaleEnable_)
{
    // Child order is drawing order: face, back, then marks on top. The layers must exist before
    // makeFace and makeBack, and parse must run before makeFace because the face picture is chosen
    // by _cardName.
    m_faceLayer = new Sprite(this);
    m_backLayer = new Sprite(this);
    m_overlayLayer = new Sprite(this);
    parse(code);
    makeFace();
    makeBack(closed);
}

// The marks are made the first time they show (a table makes hundreds of cards and marks
// few), each in its place of the overlay layer: selection, arrival, red frame.
Image *Card::mark(Mark which)
{
    Image **slot = which == Selection ? &m_selectedOverlay
                   : which == Arrival ? &m_buyedOverlay
                   : which == RedFrame ? &m_redFrame
                                       : &m_locker;
    if (*slot)
        return *slot;
    // The lock hangs on the card itself, outside the overlay layer, so it takes no part in the
    // index count below and setImageCache does not reach it.
    if (which == Lock) {
        const double sf = Global::SCALEFACTOR;
        m_locker = TableImages::image(QStringLiteral("locker_closed"), 14, 20, this);
        m_locker->setPos(5 * sf, -28 * sf);
        return m_locker;
    }
    Image *img = cardSizedImage(which == RedFrame ? QStringLiteral("selected_red") : QStringLiteral("cardSelected"),
                                m_overlayLayer);
    // Counts the marks already made that rank below the new one, to get its index. With selection
    // and red frame present, a first arrival mark gets index 1 and goes between them.
    int below = 0;
    for (Image *i : {m_selectedOverlay, m_buyedOverlay, m_redFrame})
        if (i && (i == m_selectedOverlay ? Selection : i == m_buyedOverlay ? Arrival : RedFrame) < which)
            ++below;
    m_overlayLayer->addChildAt(img, below);
    *slot = img;
    return img;
}

Card::~Card()
{
    // The registry never keeps a card that is gone, whatever way it went.
    cardsOnStage().removeAll(this);
}

Image *Card::cardSizedImage(const QString &texture, Sprite *layer)
{
    const double sf = Global::SCALEFACTOR;
    const double w = CARD_WIDTH * sf;
    const double h = CARD_HEIGHT * sf;
    // The picture baked once at the card's size; each card then copies a shared one.
    Image *img = new CardPicture(TableImages::baked(texture, int(std::lround(w)), int(std::lround(h))), layer);
    img->setCacheMode(QGraphicsItem::NoCache);
    // The baked size is rounded but the shown size is not: at a SCALEFACTOR of 1.5 a 65 by 87
    // picture is shown 64.5 by 87.
    img->setWidth(w);
    img->setHeight(h);
    img->setPos(-w / 2, -h / 2);
    return img;
}

void Card::parse(const QString &code)
{
    _cardName = code;
    // The last character is the suit and the rest the value: "10P" gives "10" and "P".
    const QString suit = code.right(1);
    const QString value = code.left(code.size() - 1);
    cardTO = CardTO();
    cardTO.setCardValue(value);
    cardTO.setValue(value);
    cardTO.setSuit(suit);
    cardTO.setSuitValue(suit);
}

void Card::makeFace()
{
    // For the face-down code XX the old face is deleted and none replaces it, so m_cardImage reads
    // null.
    if (m_cardImage)
        delete m_cardImage.data();
    if (_cardName == QLatin1String("XX"))
        return;
    m_cardImage = cardSizedImage(QStringLiteral("cards_") + _cardName, m_faceLayer);
}

void Card::makeBack(bool visible)
{
    // The cache mode is carried over, so a still card set up by setImageCache keeps it when the
    // back changes.
    const auto mode = m_cardBackside ? m_cardBackside->cacheMode() : QGraphicsItem::NoCache;
    if (m_cardBackside)
        delete m_cardBackside.data();
    m_cardBackside = cardSizedImage(QStringLiteral("cards_back") + QString::number(currentBackside), m_backLayer);
    m_cardBackside->setCacheMode(mode);
    m_cardBackside->setVisible(visible);
}

// Reaches just the pictures present now; a mark or face made later starts without a cache.
void Card::setImageCache(bool on)
{
    const auto mode = on ? QGraphicsItem::DeviceCoordinateCache : QGraphicsItem::NoCache;
    for (Sprite *layer : {m_faceLayer, m_backLayer, m_overlayLayer})
        for (QGraphicsItem *i : layer->childItems())
            i->setCacheMode(mode);
}

void Card::loadShared()
{
    const QVariant v = SharedObjectManager::getData(SharedObjectManager::SHARED_CARD_BACKSIDE);
    bool ok = false;
    const int back = v.isValid() ? v.toInt(&ok) : 0;
    // A missing or unreadable value leaves ok false and is handled like zero. A stored back is
    // simply taken over, without redrawing cards already on the stage.
    if (!ok || back <= 0)
        setBackground(1);
    else
        currentBackside = back;
}

void Card::setBackground(int n)
{
    currentBackside = n;
    SharedObjectManager::setData(SharedObjectManager::SHARED_CARD_BACKSIDE, n);
    for (Card *c : cardsOnStage())
        c->makeBack(c->isClosed());
}

QList<Card *> Card::registry()
{
    return cardsOnStage();
}

void Card::onAddedToStage()
{
    if (!m_inRegistry) {
        cardsOnStage().append(this);
        m_inRegistry = true;
    }
}

void Card::onRemovedFromStage()
{
    cardsOnStage().removeAll(this);
    m_inRegistry = false;
}

void Card::open()
{
    if (m_cardBackside)
        m_cardBackside->setVisible(false);
    if (m_cardImage)
        m_cardImage->setVisible(true);
}

void Card::close()
{
    if (m_cardBackside)
        m_cardBackside->setVisible(true);
    if (m_cardImage)
        m_cardImage->setVisible(false);
}

bool Card::isClosed() const
{
    return m_cardBackside && m_cardBackside->isVisible();
}

void Card::changeCard(const QString &code)
{
    Q_ASSERT_X(code != QLatin1String("XX"), "Card::changeCard", "a face-down code has no face");
    parse(code);
    makeFace();
    open();
}

void Card::setPosition(const CardPosition &p)
{
    setPos(p.x, p.y);
    setRotation(p.rotation);
    if (scaleEnable)
        setScale(p.scale);
}

void Card::setPositionWithTween(const CardPosition *p, int time)
{
    if (!p)
        return;
    Juggler *j = Juggler::instance();
    // Without this, an earlier tween would go on writing the same properties. A null target
    // returns before it, so a running move is left alone.
    j->removeTweens(this);
    auto *t = new Tween(this, time / 1000.0, QStringLiteral("easeInOut"));
    t->animate("x", p->x);
    t->animate("y", p->y);
    t->animate("alpha", p->alpha);
    t->animate("rotation", p->rotation);
    t->animate("scaleX", p->scale);
    t->animate("scaleY", p->scale);
    j->add(t);
}

void Card::select()
{
    m_selected = true;
    mark(Selection)->setVisible(true);
}

void Card::unselect()
{
    m_selected = false;
    if (m_selectedOverlay)
        m_selectedOverlay->setVisible(false);
}

void Card::setBuyed()
{
    QPointer<Image> overlay = mark(Arrival);
    overlay->setVisible(true);
    Scheduler::after(this, 1500, [overlay] {
        if (overlay)
            overlay->setVisible(false);
    });
}

void Card::setFirstCardGargabe() { mark(RedFrame)->setVisible(true); }
void Card::unsetFirstCardGargabe()
{
    if (m_redFrame)
        m_redFrame->setVisible(false);
}
void Card::setLocked() { mark(Lock)->setVisible(true); }
void Card::unsetLocked()
{
    if (m_locker)
        m_locker->setVisible(false);
}

void Card::setTimerGlow(int time)
{
    auto *glow = new QGraphicsDropShadowEffect;
    glow->setColor(QColor(0xFF, 0xFF, 0x00));
    glow->setOffset(0, 0);
    glow->setBlurRadius(2 * 4 * Global::SCALEFACTOR);
    setGraphicsEffect(glow); // replaces (and deletes) an earlier glow
    Scheduler::after(this, time, [this] { unsetTimerGlow(); });
}

void Card::unsetTimerGlow()
{
    setGraphicsEffect(nullptr);
}

bool Card::isJoker() const
{
    // Any 2 counts as a joker whatever its suit. JK is matched by its full name, since parse cuts
    // it into J and K.
    return cardTO.getCardValue() == QLatin1String("2") || _cardName == QLatin1String("JK");
}

bool Card::isBlack3() const
{
    return getCardNumberValue() == 3 && (getSuit() == CLUBS || getSuit() == SPADES);
}

bool Card::isRed3() const
{
    return getCardNumberValue() == 3 && (getSuit() == DIAMONDS || getSuit() == HEARTS);
}

QStringList Card::codesOf(const QList<Card *> &cards)
{
    QStringList out;
    out.reserve(cards.size());
    for (Card *c : cards)
        out << c->cardName();
    return out;
}
