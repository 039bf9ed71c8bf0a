/*
 * Acts for an online player whose time runs out. verify arms two timers for the current step, one
 * for the play and one for the warning sound, and the play timer calls back into the screen. Both
 * automatic plays raise the count first and act afterwards; at the limit, counting itself alerts
 * the player and starts the disconnection, so the screen is checked again before the play goes on.
 */
#include "game/AutomaticPlays.h"

#include "core/Config.h"
#include "core/Debug.h"
#include "core/Global.h"
#include "core/RandomSource.h"
#include "engine/sound/SoundManager.h"
#include "game/GameBuracoScreen.h"
#include "net/Server.h"
#include "table/Card.h"
#include "ui/AlertPopup.h"
#include "ui/ButtonFactory.h"

#include <QPointer>

void AutomaticPlays::cancel()
{
    Scheduler::stop(stepTimer);
    Scheduler::stop(timerToPlayTicTac);
    stepTimer = timerToPlayTicTac = 0;
    if (Global::soundManager)
        Global::soundManager->stopSound(QStringLiteral("tictac"));
}

void AutomaticPlays::verify(const QString &step, bool online)
{
    // Runs for every step, even offline or untimed, so that no timer of the previous step fires
    // into this one.
    cancel();
    if (!online)
        return;
    qint64 stepMs = 0;
    bool draw = false;
    if (step == GameBuracoScreen::GAME_STEP_BUY_CARD) {
        stepMs = qint64(Config::CONFIG_TIME_TO_BUY_CARD) * 1000;
        draw = true;
    } else if (step == GameBuracoScreen::GAME_STEP_PUT_GAME_OR_DISCARD) {
        stepMs = qint64(Config::CONFIG_TIME_TO_DISCARD_CARD) * 1000;
    } else {
        return;
    }
    GameBuracoScreen *screen = m_screen;
    stepTimer = Scheduler::after(screen, stepMs, [this, screen, draw] {
        // Cleared as it fires, so a later cancel() does not stop a spent id.
        stepTimer = 0;
        if (draw)
            screen->automaticBuyCard();
        else
            screen->automaticDiscard();
    });
    // A 20 s step warns after 16400 ms. A 3 s step would give -600, which qMax lifts to 0.
    timerToPlayTicTac = Scheduler::after(screen, qMax<qint64>(stepMs - TIC_TAC_BEFORE_MS, 0), [this] {
        timerToPlayTicTac = 0;
        timeToPlayTicTac();
    });
}

void AutomaticPlays::timeToPlayTicTac()
{
    lastTicTacAtMs = Scheduler::nowMs();
    if (Global::soundManager)
        Global::soundManager->playSound(QStringLiteral("tictac"));
}

int AutomaticPlays::limitOf(const QString &text)
{
    bool ok = false;
    // " 5 " gives 5. Empty text, "abc" and "2.5" fail to parse, and "0" parses but is below 1, so
    // these all end in the default.
    const int limit = text.trimmed().toInt(&ok);
    if (ok && limit >= 1)
        return limit;
    Debug::print(QStringLiteral("automaticPlayLimit \"") + text.left(16) + QStringLiteral("\" is no whole number of at least 1; ")
                 + DEFAULT_LIMIT + QStringLiteral(" used"));
    return DEFAULT_LIMIT.toInt();
}

void AutomaticPlays::setAutomaticPlayed(int value)
{
    m_automaticPlayed = value;
    // With a limit of 3, counts 1 and 2 return here, while 3 and above go on.
    if (m_automaticPlayed < limitOf(m_screen->serverConfigParameters.automaticPlayLimit))
        return;
    // Watches whether the screen survives the disconnection below.
    QPointer<GameBuracoScreen> screen(m_screen);
    AlertPopup *alert = AlertPopup::show(
        QStringLiteral("Você foi desconectado por inatividade, porém pode continuar jogando offline"),
        QStringLiteral("Atenção"), {{QStringLiteral("OK"), ButtonFactory::GREEN_BUTTON, {}}});
    screen->keepPopup(alert);
    screen->verifySmoothDisconnection();
    // The room's closing reaches the takeover once more, which finds the match offline.
    if (screen && Global::server)
        Global::server->closeConnections();
}

void AutomaticPlays::automaticBuyCard()
{
    QPointer<GameBuracoScreen> screen(m_screen);
    setAutomaticPlayed(m_automaticPlayed + 1);
    if (!screen)
        return;
    screen->showMessage(QStringLiteral("Jogo comprou uma carta automaticamente"));
    screen->mountClicked();
}

void AutomaticPlays::automaticDiscard()
{
    QPointer<GameBuracoScreen> screen(m_screen);
    setAutomaticPlayed(m_automaticPlayed + 1);
    if (!screen || !screen->cardHandler)
        return;
    QList<Card *> candidates;
    for (Card *c : screen->cardHandler->getMyCards()) {
        // Every card in hand is unselected, including the one barred from discarding, so the
        // chosen card is the only one selected afterwards.
        c->unselect();
        if (c != screen->currentCardBoughtFromGarbage.data())
            candidates << c;
    }
    if (candidates.isEmpty()) {
        // Only the card taken from the pile is left (or none): the turn stays with the
        // player, and nothing is armed again until his next step.
        Debug::print(QStringLiteral("GameBuracoScreen.automaticDiscard: no card may be discarded; nothing discarded"));
        return;
    }
    Card *chosen = candidates.at(RandomSource::nextInt(int(candidates.size())));
    screen->showMessage(QStringLiteral("Jogo descartou uma carta automaticamente"));
    chosen->select();
    screen->garbageClicked();
}
