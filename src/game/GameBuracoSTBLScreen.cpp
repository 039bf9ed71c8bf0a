/*
 * Marks the game as "S" and refuses a play that would go out without a clean canasta, except while
 * a card is held over the pile; an empty key from beatRefusal() means no refusal.
 */
#include "game/GameBuracoSTBLScreen.h"

#include "core/Global.h"
#include "rules/BuracoSTBLRule.h"

GameBuracoSTBLScreen::GameBuracoSTBLScreen(QGraphicsItem *parent) : GameTopCardScreen(parent)
{
    Global::gameType = QStringLiteral("S");
}

bool GameBuracoSTBLScreen::verifyBeatWithoutCleanCanasta(const QList<Card *> &cards, const QString &cardGameId)
{
    if (holdingOverPile())
        return false;
    return goesOutWithout(cards, cardGameId, &BuracoSTBLRule::isCleanCanasta);
}

QString GameBuracoSTBLScreen::beatRefusal(const QList<Card *> &cards, const QString &cardGameId)
{
    return verifyBeatWithoutCleanCanasta(cards, cardGameId) ? QStringLiteral("beatWithoutCleanCanasta") : QString();
}
