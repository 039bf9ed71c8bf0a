#pragma once

#include "engine/Sprite.h"

#include <QPointer>

class Scale9Image;
#include "engine/Tween.h"

// A thin countdown bar at one drawn seat: from full (100) to empty (0) over the time
// the player on turn has left. It lays itself out again on every stage resize.
class TurnTimerBar : public Sprite
{
    Q_OBJECT
public:
    TurnTimerBar(const QString &locale, int maxPlayers, QGraphicsItem *parent = nullptr);
    ~TurnTimerBar() override;

    // totalTime in seconds; restarts a running bar from full.
    void startTimer(double totalTime);
    void stopTimer();

    double value() const { return m_value; }
    bool isRunning() const { return m_tween != nullptr; }
    QString locale() const { return m_locale; }
    bool isVertical() const { return m_locale == QLatin1String("L") || m_locale == QLatin1String("O"); }
    double length() const { return m_length; }

protected:
    void onRemovedFromStage() override;

private:
    void layout();
    void setValue(double v);

    QString m_locale;
    double m_value = 100;
    double m_length = 0;
    Scale9Image *m_fill = nullptr;
    QPointer<Tween> m_tween;
    QMetaObject::Connection m_resize;
};
