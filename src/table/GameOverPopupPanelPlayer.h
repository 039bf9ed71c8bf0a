#pragma once

#include "engine/Sprite.h"

#include <QList>
#include <memory>

class ScoreBoardTO;
class TextField;

// One team's panel of the result sheet: its players' avatars and names, the six score
// rows and their total; green with white text for the winning team.
class GameOverPopupPanelPlayer : public Sprite
{
    Q_OBJECT
public:
    GameOverPopupPanelPlayer(std::shared_ptr<ScoreBoardTO> scoreBoard, int currentWidth, int currentHeight, bool isWinner,
                             bool myTeam, QGraphicsItem *parent = nullptr);

    // The six numbers of the rows, in order: clean canastas, dirty canastas, table,
    // going out, dead pile, hand.
    static QList<int> rowsOf(const ScoreBoardTO &board);
    static int totalOf(const ScoreBoardTO &board);

    QList<TextField *> rowLabels;
    TextField *totalLabel = nullptr;
    QList<TextField *> nameLabels;
    bool isWinner = false;
};
