#include "offline/LocalServer.h"

#include <QPointer>
#include <QVarLengthArray>
#include <algorithm>
#include <type_traits>

#include "core/Config.h"
#include "core/Debug.h"
#include "core/Global.h"
#include "core/RandomSource.h"
#include "core/ThreadBlocks.h"
#include "core/Utils.h"
#include "core/data/Entity.h"
#include "core/data/GameObjectTO.h"
#include "core/data/ScoreBoardTO.h"
#include "core/data/SiteUser.h"
#include "core/data/Player.h"
#include "core/data/RecordShape.h"
#include "core/data/UserAccount.h"
#include "net/GameServerOperations.h"
#include "net/Server.h"
#include "offline/TrancaLocalServer.h"
#include "offline/robots/CanastaBaseRobot.h"
#include "rules/BuracoScoreUtils.h"
#include "rules/CardCode.h"
#include "rules/MeldRules.h"

namespace {

void log(const QString &text)
{
    Debug::print(QStringLiteral("LocalServer: ") + text, QStringLiteral("LocalServer"));
}

QStringList deck(bool jokers)
{
    QStringList out;
    const char *const values[] = {"2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A"};
    for (const char *suit : {"C", "E", "O", "P"})
        for (int copy = 0; copy < 2; ++copy)
            for (const char *v : values)
                out << QString::fromLatin1(v) + QString::fromLatin1(suit);
    if (jokers)
        for (int i = 0; i < 4; ++i)
            out << CardCode::JOKER;
    return out;
}

// The card objects of a deck of those codes, in their order, made the first time a
// fresh deck of them is asked for on this thread and dealt again by every later one (of
// any server): a card never changes once made, and each deck's lists hold each of its
// cards once. (The servers ask for the two decks of the games only, each time with the
// same shared list of codes: a deck is found by that list before its codes are compared.)
struct MadeDeck
{
    QStringList codes;
    std::vector<LocalServerCard> cards;
};

const MadeDeck &madeDeck(const QStringList &codes)
{
    thread_local std::vector<std::unique_ptr<MadeDeck>> decks;
    for (const auto &deck : decks)
        if (deck->codes.size() == codes.size() && deck->codes.constData() == codes.constData())
            return *deck;
    for (const auto &deck : decks) {
        bool same = qsizetype(deck->cards.size()) == codes.size();
        for (qsizetype i = 0; i < codes.size() && same; ++i)
            same = deck->cards[size_t(i)].getAsString() == codes[i];
        if (same)
            return *deck;
    }
    auto made = std::make_unique<MadeDeck>();
    made->codes = codes;
    made->cards.reserve(size_t(codes.size()));
    for (const QString &code : codes)
        made->cards.emplace_back(code);
    decks.push_back(std::move(made));
    return *decks.back();
}

QString textArg(const QVariantList &args, int i)
{
    const QVariant v = args.value(i);
    return v.typeId() == QMetaType::QString ? v.toString() : QString();
}

bool isText(const QVariant &v)
{
    return v.typeId() == QMetaType::QString;
}

bool isNumber(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

bool isNone(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

// A card object of a list whose code is that text (value and suit alike: the two copies
// of a code, and every "JK", are interchangeable).
// As QString == QStringView, written out: codes are two or three characters, and most
// cards of a hand differ in length or in the first one.
bool sameText(const QString &text, QStringView code)
{
    return text.size() == code.size() && std::equal(text.cbegin(), text.cend(), code.cbegin());
}

// Whether a meld's id is that text: the ids of a side share their first digits and
// most often differ in the last one, so the texts are compared from their ends.
bool sameId(const QString &id, const QString &text)
{
    const qsizetype n = id.size();
    if (n != text.size())
        return false;
    const QChar *a = id.constData();
    const QChar *b = text.constData();
    for (qsizetype i = n - 1; i >= 0; --i)
        if (a[i] != b[i])
            return false;
    return true;
}

// Whether two names are the same text: most often they are the very same text (no
// compare then); the robots' names share their first letters and differ in their
// numbers, so the texts are compared from their ends.
bool sameName(const QString &a, const QString &b)
{
    return a.size() == b.size() && (a.data_ptr().data() == b.data_ptr().data() || sameId(a, b));
}

// (Asked for every card of a hand a move names: kept in the loops that ask it.)
Q_ALWAYS_INLINE bool sameCode(const ICard *card, QStringView code)
{
    // A server card of the four suits ends its code with its suit letter: a code that
    // ends otherwise is not its code (told without a copy of the card's text).
    const ICard::Facts *f = card->facts();
    if (f && f->suitRank < 4 && (code.isEmpty() || code.back() != QLatin1Char(f->suit)))
        return false;
    return sameText(card->getAsString(), code);
}

constexpr auto shapeOf = &RecordShape::shapeOf;
constexpr auto recordFrom = &RecordShape::recordFrom;

// The shapes of the move events: the plain one, a meld's (with its side's points) and a
// discard's (with the next player's record).
const QVariantMap &moveShape()
{
    static const QVariantMap shape =
        shapeOf({QStringLiteral("actualCards"), QStringLiteral("eventMessage"), QStringLiteral("eventMessageCode"),
                 QStringLiteral("eventType"), QStringLiteral("playerLocale"), QStringLiteral("playerName")});
    return shape;
}

const QVariantMap &meldMoveShape()
{
    static const QVariantMap shape =
        shapeOf({QStringLiteral("actualCards"), QStringLiteral("cardGamePoints"), QStringLiteral("eventMessage"),
                 QStringLiteral("eventMessageCode"), QStringLiteral("eventType"), QStringLiteral("playerLocale"),
                 QStringLiteral("playerName")});
    return shape;
}

const QVariantMap &discardMoveShape()
{
    static const QVariantMap shape =
        shapeOf({QStringLiteral("actualCards"), QStringLiteral("eventMessage"), QStringLiteral("eventMessageCode"),
                 QStringLiteral("eventType"), QStringLiteral("playerLocale"), QStringLiteral("playerName"),
                 QStringLiteral("secondEventObject")});
    return shape;
}

const QVariantMap &nextPlayerShape()
{
    static const QVariantMap shape = shapeOf({QStringLiteral("eventMessage"), QStringLiteral("eventMessageCode"),
                                              QStringLiteral("eventType"), QStringLiteral("playerName")});
    return shape;
}

// The shapes of a seat's record and of a robot's account record (with its photo or,
// seated without one, not).
const QVariantMap &playerShape()
{
    static const QVariantMap shape =
        shapeOf({QStringLiteral("avatarId"), QStringLiteral("gameLocale"), QStringLiteral("gameRotatedLocale"),
                 QStringLiteral("gameStatus"), QStringLiteral("isRobot"), QStringLiteral("name"), QStringLiteral("room"),
                 QStringLiteral("status"), QStringLiteral("userObj")});
    return shape;
}

const QVariantMap &robotUserShape(bool withPhoto)
{
    static const QVariantMap photo =
        shapeOf({QStringLiteral("avatarMsg"), QStringLiteral("avatarString"), QStringLiteral("localPhoto"),
                 QStringLiteral("name"), QStringLiteral("profilePhoto"), QStringLiteral("room"), QStringLiteral("userName")});
    static const QVariantMap plain =
        shapeOf({QStringLiteral("avatarMsg"), QStringLiteral("avatarString"), QStringLiteral("name"),
                 QStringLiteral("profilePhoto"), QStringLiteral("room"), QStringLiteral("userName")});
    return withPhoto ? photo : plain;
}

// A robot's seat record (with its account record in it), made once on this thread for
// each robot number, photo, seat and table name and shared by every later server that
// seats the same robot: a record is copied on its first change, so a shared one never
// changes under its holders, and a server ends without taking the records apart.
// photo: the photo's number, 0 for a robot seated without one.
const QVariantMap &robotRecord(int index, int photo, const QString &locale, const QString &table)
{
    struct Made
    {
        int index;
        int photo;
        QString locale;
        QString table;
        QVariantMap record;
    };
    thread_local std::vector<Made> made;
    for (const Made &m : made)
        if (m.index == index && m.photo == photo && m.locale == locale && m.table == table)
            return m.record;
    // (Tables seat four, so a thread meets a few dozen of these at most.)
    if (made.size() >= 64)
        made.clear();
    const QString name = QStringLiteral("Robo ") + QString::number(index);
    const QVariantMap user =
        photo == 0 ? recordFrom(robotUserShape(false),
                                {QStringLiteral("OI, SOU UM ROBÔ"), QVariant(), name, QVariant(), table, name})
                   : recordFrom(robotUserShape(true), {QStringLiteral("OI, SOU UM ROBÔ"), QVariant(),
                                                       QStringLiteral("robot_") + QString::number(photo), name,
                                                       QVariant(), table, name});
    made.push_back({index, photo, locale, table,
                    recordFrom(playerShape(), {QString(QLatin1String("")), locale, locale, Player::GAME_STATUS_PLAYING,
                                               true, name, table, Player::STATUS_ROOM, user})});
    return made.back().record;
}

} // namespace

// ---------------------------------------------------------------------------------------
// Making a server

const QStringList &LocalServer::CARDS()
{
    static const QStringList cards = deck(false);
    return cards;
}

const QStringList &LocalServer::CARDS_JOKER()
{
    static const QStringList cards = deck(true);
    return cards;
}

LocalServer *LocalServer::getInstance()
{
    LocalServer *server = nullptr;
    if (Editions::tryParse(Global::APP_KEY) == Edition::T)
        server = new TrancaLocalServer(Key{});
    else
        server = new LocalServer(Key{});
    LocalServer *old = Global::localServer;
    Global::localServer = server;
    if (old) {
        old->killAllTimers();
        old->deleteLater();
    }
    return server;
}

void LocalServer::clearInstance()
{
    LocalServer *old = Global::localServer;
    Global::localServer = nullptr;
    if (old) {
        old->killAllTimers();
        old->deleteLater();
    }
}

LocalServer::LocalServer(Key) : QObject(nullptr), LocalServerEndpoint(this), _rules(&rulesOf(GameType::Buraco))
{
    registerOperations();
}

LocalServer::~LocalServer()
{
    killAllTimers();
    // Robots may still hold the hands: they must not see cards of a deck that is gone.
    clearHandsAndMelds();
    if (Global::localServer == this)
        Global::localServer = nullptr;
}

void LocalServer::registerOperations()
{
    // The handlers reach the server through their argument, so one table serves every
    // server (one is made for each table played).
    static const OperationTable table = [] {
        OperationTable t;
        buildOperations(t);
        return t;
    }();
    useOperations(table);
}

void LocalServer::buildOperations(OperationTable &t)
{
    namespace Op = GameServerOperations;
    t.addVoid(Op::CONNECT, [](LocalServer &s, const QVariantList &a) { s.connect(a); });
    t.add(Op::GET_USER_OBJECT, [](LocalServer &s, const QVariantList &) { return QVariant(s.getUserObject()); });
    const auto queue = [](GameType type) {
        return [type](LocalServer &s, const QVariantList &a) {
            return QVariant(s.genericNewEnterWaitFila(textArg(a, 0), textArg(a, 1), textArg(a, 2), type));
        };
    };
    t.add(Op::NEW_ENTER_WAIT_FILA, queue(GameType::Buraco));
    t.add(Op::NEW_ENTER_WAIT_FILA_BURACO_STBL, queue(GameType::BuracoSTBL));
    t.add(Op::NEW_ENTER_WAIT_FILA_BURACO_FECHADO, queue(GameType::BuracoFechado));
    t.add(Op::NEW_ENTER_WAIT_FILA_TRANCA, queue(GameType::Tranca));
    t.add(Op::GOING_TO_GAME_METHOD, [](LocalServer &s, const QVariantList &a) { return QVariant(s.goingToGameMethod(textArg(a, 0))); });
    t.add(Op::GET_MY_LOCALE_AND_PLAYERS, [](LocalServer &s, const QVariantList &) { return QVariant(s.getMyLocaleAndPlayers()); });
    t.addVoid(Op::ADD_ROBOT, [](LocalServer &s, const QVariantList &) { s.addRobot(true); });
    t.addVoid(Op::START_GAME, [](LocalServer &s, const QVariantList &) { s.startGame(); });
    t.addVoid(Op::RE_START, [](LocalServer &s, const QVariantList &) { s.reStart(); });
    t.addVoid(Op::PLAY_AGAIN, [](LocalServer &s, const QVariantList &) { s.playAgain(); });
    t.addVoid(Op::RETURN_TO_LOBBY, [](LocalServer &s, const QVariantList &) { s.returnToLobby(); });

    // The room's moves are the human's: a remote call never names another player.
    t.addVoid(Op::SIMULATE_SERVER_SORT, [](LocalServer &s, const QVariantList &a) {
        const QVariant amount = a.value(0);
        const QVariant type = a.value(1);
        if (!isNumber(amount) || !(isNone(type) || isText(type))) {
            log(QStringLiteral("simulateServerSort refused: amount or type of the wrong kind"));
            return;
        }
        const double n = amount.toDouble();
        if (!(n >= 0 && n <= 1000)) {
            log(QStringLiteral("simulateServerSort refused: amount %1").arg(n));
            return;
        }
        s.simulateServerSort(int(n), isText(type) ? type.toString() : QString(), a.value(2).toBool());
    });
    t.addVoid(Op::CARD_TO_GARBAGE, [](LocalServer &s, const QVariantList &a) {
        if (!isText(a.value(0)) || a.value(1).typeId() != QMetaType::Bool) {
            log(QStringLiteral("cardToGarbage refused: no card code or no return flag"));
            return;
        }
        s.cardToGarbage(a.value(0).toString(), a.value(1).toBool());
    });
    t.addVoid(Op::GARBAGE_TO_HAND, [](LocalServer &s, const QVariantList &) { s.garbageToHand(); });
    t.addVoid(Op::GARBAGE_TO_HAND_FIRST_CARD, [](LocalServer &s, const QVariantList &) { s.garbageToHandFirstCard(); });
    t.addVoid(Op::CREATE_CARD_GAME, [](LocalServer &s, const QVariantList &a) {
        const QVariant id = a.value(1);
        if (!isText(a.value(0)) || !(isText(id) || isNumber(id)) || !isNumber(a.value(2))) {
            log(QStringLiteral("createCardGame refused: codes, id or points of the wrong kind"));
            return;
        }
        const double points = a.value(2).toDouble();
        if (!(points >= -1e6 && points <= 1e6)) {
            log(QStringLiteral("createCardGame refused: points out of range"));
            return;
        }
        s.createCardGame(a.value(0).toString(), Entity::textOf(id), int(points), a.value(3).toBool(), a.value(4).toBool(),
                       a.value(5).toBool());
    });
    t.addVoid(Op::CHAT_MSG, [](LocalServer &s, const QVariantList &a) {
        if (!isText(a.value(0))) {
            log(QStringLiteral("chatMsg refused: no text"));
            return;
        }
        s.chatMsg(a.value(0).toString());
    });
}

// ---------------------------------------------------------------------------------------
// Joining

void LocalServer::connect(const QVariantList &args)
{
    // The lobby connect comes before any table (and carries the password: never logged).
    if (!_gameObject)
        return;
    addPlayer(args.value(1), Entity::textOf(args.value(2)));
}

QVariantMap LocalServer::getUserObject() const
{
    const QString name = Global::siteUser ? Global::siteUser->getUsername() : QStringLiteral("Player");
    return {{QStringLiteral("name"), name}, {QStringLiteral("displayName"), name}};
}

QVariantMap LocalServer::newEnterWaitFila(const QString &u, const QString &t, const QString &p)
{
    return genericNewEnterWaitFila(u, t, p, GameType::Buraco);
}

QVariantMap LocalServer::newEnterWaitFilaBuracoSTBL(const QString &u, const QString &t, const QString &p)
{
    return genericNewEnterWaitFila(u, t, p, GameType::BuracoSTBL);
}

QVariantMap LocalServer::newEnterWaitFilaBuracoFechado(const QString &u, const QString &t, const QString &p)
{
    return genericNewEnterWaitFila(u, t, p, GameType::BuracoFechado);
}

QVariantMap LocalServer::newEnterWaitFilaTranca(const QString &u, const QString &t, const QString &p)
{
    return genericNewEnterWaitFila(u, t, p, GameType::Tranca);
}

QVariantMap LocalServer::genericNewEnterWaitFila(const QString &username, const QString &filterGameType,
                                                 const QString &filterGamePartner, GameType gameType)
{
    auto table = std::make_shared<GameObjectTO>();
    table->setName(TABLE_NAME);
    table->setPlayerNReserved(username);
    table->setPlayerN(username);
    table->setPlayerNDisplay(username);
    table->setType(GameTypes::letter(gameType));
    if (filterGameType == u"pontos") {
        table->setUseMaxPoints(true);
        table->setMaxPoints(POINTS_TARGET);
    }
    table->setMaxPlayers(filterGamePartner == u"individual" ? 2 : 4);
    _gameObject = table;
    _gameType = gameType;
    _rules = &rulesOf(gameType);

    if (Global::server) {
        const QString user = Global::player && Global::player->getUserObj() ? Global::player->getUserObjName() : username;
        Global::server->enterGameFila(user, table->getAsObject(), QStringLiteral("N"));
    } else {
        log(QStringLiteral("queue call without a facade: nobody is told of the table"));
    }
    return {{QStringLiteral("gameName"), TABLE_NAME}};
}

bool LocalServer::goingToGameMethod(const QString &) const
{
    return true;
}

QVariantMap LocalServer::getMyLocaleAndPlayers() const
{
    return {{QStringLiteral("myLocale"), QStringLiteral("N")}, {QStringLiteral("players"), QVariantList()}};
}

void LocalServer::setGameObject(std::shared_ptr<GameObjectTO> value)
{
    _gameObject = std::move(value);
    if (!_gameObject)
        return;
    const auto type = GameTypes::parse(_gameObject->getType(), QStringLiteral("LocalServer.setGameObject"));
    _gameType = type.value_or(GameType::Buraco);
    _rules = &rulesOf(_gameType);
}

QString LocalServer::getNextLocale() const
{
    if (!_gameObject)
        return {};
    const GameObjectTO &g = *_gameObject;
    const auto taken = [](const QString &a, const QString &b, const QString &c) {
        return !a.isNull() && !b.isNull() && !c.isNull();
    };
    if (!taken(g.getPlayerNReserved(), g.getPlayerN(), g.getPlayerNDisplay()))
        return QStringLiteral("N");
    if (!taken(g.getPlayerSReserved(), g.getPlayerS(), g.getPlayerSDisplay()))
        return QStringLiteral("S");
    if (!taken(g.getPlayerLReserved(), g.getPlayerL(), g.getPlayerLDisplay()))
        return QStringLiteral("L");
    if (!taken(g.getPlayerOReserved(), g.getPlayerO(), g.getPlayerODisplay()))
        return QStringLiteral("O");
    return {};
}

void LocalServer::addPlayer(const QVariant &userObj, const QString &)
{
    if (!_gameObject) {
        log(QStringLiteral("addPlayer refused: no table yet"));
        return;
    }
    const QVariantMap account = userObj.toMap();
    const QVariant nameValue = account.value(QStringLiteral("name"));
    if (userObj.typeId() != QMetaType::QVariantMap || !isText(nameValue) || nameValue.toString().isEmpty()) {
        log(QStringLiteral("addPlayer refused: no account record"));
        return;
    }
    const QString name = nameValue.toString();
    for (const QVariantMap &p : std::as_const(_players)) {
        if (nameOf(p) == name) {
            log(QStringLiteral("addPlayer refused: %1 is seated already").arg(name));
            return;
        }
        if (!isRobot(p)) {
            log(QStringLiteral("addPlayer refused: the human seat is taken"));
            return;
        }
    }
    QVariantMap record = recordFrom(playerShape(), {QString(QLatin1String("")), QStringLiteral("N"), QStringLiteral("N"),
                                                    Player::GAME_STATUS_PLAYING, false, name, _gameObject->getName(),
                                                    Player::STATUS_ROOM, account});
    _gameObject->setPlayerNReserved(name);
    _gameObject->setPlayerN(name);
    _gameObject->setPlayerNDisplay(name);
    _humanPlayer = record;
    _players.append(record);
    if (Global::server)
        Global::server->addPlayer(record);
}

void LocalServer::addRobot(bool seamless)
{
    if (!_gameObject) {
        log(QStringLiteral("addRobot refused: no table yet"));
        return;
    }
    const int bound = _gameObject->getMaxPlayers() - 1;
    if (int(_robots.size()) >= bound) {
        log(QStringLiteral("addRobot refused: %1 robots already, the table seats %2").arg(_robots.size()).arg(bound + 1));
        return;
    }
    const QString locale = getNextLocale();
    // "N" is the human's seat; a robot sits only at "S", "L" or "O".
    if (locale.isEmpty() || locale == u"N" || (seatCount() == 2 && locale != u"S")) {
        log(QStringLiteral("addRobot refused: no free seat"));
        return;
    }
    ++_robotIndex;
    // A robot seated in view draws its photo (one random draw).
    const int photo = seamless ? 0 : RandomSource::nextInt(3) + 1;
    const QVariantMap record = robotRecord(_robotIndex, photo, locale, _gameObject->getName());
    const QString name = nameOf(record);
    GameObjectTO &g = *_gameObject;
    if (locale == u"S") {
        g.setPlayerSReserved(name);
        g.setPlayerS(name);
        g.setPlayerSDisplay(name);
    } else if (locale == u"L") {
        g.setPlayerLReserved(name);
        g.setPlayerL(name);
        g.setPlayerLDisplay(name);
    } else {
        g.setPlayerOReserved(name);
        g.setPlayerO(name);
        g.setPlayerODisplay(name);
    }
    _players.append(record);
    Robot robot = _robotFactory ? _robotFactory(_gameType, name, this) : CanastaBaseRobot::create(_gameType, name, this);
    if (!robot)
        robot = CanastaBaseRobot::create(_gameType, name, this);
    _robots.push_back(robot);
    if (Global::server)
        Global::server->addPlayer(record);
}

// ---------------------------------------------------------------------------------------
// Lookups

bool LocalServer::isRobot(const QVariantMap &player)
{
    static const QString key = QStringLiteral("isRobot");
    const auto it = player.constFind(key);
    return it != player.constEnd() && it->toBool();
}

QString LocalServer::nameOf(const QVariantMap &player)
{
    static const QString key = QStringLiteral("name");
    const auto it = player.constFind(key);
    return it != player.constEnd() ? it->toString() : QString();
}

QString LocalServer::localeOf(const QVariantMap &player)
{
    static const QString key = QStringLiteral("gameLocale");
    const auto it = player.constFind(key);
    return it != player.constEnd() ? it->toString() : QString();
}

int LocalServer::seatCount() const
{
    return _gameObject && _gameObject->getMaxPlayers() == 2 ? 2 : 4;
}

// (Only this file asks: the test is written into each lookup.)
inline const std::vector<LocalServer::SeatInfo> &LocalServer::seats() const
{
    // Asked by every lookup: the test that the table is current stays a short loop,
    // the making of it apart.
    const qsizetype n = _players.size();
    if (size_t(n) == _seats.size()) {
        const QVariantMap *records = _players.constData();
        const SeatInfo *seat = _seats.data();
        qsizetype i = 0;
        while (i < n && records[i].isSharedWith(seat[i].record))
            ++i;
        if (i == n)
            return _seats;
    }
    remakeSeats();
    return _seats;
}

void LocalServer::remakeSeats() const
{
    ++_seatsMade;
    _seats.clear();
    _seats.reserve(size_t(_players.size()));
    for (const QVariantMap &p : _players)
        _seats.push_back(seatOf(p));
    // Each seat's partner and the seats after it, found once as seatAt finds them.
    const auto firstAt = [this](QStringView locale) {
        for (size_t i = 0; i < _seats.size(); ++i)
            if (_seats[i].locale == locale)
                return int(i);
        return -1;
    };
    for (SeatInfo &seat : _seats) {
        const QString &at = seat.locale;
        seat.partner = at == u"N" ? firstAt(u"S")
                       : at == u"S" ? firstAt(u"N")
                       : at == u"L" ? firstAt(u"O")
                       : at == u"O" ? firstAt(u"L")
                                    : -1;
        // Four seats turn N, O, S, L; two N, S; a seat off the round is followed by N.
        seat.next4 = firstAt(at == u"N" ? u"O" : at == u"O" ? u"S" : at == u"S" ? u"L" : u"N");
        seat.next2 = firstAt(at == u"N" ? u"S" : u"N");
    }
}

LocalServer::SeatInfo LocalServer::seatOf(const QVariantMap &record)
{
    return SeatInfo{record, nameOf(record), localeOf(record), isRobot(record)};
}

const LocalServer::SeatInfo *LocalServer::seatNamed(const QString &name) const
{
    // The name a caller holds is most often the very text of the seat's record.
    for (const SeatInfo &s : seats())
        if (sameName(s.name, name))
            return &s;
    return nullptr;
}

const LocalServer::SeatInfo *LocalServer::seatAt(const QString &locale) const
{
    for (const SeatInfo &s : seats())
        if (s.locale == locale)
            return &s;
    return nullptr;
}

const LocalServer::SeatInfo *LocalServer::partnerSeat(const QString &name) const
{
    return partnerOf(seatNamed(name));
}

const LocalServer::SeatInfo *LocalServer::partnerOf(const SeatInfo *me) const
{
    return me && seatCount() == 4 && me->partner >= 0 ? &_seats[size_t(me->partner)] : nullptr;
}

QVariantMap LocalServer::getPlayer(const QString &name) const
{
    const SeatInfo *s = seatNamed(name);
    return s ? s->record : QVariantMap();
}

QVariantMap LocalServer::getPlayerByLocale(const QString &locale) const
{
    const SeatInfo *s = seatAt(locale);
    return s ? s->record : QVariantMap();
}

QVariantMap LocalServer::getPartner(const QString &name) const
{
    const SeatInfo *s = partnerSeat(name);
    return s ? s->record : QVariantMap();
}

QVariantMap LocalServer::getNextPlayerToPlay(const QString &name) const
{
    static const QString n = QStringLiteral("N"), s = QStringLiteral("S"), l = QStringLiteral("L"), o = QStringLiteral("O");
    if (name.isNull()) {
        static const QString *const four[] = {&n, &s, &l, &o};
        return getPlayerByLocale(*four[RandomSource::nextInt(seatCount())]);
    }
    const SeatInfo *next = nextSeat(name);
    return next ? next->record : QVariantMap();
}

QString LocalServer::getPlayerLocale(const QString &name) const
{
    const SeatInfo *s = seatNamed(name);
    return s ? s->locale : QString();
}

QString LocalServer::getNextPlayerName(const QString &name) const
{
    if (name.isNull())
        return nameOf(getNextPlayerToPlay(name));
    const SeatInfo *next = nextSeat(name);
    return next ? next->name : QString();
}

const LocalServer::SeatInfo *LocalServer::nextSeat(const QString &name) const
{
    const SeatInfo *me = seatNamed(name);
    if (!me)
        return seatAt(QStringLiteral("N"));
    return nextAfter(*me);
}

const LocalServer::SeatInfo *LocalServer::nextAfter(const SeatInfo &me) const
{
    const int next = seatCount() == 4 ? me.next4 : me.next2;
    return next >= 0 ? &_seats[size_t(next)] : nullptr;
}

CanastaBaseRobot *LocalServer::getRobot(const QString &name) const
{
    for (const Robot &r : _robots)
        if (r->name() == name)
            return r.get();
    return nullptr;
}

QStringList LocalServer::getAllCards() const
{
    return GameTypes::hasJokers(_gameType) ? CARDS_JOKER() : CARDS();
}

const MeldRules &LocalServer::rulesOf(GameType type)
{
    switch (type) {
    case GameType::BuracoFechado: return MeldRules::buracoFechado();
    case GameType::BuracoSTBL: return MeldRules::buracoSTBL();
    case GameType::Tranca: return MeldRules::tranca();
    case GameType::Buraco: break;
    }
    return MeldRules::buraco();
}

QStringList LocalServer::sidePlayerNames(const QVariantMap &player) const
{
    const QString name = nameOf(player);
    QStringList out{name};
    if (const SeatInfo *partner = partnerSeat(name))
        out << partner->name;
    return out;
}

bool LocalServer::hasDeadAvailable(const QString &name) const
{
    if (_deadCards.isEmpty())
        return false;
    return !hasDeadBougth(name);
}

bool LocalServer::hasDeadBougth(const QString &name) const
{
    // Nobody has taken a dead pile yet: most of every hand.
    if (_deadBuyers.isEmpty())
        return false;
    // The side of the player of that name (the empty name for nobody seated).
    const SeatInfo *me = seatNamed(name);
    static const QString nobody;
    const QString &self = me ? me->name : nobody;
    // The names are compared in place (a buyer's name is most often the seat's very text).
    const auto bought = [this](const QString &who) {
        for (const QString &buyer : _deadBuyers)
            if (sameName(buyer, who))
                return true;
        return false;
    };
    if (bought(self))
        return true;
    // The partner of the seat found is that seat's own (its name finds it first).
    const SeatInfo *partner = me ? partnerOf(me) : partnerSeat(self);
    return partner && bought(partner->name);
}

ICard *LocalServer::makeCard(const QString &code)
{
    auto card = LocalServerCard::fromCode(code);
    if (!card)
        return nullptr;
    _deck.push_back(std::move(card));
    return _deck.back().get();
}

void LocalServer::resumeHand(const QString &playerInTurn)
{
    _deckReady = true;
    _dealt = true;
    _handOver = false;
    _playerInTurn = playerInTurn;
    turnRobotTime = 0;
    for (const QVariantMap &p : std::as_const(_players))
        if (!_currentAccumulatedPoints.contains(nameOf(p)))
            _currentAccumulatedPoints.insert(nameOf(p), 0);
}

CanastaBaseRobot *LocalServer::addRobotFor(const QString &name, Hand hand)
{
    if (getPlayer(name).isEmpty() || getRobot(name)) {
        log(QStringLiteral("addRobotFor refused: %1 is not seated, or has a robot").arg(name));
        return nullptr;
    }
    Robot robot = _robotFactory ? _robotFactory(_gameType, name, this) : CanastaBaseRobot::create(_gameType, name, this);
    if (!robot)
        robot = CanastaBaseRobot::create(_gameType, name, this);
    robot->setMyCards(std::move(hand));
    _robots.push_back(robot);
    return robot.get();
}

CardList LocalServer::allDeckCards() const
{
    CardList out;
    out.reserve(qsizetype((_freshDeck ? _freshDeck->size() : 0) + _deck.size()));
    // The very objects the piles and hands point at (the server's own cards).
    if (_freshDeck)
        for (const LocalServerCard &c : *_freshDeck)
            out.append(const_cast<LocalServerCard *>(&c));
    for (const auto &c : _deck)
        out.append(c.get());
    return out;
}

// ---------------------------------------------------------------------------------------
// Timers, events, the robot clock

template <class F>
void LocalServer::arm(qint64 delayMs, F fn)
{
    constexpr bool takesServer = std::is_invocable_v<F &, LocalServer &>;
    if (delayMs < 0) {
        if constexpr (takesServer)
            fn(*this);
        else
            fn();
        return;
    }
    Scheduler *scheduler = Scheduler::instance();
    _lastShownAt = qMax(_lastShownAt, scheduler->now() + delayMs);
    // A fired timer's id leaves the list at once, so a server that lives through many
    // hands keeps only the ids still to fire.
    timers.append(scheduler->arm(this, delayMs, [this, fn = std::move(fn)]() mutable {
        forgetTimer(Scheduler::instance()->firingId());
        if constexpr (takesServer)
            fn(*this);
        else
            fn();
    }));
}

void LocalServer::forgetTimer(Scheduler::TimerId id)
{
    // Timers mostly fire in the order armed: the id is near the front.
    const qsizetype at = timers.indexOf(id);
    if (at >= 0)
        timers.remove(at);
}

qint64 LocalServer::advanceRobotClock(qint64 ms)
{
    turnRobotTime += ms;
    return turnRobotTime;
}

bool LocalServer::listening(qint64 delayMs)
{
    if (Global::server)
        return true;
    if (delayMs >= 0)
        _lastShownAt = qMax(_lastShownAt, Scheduler::nowMs() + delayMs);
    return false;
}

void LocalServer::sendEvent(const QVariantMap &event, qint64 delayMs)
{
    // At once (as arm runs it), without wrapping the call in a timer's callback first.
    if (delayMs < 0) {
        if (Global::server)
            Global::server->notifyEvent(event);
        return;
    }
    arm(delayMs, [event] {
        if (Global::server)
            Global::server->notifyEvent(event);
    });
}

qint64 LocalServer::eventDelayOf(const SeatInfo &player) const
{
    return player.robot ? turnRobotTime : 0;
}

QVariantMap LocalServer::moveEvent(const QString &type, const QString &code, const QString &message,
                                   const SeatInfo &player, int actualCards) const
{
    return recordFrom(moveShape(), {actualCards, message, code, type, player.locale, player.name});
}

void LocalServer::scheduleRobotTurn(const QString &name, qint64 delayMs)
{
    // Robots are only ever added, so the first robot of that name now is the one the
    // turn finds when it is due: the timer holds its place, not a copy of the name
    // (small enough for the callback to need no allocation of its own).
    for (size_t i = 0; i < _robots.size(); ++i) {
        if (!sameName(_robots[i]->name(), name))
            continue;
        arm(delayMs, [i](LocalServer &s) {
            CanastaBaseRobot *robot = s._robots[i].get();
            if (!s._handOver && sameName(s._playerInTurn, robot->name()))
                robot->turnStart(false);
        });
        return;
    }
    arm(delayMs, [name](LocalServer &s) {
        // A turn that is no longer due (the hand ended, another player is in turn)
        // does not start.
        if (s._handOver || s._playerInTurn != name)
            return;
        if (CanastaBaseRobot *robot = s.getRobot(name))
            robot->turnStart(false);
    });
}

void LocalServer::killAllTimers()
{
    for (Scheduler::TimerId id : std::as_const(timers))
        Scheduler::stop(id);
    timers.clear();
    _lastShownAt = 0;
}

void LocalServer::notifyCardsMount(bool robotMoved)
{
    static const QVariantMap shape = shapeOf({QStringLiteral("eventType"), QStringLiteral("totalCards")});
    const qint64 at = robotMoved ? turnRobotTime : 0;
    if (listening(at))
        sendEvent(recordFrom(shape, {QStringLiteral("totalMountCards"), int(_mountCards.size())}), at);
}

// ---------------------------------------------------------------------------------------
// Fresh deck and deal

void LocalServer::clearHandsAndMelds()
{
    // Robots hold these very vectors: emptied, never left pointing at old cards. Each
    // is given an empty list rather than cleared: a list a robot's cache still shares
    // would otherwise be given new (empty) storage of its old capacity, and the server
    // drops its lists here anyway.
    for (const Hand &h : std::as_const(_playersCards))
        if (h)
            *h = CardList();
    for (const Melds &m : std::as_const(_tableCards)) {
        if (!m)
            continue;
        for (const Meld &meld : std::as_const(*m))
            meld->cards() = CardList();
        m->clear();
    }
    _playersCards.clear();
    _tableCards.clear();
}

void LocalServer::freshDeck()
{
    clearHandsAndMelds();
    _mountCards.clear();
    _deadCards.clear();
    _deadBuyers.clear();
    _garbageCards.clear();
    for (const Robot &r : _robots)
        r->setMyCards(nullptr);
    turnRobotTime = 0;
    _deck.clear();
    const QStringList codes = getAllCards();
    const MadeDeck &made = madeDeck(codes);
    _freshDeck = &made.cards;
    // The stock made at its size and written in place, in the deck's order.
    _mountCards.resize(codes.size());
    ICard **to = _mountCards.data();
    for (const LocalServerCard &card : *_freshDeck)
        *to++ = const_cast<LocalServerCard *>(&card);
    Utils::shuffleVector(_mountCards);
    _deadCards = _mountCards.mid(0, DEAD_CARDS);
    _mountCards.remove(0, DEAD_CARDS);
    _deckReady = true;
    _dealt = false;
    _handOver = false;
    _playerInTurn.clear();
}

void LocalServer::startGame()
{
    freshDeck();
    if (Global::server)
        Global::server->startGame(QVariantList());
}

void LocalServer::reStart()
{
    freshDeck();
    if (Global::server)
        Global::server->reStart(QVariant());
}

void LocalServer::playAgain()
{
    freshDeck();
    if (Global::server)
        Global::server->playAgain(QVariant());
}

void LocalServer::simulateServerSort(int amount, const QString &type, bool, const QString &playerName)
{
    // (A draw, most of the calls, names no type: no text compared then.)
    if (!type.isNull() && type == u"all") {
        deal(amount);
        return;
    }
    if (!type.isNull() && type != u"dead1" && type != u"dead2") {
        log(QStringLiteral("simulateServerSort refused: unknown type \"%1\"").arg(type.left(16)));
        return;
    }
    const SeatInfo player = moverOf(playerName, "simulateServerSort");
    if (player.record.isEmpty())
        return;
    if (type.isNull()) {
        if (mayMove(player, "draw"))
            draw(player);
        return;
    }
    // A player whose discard emptied his hand takes his side's dead pile out of turn.
    const Hand hand = getPlayerCards(player.name);
    const bool emptyHand = hand && hand->isEmpty();
    if (_handOver || !_dealt) {
        log(QStringLiteral("dead pile refused: no hand running"));
        return;
    }
    if (!emptyHand && !mayMove(player, "dead pile"))
        return;
    takeDead(player);
}

void LocalServer::deal(int amount)
{
    constexpr qsizetype MELDS_RESERVED = 12;
    if (!_deckReady || _dealt) {
        log(QStringLiteral("deal refused: one deal per fresh deck"));
        return;
    }
    if (!_gameObject || int(_players.size()) != seatCount()) {
        log(QStringLiteral("deal refused: the table is not full"));
        return;
    }
    if (amount < 0 || qsizetype(amount) * _players.size() > _mountCards.size()) {
        log(QStringLiteral("deal refused: %1 cards to each of %2 players").arg(amount).arg(_players.size()));
        return;
    }
    _dealt = true;
    const QVariantMap first = getNextPlayerToPlay();
    _playerInTurn = nameOf(first);
    for (const QVariantMap &p : std::as_const(_players)) {
        const QString name = nameOf(p);
        auto hand = std::make_shared<CardList>(_mountCards.mid(0, amount));
        _mountCards.remove(0, amount);
        _playersCards.insert(name, hand);
        const QVariantMap partner = getPartner(name);
        Melds melds = partner.isEmpty() ? nullptr : _tableCards.value(nameOf(partner));
        if (!melds) {
            // Made at the size a side's melds of a hand most often reach, not grown
            // meld by meld.
            melds = std::make_shared<MeldList>();
            melds->reserve(MELDS_RESERVED);
        }
        _tableCards.insert(name, melds);
        if (!_currentAccumulatedPoints.contains(name))
            _currentAccumulatedPoints.insert(name, 0);
        if (isRobot(p)) {
            if (CanastaBaseRobot *robot = getRobot(name))
                robot->setMyCards(hand);
        } else if (!hand->isEmpty() && listening(HUMAN_DEAL_DELAY_MS)) { // never an empty card list
            QStringList codes;
            for (const ICard *c : std::as_const(*hand))
                codes << c->getAsString();
            const QString text = codes.join(QLatin1Char(','));
            arm(HUMAN_DEAL_DELAY_MS, [text] {
                if (Global::server)
                    Global::server->distributeCards(text);
            });
        }
    }
    if (isRobot(first))
        scheduleRobotTurn(nameOf(first), FIRST_ROBOT_TURN_DELAY_MS);
    if (!listening(DEAL_EVENT_DELAY_MS))
        return;
    sendEvent({{QStringLiteral("eventType"), QStringLiteral("totalMountCards")},
               {QStringLiteral("totalCards"), int(_mountCards.size())}},
              0);
    const QVariantMap next{{QStringLiteral("eventType"), QStringLiteral("nextPlayerToPlay")},
                           {QStringLiteral("eventMessageCode"), QStringLiteral("EVTMSG_NPPV1")},
                           {QStringLiteral("eventMessage"),
                            QStringLiteral("é o(a) primeiro(a) a jogar.\n(o sorteio foi feito no servidor)")},
                           {QStringLiteral("playerName"), nameOf(first)},
                           // The client's record reads the flag under "isFirstPlayerToPlay".
                           {QStringLiteral("firstPlayerToPlay"), true},
                           {QStringLiteral("isFirstPlayerToPlay"), true}};
    sendEvent({{QStringLiteral("eventType"), QStringLiteral("distributeAllCards")},
               {QStringLiteral("eventMessageCode"), QStringLiteral("EVTMSG_DAC")},
               {QStringLiteral("eventMessage"), QStringLiteral("As cartas foram distribuídas")},
               {QStringLiteral("secondEventObject"), next}},
              DEAL_EVENT_DELAY_MS);
}

// ---------------------------------------------------------------------------------------
// Moves

LocalServer::SeatInfo LocalServer::moverOf(const QString &playerName, const char *operation) const
{
    if (playerName.isNull()) {
        if (_humanPlayer.isEmpty())
            log(QStringLiteral("%1 refused: nobody seated by that name").arg(QString::fromLatin1(operation)));
        return seatOf(_humanPlayer);
    }
    // (The seat's told-next record stays with the seat: a move reads it from the seat
    // table, never from its copy.)
    if (const SeatInfo *seat = seatNamed(playerName))
        if (!seat->record.isEmpty())
            return SeatInfo{seat->record, seat->name, seat->locale, seat->robot, seat->partner, seat->next4, seat->next2, {}};
    log(QStringLiteral("%1 refused: nobody seated by that name").arg(QString::fromLatin1(operation)));
    return SeatInfo{};
}

bool LocalServer::mayMove(const SeatInfo &player, const char *operation) const
{
    if (_handOver || !_dealt) {
        log(QStringLiteral("%1 of %2 ignored: no hand running").arg(QString::fromLatin1(operation), player.name));
        return false;
    }
    if (!sameName(_playerInTurn, player.name)) {
        log(QStringLiteral("%1 of %2 refused: it is %3's turn")
                .arg(QString::fromLatin1(operation), player.name, _playerInTurn));
        return false;
    }
    return true;
}

qsizetype LocalServer::findCard(const CardList &hand, QStringView code)
{
    const qsizetype n = hand.size();
    ICard *const *cards = hand.constData();
    for (qsizetype i = 0; i < n; ++i)
        if (sameCode(cards[i], code))
            return i;
    return -1;
}

void LocalServer::draw(const SeatInfo &player)
{
    const QString &name = player.name;
    const Hand hand = getPlayerCards(name);
    if (!hand)
        return;
    if (!_mountCards.isEmpty()) {
        ICard *card = _mountCards.takeFirst();
        hand->append(card);
        const bool robot = player.robot; // player: the caller's own copy of the record
        if (!robot && Global::server)
            Global::server->distributeCards(card->getAsString());
        const qint64 at = robot ? advanceRobotClock(Config::ROBOT_TIME_STEP) : 0;
        if (listening(at))
            sendEvent(moveEvent(QStringLiteral("cardBought"), QStringLiteral("EVTMSG_CBV2"),
                            QStringLiteral("comprou uma carta do monte"), player, int(hand->size())),
                  at);
    }
    notifyCardsMount(player.robot);
    const bool refills = _gameType == GameType::Buraco || _gameType == GameType::BuracoSTBL;
    if (refills && _mountCards.isEmpty() && !_deadCards.isEmpty()) {
        const qsizetype n = qMin<qsizetype>(DEAD_PILE_SIZE, _deadCards.size());
        _mountCards = _deadCards.mid(0, n);
        _deadCards.remove(0, n);
        const qint64 at = eventDelayOf(player);
        if (!listening(at))
            return;
        const SeatInfo mount{QVariantMap(), MOUNT_NAME, MOUNT_LOCALE, false};
        sendEvent(moveEvent(_deadCards.isEmpty() ? QStringLiteral("dead2Bought") : QStringLiteral("dead1Bought"),
                            QStringLiteral("EVTMSG_DB"), QStringLiteral("comprou o morto"), mount, 0),
                  at);
    }
}

void LocalServer::takeDead(const SeatInfo &player)
{
    const QString &name = player.name;
    if (!hasDeadAvailable(name)) {
        log(QStringLiteral("dead pile of %1 refused: none available").arg(name));
        return;
    }
    const Hand hand = getPlayerCards(name);
    if (!hand)
        return;
    _deadBuyers.append(name);
    const qsizetype n = qMin<qsizetype>(DEAD_PILE_SIZE, _deadCards.size());
    const CardList taken = _deadCards.mid(0, n);
    _deadCards.remove(0, n);
    hand->append(taken);
    if (!player.robot && Global::server) {
        QStringList codes;
        for (const ICard *c : taken)
            codes << c->getAsString();
        Global::server->distributeCards(codes.join(QLatin1Char(',')));
    }
    notifyCardsMount(player.robot);
    const qint64 at = player.robot ? advanceRobotClock(DEAD_TAKE_STEP_MS) : 0;
    if (listening(at))
        sendEvent(moveEvent(_deadCards.isEmpty() ? QStringLiteral("dead2Bought") : QStringLiteral("dead1Bought"),
                        QStringLiteral("EVTMSG_DB"), QStringLiteral("comprou o morto"), player, int(n)),
              at);
}

void LocalServer::cardToGarbage(const QString &cardString, bool isReturnCard, const QString &playerName)
{
    const SeatInfo player = moverOf(playerName, "cardToGarbage");
    if (player.record.isEmpty() || !mayMove(player, "cardToGarbage"))
        return;
    const QString &name = player.name;
    const Hand hand = getPlayerCards(name);
    const qsizetype place = hand ? findCard(*hand, cardString) : -1;
    if (place < 0) {
        log(QStringLiteral("cardToGarbage of %1 refused: \"%2\" is not in the hand").arg(name, cardString.left(8)));
        return;
    }
    ICard *card = hand->at(place);
    hand->remove(place);
    _garbageCards.append(card);
    const QString code = card->getAsString();
    // Read once: player is this call's own copy of the record.
    const bool robot = player.robot;
    const QString &seat = player.locale;
    if (robot && listening(advanceRobotClock(Config::ROBOT_TIME_STEP))) {
        arm(turnRobotTime, [code, seat, name, isReturnCard] {
            if (Global::server)
                Global::server->insertCardToGarbage(code, seat, name, isReturnCard);
        });
    }
    if (isReturnCard)
        return;

    // A named mover is the seat seatNamed found for that name, and nothing since has
    // seated anyone: the seat after it is read from it, not looked up by name again.
    const SeatInfo *nextSeatNow = playerName.isNull() ? nextSeat(name) : nextAfter(player);
    // Read once: the seat table may be made again while the discard is told.
    const QString nextName = nextSeatNow ? nextSeatNow->name : QString();
    const bool nextRobot = nextSeatNow && nextSeatNow->robot;
    _playerInTurn = nextName;
    // The human's discard is told at once, inside the call.
    const qint64 at = robot ? turnRobotTime : -1;
    if (listening(at)) {
        // The record that tells who is next, made once for each seat and shared.
        QVariantMap second = nextSeatNow ? nextSeatNow->toldNext : QVariantMap();
        if (second.isEmpty()) {
            second = recordFrom(nextPlayerShape(), {QStringLiteral("é o(a) próximo(a) a jogar"),
                                                    QStringLiteral("EVTMSG_NPPV2"), QStringLiteral("nextPlayerToPlay"),
                                                    _playerInTurn});
            if (nextSeatNow)
                nextSeatNow->toldNext = second;
        }
        sendEvent(recordFrom(discardMoveShape(), {int(hand->size()), QStringLiteral("jogou uma carta no lixo"),
                                                  QStringLiteral("EVTMSG_CD"), QStringLiteral("cardDiscarted"), seat,
                                                  name, second}),
                  at);
    }

    if (isGameOver(true)) {
        performGameOver(player.record, hand->isEmpty());
        return;
    }
    if (nextRobot) {
        if (!robot)
            turnRobotTime = 0;
        scheduleRobotTurn(nextName, Config::ROBOT_TIME_STEP);
    }
}

void LocalServer::garbageToHand(const QString &playerName)
{
    const SeatInfo player = moverOf(playerName, "garbageToHand");
    if (player.record.isEmpty() || !mayMove(player, "garbageToHand"))
        return;
    const QString &name = player.name;
    const Hand hand = getPlayerCards(name);
    if (!hand)
        return;
    // An empty pile is still a take: after its top card was taken alone and laid, the
    // rest of a one-card pile is nothing, and the table waits for the event.
    hand->append(_garbageCards);
    _garbageCards.clear();
    const qint64 at = player.robot ? advanceRobotClock(Config::ROBOT_TIME_STEP) : 0;
    if (!listening(at))
        return;
    if (player.robot)
        arm(at, [name] {
            if (Global::server)
                Global::server->clearGarbage(name);
        });
    sendEvent(moveEvent(QStringLiteral("garbageBought"), QStringLiteral("EVTMSG_GB"), QStringLiteral("comprou o lixo"),
                        player, int(hand->size())),
              at);
}

void LocalServer::garbageToHandFirstCard(const QString &playerName)
{
    const SeatInfo player = moverOf(playerName, "garbageToHandFirstCard");
    if (player.record.isEmpty() || !mayMove(player, "garbageToHandFirstCard"))
        return;
    const QString &name = player.name;
    const Hand hand = getPlayerCards(name);
    if (!hand)
        return;
    if (_garbageCards.isEmpty()) {
        log(QStringLiteral("garbageToHandFirstCard of %1 ignored: the discard pile is empty").arg(name));
        return;
    }
    ICard *card = _garbageCards.takeLast();
    hand->append(card);
    if (player.robot && listening(advanceRobotClock(Config::ROBOT_TIME_STEP))) {
        const QString code = card->getAsString();
        arm(turnRobotTime, [name, code] {
            if (Global::server)
                Global::server->clearGarbageFirstCard(name, code);
        });
    }
}

void LocalServer::chatMsg(const QString &msg)
{
    if (!Global::server)
        return;
    QString user = nameOf(_humanPlayer);
    QString display = user;
    if (Global::player) {
        if (!Global::player->getUserObjName().isEmpty())
            user = Global::player->getUserObjName();
        if (Global::player->getUserObj())
            display = Global::player->getUserObj()->getDisplayName();
    }
    Global::server->receiveMsg(msg, user, display);
}

// ---------------------------------------------------------------------------------------
// Melds

void LocalServer::createCardGame(const QString &cardGameString, const QString &cardGameId, int cardGamePoints,
                                 bool isCanastra, bool isCleanCanastra, bool, const QString &playerName)
{
    const SeatInfo player = moverOf(playerName, "createCardGame");
    if (player.record.isEmpty() || !mayMove(player, "createCardGame"))
        return;
    const QString &name = player.name;
    const Hand hand = getPlayerCards(name);
    const Melds melds = getPlayerCardGames(name);
    if (!hand || !melds)
        return;
    if (cardGameString.isEmpty() || cardGameId.isEmpty()) {
        log(QStringLiteral("createCardGame of %1 refused: no cards or no id").arg(name));
        return;
    }
    // Every code must be in the hand, repeats counted; nothing moves otherwise.
    // (A hand holds cards of the card grammar only, so a code found in it is a valid one.)
    // Each code takes the first card of it that no earlier code took (the hand's places
    // marked, the hand left as it is until the meld is known to be valid).
    const CardList &held = *hand;
    QVarLengthArray<bool, 32> taken(held.size(), false);
    // The last meld of that id (read from the end).
    Meld meld;
    for (qsizetype i = melds->size() - 1; i >= 0 && !meld; --i)
        if (const Meld &m = melds->at(i); sameId(m->id(), cardGameId))
            meld = m;
    // The meld as it will be: the existing cards followed by the laid ones, in one list
    // made at its size; valid or nothing changes. Validation puts it in table order.
    // (The codes are a few short texts: their commas are found by a plain scan.)
    const QStringView codes(cardGameString);
    const QChar *const text = codes.constData();
    const qsizetype length = codes.size();
    qsizetype commas = 0;
    for (qsizetype i = 0; i < length; ++i)
        commas += text[i] == u',' ? 1 : 0;
    CardList result;
    result.reserve((meld ? meld->cards().size() : 0) + commas + 1);
    if (meld)
        result.append(meld->cards());
    for (qsizetype from = 0;;) {
        qsizetype comma = from;
        while (comma < length && text[comma] != u',')
            ++comma;
        if (comma == length)
            comma = -1;
        const QStringView code = comma < 0 ? codes.sliced(from) : codes.sliced(from, comma - from);
        ICard *card = nullptr;
        for (qsizetype i = 0; i < held.size() && !card; ++i)
            if (!taken[i] && sameCode(held[i], code)) {
                taken[i] = true;
                card = held[i];
            }
        if (!card) {
            log(QStringLiteral("createCardGame of %1 refused: \"%2\" is not in the hand")
                    .arg(name, code.left(8).toString()));
            return;
        }
        result.append(card);
        if (comma < 0)
            break;
        from = comma + 1;
    }
    if (rules().verify(result) != MeldRules::Verdict::Valid) {
        log(QStringLiteral("createCardGame of %1 refused: %2 is no valid meld")
                .arg(name, meld ? QStringLiteral("the extension of ") + cardGameId : QStringLiteral("the new meld")));
        return;
    }
    const bool isNew = !meld;
    if (isNew) {
        // (In a block the thread keeps: a match lays a few dozen melds and ends them all.)
        meld = std::allocate_shared<LocalServerCardGame>(ThreadBlocks::Allocator<LocalServerCardGame>(), cardGameId,
                                                         player.locale);
        melds->append(meld);
    }
    meld->setCardGamePoints(cardGamePoints);
    meld->setCanastra(isCanastra);
    meld->setCleanCanastra(isCleanCanastra);
    meld->setCards(result);
    // The hand less the cards laid, in its order.
    ICard **const kept = hand->data();
    qsizetype left = 0;
    for (qsizetype i = 0; i < taken.size(); ++i)
        if (!taken[i])
            kept[left++] = kept[i];
    hand->resize(left);

    const qint64 at = player.robot ? advanceRobotClock(Config::ROBOT_TIME_STEP) : 0;
    if (listening(at)) {
        if (player.robot) {
            const QString &seat = player.locale;
            arm(at, [cardGameString, cardGameId, seat] {
                if (Global::server)
                    Global::server->insertNewCardGame(cardGameString, cardGameId, seat);
            });
        }
        const int points = meldEventPoints(player.record);
        sendEvent(isNew ? recordFrom(meldMoveShape(), {int(hand->size()), points, QStringLiteral("criou um novo Jogo"),
                                                       QStringLiteral("EVTMSG_CNG"), QStringLiteral("createNewGame"),
                                                       player.locale, name})
                        : recordFrom(meldMoveShape(), {int(hand->size()), points,
                                                       QStringLiteral("inseriu carta(s) em um jogo"),
                                                       QStringLiteral("EVTMSG_UG"), QStringLiteral("updateGame"),
                                                       player.locale, name}),
                  at);
    }

    if (isGameOver(false))
        performGameOver(player.record, true);
}

int LocalServer::meldEventPoints(const QVariantMap &player)
{
    int sum = 0;
    if (const Melds melds = getPlayerCardGames(nameOf(player)))
        for (const Meld &m : std::as_const(*melds))
            sum += m->cardGamePoints();
    return sum;
}

// ---------------------------------------------------------------------------------------
// End of a hand

bool LocalServer::isGameOver(bool verifyMount) const
{
    if (!_dealt)
        return false;
    // (Each seat's hand read in place, as the table gives it to the seat's name: most
    // calls find none empty.)
    const std::vector<SeatInfo> &table = seats();
    if (!_playersCards.isSharedWith(_seatHands.table) || _seatHands.seatsMade != _seatsMade
        || _seatHands.hands.size() != table.size()) {
        _seatHands.table = _playersCards;
        _seatHands.seatsMade = _seatsMade;
        _seatHands.hands.clear();
        for (const SeatInfo &seat : table) {
            const auto it = _playersCards.constFind(seat.name);
            _seatHands.hands.push_back(it != _playersCards.constEnd() ? it->get() : nullptr);
        }
    }
    for (size_t i = 0; i < table.size(); ++i) {
        const CardList *hand = _seatHands.hands[i];
        if (hand && hand->isEmpty() && (hasDeadBougth(table[i].name) || !hasDeadAvailable(table[i].name)))
            return true;
    }
    if (verifyMount) {
        if (_mountCards.isEmpty() && _deadCards.isEmpty())
            return true;
        if (_mountCards.isEmpty() && (_gameType == GameType::BuracoFechado || _gameType == GameType::Tranca))
            return true;
    }
    return false;
}

CardList LocalServer::sideHandCards(const QVariantMap &player) const
{
    CardList out;
    for (const QString &n : sidePlayerNames(player))
        if (const Hand h = getPlayerCards(n))
            out += *h;
    return out;
}

std::shared_ptr<ScoreBoardTO> LocalServer::getPlayerScoreBoard(const QVariantMap &player, bool isBeat, bool boughtDead,
                                                               bool)
{
    auto board = std::make_shared<ScoreBoardTO>();
    board->setBeatPoints(isBeat ? BuracoScoreUtils::BEAT : 0);
    board->setDeadBoughtPoints(boughtDead ? 0 : BuracoScoreUtils::DEAD_NOT_BOUGHT);
    const MeldRules &r = rules();
    int cardPoints = 0, royal = 0, halfRoyal = 0, clean = 0, canasta = 0;
    if (const Melds melds = getPlayerCardGames(nameOf(player))) {
        for (const Meld &m : std::as_const(*melds)) {
            CardList &cards = m->cards();
            cardPoints += r.calculate(cards);
            if (r.isCleanCanasta(cards)) {
                if (cards.size() == 14)
                    royal += BuracoScoreUtils::REAL_CANASTA;
                else if (cards.size() == 13)
                    halfRoyal += BuracoScoreUtils::HALF_REAL_CANASTA;
                else
                    clean += BuracoScoreUtils::CLEAN_CANASTA;
            } else if (r.isCanasta(cards)) {
                canasta += BuracoScoreUtils::CANASTA;
            }
        }
    }
    board->setCardPoints(cardPoints);
    board->setRoyalCanastaPoints(royal);
    board->setHalfRoyalCanastaPoints(halfRoyal);
    board->setCleanCanastaPoints(clean);
    board->setCanastaPoints(canasta);
    board->setHandPoints(-r.calculate(sideHandCards(player)));
    board->setTotalGamePoints(board->getCardPoints() + board->getHandPoints() + board->getBeatPoints()
                              + board->getDeadBoughtPoints() + royal + halfRoyal + clean + canasta);
    return board;
}

void LocalServer::performGameOver(const QVariantMap &a, bool isBeat)
{
    _handOver = true;
    _playerInTurn.clear();

    const QString nameA = nameOf(a);
    const QVariantMap partnerA = getPartner(nameA);
    const QVariantMap b = getNextPlayerToPlay(nameA);
    const QString nameB = nameOf(b);
    const QVariantMap partnerB = getPartner(nameB);
    // Right after A's last move; and never before a move of this hand still to be shown
    // (a robot's dead pile, taken after its discard, shows 50 ms after it).
    const qint64 delay = qMax(isRobot(a) ? turnRobotTime : 0, _lastShownAt - Scheduler::nowMs());
    const std::shared_ptr<ScoreBoardTO> boardA = getPlayerScoreBoard(a, isBeat, hasDeadBougth(nameA));
    const std::shared_ptr<ScoreBoardTO> boardB = getPlayerScoreBoard(b, false, hasDeadBougth(nameB));
    const bool four = seatCount() == 4;

    int totalA = boardA->getTotalGamePoints();
    int totalB = boardB->getTotalGamePoints();
    if (_gameObject && _gameObject->isUseMaxPoints()) {
        totalA += _currentAccumulatedPoints.value(nameA, 0);
        totalB += _currentAccumulatedPoints.value(nameB, 0);
        // Each side's total for its players; a two-seat side has nobody more.
        for (const QString &n : sidePlayerNames(a))
            _currentAccumulatedPoints.insert(n, totalA);
        for (const QString &n : sidePlayerNames(b))
            _currentAccumulatedPoints.insert(n, totalB);
        if (qMax(totalA, totalB) < _gameObject->getMaxPoints()) {
            const bool leaderA = totalA >= totalB;
            const QVariantMap leaderPartner = leaderA ? partnerA : partnerB;
            if (!listening(delay))
                return;
            sendEvent({{QStringLiteral("eventType"), QStringLiteral("gameOverMissingPoints")},
                       {QStringLiteral("eventMessageCode"), QStringLiteral("EVTMSG_GOMP")},
                       {QStringLiteral("eventMessage"),
                        QStringLiteral("Nenhum dos jogadores atingiu a pontuação máxima para ganhar o jogo.\n"
                                       "Vocês deverão jogar novamente !")},
                       {QStringLiteral("playerName"), nameA},
                       {QStringLiteral("totalPlayerPoints"), totalA},
                       {QStringLiteral("opponentName"), nameB},
                       {QStringLiteral("totalOpponentPoints"), totalB},
                       {QStringLiteral("winner"), leaderA ? nameA : nameB},
                       {QStringLiteral("winnerPartner"), four ? nameOf(leaderPartner) : QString(QLatin1String(""))},
                       {QStringLiteral("winnerScoreBoard"), (leaderA ? boardA : boardB)->getAsObject()},
                       {QStringLiteral("loserScoreBoard"), (leaderA ? boardB : boardA)->getAsObject()}},
                      delay);
            return;
        }
    }
    _currentAccumulatedPoints.clear();

    const bool tie = totalA == totalB;
    const bool winsA = totalA > totalB;
    QString winner, winnerPartner;
    if (!tie) {
        winner = winsA ? nameA : nameB;
        winnerPartner = four ? nameOf(winsA ? partnerA : partnerB) : QString(QLatin1String(""));
    } else {
        winner = QString(QLatin1String(""));
        winnerPartner = QString(QLatin1String(""));
    }
    const QString winnerMsg = four ? winner + QStringLiteral(" e ") + winnerPartner + QStringLiteral(" ganharam esta partida ")
                                   : winner + QStringLiteral(" ganhou esta partida ");
    const bool aBoardWins = tie || winsA;
    if (!listening(delay))
        return;
    sendEvent({{QStringLiteral("eventType"), QStringLiteral("gameOver")},
               {QStringLiteral("eventMessageCode"), isBeat ? QStringLiteral("EVTMSG_GOV2") : QStringLiteral("EVTMSG_GOV1")},
               {QStringLiteral("eventMessage"),
                isBeat ? QStringLiteral("bateu, FIM DO JOGO")
                       : QStringLiteral("Fim de Jogo.\nAs cartas do monte acabaram e ninguém bateu.")},
               {QStringLiteral("isBatida"), isBeat},
               {QStringLiteral("isEmpate"), tie},
               {QStringLiteral("playerName"), nameA},
               {QStringLiteral("totalPlayerPoints"), totalA},
               {QStringLiteral("opponentName"), nameB},
               {QStringLiteral("totalOpponentPoints"), totalB},
               {QStringLiteral("winner"), winner},
               {QStringLiteral("winnerPartner"), winnerPartner},
               {QStringLiteral("secondMessageCode"), four ? QStringLiteral("EVTMSG_WGP4") : QStringLiteral("EVTMSG_WGP")},
               {QStringLiteral("winnerMsg"), winnerMsg},
               {QStringLiteral("serverTime"), 0},
               {QStringLiteral("winnerScoreBoard"), (aBoardWins ? boardA : boardB)->getAsObject()},
               {QStringLiteral("loserScoreBoard"), (aBoardWins ? boardB : boardA)->getAsObject()}},
              delay);
}
