/*
 * Runs one Buraco table from connecting to the final score: it builds the layers and widgets,
 * seats the players, turns server events into changes on the table and sends the local player's
 * taps back as plays. connectGame() leads through the configuration reply to a new Server; from
 * then on the server's calls, such as notifyEvent() and distributeMyCards(), drive the hand.
 * _currentGameStep decides whether a tap draws, melds, discards or is refused. Where a server call
 * may come back and end the screen, a QPointer to it is tested before members are used again.
 * teardown() closes everything once.
 */
#include "game/GameBuracoScreen.h"

#include "core/Config.h"
#include "core/Debug.h"
#include "core/Global.h"
#include "core/SharedObjectManager.h"
#include "core/Utils.h"
#include "core/data/BuracoServerConfigHandler.h"
#include "core/data/EventObjectTO.h"
#include "core/data/GameObjectTO.h"
#include "core/data/Player.h"
#include "core/data/SiteUser.h"
#include "engine/AssetManager.h"
#include "engine/Image.h"
#include "engine/Juggler.h"
#include "engine/Tween.h"
#include "engine/Quad.h"
#include "engine/Scale9Image.h"
#include "engine/TextField.h"
#include "engine/sound/SoundManager.h"
#include "game/GameExtras.h"
#include "game/OfflineServerAccess.h"
#include "net/Server.h"
#include "net/services/AdsManager.h"
#include "net/services/AnalyticsManager.h"
#include "net/services/MetricManager.h"
#include "engine/sound/VibrationManager.h"
#include "core/MultiLanguage.h"
#include "core/data/ScoreBoardTO.h"
#include "rules/BuracoRule.h"
#include "rules/BuracoScoreUtils.h"
#include "table/Card.h"
#include "table/CardGame.h"
#include "table/GameOverPopup.h"
#include "table/GameHeader.h"
#include "table/GameWatermark.h"
#include "table/LumpavetaWatermark.h"
#include "table/Mount.h"
#include "table/PlayerInfo.h"
#include "table/ScoreInfo.h"
#include "table/TableBackground.h"
#include "table/TableImages.h"
#include "core/data/UserAccount.h"
#include "table/TableSocial.h"
#include "table/TurnIndicator.h"
#include "table/TurnTimerBar.h"
#include "ui/AlertPopup.h"
#include "ui/AutoClosePopup.h"
#include "ui/Button.h"
#include "ui/ButtonFactory.h"
#include "ui/GlowAnimation.h"
#include "ui/LumpavetaPopupManager.h"
#include "ui/WaitingPopup.h"
#include "ui/navigation/ScreenNavigator.h"

#include <QJsonDocument>

namespace {

// The widget of a drawn seat among the four; none for any other letter.
template <typename T>
T *ofSeat(const QString &locale, const QPointer<T> &n, const QPointer<T> &s, const QPointer<T> &l, const QPointer<T> &o)
{
    if (locale == QLatin1String("N"))
        return n;
    if (locale == QLatin1String("S"))
        return s;
    if (locale == QLatin1String("L"))
        return l;
    if (locale == QLatin1String("O"))
        return o;
    return nullptr;
}
// The four drawn seats, for the loops that switch off the turn marks and timer bars all round the
// table.
const QStringList kSeats = {QStringLiteral("S"), QStringLiteral("L"), QStringLiteral("N"), QStringLiteral("O")};

void playSound(const QString &id)
{
    if (Global::soundManager)
        Global::soundManager->playSound(id);
}

// A missing player or user gives an empty name, so names can be compared without null checks. Two
// missing names compare equal, which is why some callers test for an empty name first.
QString nameOf(const std::shared_ptr<Player> &p)
{
    return p && p->getUserObj() ? p->getUserObjName() : QString();
}

// Any letter other than "F", "S" and "T" leads to the open Buraco table, so "B" needs no case of
// its own.
QString screenOfGame(const QString &letter)
{
    if (letter == QLatin1String("F"))
        return QStringLiteral("gameBuracoFechado");
    if (letter == QLatin1String("S"))
        return QStringLiteral("gameBuracoSTBL");
    if (letter == QLatin1String("T"))
        return QStringLiteral("gametranca");
    return QStringLiteral("gameBuraco");
}
} // namespace

// A subclass's constructor body runs after this one and may put its own letter into
// Global::gameType. initialize() reads the letter for the watermark, so it has to run after
// construction, not from here.
GameBuracoScreen::GameBuracoScreen(QGraphicsItem *parent) : Screen(parent)
{
    Global::gameType = QStringLiteral("B");
    extras = GameExtras::create();
}

// teardown() does its work once, so this call matters just for a screen that is deleted without
// having left the stage before.
GameBuracoScreen::~GameBuracoScreen()
{
    teardown();
}

bool GameBuracoScreen::isOffline() const
{
    return OfflineServerAccess::instance()->isOffline();
}

// The game object's count wins once it is set and above 0. Until then the count asked for in
// connectGame() is used, so that seats can be laid out before the server has described the game.
int GameBuracoScreen::maxPlayers() const
{
    return gameObject && gameObject->getMaxPlayers() > 0 ? gameObject->getMaxPlayers() : paramTotalPlayers;
}

Sprite *GameBuracoScreen::layer()
{
    auto *s = new Sprite;
    addChild(s);
    return s;
}

// ---------------------------------------------------------------------------------------
// Set-up

void GameBuracoScreen::initialize()
{
    // The layers are made from back to front: the table and its watermarks first, then melds, pile
    // and hands, and at the end the header, tutorial, toasts, settings and chat. Moving one of
    // these lines changes what covers what.
    backgroundContainer = layer();
    watermarkContainer = layer();
    turnIndicatorContainer = layer();
    clickContainer = layer();
    mountContainer = layer();
    deadsContainer = layer();
    myGamesContainer = layer();
    opponentGamesContainer = layer();
    myGamesMarkerContainer = layer();
    opponentMarkerContainer = layer();
    shadowTableContainer = layer();
    opponentHandContainer = layer();
    garbageContainer = layer();
    garbageGlowContainer = layer();
    scoreContainer = layer();
    opponentTurnBarContainer = layer();
    playerInfoContainer = layer();
    scoreInfoContainer = layer();
    inGameButtonsContainer = layer();
    handButtonsContainer = layer();
    myHandContainer = layer();
    TurnBarContainer = layer();
    headerContainer = layer();
    connectingContainer = layer();
    tutorialContainer = layer();
    autoCloseContainer = layer();
    tableSettingsContainer = layer();
    chatContainer = layer();

    const double sf = Global::SCALEFACTOR;
    tableBackground = new TableBackground(TableBackground::currentBackgroundID);
    backgroundContainer->addChild(tableBackground);
    auto *shadow = new Sprite;
    Image *place = TableImages::image(QStringLiteral("deadShadow"), Card::CARD_WIDTH, Card::CARD_HEIGHT, shadow);
    place->setPos(-place->width() / 2, -place->height() / 2);
    auto *lixo = new TextField(Card::CARD_WIDTH * sf, 14 * sf, QStringLiteral("LIXO"), QStringLiteral("Arial"), 10 * sf,
                               Qt::white, false, shadow);
    lixo->setHAlign(TextField::Center);
    lixo->setVAlign(TextField::VCenter);
    lixo->setAlpha(0.4);
    lixo->setPos(-lixo->width() / 2, -lixo->height() / 2);
    garbageShadow = shadow;
    backgroundContainer->addChild(shadow);

    _lumpavetaWatermark = new LumpavetaWatermark;
    watermarkContainer->addChild(_lumpavetaWatermark);
    _gameWatermark = new GameWatermark(Global::gameType);
    watermarkContainer->addChild(_gameWatermark);

    initializeClickAreas();
    initializeMount();
    initializeDeads();
    // The click areas and the stock were made just above; connected any earlier, these senders
    // would still be null.
    connect(clickTableQuad, &Sprite::tapped, this, [this] { tableClicked(); });
    connect(clickGarbageQuad, &Sprite::tapped, this, [this] { garbageClicked(); });
    connect(mount, &Sprite::tapped, this, [this] { mountClicked(); });
    initializeTurnIndicators();
    initializeTutorial();
    initializeShadowTableGames();
    newCardHandler();
    initializeScoreInfo();

    header = new GameHeader([this] { if (extras) extras->openChat(); }, [this] { if (extras) extras->showSettings(); });
    headerContainer->addChild(header);

    expandBackground = TableImages::nineSlice(QStringLiteral("cardsBackground"), QRect(15, 15, 2, 2),
                                              Global::WIDTH / sf, 120, handButtonsContainer);
    expandBackground->setVisible(false);
    expandButton = ButtonFactory::createButton(ButtonFactory::EXPAND_CARDS_BUTTON, handButtonsContainer, QString(), false, 27, 33);
    connect(expandButton, &Button::triggered, this, [this] { expandButtonClicked(); });
    sortButton = ButtonFactory::createButton(CardHandler::currentSortPattern == CardHandler::SORT_NUMBER
                                                 ? ButtonFactory::ORDER_NUMBER_BUTTON
                                                 : ButtonFactory::ORDER_SUIT_BUTTON,
                                             handButtonsContainer, QString(), false, 27, 32);
    connect(sortButton, &Button::triggered, this, [this] { sortButtonClicked(); });
    _editCards = ButtonFactory::createButton(ButtonFactory::BALL_BUTTON, handButtonsContainer, QString(), false, 20, 20);
    // The hand buttons and the strip behind them stay hidden until startGame() shows them, because
    // before the deal there is no hand to sort or expand.
    for (Button *b : {expandButton.data(), sortButton.data(), _editCards.data()})
        b->setVisible(false);

    if (extras)
        extras->buildSettings(this, tableSettingsContainer);

    showWaiting(QStringLiteral("Conectando..."));
    resize();
    // The chat is built in connectCompleted(), which also enables this button; until then there is
    // nothing for it to open.
    if (header && header->buttonChat)
        header->buttonChat->setEnabled(false);
}

// The handler is given its layers when it is made, so they must exist first. clearTable() calls
// this for a new hand: replacing the whole object drops the old hand's cards, melds and pile
// together instead of resetting them one by one.
void GameBuracoScreen::newCardHandler()
{
    cardHandler = std::make_unique<BuracoCardHandler>(myGamesContainer, opponentGamesContainer, myHandContainer,
                                                      opponentHandContainer, garbageContainer, myGamesMarkerContainer,
                                                      opponentMarkerContainer, scoreContainer);
}

// Two invisible surfaces that take the taps on the free table and on the pile. The sizes given
// here are first values; orientationLayout() sets size and place again at each layout.
void GameBuracoScreen::initializeClickAreas()
{
    clickTableQuad = new Quad(Global::WIDTH * Config::CONFIG_TABLE_GAMES_WIDTH_PERCENT,
                              Global::HEIGHT * Config::CONFIG_TABLE_GAMES_HEIGHT_PERCENT(), Qt::white);
    clickTableQuad->setAlpha(0);
    clickContainer->addChild(clickTableQuad);
    clickGarbageQuad = new Quad(Global::WIDTH * Config::CONFIG_TABLE_GARBAGE_WIDTH_PERCENT,
                                Global::HEIGHT * Config::CONFIG_TABLE_GARBAGE_HEIGHT_PERCENT, Qt::white);
    clickGarbageQuad->setAlpha(0);
    clickContainer->addChild(clickGarbageQuad);
}

void GameBuracoScreen::initializeMount()
{
    mount = new Mount;
    mountContainer->addChild(mount);
    mount->setPos(Global::WIDTH * Config::CONFIG_MOUNT_X_PERCENT, Global::HEIGHT * Config::CONFIG_MOUNT_Y_PERCENT);
}

// Both dead piles are single face-down cards that orientationLayout() puts on the same spot; the
// first is turned by 90 degrees, so that both can be seen. The two balls stay hidden until
// deadBought() colours them for whoever took the pile.
void GameBuracoScreen::initializeDeads()
{
    deadShadow = TableImages::image(QStringLiteral("deadShadow"), Card::CARD_WIDTH, Card::CARD_HEIGHT, deadsContainer);
    deadShadow->setPivot(deadShadow->localBounds().width() / 2, deadShadow->localBounds().height() / 2);
    dead1 = new Card(QStringLiteral("XX"), true);
    dead1->setRotation(Utils::degreesToRadians(90));
    deadsContainer->addChild(dead1);
    dead2 = new Card(QStringLiteral("XX"), true);
    deadsContainer->addChild(dead2);
    dead1Ball = TableImages::image(QStringLiteral("ball_red"), 8, 8, deadsContainer);
    dead2Ball = TableImages::image(QStringLiteral("ball_red"), 8, 8, deadsContainer);
    for (Image *b : {dead1Ball.data(), dead2Ball.data()}) {
        b->setPivot(b->localBounds().width() / 2, b->localBounds().height() / 2);
        b->setVisible(false);
    }
}

