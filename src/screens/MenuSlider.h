#pragma once

#include "engine/Image.h"
#include "engine/Quad.h"
#include "engine/TextField.h"
#include "engine/Tween.h"
#include "ui/Button.h"
#include "ui/LumpavetaToggleSwitch.h"
#include "ui/ScrollContainer.h"

#include "engine/Sprite.h"

#include <QList>
#include <QPointer>
#include <functional>


// The lobby's side menu: a panel that slides in from the left by pushing the whole lobby
// to the right. Sound and music switches, the support form, the terms of use and
// privacy pages, and log-out. It sits at x = -sliderMenuWidth inside the lobby screen,
// whose position the slides move.
class MenuSlider : public Sprite
{
    Q_OBJECT
public:
    static constexpr double SLIDE_TIME = 0.2; // seconds
    static constexpr qreal ROW_HEIGHT = 50;   // design units

    // blockerTapped: what a tap on the dim strip beside the open panel does (the lobby's
    // menu handler).
    explicit MenuSlider(std::function<void()> blockerTapped = {}, QGraphicsItem *parent = nullptr);
    ~MenuSlider() override;

    void openMenu(bool override = false);
    // Closing always completes: asked while the menu is still sliding open, it turns the
    // slide round.
    void closeMenu(bool override = false);
    bool isOpened() const { return m_opened; }
    bool isSliding() const { return m_sliding; }
    int sliderMenuWidth = 0;
    void resize();

    // Parts, for tests.
    LumpavetaToggleSwitch *soundSwitch() const { return m_soundSwitch; }
    LumpavetaToggleSwitch *musicSwitch() const { return m_musicSwitch; }
    QList<Button *> rows() const;
    Button *supportRow() const { return m_rows.value(2); }
    Button *termsRow() const { return m_rows.value(3); }
    Button *policyRow() const { return m_rows.value(4); }
    Button *logOutButton() const { return m_logOut; }
    Quad *blocker() const { return m_blocker; }

    // The row actions.
    void showSupport();
    void openTerms();
    void openPolicy();
    void logOut();

    // Leaves the lobby's place as it was: no slide left running, the tab bar at x 0.
    void stopAndReset();

protected:
    void onAddedToStage() override;
    void onRemovedFromStage() override;

private:
    void slideTo(qreal x);
    void slideEnded();
    void openPage(const QString &page);
    void setTabBarX(qreal x);

    std::function<void()> m_blockerTapped;
    QPointer<Quad> m_blocker;
    QPointer<Quad> m_panel;
    QPointer<Quad> m_headerBar;
    QPointer<TextField> m_title;
    QPointer<ScrollContainer> m_scroll;
    QList<QPointer<Button>> m_rows;
    QList<QPointer<Image>> m_arrows;
    QPointer<LumpavetaToggleSwitch> m_soundSwitch;
    QPointer<LumpavetaToggleSwitch> m_musicSwitch;
    QPointer<Button> m_logOut;
    QPointer<Image> m_logOutIcon;
    QPointer<Tween> m_slide;
    bool m_offline = false;
    bool m_opened = false;
    bool m_sliding = false;
    qreal m_slideTarget = 0;
    QMetaObject::Connection m_resize;
};
