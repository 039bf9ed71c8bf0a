#pragma once

#include "table/CardHandler.h"

#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

class CardGame;
class Sprite;

// The card-layout controller of the table: the hands in the table's display
// containers (the local hand in its own layer, the other players' hands in theirs),
// the discard pile spread to the right, and both teams' melds in rows that shrink
// until they fit their area.
class BuracoCardHandler : public CardHandler
{
public:
    // The smallest scale of the meld rows: where even this does not fit (a very short
    // portrait stage with the hand expanded), the rows are laid out at it and stay so.
    static constexpr double MIN_GAMES_SCALE = 0.3;
    static constexpr int GARBAGE_DISTANCE = 20;
    static constexpr int GAMES_DISTANCE = 15;

    BuracoCardHandler(Sprite *myGamesContainer, Sprite *opponentGamesContainer, Sprite *myHandContainer,
                      Sprite *opponentHandContainer, Sprite *garbageContainer, Sprite *myGamesmarkerContainers,
                      Sprite *opponentMarkerContainers, Sprite *scoreContainer);
    ~BuracoCardHandler() override;

    // Plays "carta_comprar", puts each card into the local hand's layer or the other
    // players' layer (out of any container it was in), then lays the hand out.
    void distributeCardsToPlayer(const std::shared_ptr<Player> &player, const QList<Card *> &newCards,
                                 const CardPosition *originPosition) override;

    virtual void insertCardToGarbage(const QString &cardCodes, const QString &seat, const std::shared_ptr<Player> &player,
                                     bool isReturnCard, std::function<void()> garbageClickedCallback);
    virtual void reorganizeGarbage();
    int getGarbageWidth() const { return _garbageWidth; }
    void clearGarbage(const std::shared_ptr<Player> &player);
    void clearGarbageFirstCard(const std::shared_ptr<Player> &player);
    virtual void insertNewCardGame(const QString &cardCodes, const QString &cardGameId, bool isMyGame,
                                   const std::shared_ptr<Player> &player,
                                   std::function<void(const QString &)> gameClickedCallback);
    // The first meld with that id among the local team's melds, then the other team's.
    CardGame *getCardGameByCardGameId(const QString &id) const;
    // The meld with that id on one side only.
    CardGame *getCardGameByCardGameId(const QString &id, bool isMyGame) const;
    virtual void reorganizeGames();
    virtual void reorganizeMyGames();
    virtual void reorganizeOpponentGames();

    QList<CardGame *> myGames() const;
    QList<CardGame *> opponentGames() const;

    Sprite *myHandContainer() const { return m_myHandContainer; }
    Sprite *opponentHandContainer() const { return m_opponentHandContainer; }

    double myGamesScale = 1;
    double opponentScale = 1;
    QList<Card *> garbage;
    QList<Card *> lastCardsPlacedInTheGame;

protected:
    // The hand card laid or discarded under a code (see the .cpp); none when the hand
    // holds neither that card nor a face-down one.
    Card *chooseCard(const std::shared_ptr<Player> &player, const QString &code);
    void removeFromHand(const std::shared_ptr<Player> &player, Card *card);
    // Lays a side's rows at a scale; returns the last row's y.
    int layRows(const QList<CardGame *> &games, double scale, bool apply);
    // How far the place of the next meld of a row moves on after the meld at index:
    // its width and the gap.
    virtual double meldAdvance(const QList<CardGame *> &games, int index, double scale) const;
    void reorganizeSide(bool mine);

    int _garbageWidth = 0;
    std::vector<std::unique_ptr<CardGame>> m_myGames, m_opponentGames;
    QPointer<Sprite> m_myGamesContainer, m_opponentGamesContainer, m_myHandContainer, m_opponentHandContainer,
        m_garbageContainer, m_myGamesMarkerContainer, m_opponentMarkerContainer, m_scoreContainer;
};
