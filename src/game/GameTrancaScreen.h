#pragma once

#include "game/GameTopCardScreen.h"

// The table screen of Tranca ("T"): the held top card of Buraco STBL, going out with a
// clean canasta, and two rules of its own. A black 3 on top of the discard pile locks
// it ("O Lixo está trancado"). Every red 3 is laid alone as a one-card meld, at once
// and without a tap while the local player may meld, and each is replaced by a card
// drawn from the stock.
//
// The red-3 runs and replacement draws are this screen's timers: a new hand, the end
// of a hand and leaving the table cancel them. A replacement card owed in a turn is
// drawn before that turn's discard goes out.
class GameTrancaScreen : public GameTopCardScreen
{
    Q_OBJECT
public:
    static inline const QString LOCKED_PILE = QStringLiteral("O Lixo está trancado");

    explicit GameTrancaScreen(QGraphicsItem *parent = nullptr);
    QString gameLetter() const override { return QStringLiteral("T"); }

    void notifyEvent(std::shared_ptr<EventObjectTO> event) override;
    void garbageClicked() override;
    void discartCard() override;
    bool verifyBeatWithoutCleanCanasta(const QList<Card *> &cards, const QString &cardGameId) override;
    void showMyTurnMessage() override;
    void showMountAndGarbageGlow() override;
    void clearTable() override;
    void distributeMyCards(const QStringList &cardCodes) override;

    // Lays the first red 3 of the local hand (in his meld-or-discard step) and runs
    // again a moment later for the next one; every run first clears the selection.
    void automaticPlayRed3();
    // The pile's top card is a black 3.
    bool pileLocked() const;
    // Replacement draws armed and not yet sent.
    int owedReplacements() const;
    // Red-3 runs armed and not yet run.
    int pendingRed3Runs() const;
    // Replacement draws sent whose card has not come.
    int drawsAwaited() const override { return m_replacementsAwaited; }

protected:
    bool storesServerConfig() const override { return false; }
    void newCardHandler() override;
    QString beatRefusal(const QList<Card *> &cards, const QString &cardGameId) override;
    bool passesEarly(const QList<Card *> &cards) const override;
    int meldPoints(const QList<Card *> &result) const override;
    bool meldIsRed3(const QList<Card *> &result) const override;
    void newMeldPlaced(const QList<Card *> &cards) override;

private:
    void armRed3Run();
    void sendReplacementDraw();
    void cancelRed3Timers();
    static int armedOf(const QList<Scheduler::TimerId> &ids);
    // Forgets the timers that have already fired.
    static void dropFired(QList<Scheduler::TimerId> &ids);

    // The Tranca controller comes with the first hand; until then the stacked pile's.
    bool m_handStarted = false;
    QList<Scheduler::TimerId> m_red3Runs, m_replacementDraws;
    // Replacement draws sent whose card has not come yet (answers come in order).
    int m_replacementsAwaited = 0;
};
