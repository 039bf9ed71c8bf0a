/*
 * Draws a team's points band and a second band for the accumulated total, which stays hidden until
 * updateAccumulatedScore first runs. In portrait the second band hangs below the first, in
 * landscape it sits beside it. Each stage resize calls layout, which moves the second band and its
 * label while the first stays put.
 */
#include "table/ScoreInfo.h"

#include "core/Global.h"
#include "engine/Image.h"
#include "engine/Stage.h"
#include "engine/TextField.h"
#include "table/TableImages.h"

ScoreInfo::ScoreInfo(const QString &type, QGraphicsItem *parent) : Sprite(parent), _type(type)
{
    const double sf = Global::SCALEFACTOR;
    const bool mine = type == MY_SCORE;
    // Made before the main band, so it is painted beneath it: it starts at 16 while the main band
    // reaches 19, hiding a 3-unit overlap.
    backgroundAccumulatedPoints = TableImages::image(
        mine ? QStringLiteral("placar_azul_batida") : QStringLiteral("placar_vermelho_batida"), 71, 14, this);
    backgroundAccumulatedPoints->setPos(0, 16 * sf);
    backgroundAccumulatedPoints->setVisible(false);
    accumulatedPointsLabel = new TextField(71 * sf, 14 * sf, QStringLiteral("0"), QStringLiteral("Arial Bold"), 9 * sf,
                                           Qt::white, true, this);
    accumulatedPointsLabel->setHAlign(TextField::Center);
    accumulatedPointsLabel->setVAlign(TextField::VCenter);
    accumulatedPointsLabel->setAutoScale(true);
    accumulatedPointsLabel->setPos(0, 17 * sf);
    accumulatedPointsLabel->setVisible(false);
    backgroundColor = TableImages::image(mine ? QStringLiteral("placar_azul_pontos") : QStringLiteral("placar_vermelho_pontos"),
                                         71, 19, this);
    label = new TextField(71 * sf, 19 * sf, QStringLiteral("0 Pontos"), QStringLiteral("Arial"), 9 * sf, Qt::white, true, this);
    label->setHAlign(TextField::Center);
    label->setVAlign(TextField::VCenter);
    if (Stage *stage = Stage::current())
        m_resize = connect(stage, &Stage::resized, this, [this] { layout(); });
}

ScoreInfo::~ScoreInfo()
{
    // The connection may already be gone after onRemovedFromStage, or may not have been made
    // without a stage; disconnect then simply returns false.
    disconnect(m_resize);
}

void ScoreInfo::onRemovedFromStage()
{
    disconnect(m_resize);
}

void ScoreInfo::layout()
{
    const double sf = Global::SCALEFACTOR;
    double x = 0, y = 16 * sf;
    if (Global::WIDTH > Global::HEIGHT) {
        const double bandW = backgroundColor->width();
        // The bands overlap by 3 units here too: with both 71 wide, the own team's goes right to x
        // = 68, the opponent's left to x = -68.
        x = _type == MY_SCORE ? bandW - 3 * sf : -(backgroundAccumulatedPoints->width() - 3 * sf);
        y = 0;
    }
    backgroundAccumulatedPoints->setPos(x, y);
    // Below the main band the text sits one unit lower than its background, as in the constructor;
    // beside it there is no such shift.
    accumulatedPointsLabel->setPos(x, y + (y > 0 ? 1 * sf : 0));
}

void ScoreInfo::updateScore(int score)
{
    label->setText(QString::number(score) + QStringLiteral(" pontos"));
}

void ScoreInfo::updateAccumulatedScore(int totalPoints, int maxPoints)
{
    backgroundAccumulatedPoints->setVisible(true);
    accumulatedPointsLabel->setVisible(true);
    accumulatedPointsLabel->setText(QString::number(totalPoints) + QStringLiteral(" / ") + QString::number(maxPoints));
}
