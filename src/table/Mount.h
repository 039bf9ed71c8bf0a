#pragma once

#include "core/Scheduler.h"
#include "engine/Sprite.h"

#include <QList>
#include <QPointer>

class Card;
class GlowAnimation;
class Image;
class Quad;
class Scale9Image;
class TextField;
#include "engine/Tween.h"

// The stock pile: a stack of face-down cards with a bubble of the cards left, the tap
// target for drawing, a spinner for a slow draw, a grey ball when a dead pile went
// into it, and a glow that invites the local player to draw.
class Mount : public Sprite
{
    Q_OBJECT
public:
    explicit Mount(QGraphicsItem *parent = nullptr);
    ~Mount() override;

    int totalCards = 0;

    void updateTotalMountCards(int totalCards);
    void requestCard();
    void cardBuyed();
    void setDeadBuyer();
    void unsetDeadBuyer();
    void setGlow();
    void unsetGlow();

    // Parts, for tests.
    Scale9Image *bubble() const { return m_bubble; }
    TextField *countLabel() const { return m_label; }
    Image *spinner() const { return m_spinner; }
    Image *greyBall() const { return m_ball; }
    GlowAnimation *glow() const { return m_glow; }
    Sprite *tapArea() const { return m_tap; }
    bool spinnerTurning() const { return m_spin != nullptr; }
    Scheduler::TimerId waitingTimer() const { return _timerToShowWaiting; }

protected:
    void onRemovedFromStage() override;

private:
    void showSpinner(bool on);

    Scheduler::TimerId _timerToShowWaiting = 0;
    Sprite *m_tap = nullptr;
    Scale9Image *m_bubble = nullptr;
    QList<Card *> m_stack;
    TextField *m_label = nullptr;
    Image *m_spinner = nullptr;
    Image *m_ball = nullptr;
    GlowAnimation *m_glow = nullptr;
    QPointer<Tween> m_spin;
};
