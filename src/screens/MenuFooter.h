#pragma once

#include "ui/TabBar.h"

#include <QPointer>

class ChatNotificationCounter;

// The main tab bar: lobby, ranking, friends and chat, across the bottom of the screen,
// with the unread-message badge on the chat tab. The app shell builds it once; the
// screens of the online area show it and select their own tab.
class MenuFooter : public TabBar
{
    Q_OBJECT
public:
    static constexpr int TAB_HOME = 0;
    static constexpr int TAB_RANKING = 1;
    static constexpr int TAB_FRIENDS = 2;
    static constexpr int TAB_CHAT = 3;
    // Height in design units.
    static constexpr qreal BAR_HEIGHT = 45;

    explicit MenuFooter(QGraphicsItem *parent = nullptr);

    // Builds the four tabs and selects the first without showing a screen.
    void init();
    void resize();
    // Puts the bar back on the layer it was first on, when offline play took it off.
    void putBackOnLayer();

    // The unread counter on the chat tab.
    ChatNotificationCounter *iconChatCount = nullptr;

    // The screen id each tab shows.
    static QString screenIdOf(int tab);

protected:
    void onAddedToStage() override;
    void onRemovedFromStage() override;
    void layoutContent() override;

private:
    void onTabChanged();
    QMetaObject::Connection m_resize;
    QPointer<Sprite> m_layer;
    bool m_listening = false;
};
