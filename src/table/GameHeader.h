#pragma once

#include "engine/Sprite.h"

#include <QPointer>
#include <functional>

#include "ui/Button.h"
class Image;
class Scale3Image;
#include "engine/TextField.h"

// The column of the in-game settings button and the table-chat button with its unread
// counter. The buttons are made when the header first reaches the stage.
class GameHeader : public Sprite
{
    Q_OBJECT
public:
    GameHeader(std::function<void()> chatClickCallback, std::function<void()> settingsCallback,
               QGraphicsItem *parent = nullptr);
    ~GameHeader() override;

    void updateChatMessagesUnread(int total);

    QPointer<Button> buttonSettings;
    QPointer<Button> buttonChat;
    std::function<void()> chatClickCallback;
    std::function<void()> settingsCallback;
    // The unread counter on the chat button: the number on its badge, shown above 0.
    QPointer<Sprite> unreadMessages;
    TextField *unreadLabel() const { return m_unreadLabel; }

protected:
    void onAddedToStage() override;
    void onRemovedFromStage() override;

private:
    void build();
    void layout();
    bool m_built = false;
    QPointer<TextField> m_unreadLabel;
    QPointer<Scale3Image> m_badgeBackground;
    int m_unread = 0;
    QMetaObject::Connection m_resize;
};
