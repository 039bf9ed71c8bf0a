#pragma once

#include "core/Scheduler.h"
#include "core/data/BuracoServerConfigParameters.h"
#include "game/AutomaticPlays.h"
#include "game/MatchTakeover.h"
#include "net/ServerClient.h"
#include "table/BuracoCardHandler.h"
#include "ui/navigation/Screen.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <memory>

class Button;
class Card;
class GameExtras;
class GameHeader;
class GameWatermark;
class Image;
class LumpavetaWatermark;
class Mount;
class PlayerInfo;
class Quad;
class ScaleImage;
class Scale9Image;
class ScoreInfo;
class TableBackground;
class TextField;
class TurnIndicator;
class TurnTimerBar;
class WaitingPopup;

// The table screen of open Buraco, and the shell of the other three games: it fetches
// the game-server configuration, joins a table through the facade, seats the players
// the server announces, counts down and asks for the deal when the table is full,
// shows the deal and the counts, and tears everything down when the table is left.
// Offline the offline server answers the same calls and fills the free seats with
// robots.
//
// Every timer and tween the screen arms belongs to the screen or to one of its widgets
// and dies with it; popups the screen put up go with it.
class GameBuracoScreen : public Screen, public ServerClient
{
    Q_OBJECT
public:
    static inline const QString GAME_STEP_BUY_CARD = QStringLiteral("buyCard");
    static inline const QString GAME_STEP_PUT_GAME_OR_DISCARD = QStringLiteral("putGameOrDiscard");
    static inline const QString GAME_STEP_NOT_YOUR_TURN = QStringLiteral("notYourTurn");
    // The most cards any count can stand for: the two decks of 108.
    static constexpr int MAX_CARDS = 108;

    explicit GameBuracoScreen(QGraphicsItem *parent = nullptr);
    ~GameBuracoScreen() override;

    // Called by the lobby right after it showed the screen: 2 or 4 players, the beat
    // type "batida" or "pontos".
    Q_INVOKABLE virtual void connectGame(int totalPlayers, const QString &gameType);
    virtual void getServerConfigCallback(const BuracoServerConfigParameters &config);
    void cancelConnect();
    void backToHome();
    void backToHomeConfirm();

    // ServerClient
    void setGameObject(std::shared_ptr<GameObjectTO> gameObject) override;
    void connectCompleted() override;
    void addPlayer(std::shared_ptr<Player> player, bool fromChangePlayer = false) override;
    void removePlayer(std::shared_ptr<Player> player, bool fromServer = false) override;
    void changePlayer(std::shared_ptr<Player> leaving, std::shared_ptr<Player> replacing, int timeToReturn) override;
    void startGame() override;
    void reStart() override;
    void playAgain() override;
    void distributeMyCards(const QStringList &cardCodes) override;
    void notifyEvent(std::shared_ptr<EventObjectTO> event) override;
    void insertCardToGarbage(const QString &cardCode, const QString &seat, const QString &playerName,
                             bool isReturnCard) override;
    void insertNewCardGame(const QString &cardCodes, const QString &cardGameId, const QString &seat) override;
    void clearGarbage(const QString &playerName) override;
    void clearGarbageFirstCard(const QString &playerName) override;
    void receiveMessage(const QString &message, const QString &userName, const QString &displayName) override;
    void showFriendRequestPopup(std::shared_ptr<Player> player) override;
    void showFriendRequestConfirmPopup(std::shared_ptr<Player> player) override;
    std::shared_ptr<Player> getPlayerInfoPlayerByName(const QString &userName) override;
    void verifySmoothDisconnection() override;

    // Lookups.
    std::shared_ptr<Player> getPlayerByName(const QString &userName) const;
    PlayerInfo *getPlayerInfoByLocale(const QString &locale) const;
    PlayerInfo *getPlayerInfoByName(const QString &userName) const;
    PlayerInfo *getPlayerInfoByOriginalGameLocale(const QString &locale) const;
    QString getPartnerName() const;
    TurnIndicator *turnIndicatorOf(const QString &locale) const;
    TurnTimerBar *turnBarOf(const QString &locale) const;

    QString currentGameStep() const { return _currentGameStep; }
    virtual void setCurrentGameStep(const QString &step);

    // The game letter of this screen ("B"; the variants their own).
    virtual QString gameLetter() const { return QStringLiteral("B"); }