void GameBuracoScreen::initializeTurnIndicators()
{
    for (const QString &seatLetter : {QStringLiteral("N"), QStringLiteral("S"), QStringLiteral("L"), QStringLiteral("O")}) {
        QPointer<TurnIndicator> *slot = seatLetter == QLatin1String("N")   ? &playerTurnInticatorN
                                        : seatLetter == QLatin1String("S") ? &playerTurnInticatorS
                                        : seatLetter == QLatin1String("L") ? &playerTurnInticatorL
                                                                           : &playerTurnInticatorO;
        bool visible = false;
        // resize() calls this in the middle of a turn too. The old strip's visibility is carried
        // over to the new one, or the mark of whose turn it is would vanish with a turned screen.
        if (*slot) {
            visible = (*slot)->isVisible();
            // Made anew at every layout: the old strip goes for good.
            delete slot->data();
        }
        auto *t = new TurnIndicator(seatLetter);
        t->setVisible(visible);
        t->setTouchable(false);
        turnIndicatorContainer->addChild(t);
        *slot = t;
    }
}

void GameBuracoScreen::initializeTutorial()
{
    if (extras)
        extras->buildTutorial(this, tutorialContainer);
}

// Both shadows start hidden and let touches through. gameOver() shows one of them over a side's
// melds, and hideHighlightWinners() hides both again.
void GameBuracoScreen::initializeShadowTableGames()
{
    myGamesShadow = new Quad(Global::WIDTH, Global::HEIGHT, Qt::black);
    opponentGamesShadow = new Quad(Global::WIDTH, Global::HEIGHT, Qt::black);
    for (Quad *q : {myGamesShadow.data(), opponentGamesShadow.data()}) {
        q->setAlpha(0.4);
        q->setVisible(false);
        q->setTouchable(false);
        shadowTableContainer->addChild(q);
    }
}

void GameBuracoScreen::initializeScoreInfo()
{
    myScoreInfo = new ScoreInfo(ScoreInfo::MY_SCORE);
    scoreInfoContainer->addChild(myScoreInfo);
    opponentScoreInfo = new ScoreInfo(ScoreInfo::OPPONENT_SCORE);
    scoreInfoContainer->addChild(opponentScoreInfo);
    // Right-aligned by the width of the badge's background; orientationLayout() repeats this for a
    // changed screen width.
    opponentScoreInfo->setPos(Global::WIDTH - opponentScoreInfo->backgroundColor->width(), 0);
}

// Badges of an earlier call are deleted first. The loop is free to do so because seats() returns a
// list of its own. Just the north seat, the partner with four players and the opponent with two,
// is visible from the start; connectCompleted() shows the side seats when there are four players.
void GameBuracoScreen::initializePlayerInfo(int totalPlayers)
{
    for (PlayerInfo *old : seats())
        delete old;
    playerInfoN = new PlayerInfo(QStringLiteral("N"), totalPlayers);
    playerInfoS = new PlayerInfo(QStringLiteral("S"), totalPlayers);
    playerInfoL = new PlayerInfo(QStringLiteral("L"), totalPlayers);
    playerInfoO = new PlayerInfo(QStringLiteral("O"), totalPlayers);
    for (PlayerInfo *p : seats())
        playerInfoContainer->addChild(p);
    playerInfoS->setVisible(false);
    playerInfoL->setVisible(false);
    playerInfoO->setVisible(false);
}

// The local bar goes into a layer above the hand, the other three into one below the player
// badges. They are made in connectCompleted() and not with the badges, so that maxPlayers() can
// already go by the game object if it has been set.
void GameBuracoScreen::initializeTurnTimerBars()
{
    for (TurnTimerBar *old : {turnBarN.data(), turnBarS.data(), turnBarL.data(), turnBarO.data()})
        delete old;
    const int max = maxPlayers();
    turnBarN = new TurnTimerBar(QStringLiteral("N"), max);
    turnBarS = new TurnTimerBar(QStringLiteral("S"), max);
    turnBarL = new TurnTimerBar(QStringLiteral("L"), max);
    turnBarO = new TurnTimerBar(QStringLiteral("O"), max);
    TurnBarContainer->addChild(turnBarS);
    for (TurnTimerBar *b : {turnBarN.data(), turnBarL.data(), turnBarO.data()})
        opponentTurnBarContainer->addChild(b);
}

// ---------------------------------------------------------------------------------------
// Connecting

void GameBuracoScreen::connectGame(int totalPlayers, const QString &gameType)
{
    // The timeout starts before anything is asked for, so it covers the configuration request as
    // well as the server connection after it. An older one is stopped first, or a second call
    // would leave two running and the first could cancel the new attempt.
    Scheduler::stop(_connectionTimeout);
    _connectionTimeout = Scheduler::after(this, Scheduler::delayOf(Config::CONNECTION_TIMEOUT), [this] {
        // A fired timer's handle goes back to 0 at once, here and in the other callbacks that have
        // a handle. A handle other than 0 thus means that the timer is still due, which
        // addPlayer() relies on for the countdown.
        _connectionTimeout = 0;
        cancelConnect();
    });
    // The table seats two or four. Any other count is logged and becomes 4, so a request for 3
    // seats four.
    paramTotalPlayers = totalPlayers == 2 ? 2 : 4;
    if (totalPlayers != 2 && totalPlayers != 4)
        Debug::print(QStringLiteral("GameBuracoScreen.connectGame: ") + QString::number(totalPlayers)
                     + QStringLiteral(" players is no table; 4 are seated"));
    paramGameType = gameType;
    // Offline there is no reply to wait for: the callback runs at once, inside this call. A table
    // that keeps its configuration loads the stored one, the others start from the defaults.
    if (isOffline()) {
        const BuracoServerConfigParameters config = storesServerConfig()
                                                        ? BuracoServerConfigParameters::loadStored()
                                                        : BuracoServerConfigParameters();
        getServerConfigCallback(config);
        return;
    }
    // m_connecting marks a reply as still wanted. s_configAsker is shared by the tables and
    // records whose request is on its way, so that a table which is closing does not cancel the
    // request of the one that follows it.
    m_connecting = true;
    s_configAsker = this;
    // The reply can come after the screen has been deleted, so the lambda holds a guarded pointer
    // instead of this.
    QPointer<GameBuracoScreen> self(this);
    const QString user = Global::siteUser ? Global::siteUser->getUsername() : QString();
    BuracoServerConfigHandler::getServerConfig(Config::APP_VERSION, user, gameLetter(),
                                               [self](const BuracoServerConfigParameters &config) {
                                                   // A reply for a screen that is gone or gave up is dropped.
                                                   if (!self || self->m_tornDown || !self->m_connecting) {
                                                       Debug::print(QStringLiteral("GameBuracoScreen: late configuration reply dropped"));
                                                       return;
                                                   }
                                                   self->getServerConfigCallback(config);
                                               });
}

void GameBuracoScreen::getServerConfigCallback(const BuracoServerConfigParameters &config)
{
    m_connecting = false;
    if (s_configAsker == this)
        s_configAsker = nullptr;
    // What is stored here is what connectGame() loads for a later offline game at this kind of
    // table.
    if (storesServerConfig())
        config.store();
    serverConfigParameters = config;
    // The badges are made for the requested count before resize(), because resize() is what gives
    // them their places.
    initializePlayerInfo(paramTotalPlayers);
    resize();
    if (Global::server) {
        // Only one table plays at a time: a facade left by another table goes first.
        Global::server->ignoreNextRoomDisconnect();
        Global::server->destroy();
        // deleteLater() leaves the object alive until the event loop runs again, so a call that is
        // still inside the old facade can return. The same three steps, in the same order, are
        // used wherever a facade is dropped.
        Global::server->deleteLater();
    }
    Global::server = new Server(config.gameServerAddress());
    const QString user = Global::siteUser ? Global::siteUser->getUsername() : QString();
    const QString password = Global::siteUser ? Global::siteUser->getPassword() : QString();
    Global::server->connectAndPlay(user, password, false, gameLetter(), paramGameType, paramTotalPlayers, this,
                                   QVariant());
}

// With no asker on record the cancel goes out as well, since no other table's request can be lost
// by it.
void GameBuracoScreen::cancelOwnConfigRequest()
{
    // Another table may have asked since; its request stays.
    if (s_configAsker == this || !s_configAsker) {
        BuracoServerConfigHandler::cancel();
        s_configAsker = nullptr;
    }
}

// Gives up connecting: drops the request, the timeout and the server, goes home and offers the
// same table offline. Letter, player count and beat type are copied before "home" is shown,
// because that may be the end of this screen. The button's lambda therefore holds just these
// copies and a guarded navigator, and no pointer to the table.
void GameBuracoScreen::cancelConnect()
{
    m_connecting = false;
    cancelOwnConfigRequest();
    Scheduler::stop(_connectionTimeout);
    _connectionTimeout = 0;
    if (Global::server) {
        Global::server->ignoreNextRoomDisconnect();
        Global::server->destroy();
        Global::server->deleteLater();
        Global::server = nullptr;
    }
    // The retry plays this very table offline: its game, players and beat type.
    const QString letter = gameLetter();
    const int totalPlayers = paramTotalPlayers;
    const QString beatType = paramGameType;
    QPointer<ScreenNavigator> nav = owner();
    if (nav)
        nav->showScreen(QStringLiteral("home"));
    // This popup is not passed to keepPopup(): teardown() disposes of kept popups, and this one
    // has to outlast the table it offers to replace.
    AlertPopup::show(QStringLiteral("Não foi possível conectar-se ao servidor, por favor tente novamente mais tarde ou "
                                    "jogue Offline"),
                     QStringLiteral("Atenção"),
                     {{QStringLiteral("Jogar"), ButtonFactory::GREEN_BUTTON,
                       [nav, letter, totalPlayers, beatType] {
                           // Offline mode is switched on before the new table is made, because its
                           // connectGame() asks isOffline() to choose between the stored or
                           // default configuration and a request to the server.
                           OfflineServerAccess::instance()->startOffline();
                           if (!nav)
                               return;
                           auto *table = qobject_cast<GameBuracoScreen *>(nav->showScreen(screenOfGame(letter)));
                           if (!table)
                               return;
                           // Remembers that offline play came from a failed connection. teardown()
                           // passes the opposite of this flag to leaveTable(), so such a table
                           // hands over false where a table without the flag hands over true.
                           table->offlineBySmoothDisconnection = true;
                           table->connectGame(totalPlayers, beatType);
                       }},
                      {QStringLiteral("Cancelar"), ButtonFactory::WHITE_BUTTON, {}}});
}

void GameBuracoScreen::connectCompleted()
{
    // The attempt has succeeded; if the timeout ran on, cancelConnect() would throw the player out
    // of a working table.
    Scheduler::stop(_connectionTimeout);
    _connectionTimeout = 0;
    // With two players the side seats stay as initializePlayerInfo() left them, hidden.
    if (maxPlayers() == 4) {
        if (playerInfoO)
            playerInfoO->setVisible(true);
        if (playerInfoL)
            playerInfoL->setVisible(true);
    }
    myAccumulatedPoints = opponentAccumulatedPoints = 0;
    if (gameObject && gameObject->getMaxPoints() > 0) {
        myScoreInfo->updateAccumulatedScore(0, gameObject->getMaxPoints());
        opponentScoreInfo->updateAccumulatedScore(0, gameObject->getMaxPoints());
    }
    if (extras)
        extras->buildChat(this, gameObject, chatContainer);
    if (header && header->buttonChat)
        header->buttonChat->setEnabled(true);
    initializeTurnTimerBars();
    updateWarningPopup();
    // Offline the free seats are filled at once: a table for four gets 3 robots, a table for two
    // gets 1. Adding a robot may call back into this screen, so the loop tests on each round that
    // it still exists.
    if (isOffline()) {
        QPointer<GameBuracoScreen> self(this);
        const int robots = maxPlayers() - 1;
        for (int i = 0; i < robots && self; ++i)
            OfflineServerAccess::instance()->addRobot();
        if (!self)
            return;
    }
    if (Global::musicManager)
        Global::musicManager->stopAllSounds();
    resize();
}

// ---------------------------------------------------------------------------------------
// Seating

