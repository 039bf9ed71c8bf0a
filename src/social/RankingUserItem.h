#pragma once

#include "engine/Sprite.h"

#include <QPointer>

#include "ui/RoundImageLoader.h"

class LumpavetaTextField;
class Quad;
class RoundImageLoader;

// One ranking row: position, circular photo, user name and score, 30 design units
// high, laid out for Global::WIDTH at the time it is made. Its children are made when
// it first reaches the stage.
class RankingUserItem : public Sprite
{
    Q_OBJECT
public:
    explicit RankingUserItem(QGraphicsItem *parent = nullptr);

    // Builds the children now (the stage does it otherwise).
    void build();
    bool isBuilt() const { return m_built; }

    void setTexts(const QString &position, const QString &name, const QString &score);
    void setShaded(bool shaded);
    void createImage(const QString &url);
    // Replaces the photo only when the address changes.
    void updateImage(const QString &url);

    LumpavetaTextField *textPosition = nullptr;
    LumpavetaTextField *textName = nullptr;
    LumpavetaTextField *textScore = nullptr;
    Quad *quadGray = nullptr;
    QPointer<RoundImageLoader> imageLoader;

    qreal _fontSize = 13;

protected:
    void onAddedToStage() override;
    QRectF contentRect() const override;

private:
    bool m_built = false;
    qreal m_width = 0;
};
