#pragma once

#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <vector>

#include "net/ServerClient.h"

class OfflineInvariantChecker;

// A table screen stand-in for the offline tests: records what the facade hands it (one
// line per call, events also as records), tells the invariant checker, and runs the
// test's hooks (seat the robots once connected, play the human's turn, ...).
class OfflineTable : public ServerClient
{
public:
    explicit OfflineTable(OfflineInvariantChecker *checker = nullptr) : m_checker(checker) {}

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
    void showFriendRequestPopup(std::shared_ptr<Player>) override {}
    void showFriendRequestConfirmPopup(std::shared_ptr<Player>) override {}
    std::shared_ptr<Player> getPlayerInfoPlayerByName(const QString &) override { return nullptr; }
    void verifySmoothDisconnection() override { log << QStringLiteral("verifySmoothDisconnection"); }

    QStringList log;
    QList<QVariantMap> events;
    // Off for whole-match benchmarks: no log lines, and the records of events other
    // than the end of a hand hold only their type, player, winner and the next
    // player's record (what the test bed and the checker read of them).
    bool keepRecords = true;
    QStringList players;
    QStringList myCards;
    bool connected = false;

    std::function<void()> onConnectCompleted;
    std::function<void(const QVariantMap &event)> onEvent;

    // Lines of the log that start with prefix.
    QStringList linesStartingWith(const QString &prefix) const;
    QList<QVariantMap> eventsOf(const QString &type) const;

private:
    void call(const QString &name, const QString &line);
    OfflineInvariantChecker *m_checker = nullptr;
    // The short records made so far (shared by the events that repeat them).
    struct ShortRecord {
        QString type, player, winner;
        bool hasSecond = false;
        QVariantMap second, record;
    };
    QVariantMap shortRecordOf(const EventObjectTO &e);
    std::vector<ShortRecord> m_shortRecords;
};