QList<PlayerInfo *> GameBuracoScreen::seats() const
{
    // Collects the badges that exist, in the order S, L, N, O. Before initializePlayerInfo() the
    // list is empty, so loops over it need no null checks.
    QList<PlayerInfo *> out;
    for (PlayerInfo *p : {playerInfoS.data(), playerInfoL.data(), playerInfoN.data(), playerInfoO.data()})
        if (p)
            out << p;
    return out;
}

// A player has two seat letters: getGameLocale(), which plays use to name the seat, and
// getGameLocaleRotate(), the place where this screen draws the player. Badges, turn marks and
// timer bars are found by the second.
PlayerInfo *GameBuracoScreen::seatOf(const std::shared_ptr<Player> &player) const
{
    return player ? getPlayerInfoByLocale(player->getGameLocaleRotate()) : nullptr;
}

void GameBuracoScreen::seat(const std::shared_ptr<Player> &player)
{
    if (PlayerInfo *w = seatOf(player))
        w->setPlayer(player);
}

// Seats a player, or refreshes the entry of one already known by the same name, and starts the
// countdown if the table is now full. Names are the key throughout: the list, the badges and the
// handler's cards are matched by them, so a player without a user object cannot be seated.
void GameBuracoScreen::addPlayer(std::shared_ptr<Player> player, bool)
{
    playSound(QStringLiteral("addPlayer"));
    if (!player || !player->getUserObj() || player->getGameLocale() == QLatin1String("E"))
        return;
    const QString name = nameOf(player);
    // A player announced twice (a join reply and its own announcement) keeps one entry.
    bool replaced = false;
    for (auto &p : players) {
        if (nameOf(p) == name) {
            // The new entry may belong to another seat, so the old badge is emptied before the
            // entry is replaced.
            if (PlayerInfo *old = getPlayerInfoByName(name))
                old->clearPlayer();
            p = player;
            replaced = true;
            break;
        }
    }
    if (!replaced)
        players.append(player);
    // Once the local player is known, all badges are emptied and filled again from the list by
    // drawn seat. For anybody else just that player's own badge changes.
    if (player->itsMe() || (Global::player && nameOf(Global::player) == name)) {
        Global::player = player;
        for (PlayerInfo *w : seats())
            w->clearPlayer();
        for (const auto &p : players)
            seat(p);
    } else {
        seat(player);
    }
    // A repeated announcement while the countdown runs changes no count and starts no
    // second countdown.
    if (replaced && (startGameCountdownTimeout || startGameTimeout))
        return;
    updateWarningPopup();
    verifyIfCanStartGame();
}

// A missing player ends the countdown, which needs a full table. The entry and the badge are found
// by name. fromServer is false when changePlayer() calls, because a replacement follows at once
// and no waiting popup should appear in between.
void GameBuracoScreen::removePlayer(std::shared_ptr<Player> player, bool fromServer)
{
    stopCountdown();
    const QString name = nameOf(player);
    if (PlayerInfo *w = getPlayerInfoByName(name))
        w->clearPlayer();
    players.erase(std::remove_if(players.begin(), players.end(), [&](const auto &p) { return nameOf(p) == name; }),
                  players.end());
    // If one of four players leaves, the popup reads "Aguardando jogadores 3/4".
    if (fromServer && int(players.size()) < maxPlayers()) {
        WaitingPopup::hide();
        _waitingPlayersPopup = WaitingPopup::show(QStringLiteral("Aguardando jogadores ") + QString::number(players.size())
                                                      + QStringLiteral("/") + QString::number(maxPlayers()),
                                                  connectingContainer, {}, -1);
    }
}

// Swaps a player without losing the hand in play. The handler keeps cards by player name, so the
// list moves to the new name. The names in deadBuyers change too; otherwise hasDeadAvailable()
// would believe that a side which has taken its dead pile may still take one.
void GameBuracoScreen::changePlayer(std::shared_ptr<Player> leaving, std::shared_ptr<Player> replacing, int)
{
    removePlayer(leaving, false);
    addPlayer(replacing);
    const QString from = nameOf(leaving);
    const QString to = nameOf(replacing);
    if (cardHandler && cardHandler->cards.contains(from))
        cardHandler->cards.insert(to, cardHandler->cards.take(from));
    for (QString &d : deadBuyers)
        if (d == from)
            d = to;
}

// From here on maxPlayers() goes by this object's count if that is above 0, and the match's target
// score is read from it.
void GameBuracoScreen::setGameObject(std::shared_ptr<GameObjectTO> g)
{
    gameObject = std::move(g);
    if (_gameWatermark)
        _gameWatermark->setGameObject(gameObject);
}

void GameBuracoScreen::showWaiting(const QString &text)
{
    _waitingPlayersPopup = WaitingPopup::show(text, connectingContainer, {}, -1);
}

void GameBuracoScreen::removeWaiting()
{
    if (_waitingPlayersPopup)
        _waitingPlayersPopup->close();
    _waitingPlayersPopup = nullptr;
}

void GameBuracoScreen::updateWarningPopup()
{
    if (!gameObject || !_waitingPlayersPopup || _gameStarted)
        return;
    _waitingPlayersPopup->updateMessage(QStringLiteral("Aguardando jogadores ") + QString::number(players.size())
                                        + QStringLiteral("/") + QString::number(maxPlayers()));
}

void GameBuracoScreen::stopCountdown()
{
    Scheduler::stop(startGameCountdownTimeout);
    Scheduler::stop(startGameTimeout);
    startGameCountdownTimeout = 0;
    startGameTimeout = 0;
}

// Starts the countdown once the seats are full and no hand is running. Online clients show it, but
// the deal is asked for by one of them alone: the player at seat N. Offline this client deals.
void GameBuracoScreen::verifyIfCanStartGame(bool fromRestart)
{
    // The result panel of the last hand is closed before the test below, so it goes even when the
    // table is not full and no countdown starts.
    if (gameOverPopup) {
        LumpavetaPopupManager::removePopup(gameOverPopup);
    }
    if (_gameStarted || int(players.size()) < maxPlayers())
        return;
    stopCountdown();
    // Online a restart leaves 10 seconds, a first start or a next hand 3. Offline the count is 3
    // in either case.
    countdown = fromRestart && !isOffline() ? 10 : 3;
    const bool dealer = isOffline() || (Global::player && Global::player->getGameLocale() == QLatin1String("N"));
    if (dealer)
        startGameTimeout = Scheduler::after(this, qint64(countdown) * 1000, [this] {
            startGameTimeout = 0;
            startDeal();
        });
    const QString text = QStringLiteral("Iniciando partida em ");
    if (_waitingPlayersPopup)
        _waitingPlayersPopup->updateMessage(text + QString::number(countdown));
    else
        showWaiting(text + QString::number(countdown));
    // With a count of 3 the ticks show 2 and 1, and the third closes the popup. The dealer's timer
    // of 3 x 1000 ms is due at the same moment; if it comes first, startDeal() stops these ticks
    // and startGame() removes the popup.
    startGameCountdownTimeout = Scheduler::every(this, 1000, [this, text] {
        --countdown;
        if (countdown <= 0) {
            Scheduler::stop(startGameCountdownTimeout);
            startGameCountdownTimeout = 0;
            removeWaiting();
            return;
        }
        if (_waitingPlayersPopup)
            _waitingPlayersPopup->updateMessage(text + QString::number(countdown));
        else if (!_gameStarted)
            showWaiting(text + QString::number(countdown));
    });
}

void GameBuracoScreen::startDeal()
{
    // Set before the server is called: while the flag is up, verifyIfCanStartGame() returns early,
    // so a player announced during the calls cannot set off a second countdown.
    _gameStarted = true;
    Scheduler::stop(startGameCountdownTimeout);
    startGameCountdownTimeout = 0;
    if (!Global::server)
        return;
    // callStartGame() may come back into this screen and end it or its server, so both are tested
    // again before the cards are asked for.
    QPointer<GameBuracoScreen> self(this);
    Global::server->callStartGame();
    if (!self || !Global::server)
        return;
    // The origin is set after callStartGame(), because clearTable(), which startGame() runs,
    // empties it. It tells distributeMyCards() where the 11 dealt cards start their flight.
    currentBuyOrigin = QStringLiteral("mount");
    Global::server->callSimulateServerSort(11, QStringLiteral("all"), false);
}

void GameBuracoScreen::startGame()
{
    // The start time in milliseconds serves as the match's id. It goes to the ads and to the log
    // here, and gameOver() logs the end under the same id.
    _matchID = QString::number(QDateTime::currentMSecsSinceEpoch());
    AdsManager::setMatchID(_matchID);
    MetricManager::sendLog(QStringLiteral("START_GAME"), _matchID);
    AnalyticsManager::startGame();
    clearTable();
    for (Button *b : {expandButton.data(), sortButton.data(), _editCards.data()})
        if (b)
            b->setVisible(true);
    if (expandBackground)
        expandBackground->setVisible(true);
    if (gameOverPopup)
        LumpavetaPopupManager::removePopup(gameOverPopup);
    gameOverPopup = nullptr;
    // The hand is on: neither the countdown nor this client's own deal may run again.
    stopCountdown();
    removeWaiting();
    _gameStarted = true;
    playSound(QStringLiteral("startgame"));
    for (PlayerInfo *w : seats())
        w->hideWinnerHighlight();
    // The partner hint is for the first game with four players. The flag is stored even if there
    // are no extras to show the hint.
    if (maxPlayers() == 4 && !SharedObjectManager::getData(SharedObjectManager::SHARED_PARTNER_TUTORIAL).toBool()) {
        if (extras)
            extras->showPartnerTutorial(tutorialContainer);
        SharedObjectManager::setData(SharedObjectManager::SHARED_PARTNER_TUTORIAL, true);
    }
}

// Begins a new match: both totals go back to 0 and the countdown is asked for as a restart.
// playAgain() differs in both points, as it deals another hand of the same match and leaves the
// totals alone.
void GameBuracoScreen::reStart()
{
    clearTable();
    myAccumulatedPoints = opponentAccumulatedPoints = 0;
    if (gameObject && gameObject->getMaxPoints() > 0) {
        myScoreInfo->updateAccumulatedScore(0, gameObject->getMaxPoints());
        opponentScoreInfo->updateAccumulatedScore(0, gameObject->getMaxPoints());
    }
    verifyIfCanStartGame(true);
}

void GameBuracoScreen::playAgain()
{
    clearTable();
    verifyIfCanStartGame(false);
}

// ---------------------------------------------------------------------------------------
// Leaving

void GameBuracoScreen::backToHome()
{
    // The dialog is kept so that it goes when the table does. Its button still tests the screen,
    // which may be gone by the time it is tapped.
    QPointer<GameBuracoScreen> self(this);
    AlertPopup *alert = AlertPopup::show(QStringLiteral("Deseja sair?"), QStringLiteral("Sair"),
                                         {{QStringLiteral("SIM"), ButtonFactory::RED_BUTTON,
                                           [self] {
                                               if (self)
                                                   self->backToHomeConfirm();
                                           }},
                                          {QStringLiteral("NÃO"), ButtonFactory::WHITE_BUTTON, {}}});
    keepPopup(alert);
}

// Stops the timeout, so that cancelConnect() cannot open its popup over the home screen. The
// cleaning up is not done here: teardown() runs when the screen leaves the stage.
void GameBuracoScreen::backToHomeConfirm()
{
    Scheduler::stop(_connectionTimeout);
    _connectionTimeout = 0;
    if (Global::screenNavigatorTransition)
        Global::screenNavigatorTransition->skipNextTransition = true;
    if (ScreenNavigator *nav = owner())
        nav->showScreen(QStringLiteral("home"));
}

// The entries are guarded pointers that turn null when a popup is deleted. Dropping those first
// keeps the list from growing with each dialog that is opened and closed.
void GameBuracoScreen::keepPopup(Sprite *popup)
{
    m_popups.removeAll(nullptr);
    m_popups << popup;
}

void GameBuracoScreen::onRemovedFromStage()
{
    Screen::onRemovedFromStage();
    teardown();
}