    void resize();
    virtual void clearTable();
    void updateWarningPopup();
    void verifyIfCanStartGame(bool fromRestart = false);
    void nextPlayerToPlay(const QString &playerName);
    void distributeAllCards();
    void cardBought(const QString &playerName, int totalCards, const CardPosition &origin);
    void updateScoreFromServer(const EventObjectTO &event);
    // The hand buttons.
    void sortButtonClicked();
    void expandButtonClicked();
    void cardClicked(Card *card);

    // The local player's turn.
    void startMyTurn();
    virtual void mountClicked();
    virtual void garbageClicked();
    virtual void discartCard();
    // The one selected card of the hand, or null after telling the player why there is none.
    Card *cardToDiscard();
    virtual void tableClicked();
    virtual void verifyPutGame();
    virtual void gameClicked(const QString &cardGameId);
    virtual bool canPlayGame(QList<Card *> &cards, const QString &cardGameId);
    // The selected cards and the meld they would make on the side's meld of that id, when
    // the selection is not empty and the whole passes canPlayGame (which may reorder it).
    bool extensionOf(const QString &cardGameId, QList<Card *> &selected, QList<Card *> &result);
    virtual bool myLastDiscardIsFromGarbage();
    virtual bool verifyBeatWithoutCleanCanasta(const QList<Card *> &cards, const QString &cardGameId);
    bool hasDeadAvailable() const;
    virtual void verifyBuyDead(bool fromNewCardGame = false);
    void buyDead();
    bool hasAvailableDead() const;
    // A self-closing message (kept in lastMessage for the table's callers and tests).
    void showMessage(const QString &text, qint64 time = 3000);
    static QString text(const QString &key);

    // The step timers of the local turn (the reminder, the local bar, the draw glows).
    virtual void verifyTurnTimer();
    virtual void showMyTurnMessage();
    virtual void showMountAndGarbageGlow();
    // Online only: the automatic plays of a turn left to run out (each counted, then
    // the message and the stock draw, or a random discard), and their count.
    virtual void automaticBuyCard();
    virtual void automaticDiscard() { automaticPlays.automaticDiscard(); }
    void hideMountAndGarbageGlow();
    Scheduler::TimerId _timeToShowMyTurnMessage = 0;
    int automaticPlayed() const { return automaticPlays.automaticPlayed(); }
    void setAutomaticPlayed(int value) { automaticPlays.setAutomaticPlayed(value); }
    AutomaticPlays automaticPlays{this};
    // The offline takeover of this match when its room connection closes.
    MatchTakeover takeover{this};
    QPointer<Sprite> _autoCloseMyTurnMessage;
    QPointer<Sprite> garbageGlow;

    // Hand and match end.
    void deadBought(int pile, const QString &playerName);
    void gameOver(const EventObjectTO &event);
    void gameOverMissingPoints(const EventObjectTO &event);
    void closeGameOverPopupAndCallRestart();
    void closeGameOverPopupAndBackToLobby();
    void hideHighlightWinners();
    // The player sits on the local player's team.
    bool isMyTeam(const std::shared_ptr<Player> &player) const;

    // State (public as on the table's other parts and for tests).
    QList<std::shared_ptr<Player>> players;
    std::shared_ptr<GameObjectTO> gameObject;
    BuracoServerConfigParameters serverConfigParameters;
    int paramTotalPlayers = 4;
    QString paramGameType = QStringLiteral("batida");
    QString _currentGameStep = GAME_STEP_NOT_YOUR_TURN;
    bool _gameStarted = false;
    QString currentPlayerOnTurn;
    QString lastBuyer;
    QString currentBuyOrigin;
    int currentDead = 1;
    QStringList deadBuyers;
    bool offlineBySmoothDisconnection = false;
    // The accumulated points of a points match as the last hand end announced them.
    int myAccumulatedPoints = 0;
    int opponentAccumulatedPoints = 0;
    QString _matchID;
    QPointer<WaitingPopup> _waitingPlayersPopup;
    QPointer<Sprite> gameOverPopup;
    // The friendship request panel while it is shown (one at a time).
    QPointer<Sprite> friendRequestPopup;
    QPointer<Card> currentCardBoughtFromGarbage;
    QString lastMessage;
    // A dead pile asked for and not yet arrived: no second request goes out.
    bool deadRequestPending = false;
    Scheduler::TimerId timerToPlayAgain = 0;
    Scheduler::TimerId _connectionTimeout = 0;
    Scheduler::TimerId startGameTimeout = 0;
    Scheduler::TimerId startGameCountdownTimeout = 0;
    int countdown = 0;

