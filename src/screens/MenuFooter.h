#pragma once

#include "engine/Sprite.h"

#include <QPointer>

class TextField;
class Quad;

// The main tab bar: home, ranking, friends and chat, across the bottom of the screen.
class MenuFooter : public Sprite
{
    Q_OBJECT
public:
    explicit MenuFooter(QGraphicsItem *parent = nullptr);

    // Builds the four tabs and selects the first without showing a screen.
    void init();
    void validate() {}
    int selectedIndex() const { return m_selected; }

    // The unread counter on the chat tab (its text is the count).
    TextField *iconChatCount = nullptr;

protected:
    void onAddedToStage() override;

private:
    void layout();
    Quad *m_band = nullptr;
    int m_selected = -1;
    QMetaObject::Connection m_resize;
};