// Runs when the screen leaves the stage or is destroyed, whichever comes first; m_tornDown turns
// the second call into nothing. The flag stays set, and late configuration replies and friend
// requests are dropped by it.
void GameBuracoScreen::teardown()
{
    if (m_tornDown)
        return;
    m_tornDown = true;
    m_connecting = false;
    cancelOwnConfigRequest();
    // Cancels the timers by owner, which also reaches those whose handle is not kept, such as the
    // vibration or the end of the winner highlight. The handles are then set to 0, as nothing is
    // due any more.
    Scheduler::instance()->cancelAll(this);
    _connectionTimeout = startGameTimeout = startGameCountdownTimeout = 0;
    removeWaiting();
    AutoClosePopup::hide();
    if (gameOverPopup)
        LumpavetaPopupManager::removePopup(gameOverPopup);
    for (const QPointer<Sprite> &p : m_popups)
        if (p)
            p->dispose();
    m_popups.clear();
    if (isOffline())
        OfflineServerAccess::instance()->leaveTable(!offlineBySmoothDisconnection);
    // The next table may already have put its own server into Global::server, so this one is
    // closed only if it still belongs to this screen.
    if (Global::server && Global::server->gameScreen() == this) {
        Global::server->ignoreNextRoomDisconnect();
        Global::server->destroy();
        Global::server->deleteLater();
        Global::server = nullptr;
    }
}

// ---------------------------------------------------------------------------------------
// Lookups

std::shared_ptr<Player> GameBuracoScreen::getPlayerByName(const QString &userName) const
{
    for (const auto &p : players)
        if (nameOf(p) == userName)
            return p;
    return nullptr;
}

PlayerInfo *GameBuracoScreen::getPlayerInfoByLocale(const QString &locale) const
{
    return ofSeat(locale, playerInfoN, playerInfoS, playerInfoL, playerInfoO);
}

// An empty name finds nothing; it could otherwise match the badge of an unoccupied seat and hand
// back a seat that is nobody's.
PlayerInfo *GameBuracoScreen::getPlayerInfoByName(const QString &userName) const
{
    if (userName.isEmpty())
        return nullptr;
    for (PlayerInfo *w : seats())
        if (w->getPlayerName() == userName)
            return w;
    return nullptr;
}

// Searches by the seat letter that plays carry, not by the drawn seat. insertNewCardGame() needs
// this one, because its seat argument is a getGameLocale() letter.
PlayerInfo *GameBuracoScreen::getPlayerInfoByOriginalGameLocale(const QString &locale) const
{
    for (PlayerInfo *w : seats())
        if (w->getPlayer() && w->getPlayer()->getGameLocale() == locale)
            return w;
    return nullptr;
}

// With four players the partner is drawn opposite, at N. With two players N is the opponent, so
// the result is empty. Callers test for that before comparing, or an event without a name would be
// taken for the partner's.
QString GameBuracoScreen::getPartnerName() const
{
    if (maxPlayers() != 4 || !playerInfoN)
        return QString();
    return playerInfoN->getPlayerName();
}

std::shared_ptr<Player> GameBuracoScreen::getPlayerInfoPlayerByName(const QString &userName)
{
    PlayerInfo *w = getPlayerInfoByName(userName);
    return w ? w->getPlayer() : nullptr;
}

TurnIndicator *GameBuracoScreen::turnIndicatorOf(const QString &locale) const
{
    return ofSeat(locale, playerTurnInticatorN, playerTurnInticatorS, playerTurnInticatorL, playerTurnInticatorO);
}

TurnTimerBar *GameBuracoScreen::turnBarOf(const QString &locale) const
{
    return ofSeat(locale, turnBarN, turnBarS, turnBarL, turnBarO);
}

// ---------------------------------------------------------------------------------------
// Events

int GameBuracoScreen::cappedCount(int count, const char *what)
{
    // Brings a count from the server into the range 0 to MAX_CARDS: a larger one is logged and
    // cut, a negative one becomes 0. cardBought() makes one sprite for each missing card, so an
    // unbounded count would flood the table. The second argument just names the count in the log.
    if (count > MAX_CARDS) {
        Debug::print(QStringLiteral("GameBuracoScreen: ") + QString::fromLatin1(what) + QStringLiteral(" of ")
                     + QString::number(count) + QStringLiteral(" cards is more than a deck; ")
                     + QString::number(MAX_CARDS) + QStringLiteral(" shown"));
        return MAX_CARDS;
    }
    return std::max(count, 0);
}

// Sends an event to its handler by type, then applies the score it carries and finally its second
// event, which takes the same path again. One message can so hold a chain of events, worked off
// from the outside in. "playerReturned" is logged and leaves before the score and the second
// event.
void GameBuracoScreen::notifyEvent(std::shared_ptr<EventObjectTO> event)
{
    if (!event)
        return;
    QPointer<GameBuracoScreen> self(this);
    const QString type = event->getEventType();
    if (type == QLatin1String("nextPlayerToPlay")) {
        nextPlayerToPlay(event->getPlayerName());
    } else if (type == QLatin1String("distributeAllCards")) {
        distributeAllCards();
    } else if (type == QLatin1String("totalMountCards")) {
        if (mount)
            mount->updateTotalMountCards(cappedCount(event->getTotalCards(), "stock count"));
    } else if (type == QLatin1String("cardBought")) {
        // The local player's own draw is skipped: those cards come face up through
        // distributeMyCards(), and adding face-down ones here would count them twice.
        if (event->getPlayerName() != nameOf(Global::player)) {
            lastBuyer = event->getPlayerName();
            const CardPosition origin = mount ? CardPosition(mount->x(), mount->y(), mount->rotation(), 1)
                                              : CardPosition();
            cardBought(event->getPlayerName(), event->getActualCards(), origin);
        }
    } else if (type == QLatin1String("dead1Bought")) {
        deadBought(1, event->getPlayerName());
    } else if (type == QLatin1String("dead2Bought")) {
        deadBought(2, event->getPlayerName());
    } else if (type == QLatin1String("gameOver")) {
        gameOver(*event);
    } else if (type == QLatin1String("gameOverMissingPoints")) {
        gameOverMissingPoints(*event);
    } else if (type == QLatin1String("playerReturned")) {
        Debug::print(QStringLiteral("GameBuracoScreen: playerReturned ") + event->getPlayerName());
        return;
    }
    // A handler may have ended the screen. The score and the second event both use members, so
    // they need it alive.
    if (!self)
        return;
    updateScoreFromServer(*event);
    if (auto second = event->getSecondEventObject())
        notifyEvent(second);
}

// Points of 0 are read as "no score in this event" and leave the badge as it is; clearTable() is
// what sets it back to 0. The partner's points go to our badge, those of anybody else to the
// opponents'.
void GameBuracoScreen::updateScoreFromServer(const EventObjectTO &event)
{
    if (event.getPlayerName().isEmpty() || event.getCardGamePoints() == 0)
        return;
    const QString name = event.getPlayerName();
    const bool mine = name == nameOf(Global::player) || (!getPartnerName().isEmpty() && name == getPartnerName());
    if (ScoreInfo *badge = mine ? myScoreInfo.data() : opponentScoreInfo.data())
        badge->updateScore(event.getCardGamePoints());
}

// The extras hear of a step just when it changes, so that a hint does not begin again. The timers
// are set again on each call, even for the same step, which gives the player the full time anew.
void GameBuracoScreen::setCurrentGameStep(const QString &step)
{
    const bool changed = step != _currentGameStep;
    _currentGameStep = step;
    if (changed && extras)
        extras->initStep(step);
    verifyTurnTimer();
}

// Puts reminder, automatic plays, local timer bar and glow in line with the current step. What the
// last step left running is stopped first, so that no reminder to draw comes up once the card has
// been drawn.
void GameBuracoScreen::verifyTurnTimer()
{
    Scheduler::stop(_timeToShowMyTurnMessage);
    _timeToShowMyTurnMessage = 0;
    // Another message may have taken this toast's place since; that one must not be closed, so the
    // toast shown now is compared with the remembered one.
    if (_autoCloseMyTurnMessage && AutoClosePopup::current() == _autoCloseMyTurnMessage.data())
        AutoClosePopup::hide();
    _autoCloseMyTurnMessage = nullptr;
    const bool offline = isOffline();
    automaticPlays.verify(_currentGameStep, !offline);
    if (_currentGameStep == GAME_STEP_BUY_CARD) {
        // Offline the bar gets a huge time in place of the configured one, so a player alone with
        // robots is not hurried.
        if (turnBarS)
            turnBarS->startTimer(offline ? 999999999.0 : double(Config::CONFIG_TIME_TO_BUY_CARD));
        // The reminder after 6.5 seconds is for players who have drawn from the stock before:
        // mountClicked() stores this flag on the first draw. Until then the tutorial's pointer
        // does this work.
        if (SharedObjectManager::getData(QStringLiteral("tutorialBuyCard")).toBool() && _gameStarted)
            _timeToShowMyTurnMessage = Scheduler::after(this, 6500, [this] {
                _timeToShowMyTurnMessage = 0;
                showMyTurnMessage();
            });
        showMountAndGarbageGlow();
    } else if (_currentGameStep == GAME_STEP_PUT_GAME_OR_DISCARD) {
        if (turnBarS)
            turnBarS->startTimer(offline ? 999999999.0 : double(Config::CONFIG_TIME_TO_DISCARD_CARD));
        hideMountAndGarbageGlow();
    }
}

// The time given is so long that the toast stays up for the whole step. It is remembered so that
// verifyTurnTimer() can close it when the step changes.
void GameBuracoScreen::showMyTurnMessage()
{
    lastMessage = QStringLiteral("Compre do monte ou do lixo");
    _autoCloseMyTurnMessage = AutoClosePopup::show(lastMessage, 2147483647, -1, -1, autoCloseContainer);
}

// The stock glows in any case, the pile just when it holds cards. The pile is laid out first, so
// that the width read below is its present one. The glow is made on first use and later just
// resized and shown.
void GameBuracoScreen::showMountAndGarbageGlow()
{
    if (mount)
        mount->setGlow();
    if (!cardHandler || cardHandler->garbage.isEmpty() || !garbageGlowContainer)
        return;
    cardHandler->reorganizeGarbage();
    const double sf = Global::SCALEFACTOR;
    const int w = int(cardHandler->getGarbageWidth() + 6 * sf);
    const int h = int(Card::CARD_HEIGHT * sf + 6 * sf);
    if (!garbageGlow) {
        garbageGlow = new GlowAnimation(w, h);
        garbageGlowContainer->addChild(garbageGlow);
    }
    static_cast<GlowAnimation *>(garbageGlow.data())->updateSize(w, h);
    // The glow is 6 scaled units larger than the cards in both directions. It starts 3 units to
    // the left of the first card's edge and is centred on the pile's line, which leaves a margin
    // of 3 on each side. resize() does the same sum, so change both together.
    garbageGlow->setPos(int(Global::WIDTH * Config::CONFIG_GARBAGE_X_PERCENT()) - Card::CARD_WIDTH * sf / 2 - 3 * sf,
                        int(Global::HEIGHT * Config::CONFIG_GARBAGE_Y_PERCENT) - h / 2.0);
    garbageGlow->setVisible(true);
}

void GameBuracoScreen::hideMountAndGarbageGlow()
{
    if (mount)
        mount->unsetGlow();
    if (garbageGlow)
        garbageGlow->setVisible(false);
}

// Hands the turn on. The marks and bars of all four seats are switched off before the new player
// is looked up, so an unknown name leaves nobody marked instead of the player whose turn is over.
void GameBuracoScreen::nextPlayerToPlay(const QString &playerName)
{
    currentPlayerOnTurn = playerName;
    lastBuyer.clear();
    for (const QString &s : kSeats) {
        if (TurnIndicator *t = turnIndicatorOf(s))
            t->setVisible(false);
        if (TurnTimerBar *b = turnBarOf(s))
            b->stopTimer();
    }
    const auto player = getPlayerByName(playerName);
    if (!player) {
        Debug::print(QStringLiteral("GameBuracoScreen.nextPlayerToPlay: ") + playerName + QStringLiteral(" is not seated"));
        return;
    }
    const QString seatLetter = player->getGameLocaleRotate();
    if (TurnIndicator *t = turnIndicatorOf(seatLetter))
        t->setVisible(true);
    const bool offline = isOffline();
    TurnTimerBar *bar = turnBarOf(seatLetter);
    if (player->itsMe()) {
        // The turn start runs the local bar with the drawing step.
        startMyTurn();
    } else {
        setCurrentGameStep(GAME_STEP_NOT_YOUR_TURN);
        // Another player's turn is shown as one span, the drawing time plus the discarding time.
        // The local player gets a bar for each of the two steps, started in verifyTurnTimer().
        if (bar)
            bar->startTimer(offline ? 999999999.0
                                    : double(Config::CONFIG_TIME_TO_BUY_CARD) + double(Config::CONFIG_TIME_TO_DISCARD_CARD));
    }
    removeWaiting();
}

