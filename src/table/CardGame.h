#pragma once

#include <QList>
#include "table/CanastaMarker.h"
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class Card;
class CanastaMarker;
class ScoreAnimation;
class Sprite;

// One meld lying on the table: its cards in table order, its id, its points and its
// canasta kind. It lays its cards out as one overlapping row with the band of its kind
// under it, plays the canasta sound when its kind changes and, for the local team,
// pops up the points gained. The band lives in the marker container and the pop-ups
// in the score container: their timers and tweens belong to those and die with them.
class CardGame
{
public:
    static inline const QString GAME_TYPE_REAL_CANASTA = QStringLiteral("realCanasta");
    static inline const QString GAME_TYPE_HALF_REAL_CANASTA = QStringLiteral("halfRealCanasta");
    static inline const QString GAME_TYPE_CLEAN_CANASTA = QStringLiteral("cleanCanasta");
    static inline const QString GAME_TYPE_CANASTA = QStringLiteral("canasta");
    // The id the local player gives to the next meld he creates.
    static inline int cardGameCounter = 10;

    CardGame(const QList<Card *> &cards, const QString &cardGameId, bool isMyGame, Sprite *markerContainer,
             Sprite *scoreContainer);
    ~CardGame();
    CardGame(const CardGame &) = delete;
    CardGame &operator=(const CardGame &) = delete;

    void addCards(const QList<Card *> &newCards);
    void setCardsPosition(int x, int y, double scale);
    int getWidth(double scale) const;
    QString getType() const;
    void animatePointsIfNeed();
    void defineClickListener(std::function<void(const QString &)> callback);
    bool isRed3() const;
    static int getPointsByCanastaType(const QString &kind);
    // Puts the cards in table order when they form a valid meld.
    static void orderByRules(QList<Card *> &cards);
    // The same for the meld's own cards (a meld that grew keeps its run in order).
    void putInTableOrder();

    QList<Card *> gameCards() const;
    QString cardGameId;
    int cardGamePoints = 0;
    bool isMyGame = false;
    double currentScale = 1;
    int pointsToShow() const { return m_pointsToShow; }
    CanastaMarker *marker() const { return m_marker; }
    int cardStep() const { return m_step; }

private:
    void kindAndPoints();

    QList<QPointer<Card>> m_cards;
    QPointer<CanastaMarker> m_marker;
    QPointer<Sprite> m_scoreContainer;
    int m_step = 16;
    int m_firstX = 0, m_firstY = 0;
    QString m_kindBefore;
    int m_pointsBefore = 0;
    int m_pointsToShow = 0;
    bool m_newKind = false;
    QString m_kindBeforeChange;
    // The pop-ups on screen, shared with their timers (a pop-up may come up after the
    // meld is gone, at a new deal).
    std::shared_ptr<QPointer<ScoreAnimation>> m_plainPopup, m_canastaPopup;
    quint64 m_plainTimer = 0, m_canastaTimer = 0;
};
