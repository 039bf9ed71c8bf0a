/*
 * Marks the game as "F" and refuses a play that would go out without a canasta of any kind;
 * beatRefusal() hands the reason back as a message key, empty when nothing is refused.
 */
#include "game/GameBuracoFechadoScreen.h"

#include "core/Global.h"
#include "rules/BuracoFechadoRule.h"

GameBuracoFechadoScreen::GameBuracoFechadoScreen(QGraphicsItem *parent) : GameTopCardScreen(parent)
{
    Global::gameType = QStringLiteral("F");
}

bool GameBuracoFechadoScreen::verifyBeatWithoutCanasta(const QList<Card *> &cards, const QString &cardGameId)
{
    if (holdingOverPile())
        return false;
    return goesOutWithout(cards, cardGameId, &BuracoFechadoRule::isCanasta);
}

QString GameBuracoFechadoScreen::beatRefusal(const QList<Card *> &cards, const QString &cardGameId)
{
    return verifyBeatWithoutCanasta(cards, cardGameId) ? QStringLiteral("beatWithoutCanasta") : QString();
}