void GameBuracoScreen::distributeMyCards(const QStringList &cardCodes)
{
    // Brings dealt or drawn cards into the local hand, face up and ready for taps.
    // currentBuyOrigin, set when the cards were asked for, decides where they fly from.
    if (!cardHandler || !Global::player)
        return;
    lastBuyer = nameOf(Global::player);
    CardPosition origin;
    // An empty origin, or a dead pile that no longer exists, falls back to the stock, which is
    // then also told that a card has left. The origin is cleared after use, so it cannot send the
    // next draw off from a dead pile.
    if (currentBuyOrigin == QLatin1String("dead1") && dead1) {
        origin = CardPosition(dead1->x(), dead1->y(), dead1->rotation(), 1);
    } else if (currentBuyOrigin == QLatin1String("dead2") && dead2) {
        origin = CardPosition(dead2->x(), dead2->y(), dead2->rotation(), 1);
    } else if (mount) {
        origin = CardPosition(mount->x(), mount->y(), mount->rotation(), 1);
        mount->cardBuyed();
    }
    currentBuyOrigin.clear();
    QList<Card *> cards;
    // mid() cuts the list at MAX_CARDS, so an overlong message cannot fill the table with sprites;
    // the cut is logged below.
    for (const QString &code : cardCodes.mid(0, MAX_CARDS)) {
        auto *c = new Card(code);
        cards << c;
    }
    if (cardCodes.size() > MAX_CARDS)
        Debug::print(QStringLiteral("GameBuracoScreen.distributeMyCards: more cards than a deck; ")
                     + QString::number(MAX_CARDS) + QStringLiteral(" shown"));
    // The cards enter the hand's layer first, so that they start their flight at the origin.
    for (Card *c : cards)
        myHandContainer->addChild(c);
    cardHandler->distributeCardsToPlayer(Global::player, cards, &origin);
    for (Card *c : cards) {
        c->setBuyed();
        QPointer<Card> card(c);
        // The lambda holds the card through a guarded pointer, because the hand can be cleared,
        // and the card with it, while the connection is still there.
        connect(c, &Sprite::tapped, this, [this, card] {
            if (card)
                cardClicked(card);
        });
        // A card dragged further than its width: the table plays by taps.
        connect(c, &Sprite::touched, this, [this, card](TouchEvent *e) {
            if (!card || !e)
                return;
            // The start of the touch is kept on the card itself as two properties. At the end the
            // straight distance counts: 30 across and 40 down make 50 units, and the hint comes if
            // that is more than one scaled card width. isValid() leaves out a touch whose
            // beginning this card did not see.
            if (e->phase == TouchEvent::Began) {
                card->setProperty("touchBeganX", e->scenePos.x());
                card->setProperty("touchBeganY", e->scenePos.y());
            } else if (e->phase == TouchEvent::Ended && _currentGameStep != GAME_STEP_NOT_YOUR_TURN
                       && card->property("touchBeganX").isValid()) {
                const QPointF from(card->property("touchBeganX").toDouble(), card->property("touchBeganY").toDouble());
                if (QLineF(from, e->scenePos).length() > Card::CARD_WIDTH * Global::SCALEFACTOR) {
                    lastMessage = QStringLiteral("Não arraste, clique");
                    AutoClosePopup::show(lastMessage, 3000, -1, Global::HEIGHT / 2 + 50 * Global::SCALEFACTOR);
                }
            }
        });
    }
    if (PlayerInfo *w = playerInfoS)
        w->updateTotalCards(cardHandler->getTotalCardsOfPlayer(Global::player));
}

// Gives the other players 11 face-down cards each, the number startDeal() asks for. Seats without
// a player are skipped, so at a table for two just N gets cards. The local hand comes separately,
// through distributeMyCards().
void GameBuracoScreen::distributeAllCards()
{
    if (!cardHandler)
        return;
    for (const QString &s : {QStringLiteral("L"), QStringLiteral("N"), QStringLiteral("O")}) {
        PlayerInfo *w = getPlayerInfoByLocale(s);
        if (!w || !w->getPlayer() || w->getPlayer()->itsMe())
            continue;
        w->updateTotalCards(11);
        QList<Card *> faceDown;
        for (int i = 0; i < 11; ++i) {
            auto *c = new Card(QStringLiteral("XX"), true);
            opponentHandContainer->addChild(c);
            faceDown << c;
        }
        const CardPosition origin = mount ? CardPosition(mount->x(), mount->y(), mount->rotation(), 1) : CardPosition();
        cardHandler->distributeCardsToPlayer(w->getPlayer(), faceDown, &origin);
    }
}

// The server sends the new size of the hand, not the number of cards drawn, so the difference is
// added. With 9 cards shown and a total of 10, one card flies in from the origin. If the total is
// not larger, no sprite is added and just the number on the badge changes.
void GameBuracoScreen::cardBought(const QString &playerName, int totalCards, const CardPosition &origin)
{
    const auto player = getPlayerByName(playerName);
    PlayerInfo *w = getPlayerInfoByName(playerName);
    if (!player || !w || !cardHandler) {
        Debug::print(QStringLiteral("GameBuracoScreen.cardBought: ") + playerName + QStringLiteral(" is not seated"));
        return;
    }
    totalCards = cappedCount(totalCards, "hand size");
    const int newCards = totalCards - cardHandler->getTotalCardsOfPlayer(player);
    if (newCards > 0) {
        QList<Card *> faceDown;
        for (int i = 0; i < newCards; ++i) {
            auto *c = new Card(QStringLiteral("XX"), true);
            opponentHandContainer->addChild(c);
            faceDown << c;
        }
        cardHandler->distributeCardsToPlayer(player, faceDown, &origin);
    }
    w->updateTotalCards(totalCards);
}

void GameBuracoScreen::insertCardToGarbage(const QString &cardCode, const QString &seat, const QString &playerName,
                                           bool isReturnCard)
{
    const auto player = getPlayerByName(playerName);
    if (!player || !cardHandler) {
        Debug::print(QStringLiteral("GameBuracoScreen.insertCardToGarbage: ") + playerName + QStringLiteral(" is not seated"));
        return;
    }
    QPointer<GameBuracoScreen> self(this);
    // A tap on a card of the pile counts as a tap on the pile. Without this the cards would be in
    // the way of the click area beneath them.
    cardHandler->insertCardToGarbage(cardCode, seat, player, isReturnCard, [self] {
        if (self)
            self->garbageClicked();
    });
    // Counted after the handler has moved the card, so the badge already shows the smaller hand.
    if (PlayerInfo *w = getPlayerInfoByName(playerName))
        w->updateTotalCards(cardHandler->getTotalCardsOfPlayer(player));
}

// Goes by drawn seats. With two players just N is against us; with four, L and O are, and N is the
// partner. A null player belongs to neither and gives false.
bool GameBuracoScreen::isMyTeam(const std::shared_ptr<Player> &player) const
{
    if (!player)
        return false;
    const QString seat = player->getGameLocaleRotate();
    if (maxPlayers() == 2)
        return seat != QLatin1String("N");
    return seat != QLatin1String("L") && seat != QLatin1String("O");
}

// Puts cards on the table as a meld, for the local player's own plays and for those of others. A
// new meld comes with a fresh id, an extension with the id of the meld it joins; the handler tells
// them apart by it. A tap on the meld later comes back through gameClicked() with that id.
void GameBuracoScreen::insertNewCardGame(const QString &cardCodes, const QString &cardGameId, const QString &seat)
{
    playSound(QStringLiteral("carta_pornamesa"));
    PlayerInfo *w = getPlayerInfoByOriginalGameLocale(seat);
    const auto player = w ? w->getPlayer() : nullptr;
    if (!player || !cardHandler) {
        Debug::print(QStringLiteral("GameBuracoScreen.insertNewCardGame: nobody at ") + seat);
        return;
    }
    const bool mine = isMyTeam(player);
    QPointer<GameBuracoScreen> self(this);
    cardHandler->insertNewCardGame(cardCodes, cardGameId, mine, player, [self](const QString &id) {
        if (self)
            self->gameClicked(id);
    });
    // A meld can empty the hand, and then a dead pile is due. verifyBuyDead() looks at the local
    // hand itself, so it may be called for a partner's meld too.
    if (mine)
        verifyBuyDead(true);
    w->updateTotalCards(cardHandler->getTotalCardsOfPlayer(player));
}

// Moves the whole pile into a player's hand. Called for the local player by garbageClicked(),
// after the server has been told, and for others when they take the pile.
void GameBuracoScreen::clearGarbage(const QString &playerName)
{
    const auto player = getPlayerByName(playerName);
    if (!player || !cardHandler) {
        Debug::print(QStringLiteral("GameBuracoScreen.clearGarbage: ") + playerName + QStringLiteral(" is not seated"));
        return;
    }
    lastBuyer = playerName;
    playSound(QStringLiteral("carta_comprar"));
    // The pile is copied before the handler clears it, because the loop below still needs the same
    // cards.
    const QList<Card *> pile = cardHandler->garbage;
    cardHandler->clearGarbage(player);
    // The local player's new cards must react to taps like the drawn ones do; in another player's
    // hand they need not.
    if (player->itsMe())
        for (Card *c : pile) {
            c->setBuyed();
            QPointer<Card> card(c);
            connect(c, &Sprite::tapped, this, [this, card] {
                if (card)
                    cardClicked(card);
            });
        }
    if (PlayerInfo *w = getPlayerInfoByName(playerName))
        w->updateTotalCards(cardHandler->getTotalCardsOfPlayer(player));
}

void GameBuracoScreen::clearGarbageFirstCard(const QString &) {}

void GameBuracoScreen::receiveMessage(const QString &message, const QString &userName, const QString &displayName)
{
    if (extras)
        extras->receiveMessage(message, userName, displayName, players);
}

void GameBuracoScreen::showFriendRequestPopup(std::shared_ptr<Player> player)
{
    Debug::print(QStringLiteral("GameBuracoScreen.showFriendRequestPopup ") + nameOf(player));
    const QString name = player ? player->getUserObjName() : QString();
    if (name.isEmpty() || m_tornDown)
        return;
    // A panel that has been taken off the scene but not yet deleted has no scene, and does not
    // stand in the way of a new one.
    if (friendRequestPopup && friendRequestPopup->scene())
        return; // one request panel at a time
    const QString photo = player->getUserObj() ? player->getUserObj()->getProfilePhoto() : QString();
    QPointer<GameBuracoScreen> self(this);
    Sprite *popup = TableSocial::instance()->makeFriendRequestPopup(this, name, photo, [self](const QString &userName) {
        if (self && Global::server)
            Global::server->callConfirmAddFriendRequest(userName);
    });
    if (!popup)
        return;
    friendRequestPopup = popup;
    LumpavetaPopupManager::addPopup(popup, false);
    keepPopup(popup);
    placeFriendshipPopup(popup);
    TableSocial::instance()->slideIn(popup);
}

// This panel becomes a child of the screen and is destroyed with it. It therefore needs no
// keepPopup(), unlike the request panel, which lives on the popup layer.
void GameBuracoScreen::showFriendRequestConfirmPopup(std::shared_ptr<Player> player)
{
    Debug::print(QStringLiteral("GameBuracoScreen.showFriendRequestConfirmPopup ") + nameOf(player));
    const QString name = player ? player->getUserObjName() : QString();
    if (name.isEmpty() || m_tornDown)
        return;
    const QString photo = player->getUserObj() ? player->getUserObj()->getProfilePhoto() : QString();
    Sprite *popup = TableSocial::instance()->makeFriendRequestConfirmPopup(this, name, photo);
    if (!popup)
        return;
    // On the table itself, not on the popup layer.
    addChild(popup);
    placeFriendshipPopup(popup);
    TableSocial::instance()->slideIn(popup);
}

// The panel's lower edge ends 10 scaled units above the hand's strip, or above the screen's bottom
// while there is no strip. With the strip at 600, a scale of 1 and a panel 100 high, its top is at
// 490.
void GameBuracoScreen::placeFriendshipPopup(Sprite *popup)
{
    const qreal bottom = expandBackground ? expandBackground->y() : Global::HEIGHT;
    popup->setY(bottom - 10 * Global::SCALEFACTOR - popup->height());
}

void GameBuracoScreen::verifySmoothDisconnection()
{
    Debug::print(QStringLiteral("GameBuracoScreen.verifySmoothDisconnection"));
    takeover.verifySmoothDisconnection();
}

// ---------------------------------------------------------------------------------------
// The table for a new hand

