/*
 * Lays out one team's side of the result from a score board. rowsOf turns the board into six
 * numbers and totalOf sums that same list, so the total agrees with the rows printed above it. The
 * constructor does all the building in one pass: background, avatars with names, rows, then the
 * total anchored to the bottom edge. Positions come from the panel's pixel size and from offsets
 * multiplied by Global::SCALEFACTOR.
 */
#include "table/GameOverPopupPanelPlayer.h"

#include "core/Global.h"
#include "core/data/Player.h"
#include "core/data/ScoreBoardTO.h"
#include "engine/Scale9Image.h"
#include "engine/TextField.h"
#include "table/PlayerInfo.h"
#include "table/TableImages.h"

QList<int> GameOverPopupPanelPlayer::rowsOf(const ScoreBoardTO &b)
{
    int table = b.getCardPoints();
    // These points join the third number instead of getting a row of their own, so the list keeps
    // six entries in each game.
    if (Global::APP_KEY == QLatin1String("T"))
        table += b.getRed3Points();
    return {b.getCleanCanastaPoints() + b.getHalfRoyalCanastaPoints() + b.getRoyalCanastaPoints(),
            b.getCanastaPoints(),
            table,
            b.getBeatPoints(),
            b.getDeadBoughtPoints(),
            b.getHandPoints()};
}

int GameOverPopupPanelPlayer::totalOf(const ScoreBoardTO &b)
{
    int t = 0;
    for (int v : rowsOf(b))
        t += v;
    return t;
}

GameOverPopupPanelPlayer::GameOverPopupPanelPlayer(std::shared_ptr<ScoreBoardTO> board, int w, int h, bool winner,
                                                   bool myTeam, QGraphicsItem *parent)
    : Sprite(parent), isWinner(winner)
{
    const double sf = Global::SCALEFACTOR;
    const QColor colour = winner ? Qt::white : Qt::black;
    const double pw = w * sf, ph = h * sf;
    if (winner)
        TableImages::nineSlice(QStringLiteral("greenBackground"), QRect(35, 35, 1, 1), w, h, this);
    // Without a board the label lists stay empty and totalLabel stays null.
    if (!board)
        return;
    // mid accepts a shorter list, so n is 0, 1 or 2.
    const auto players = board->playersName.mid(0, 2);
    const int n = int(players.size());
    const double avatarY = ph * 0.2051;
    for (int i = 0; i < n; ++i) {
        // With pw = 200, two players are centred at 50 and 150, a single one at 100.
        const double cx = n == 2 ? pw * (i == 0 ? 0.25 : 0.75) : pw / 2;
        auto *avatar = new PlayerInfo(myTeam ? QStringLiteral("S") : QStringLiteral("N"), 4, false, this);
        avatar->setPlayer(players.at(i));
        // The floor of 1 avoids a division by zero, and the min below lets the avatar shrink but
        // not grow.
        const double scale = 40 * sf / std::max<qreal>(1, avatar->boundingRect().width());
        avatar->setScale(std::min(1.0, scale));
        avatar->setPos(cx, avatarY);
        auto *name = new TextField(40 * sf, ph * 0.0631, players.at(i) ? players.at(i)->getUserObjName() : QString(),
                                   QStringLiteral("Arial"), 9 * sf, colour, false, this);
        name->setHAlign(TextField::Center);
        name->setAutoScale(true); // a long name shrinks to the avatar's width
        name->setPos(cx - 20 * sf, ph * 0.02);
        nameLabels << name;
    }
    const QList<int> rows = rowsOf(*board);
    // Cut to a whole pixel. With ph = 200 and sf = 1 this is int(81.02) = 81, and rows follow
    // every 15.3 pixels.
    const double top = int(avatarY + 40 * sf);
    for (int i = 0; i < rows.size(); ++i) {
        auto *t = new TextField(pw, ph * 0.06, QString::number(rows.at(i)), QStringLiteral("Arial"), 10 * sf, colour, false, this);
        t->setHAlign(TextField::Center);
        t->setVAlign(TextField::VCenter);
        t->setAutoScale(true);
        t->setPos(0, top + i * (ph * 0.06 + 3.3 * sf));
        rowLabels << t;
    }
    totalLabel = new TextField(pw, ph * 0.11, QString::number(totalOf(*board)), QStringLiteral("Arial"), 15 * sf, colour,
                               true, this);
    totalLabel->setHAlign(TextField::Center);
    totalLabel->setVAlign(TextField::VCenter);
    totalLabel->setPos(0, ph - 3 * sf - ph * 0.11);
    setTouchable(true);
}
