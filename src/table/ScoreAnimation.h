#pragma once

#include "engine/Sprite.h"

class TextField;

// A short-lived "+points" label on the tag of a canasta kind (or the plain points tag):
// it waits, rises, fades and removes itself, 1.95 s in all. Its tween ends with it.
class ScoreAnimation : public Sprite
{
    Q_OBJECT
public:
    static constexpr double ANIMATION_TOTAL = 1.5;

    ScoreAnimation(int points, double scale, const QString &kind = QString(), QGraphicsItem *parent = nullptr);

    static QString tagOf(const QString &kind);
    QString tag() const { return m_tag; }
    TextField *label() const { return m_label; }

protected:
    void onRemovedFromStage() override;

private:
    Sprite *m_inner = nullptr;
    TextField *m_label = nullptr;
    QString m_tag;
};