void GameBuracoScreen::clearTable()
{
    // Layers and handler are renewed together: a handler kept from the last hand would go on
    // naming cards that have just been removed from their layers.
    for (Sprite *l : {myGamesContainer, opponentGamesContainer, myHandContainer, opponentHandContainer, garbageContainer,
                      myGamesMarkerContainer, opponentMarkerContainer})
        if (l)
            l->removeChildren(true);
    newCardHandler();
    // currentDead is the number of the next dead pile to be taken: 1, then 2, then 0 when both are
    // gone. It also makes the "dead1" or "dead2" that buyDead() asks for.
    currentDead = 1;
    deadBuyers.clear();
    // A new hand draws from the stock; no dead pile is on its way.
    currentBuyOrigin.clear();
    deadRequestPending = false;
    // The counter is static and so is not renewed with the handler. verifyPutGame() takes the id
    // of a new meld from it.
    CardGame::cardGameCounter = 10;
    if (myScoreInfo)
        myScoreInfo->updateScore(0);
    if (opponentScoreInfo)
        opponentScoreInfo->updateScore(0);
    if (dead1) {
        // In deadBought() a dead pile can fly to the stock, taking on the stock's angle on the
        // way. The angle is set back here, the place by resize() at the end.
        dead1->setVisible(true);
        dead1->setRotation(Utils::degreesToRadians(90));
    }
    if (dead2)
        dead2->setVisible(true);
    for (Image *b : {dead1Ball.data(), dead2Ball.data()})
        if (b)
            b->setVisible(false);
    if (mount)
        mount->unsetDeadBuyer();
    hideMountAndGarbageGlow();
    if (dead1Ball && dead2Ball)
        for (Image *b : {dead1Ball.data(), dead2Ball.data()})
            b->setVisible(false);
    for (PlayerInfo *w : seats())
        w->unsetDeadBuyer();
    resize();
}

// ---------------------------------------------------------------------------------------
// Hand buttons

void GameBuracoScreen::cardClicked(Card *card)
{
    if (cardHandler)
        cardHandler->selectCard(card);
}

// toNumber is worked out before sorting, as sortMyCards() may change the pattern it is read from.
// The pattern is static, so it outlives the table, and initialize() picks the next table's button
// picture by it.
void GameBuracoScreen::sortButtonClicked()
{
    if (!cardHandler)
        return;
    const bool toNumber = CardHandler::currentSortPattern != CardHandler::SORT_NUMBER;
    cardHandler->sortMyCards(toNumber ? CardHandler::SORT_NUMBER : CardHandler::SORT_SUIT);
    if (sortButton)
        ButtonFactory::changeButtonTheme(sortButton, toNumber ? ButtonFactory::ORDER_NUMBER_BUTTON
                                                              : ButtonFactory::ORDER_SUIT_BUTTON);
}

// Folds or unfolds the hand; gameOver() uses it too, to fold an open one. resize() comes first
// because it moves the strip with its buttons. The scale then goes back to 1, so that the melds
// are fitted into the room from full size again.
void GameBuracoScreen::expandButtonClicked()
{
    if (!cardHandler)
        return;
    cardHandler->expandedHand = !cardHandler->expandedHand;
    if (expandButton)
        ButtonFactory::changeButtonTheme(expandButton, cardHandler->expandedHand ? ButtonFactory::EXPAND_CARDS_BUTTON_INVERTED
                                                                                 : ButtonFactory::EXPAND_CARDS_BUTTON);
    resize();
    cardHandler->reorganizeCards(Global::player);
    cardHandler->myGamesScale = 1;
    cardHandler->reorganizeMyGames();
}

// ---------------------------------------------------------------------------------------
// Layout

void GameBuracoScreen::resize()
{
    // Places everything anew from the global width, height and scale. It is called for a new
    // screen size and also after widgets are made or the table is cleared, so the widgets are
    // tested for null. Without the layers there is nothing to place.
    if (!backgroundContainer)
        return;
    const double sf = Global::SCALEFACTOR;
    const double w = Global::WIDTH;
    const double h = Global::HEIGHT;
    if (header)
        header->setPos(w - 30 * sf, h * 0.07);
    if (cardHandler) {
        cardHandler->myGamesScale = 1;
        cardHandler->opponentScale = 1;
    }
    // Melds, markers and scores share one origin, so a position worked out for a meld also fits
    // its marker and score. The opponents' layers below follow the same rule.
    for (Sprite *l : {myGamesContainer, myGamesMarkerContainer, scoreContainer})
        l->setPos(w * 0.05, h * Config::CONFIG_GARBAGE_Y_PERCENT + 35 * sf);
    for (Sprite *l : {opponentGamesContainer, opponentMarkerContainer})
        l->setPos(w * 0.05, h * Config::CONFIG_TABLE_OPPONENT_GAMES_Y_PERCENT());
    if (playerInfoN)
        playerInfoN->setPos(w / 2, 7 * sf);
    if (playerInfoS)
        playerInfoS->setPos(w / 2, h);
    if (playerInfoL)
        playerInfoL->setPos(8 * sf, h * Config::CONFIG_MOUNT_Y_PERCENT);
    if (playerInfoO)
        playerInfoO->setPos(w - 8 * sf, h * Config::CONFIG_MOUNT_Y_PERCENT);
    if (sortButton) {
        // The buttons hang together: the expand button stands on the sort button's upper edge, and
        // the third button is placed from the sort button as well. Moving the sort button moves
        // all three.
        sortButton->setPos(w - sortButton->width(), h - 45 * sf - sortButton->height());
        if (expandButton)
            expandButton->setPos(w - expandButton->width(), sortButton->y() - expandButton->height());
        if (_editCards)
            _editCards->setPos(sortButton->x() + 4 * sf, sortButton->y() - 60 * sf);
    }
    if (expandBackground) {
        expandBackground->setSize(w, 120 * sf);
        expandBackground->setPos(0, h - 45 * sf);
    }
    const bool expanded = cardHandler && cardHandler->expandedHand;
    // The strip is 120 scaled units high, but its top is just 45 above the screen's bottom. For an
    // expanded hand the layer moves by 45 - 120 = -75 units, which lifts the strip by the hidden
    // part, so that all of it shows.
    handButtonsContainer->setPos(0, expanded && expandBackground ? 45 * sf - expandBackground->height() : 1);
    // The melds' rows and the pile follow the new screen size (a turned screen left
    // the pile's cards where the old layout had put them).
    if (cardHandler) {
        cardHandler->reorganizeGames();
        cardHandler->reorganizeGarbage();
    }

    // A square screen counts as landscape.
    orientationLayout(w >= h);
    initializeTurnIndicators();

    if (garbageShadow) {
        // orientationLayout() has just put a new divider into the same layer. Adding the shadow
        // again afterwards brings it back above the divider.
        backgroundContainer->addChild(garbageShadow);
        garbageShadow->setPos(w * Config::CONFIG_GARBAGE_X_PERCENT(), h * Config::CONFIG_GARBAGE_Y_PERCENT);
    }
    // The pile's glow follows the pile to its new place and width.
    if (garbageGlow && cardHandler) {
        // The same size and place as in showMountAndGarbageGlow(), which sets them when a drawing
        // step begins; here they follow a change of layout during that step.
        const int gw = int(cardHandler->getGarbageWidth() + 6 * sf);
        const int gh = int(Card::CARD_HEIGHT * sf + 6 * sf);
        static_cast<GlowAnimation *>(garbageGlow.data())->updateSize(gw, gh);
        garbageGlow->setPos(int(w * Config::CONFIG_GARBAGE_X_PERCENT()) - Card::CARD_WIDTH * sf / 2 - 3 * sf,
                            int(h * Config::CONFIG_GARBAGE_Y_PERCENT) - gh / 2.0);
    }
}

void GameBuracoScreen::resizedToPortrait() { orientationLayout(false); }
void GameBuracoScreen::resizedToLandscape() { orientationLayout(true); }

// Places the parts that differ between a wide and a tall screen, and some that hang on the same
// measures. gy, the height of the pile, is the line on which divider, watermark, pile area and, on
// a wide screen, the dead piles are lined up.
void GameBuracoScreen::orientationLayout(bool landscape)
{
    const double sf = Global::SCALEFACTOR;
    const double w = Global::WIDTH;
    const double h = Global::HEIGHT;
    const double gy = h * Config::CONFIG_GARBAGE_Y_PERCENT;
    if (tableBackground)
        tableBackground->changeBackground(TableBackground::currentBackgroundID);
    if (_lumpavetaWatermark)
        _lumpavetaWatermark->setPos((w - _lumpavetaWatermark->width()) / 2, h * (landscape ? 0.06 : 0.1));
    if (_gameWatermark)
        _gameWatermark->setPos(w * 0.75 - _gameWatermark->width() / 2, gy - _gameWatermark->height() / 2);

    // The divider is made anew: the old one goes for good.
    if (tableDivisor)
        delete tableDivisor.data();
    // The divider is a tenth higher than an unscaled card and is centred on the pile's line. On a
    // tall screen its edges are also the borders of the two shadows below.
    const double divH = Card::CARD_HEIGHT * 1.1;
    tableDivisor = TableImages::image(QStringLiteral("divisao_horizontal"), w / sf, divH, backgroundContainer);
    tableDivisor->setPos(0, gy - tableDivisor->height() / 2);
    tableDivisor->setTouchable(false);

    // On a wide screen the dead piles lie at the right on the pile's line. On a tall one they go
    // to the upper left, at an x of -12 scaled units, so that they reach beyond the edge and take
    // less room.
    const QPointF deadPos = landscape ? QPointF(w * 0.9, gy) : QPointF(-12 * sf, 85 * sf);
    if (dead1)
        dead1->setPos(deadPos);
    if (dead2)
        dead2->setPos(deadPos);
    if (deadShadow)
        deadShadow->setPos(deadPos);
    // The balls are set 14 units to the right, one 8 above and one 8 below. On a tall screen that
    // gives x = -12 + 14 = 2 units, which is still on the screen although the piles' own position
    // is not.
    if (dead1Ball)
        dead1Ball->setPos(deadPos + QPointF(14 * sf, -8 * sf));
    if (dead2Ball)
        dead2Ball->setPos(deadPos + QPointF(14 * sf, 8 * sf));

    if (cardHandler)
        for (const auto &p : players)
            cardHandler->reorganizeCards(p);

    if (clickTableQuad) {
        // The table's click area covers the lower half's melds and is centred: a width share of
        // 0.9 would leave 0.05 of the screen on either side.
        clickTableQuad->setSize(w * Config::CONFIG_TABLE_GAMES_WIDTH_PERCENT, h * Config::CONFIG_TABLE_GAMES_HEIGHT_PERCENT());
        clickTableQuad->setPos(w * (1 - Config::CONFIG_TABLE_GAMES_WIDTH_PERCENT) / 2, h * 0.5);
    }
    if (clickGarbageQuad) {
        const double gh = h * Config::CONFIG_TABLE_GARBAGE_HEIGHT_PERCENT;
        clickGarbageQuad->setSize(w * Config::CONFIG_TABLE_GARBAGE_WIDTH_PERCENT, gh);
        clickGarbageQuad->setPos(w * 0.05, gy - gh / 2);
    }
    if (mount)
        mount->setPos(w * Config::CONFIG_MOUNT_X_PERCENT, h * Config::CONFIG_MOUNT_Y_PERCENT);
    if (opponentScoreInfo)
        opponentScoreInfo->setPos(w - opponentScoreInfo->backgroundColor->width(), 0);

    if (myGamesShadow && opponentGamesShadow && tableDivisor) {
        // On a tall screen the shadows meet the divider's edges: ours begins at its lower edge,
        // the opponents' ends at its upper one. On a wide screen fixed shares are used; ours takes
        // 0.53 + 0.47 = 1, down to the bottom.
        myGamesShadow->setPos(0, landscape ? h * 0.53 : tableDivisor->y() + tableDivisor->height());
        myGamesShadow->setSize(w, landscape ? h * 0.47 : h - (tableDivisor->y() + tableDivisor->height()));
        opponentGamesShadow->setPos(0, 0);
        opponentGamesShadow->setSize(w, landscape ? h * 0.33 : tableDivisor->y());
    }
}

// ---------------------------------------------------------------------------------------
// The local player's turn


