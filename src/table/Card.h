#pragma once

#include "core/Scheduler.h"
#include "engine/Sprite.h"
#include "rules/CardTO.h"
#include "rules/ICard.h"
#include "table/CardPosition.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "engine/Image.h"

// One playing card as the table shows it: the face picture, the chosen back over it
// when closed, the selection and arrival overlays, the red frame of the discard card
// still to be laid, the lock icon and a timed glow. Its origin is its centre.
//
// Every card on the stage is listed in a registry, so that a new card back reaches all
// visible cards at once. The arrival and glow timers belong to the card.
class Card : public Sprite, public ICard
{
    Q_OBJECT
public:
    static inline const QString CLUBS = QStringLiteral("P");
    static inline const QString HEARTS = QStringLiteral("C");
    static inline const QString SPADES = QStringLiteral("E");
    static inline const QString DIAMONDS = QStringLiteral("O");
    static constexpr double CARD_WIDTH = 43;
    static constexpr double CARD_HEIGHT = 58;

    // The same cards as the rule classes take them, and their codes, in order.
    static CardList asCardList(const QList<Card *> &cards)
    {
        CardList l;
        l.reserve(cards.size());
        for (Card *c : cards)
            l << c;
        return l;
    }
    static QStringList codesOf(const QList<Card *> &cards);

    // Number of the card back in use, 1 to 10.
    static inline int currentBackside = 1;

    explicit Card(const QString &code, bool closed = false, bool scaleEnable = true, QGraphicsItem *parent = nullptr);
    ~Card() override;

    // Reads "cardBackside"; absent or 0 selects back 1, which is stored.
    static void loadShared();
    // Stores back n and gives every card on the stage the new back.
    static void setBackground(int n);
    // The cards on the stage now, in the order they were added.
    static QList<Card *> registry();

    void open();
    void close();
    bool isClosed() const;
    void changeCard(const QString &code);

    void setPosition(const CardPosition &p);
    // Stops the running tween of this card and tweens to p (no target: nothing).
    void setPositionWithTween(const CardPosition *p, int time = 400);
    void setPositionWithTween(const CardPosition &p, int time = 400) { setPositionWithTween(&p, time); }

    void select();
    void unselect();
    bool isSelected() const { return m_selected; }
    void setBuyed();
    void setFirstCardGargabe();
    void unsetFirstCardGargabe();
    void setLocked();
    void unsetLocked();
    void setTimerGlow(int time = 2500);
    void unsetTimerGlow();

    // Keeps the card's pictures drawn once as the screen shows them: for cards that stay
    // still and upright (the stock's stack); a moving or turned card is drawn directly.
    void setImageCache(bool on);

    // ICard
    QString getSuit() const override { return cardTO.getSuit(); }
    QString getCardValue() const override { return cardTO.getCardValue(); }
    int getCardNumberValue() const override { return cardTO.getCardNumberValue(); }
    QString getAsString() const override { return cardTO.getCardValue() + cardTO.getSuit(); }
    bool isJoker() const override;
    bool isAce() const override { return cardTO.getCardValue() == QLatin1String("A"); }
    bool isBlack3() const override;
    bool isRed3() const override;
    QString cardName() const override { return _cardName; }
    QString id() const override { return QStringLiteral("card"); }

    CardTO cardTO;
    bool scaleEnable = true;
    int touchBeganX = 0;
    int touchBeganY = 0;

    // Parts, for the table's callers and tests (a mark is none until it first shows).
    Image *cardImage() const { return m_cardImage; }
    Image *cardBackside() const { return m_cardBackside; }
    Image *selectionOverlay() const { return m_selectedOverlay; }
    Image *arrivalOverlay() const { return m_buyedOverlay; }
    Image *redFrame() const { return m_redFrame; }
    Image *lockIcon() const { return m_locker; }
    bool hasTimerGlow() const { return graphicsEffect() != nullptr; }

protected:
    void onAddedToStage() override;
    void onRemovedFromStage() override;

private:
    enum Mark { Selection, Arrival, RedFrame, Lock };
    Image *mark(Mark which);
    void parse(const QString &code);
    void makeFace();
    void makeBack(bool visible);
    Image *cardSizedImage(const QString &texture, Sprite *layer);

    QString _cardName;
    bool m_selected = false;
    Sprite *m_faceLayer = nullptr;
    Sprite *m_backLayer = nullptr;
    Sprite *m_overlayLayer = nullptr;
    QPointer<Image> m_cardImage;
    QPointer<Image> m_cardBackside;
    Image *m_selectedOverlay = nullptr;
    Image *m_buyedOverlay = nullptr;
    Image *m_redFrame = nullptr;
    Image *m_locker = nullptr;
    bool m_inRegistry = false;
};