    std::unique_ptr<BuracoCardHandler> cardHandler;
    QPointer<PlayerInfo> playerInfoN, playerInfoS, playerInfoL, playerInfoO;
    QPointer<TurnIndicator> playerTurnInticatorN, playerTurnInticatorS, playerTurnInticatorL, playerTurnInticatorO;
    QPointer<TurnTimerBar> turnBarN, turnBarS, turnBarL, turnBarO;
    QPointer<Mount> mount;
    QPointer<Card> dead1, dead2;
    QPointer<Image> dead1Ball, dead2Ball, deadShadow;
    QPointer<ScoreInfo> myScoreInfo, opponentScoreInfo;
    QPointer<GameHeader> header;
    QPointer<TableBackground> tableBackground;
    QPointer<Image> tableDivisor;
    QPointer<Sprite> garbageShadow;
    QPointer<LumpavetaWatermark> _lumpavetaWatermark;
    QPointer<GameWatermark> _gameWatermark;
    QPointer<Quad> clickTableQuad, clickGarbageQuad;
    QPointer<Quad> myGamesShadow, opponentGamesShadow;
    QPointer<Button> expandButton, sortButton, _editCards;
    QPointer<Scale9Image> expandBackground;
    std::unique_ptr<GameExtras> extras;

    // Layers, bottom to top.
    Sprite *backgroundContainer = nullptr, *watermarkContainer = nullptr, *turnIndicatorContainer = nullptr,
           *clickContainer = nullptr, *mountContainer = nullptr, *deadsContainer = nullptr,
           *myGamesContainer = nullptr, *opponentGamesContainer = nullptr, *myGamesMarkerContainer = nullptr,
           *opponentMarkerContainer = nullptr, *shadowTableContainer = nullptr, *opponentHandContainer = nullptr,
           *garbageContainer = nullptr, *garbageGlowContainer = nullptr, *scoreContainer = nullptr,
           *opponentTurnBarContainer = nullptr, *playerInfoContainer = nullptr, *scoreInfoContainer = nullptr,
           *inGameButtonsContainer = nullptr, *handButtonsContainer = nullptr, *myHandContainer = nullptr,
           *TurnBarContainer = nullptr, *headerContainer = nullptr, *connectingContainer = nullptr,
           *tutorialContainer = nullptr, *autoCloseContainer = nullptr, *tableSettingsContainer = nullptr,
           *chatContainer = nullptr;

    void initialize() override;
    void relayout() override { resize(); }

protected:
    void onRemovedFromStage() override;
    // Where the screen's configuration is kept between visits (only open Buraco keeps one).
    virtual bool storesServerConfig() const { return true; }

    void initializeClickAreas();
    void initializeMount();
    void initializeDeads();
    void initializeTurnIndicators();
    void initializeTutorial();
    void initializeShadowTableGames();
    void initializeScoreInfo();
    void initializePlayerInfo(int totalPlayers);
    void initializeTurnTimerBars();
    void resizedToPortrait();
    void resizedToLandscape();
    void orientationLayout(bool landscape);
    virtual void newCardHandler();
    // Before a takeover rebuilds a running hand: a move of another player that the
    // room left half told is settled as the rules have it (the top card he held
    // alone goes back on the pile; the rest of a pile he justified comes to him).
    virtual void settleBeforeTakeover() {}
    // Stock cards the local player asked for in this turn whose answer never came.
    virtual int drawsAwaited() const { return 0; }

private:
    friend class AutomaticPlays;
    friend class MatchTakeover;
    Sprite *layer();
    void teardown();
    void showWaiting(const QString &text);
    void removeWaiting();
    void stopCountdown();
    void startDeal();
    void seat(const std::shared_ptr<Player> &player);
    PlayerInfo *seatOf(const std::shared_ptr<Player> &player) const;
    int maxPlayers() const;
    bool isOffline() const;
    static int cappedCount(int count, const char *what);
    QList<PlayerInfo *> seats() const;
    void keepPopup(Sprite *popup);
    // A friendship panel's height above the expanded hand's background.
    void placeFriendshipPopup(Sprite *popup);

    // Cancels the configuration request when it is this screen's own.
    void cancelOwnConfigRequest();
    // The screen whose configuration request is in flight (one at a time app-wide).
    static inline QPointer<GameBuracoScreen> s_configAsker;
    bool m_tornDown = false;
    bool m_connecting = false;
    QList<QPointer<Sprite>> m_popups;
};