QString GameBuracoScreen::text(const QString &key)
{
    static const QHash<QString, QString> fallback = {
        {QStringLiteral("notYourTurn"), QStringLiteral("Não é sua vez de jogar!")},
        {QStringLiteral("mustBuyCard"), QStringLiteral("Você precisa comprar uma carta")},
        {QStringLiteral("alreadyBought"), QStringLiteral("Você ja comprou uma carta")},
        {QStringLiteral("selectOneCardToDiscard"), QStringLiteral("Selecione apenas uma carta para descartar")},
        {QStringLiteral("cantDiscardBoughtCard"), QStringLiteral("Você não pode descartar a carta que comprou do lixo")},
        {QStringLiteral("invalidGame"), QStringLiteral("Jogo inválido")},
        {QStringLiteral("beatWithoutCleanCanasta"), QStringLiteral("Você não pode bater sem uma canastra limpa")},
        {QStringLiteral("nameYourTurn"), QStringLiteral("$NOME$ é sua vez de jogar!")},
        {QStringLiteral("youBoughtDead"), QStringLiteral("Você comprou o morto")},
        {QStringLiteral("nameBoughtDead"), QStringLiteral("$NOME$ comprou o morto")},
    };
    // The translation wins. If it is empty or just repeats the key, the built-in text is used, and
    // a key found in neither comes back as it is. Texts with $NOME$ are returned with the mark
    // still in them; the caller puts the name in.
    const QString t = MultiLanguage::getLanguage(key);
    return t.isEmpty() || t == key ? fallback.value(key, key) : t;
}

void GameBuracoScreen::showMessage(const QString &message, qint64 time)
{
    lastMessage = message;
    AutoClosePopup::show(message, time);
}

// The step is set first, so bar, glow and timers are already those of the drawing step when sound
// and message come. The vibration follows 300 ms later if the player has it switched on; the timer
// belongs to the screen and is cancelled with it.
void GameBuracoScreen::startMyTurn()
{
    setCurrentGameStep(GAME_STEP_BUY_CARD);
    playSound(QStringLiteral("turn"));
    const QString display = Global::player && Global::player->getUserObj() ? Global::player->getUserObj()->getDisplayName()
                                                                           : QString();
    showMessage(text(QStringLiteral("nameYourTurn")).replace(QStringLiteral("$NOME$"), display));
    if (SharedObjectManager::getData(SharedObjectManager::SHARED_VIBRATION_SETTINGS).toBool())
        Scheduler::after(this, 300, [] { VibrationManager::vibrate(300); });
}

// Draws one card from the stock in the drawing step; in the other steps the tap is answered with a
// message. The stored flag ends the newcomer's hints and turns on the later reminder in
// verifyTurnTimer().
void GameBuracoScreen::mountClicked()
{
    if (_currentGameStep == GAME_STEP_NOT_YOUR_TURN) {
        showMessage(text(QStringLiteral("notYourTurn")));
        return;
    }
    if (_currentGameStep == GAME_STEP_BUY_CARD && _gameStarted) {
        SharedObjectManager::setData(QStringLiteral("tutorialBuyCard"), true);
        if (mount)
            mount->requestCard();
        // The step moves on before the server is called, so a second quick tap gets
        // "alreadyBought" and not a second card. The origin is set before the call too, as the
        // card may be delivered while the call is still running.
        setCurrentGameStep(GAME_STEP_PUT_GAME_OR_DISCARD);
        currentBuyOrigin = QStringLiteral("mount");
        if (Global::server)
            Global::server->callSimulateServerSort(1, QVariant(), false);
        return;
    }
    showMessage(text(QStringLiteral("alreadyBought")));
}

void GameBuracoScreen::automaticBuyCard()
{
    automaticPlays.automaticBuyCard();
}

// One target for two plays: in the drawing step a tap takes the whole pile, afterwards it discards
// the selected card. Taps on the pile's cards come here as well.
void GameBuracoScreen::garbageClicked()
{
    if (_currentGameStep == GAME_STEP_NOT_YOUR_TURN) {
        showMessage(text(QStringLiteral("notYourTurn")));
        return;
    }
    if (_currentGameStep == GAME_STEP_BUY_CARD && _gameStarted) {
        if (!cardHandler || cardHandler->garbage.isEmpty()) {
            showMessage(QStringLiteral("Não tem cartas no lixo"));
            return;
        }
        SharedObjectManager::setData(QStringLiteral("tutorialBuyGarbage"), true);
        const QList<Card *> pile = cardHandler->garbage;
        // If the pile is a single card, that card may not go straight back. It is remembered here
        // and refused by discartCard() and, when a meld would leave it as the last card, by
        // canPlayGame(). A larger pile sets no such bar.
        currentCardBoughtFromGarbage = pile.size() == 1 ? pile.first() : nullptr;
        setCurrentGameStep(GAME_STEP_PUT_GAME_OR_DISCARD);
        QPointer<GameBuracoScreen> self(this);
        if (Global::server)
            Global::server->callGarbageToHand(Card::codesOf(pile));
        if (!self)
            return;
        // Until now the pile has not been touched. The codes were sent from the copy, and the
        // cards move into the hand once the server has been told.
        clearGarbage(nameOf(Global::player));
        return;
    }
    discartCard();
}

// Returns the one selected card, or null after a message. With nothing selected, a tap on the pile
// looks like an attempt to draw again, hence "alreadyBought".
Card *GameBuracoScreen::cardToDiscard()
{
    const QList<Card *> selected = cardHandler ? cardHandler->getMySelectedCards() : QList<Card *>();
    if (selected.isEmpty()) {
        showMessage(text(QStringLiteral("alreadyBought")));
        return nullptr;
    }
    if (selected.size() > 1) {
        showMessage(text(QStringLiteral("selectOneCardToDiscard")));
        return nullptr;
    }
    return selected.first();
}

void GameBuracoScreen::discartCard()
{
    Card *card = cardToDiscard();
    if (!card)
        return;
    // The card object is compared, not its code, so another card with the same code can still be
    // discarded.
    if (card == currentCardBoughtFromGarbage.data()) {
        showMessage(text(QStringLiteral("cantDiscardBoughtCard")));
        return;
    }
    SharedObjectManager::setData(QStringLiteral("tutorialDiscard"), true);
    currentCardBoughtFromGarbage = nullptr;
    // Code and name are read before the card goes to the pile, as the server needs them after
    // that.
    const QString code = card->cardName();
    const QString me = nameOf(Global::player);
    insertCardToGarbage(code, Global::player->getGameLocale(), me, false);
    QPointer<GameBuracoScreen> self(this);
    if (Global::server)
        Global::server->callCardToGarbage(code, false);
    if (!self)
        return;
    // Asked for after the discard has been sent, so that the server knows of the empty hand before
    // it gets the request for a dead pile. The turn ends on this client with the line after it.
    verifyBuyDead();
    setCurrentGameStep(GAME_STEP_NOT_YOUR_TURN);
}

void GameBuracoScreen::tableClicked()
{
    if (_currentGameStep == GAME_STEP_NOT_YOUR_TURN) {
        showMessage(text(QStringLiteral("notYourTurn")));
        return;
    }
    if (_currentGameStep == GAME_STEP_BUY_CARD) {
        showMessage(text(QStringLiteral("mustBuyCard")));
        return;
    }
    verifyPutGame();
}

// Lays the selected cards down as a new meld. The empty id passed to canPlayGame() stands for "no
// existing meld", so the going-out check leaves none of our melds out.
void GameBuracoScreen::verifyPutGame()
{
    if (!cardHandler)
        return;
    QList<Card *> selected = cardHandler->getMySelectedCards();
    if (!canPlayGame(selected, QString()))
        return;
    SharedObjectManager::setData(QStringLiteral("tutorialPutGame"), true);
    const QString id = QString::number(CardGame::cardGameCounter);
    // A fresh list is made for each rule call, so nothing that one of them does to the list
    // reaches the next. selected itself is already in the order in which canPlayGame() left it,
    // and the codes are sent in that order.
    CardList l = Card::asCardList(selected);
    const int points = BuracoScoreUtils::calculateTotal(l);
    l = Card::asCardList(selected);
    const bool canasta = BuracoRule::isCanasta(l);
    l = Card::asCardList(selected);
    const bool clean = BuracoRule::isCleanCanasta(l);
    QPointer<GameBuracoScreen> self(this);
    // The meld goes out first and then (through the placement) any dead-pile request,
    // so that the server never sees the request while the hand still holds the cards.
    if (Global::server)
        Global::server->callCreateCardGame(Card::codesOf(selected), id, points, canasta, clean, false);
    if (!self)
        return;
    insertNewCardGame(Card::codesOf(selected).join(QLatin1Char(',')), id, Global::player->getGameLocale());
}

// Adds the selected cards to the meld that was tapped. Points and canasta flags describe the whole
// resulting meld, while the codes are just those of the added cards: two cards on a meld of five
// send 2 codes, but points and flags for 7.
void GameBuracoScreen::gameClicked(const QString &cardGameId)
{
    if (_currentGameStep == GAME_STEP_NOT_YOUR_TURN) {
        showMessage(text(QStringLiteral("notYourTurn")));
        return;
    }
    if (_currentGameStep == GAME_STEP_BUY_CARD) {
        showMessage(text(QStringLiteral("mustBuyCard")));
        return;
    }
    QList<Card *> selected, result;
    if (!extensionOf(cardGameId, selected, result))
        return;
    CardList l = Card::asCardList(result);
    const int points = BuracoScoreUtils::calculateTotal(l);
    l = Card::asCardList(result);
    const bool canasta = BuracoRule::isCanasta(l);
    l = Card::asCardList(result);
    const bool clean = BuracoRule::isCleanCanasta(l);
    // The extension goes out before it is placed: placing it may empty the hand and
    // ask for a dead pile, which must follow the meld.
    QPointer<GameBuracoScreen> self(this);
    if (Global::server)
        Global::server->callCreateCardGame(Card::codesOf(selected), cardGameId, points, canasta, clean, false);
    if (!self)
        return;
    insertNewCardGame(Card::codesOf(selected).join(QLatin1Char(',')), cardGameId, Global::player->getGameLocale());
}

// Fills selected with the chosen cards and result with the meld as it would become. With nothing
// selected or no such meld it returns false without a message; if the rules refuse the meld,
// canPlayGame() has told the player why.
bool GameBuracoScreen::extensionOf(const QString &cardGameId, QList<Card *> &selected, QList<Card *> &result)
{
    if (!cardHandler)
        return false;
    selected = cardHandler->getMySelectedCards();
    if (selected.isEmpty())
        return false;
    CardGame *game = cardHandler->getCardGameByCardGameId(cardGameId, true);
    if (!game)
        return false;
    result = game->gameCards() + selected;
    return canPlayGame(result, cardGameId);
}

// Tests a meld in three steps: its shape, the card taken from the pile, and going out. The first
// refusal shows its message and ends the test. cards is an in-out argument: it changes once the
// shape is valid, even if a later step refuses.
bool GameBuracoScreen::canPlayGame(QList<Card *> &cards, const QString &cardGameId)
{
    CardList l = Card::asCardList(cards);
    if (BuracoRule::verifyGame(l) != BuracoRule::VERIFY_GAME_RESPONSE_VALID) {
        showMessage(text(QStringLiteral("invalidGame")));
        return false;
    }
    // The caller goes on with the cards as verifyGame() left them in the list. The cast back
    // relies on the list having been made from Card objects just above.
    cards.clear();
    for (ICard *c : l)
        cards << static_cast<Card *>(c);
    if (myLastDiscardIsFromGarbage()) {
        showMessage(text(QStringLiteral("cantDiscardBoughtCard")));
        return false;
    }
    if (verifyBeatWithoutCleanCanasta(cards, cardGameId)) {
        showMessage(text(QStringLiteral("beatWithoutCleanCanasta")));
        return false;
    }
    return true;
}

// True if the play would leave just the card taken as a one-card pile, and that card fits none of
// our melds. The player would then be stuck: discartCard() refuses to discard it, and it could not
// be melded either.
bool GameBuracoScreen::myLastDiscardIsFromGarbage()
{
    if (!cardHandler || !currentCardBoughtFromGarbage)
        return false;
    QList<Card *> rest;
    for (Card *c : cardHandler->getMyCards())
        if (!c->isSelected())
            rest << c;
    if (rest.size() != 1 || rest.first() != currentCardBoughtFromGarbage.data())
        return false;
    QList<CardList> games;
    for (CardGame *g : cardHandler->myGames())
        games << Card::asCardList(g->gameCards());
    return !BuracoRule::verifyEligibleCardCardsInAllGames(games, rest.first());
}

// True if the play would go out without a clean canasta. With at most one card left over the hand
// is as good as empty, since the discard takes the last one: of 5 cards, 4 melded leave 1. With
// two or more left, or with a dead pile still to come, the player is not going out and nothing is
// refused.
bool GameBuracoScreen::verifyBeatWithoutCleanCanasta(const QList<Card *> &cards, const QString &cardGameId)
{
    if (!cardHandler)
        return false;
    int unselected = 0;
    for (Card *c : cardHandler->getMyCards())
        if (!c->isSelected())
            ++unselected;
    if (unselected > 1 || hasDeadAvailable())
        return false;
    CardList l = Card::asCardList(cards);
    if (BuracoRule::isCleanCanasta(l))
        return false;
    // The meld being extended is left out because cards already holds its new state. Its old one
    // must not count: an added card can make a clean canasta unclean.
    for (CardGame *g : cardHandler->myGames()) {
        if (g->cardGameId == cardGameId)
            continue;
        CardList gl = Card::asCardList(g->gameCards());
        if (BuracoRule::isCleanCanasta(gl))
            return false;
    }
    return true;
}

