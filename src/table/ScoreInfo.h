#pragma once

#include "engine/Sprite.h"

class Image;
class TextField;

// The score badge of one team: its meld points in this hand and, in a points match,
// the accumulated total against the target.
class ScoreInfo : public Sprite
{
    Q_OBJECT
public:
    static inline const QString MY_SCORE = QStringLiteral("myScore");
    static inline const QString OPPONENT_SCORE = QStringLiteral("opponentScore");

    explicit ScoreInfo(const QString &type, QGraphicsItem *parent = nullptr);
    ~ScoreInfo() override;

    void updateScore(int score);
    void updateAccumulatedScore(int totalPoints, int maxPoints);

    QString _type;
    Image *backgroundColor = nullptr;
    TextField *label = nullptr;
    Image *backgroundAccumulatedPoints = nullptr;
    TextField *accumulatedPointsLabel = nullptr;

protected:
    void onRemovedFromStage() override;

private:
    void layout();
    QMetaObject::Connection m_resize;
};