// Tells whether the side can still take a dead pile: one must be left, and neither the local
// player nor the partner may have taken one. A request on its way does not change the answer, so
// the going-out check still lets the hand be emptied while the pile is coming.
bool GameBuracoScreen::hasDeadAvailable() const
{
    if (currentDead == 0 || deadBuyers.contains(nameOf(Global::player)))
        return false;
    if (maxPlayers() == 4 && !getPartnerName().isEmpty() && deadBuyers.contains(getPartnerName()))
        return false;
    return true;
}

// A dead pile is asked for only when the side still has one to take (the partner's
// dead pile counts for the side) and no request is already on its way.
bool GameBuracoScreen::hasAvailableDead() const
{
    return hasDeadAvailable() && !deadRequestPending;
}

// Does something just when the local hand is empty, so it can be called after each play.
// hasAvailableDead() keeps a second call from asking for another pile while the first request is
// open.
void GameBuracoScreen::verifyBuyDead(bool)
{
    if (!cardHandler || !cardHandler->getMyCards().isEmpty() || !hasAvailableDead())
        return;
    buyDead();
}

// The flag goes up before the call, because the answer may come while it is running; deadBought()
// takes it down when the pile is ours. The text "dead1" or "dead2" names the pile to the server
// and later gives distributeMyCards() the start of the flight.
void GameBuracoScreen::buyDead()
{
    deadRequestPending = true;
    currentBuyOrigin = QStringLiteral("dead") + QString::number(currentDead);
    if (Global::server)
        Global::server->callSimulateServerSort(11, currentBuyOrigin, false);
}

// ---------------------------------------------------------------------------------------
// Dead piles and the end of a hand

void GameBuracoScreen::deadBought(int pile, const QString &playerName)
{
    // Handles a dead pile being taken by the local player, by another player or by the stock,
    // which the server names "O MONTE". The local player's cards are not added here, as they come
    // through distributeMyCards().
    playSound(QStringLiteral("morto"));
    const QString me = nameOf(Global::player);
    const bool stock = playerName == QStringLiteral("O MONTE");
    showMessage(playerName == me ? text(QStringLiteral("youBoughtDead"))
                                 : text(QStringLiteral("nameBoughtDead")).replace(QStringLiteral("$NOME$"), playerName));
    Card *dead = pile == 1 ? dead1.data() : dead2.data();
    // When the stock takes the pile, the card flies over to it. The count shows 0 during the
    // flight and 11, the pile's size, when it lands. That is later, so the lambda tests both the
    // screen and the card.
    if (stock && dead && mount) {
        mount->updateTotalMountCards(0);
        QPointer<GameBuracoScreen> self(this);
        QPointer<Card> d(dead);
        auto *t = new Tween(dead, Config::CONFIG_DISTRIBUTE_CARD_TIME() / 1000.0, QStringLiteral("easeInOut"), this);
        t->moveTo(mount->x(), mount->y());
        t->animate("rotation", mount->rotation());
        t->setOnComplete([self, d] {
            if (d)
                d->setVisible(false);
            if (self && self->mount)
                self->mount->updateTotalMountCards(11);
        });
        Juggler::instance()->add(t);
    } else if (dead) {
        dead->setVisible(false);
    }
    if (stock) {
        if (mount)
            mount->setDeadBuyer();
    } else if (playerName != me) {
        // A dead pile is taken with an empty hand, so 11 is passed as the new total. The hidden
        // card keeps its position and can still serve as the start of the flight.
        if (dead)
            cardBought(playerName, 11, CardPosition(dead->x(), dead->y(), dead->rotation(), 1));
        if (PlayerInfo *w = getPlayerInfoByName(playerName))
            w->setDeadBuyer();
    } else {
        deadRequestPending = false;
    }
    // After the first pile the second is next; after the second there is none, and
    // hasDeadAvailable() turns false for both sides.
    currentDead = pile == 1 ? 2 : 0;
    deadBuyers << playerName;
    Image *ball = pile == 1 ? dead1Ball.data() : dead2Ball.data();
    if (ball) {
        const bool ours = playerName == me || (!getPartnerName().isEmpty() && playerName == getPartnerName());
        ball->setTexture(Global::assetManager ? Global::assetManager->getTexture(
                                                    stock ? QStringLiteral("ball_grey")
                                                          : ours ? QStringLiteral("ball_blue") : QStringLiteral("ball_red"))
                                              : Texture());
        ball->setVisible(true);
    }
}

// Ends a hand, for two events: "gameOver" at the end of the match, and "gameOverMissingPoints"
// when the target is not reached and another hand follows. The second skips the log, the winner
// highlight and the stopping of the bars. The boards are sorted into ours and theirs before the
// panel is made.
void GameBuracoScreen::gameOver(const EventObjectTO &event)
{
    const bool missing = event.getEventType() == QLatin1String("gameOverMissingPoints");
    automaticPlays.cancel();
    Scheduler::stop(_timeToShowMyTurnMessage);
    _timeToShowMyTurnMessage = 0;
    AutoClosePopup::hide();
    if (!missing) {
        MetricManager::sendLog(QStringLiteral("GAME_OVER"), _matchID);
        AnalyticsManager::gameOver();
        if (isOffline())
            OfflineServerAccess::instance()->killAllTimers();
    }
    const QString me = nameOf(Global::player);
    const QString winner = event.getWinner(), winnerPartner = event.getWinnerPartner();
    // The server names no winner on a tie. It is kept apart from imWinner, which is false for a
    // tie as well as for a defeat.
    const bool tie = winner.isEmpty() && winnerPartner.isEmpty();
    const bool imWinner = !tie && (winner == me || winnerPartner == me);

    // A missing board is logged and replaced by an empty one, so the code below and the panel can
    // count on two boards.
    auto boardOr = [](std::shared_ptr<ScoreBoardTO> b, const char *which) {
        if (b)
            return b;
        Debug::print(QStringLiteral("GameBuracoScreen.gameOver: no ") + QString::fromLatin1(which) + QStringLiteral(" board"));
        return std::make_shared<ScoreBoardTO>();
    };
    auto winnerBoard = boardOr(event.getWinnerScoreBoard(), "winner's");
    auto loserBoard = boardOr(event.getLoserScoreBoard(), "loser's");
    std::shared_ptr<ScoreBoardTO> mine, theirs;
    if (tie) {
        // On a tie the server gives the board of the side that ended the hand as the
        // winner's: the boards go by side, the players by team.
        const auto ender = getPlayerByName(event.getPlayerName());
        // If the ender is not at the table, the winner's board is taken as ours.
        const bool enderOurs = ender ? isMyTeam(ender) : true;
        mine = enderOurs ? winnerBoard : loserBoard;
        theirs = enderOurs ? loserBoard : winnerBoard;
        // The boards belong to the event and may already hold names, so they are emptied before
        // the seated players are put in.
        mine->playersName.clear();
        theirs->playersName.clear();
        for (const auto &p : players)
            (isMyTeam(p) ? mine : theirs)->playersName << p;
    } else {
        winnerBoard->playersName.clear();
        loserBoard->playersName.clear();
        for (const QString &n : {winner, winnerPartner})
            if (!n.isEmpty()) {
                if (auto p = getPlayerByName(n))
                    winnerBoard->playersName << p;
                else
                    Debug::print(QStringLiteral("GameBuracoScreen.gameOver: winner ") + n + QStringLiteral(" is not seated"));
            }
        // Whoever is not named as a winner is listed with the losers: of four players with two
        // winners, the other two.
        for (const auto &p : players)
            if (nameOf(p) != winner && nameOf(p) != winnerPartner)
                loserBoard->playersName << p;
        mine = imWinner ? winnerBoard : loserBoard;
        theirs = imWinner ? loserBoard : winnerBoard;
    }
    if (!missing) {
        for (const QString &n : {winner, winnerPartner})
            if (PlayerInfo *w = n.isEmpty() ? nullptr : getPlayerInfoByName(n))
                w->showWinnerHighlight();
        // A win darkens the opponents' half and leaves ours bright; without one it is the other
        // way round. hideHighlightWinners() ends this after 3.3 seconds.
        if (myGamesShadow && opponentGamesShadow) {
            opponentGamesShadow->setVisible(imWinner);
            myGamesShadow->setVisible(!imWinner);
        }
        if (cardHandler)
            for (Card *c : cardHandler->lastCardsPlacedInTheGame)
                c->setTimerGlow();
        Scheduler::after(this, 3300, [this] { hideHighlightWinners(); });
    }
    if (gameOverPopup)
        LumpavetaPopupManager::removePopup(gameOverPopup);
    auto *popup = new GameOverPopup(mine, theirs, [this] { closeGameOverPopupAndCallRestart(); },
                                    [this] { closeGameOverPopupAndBackToLobby(); },
                                    missing, imWinner, gameObject, tie);
    gameOverPopup = popup;
    LumpavetaPopupManager::addPopup(popup, false);
    // The turn marks and bars go off 20 ms later, when the rest of this message, such as a second
    // event that starts a turn, has been worked off.
    if (!missing)
        Scheduler::after(this, 20, [this] {
            for (const QString &s : kSeats) {
                if (TurnIndicator *t = turnIndicatorOf(s))
                    t->setVisible(false);
                if (TurnTimerBar *b = turnBarOf(s))
                    b->stopTimer();
            }
        });
    // With the flag down, verifyIfCanStartGame() may count down to the next hand, and drawing taps
    // no longer take cards.
    _gameStarted = false;
    if (cardHandler && cardHandler->expandedHand)
        expandButtonClicked();
}

// Shows the hand's result like gameOver(), then brings the match totals up to date and plans the
// next hand.
void GameBuracoScreen::gameOverMissingPoints(const EventObjectTO &event)
{
    gameOver(event);
    const QString name = event.getPlayerName();
    const bool ours = name == nameOf(Global::player) || (!getPartnerName().isEmpty() && name == getPartnerName());
    const int maxPts = gameObject ? gameObject->getMaxPoints() : 0;
    // The event counts from the view of the player it names. If that is an opponent, the two
    // totals are swapped: 800 for the player and 1200 for the other side make 1200 for us and 800
    // for them.
    myAccumulatedPoints = ours ? event.getTotalPlayerPoints() : event.getTotalOpponentPoints();
    opponentAccumulatedPoints = ours ? event.getTotalOpponentPoints() : event.getTotalPlayerPoints();
    if (myScoreInfo && opponentScoreInfo) {
        myScoreInfo->updateAccumulatedScore(ours ? event.getTotalPlayerPoints() : event.getTotalOpponentPoints(), maxPts);
        opponentScoreInfo->updateAccumulatedScore(ours ? event.getTotalOpponentPoints() : event.getTotalPlayerPoints(), maxPts);
    }
    Scheduler::stop(timerToPlayAgain);
    // The next hand is asked for without a tap, after the configured time. An older timer is
    // stopped first, so a repeated event does not ask twice.
    timerToPlayAgain = Scheduler::after(this, Config::CONFIG_POINTS_GAME_OVER_MISSING_POINTS_TIME, [this] {
        timerToPlayAgain = 0;
        if (Global::server)
            Global::server->callPlayAgain();
    });
}

void GameBuracoScreen::hideHighlightWinners()
{
    for (PlayerInfo *w : seats())
        w->hideWinnerHighlight();
    for (Quad *q : {myGamesShadow.data(), opponentGamesShadow.data()})
        if (q)
            q->setVisible(false);
}

void GameBuracoScreen::closeGameOverPopupAndCallRestart()
{
    if (gameOverPopup)
        LumpavetaPopupManager::removePopup(gameOverPopup);
    gameOverPopup = nullptr;
    if (Global::server)
        Global::server->callReStart();
}

// The timer is stopped as well, or it would still ask for the next hand in the name of a player
// who is leaving.
void GameBuracoScreen::closeGameOverPopupAndBackToLobby()
{
    if (gameOverPopup)
        LumpavetaPopupManager::removePopup(gameOverPopup);
    gameOverPopup = nullptr;
    Scheduler::stop(timerToPlayAgain);
    timerToPlayAgain = 0;
    backToHomeConfirm();
}
