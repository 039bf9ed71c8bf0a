#pragma once

#include "engine/Sprite.h"
#include "game/TextChatEngine.h"

#include <QList>
#include <QPointer>
#include <functional>
#include <memory>

class GameChatMessageContainer;
class GameObjectTO;
class LumpavetaTextInput;
class Player;
class Quad;
class ScrollContainer;
class TextField;

// The table chat panel: as large as the screen, it slides up over the table with the
// table's name and seats, the message list and the text input. Sending runs on the
// input's return key: tags are stripped, the flood guard is asked, the text goes out
// through the word filter, and the third censored word of the run blocks the chat.
class GameChatScreen : public Sprite
{
    Q_OBJECT

public:
    static constexpr int MAX_ROWS = 200;
    static constexpr int MAX_INPUT_CHARS = 300;

    GameChatScreen(const std::shared_ptr<GameObjectTO> &gameRoomObject, QGraphicsItem *parent = nullptr);

    std::shared_ptr<GameObjectTO> gameRoomObject;
    bool _isOpen = false;
    TextChatEngine _messageValidation;
    QPointer<GameChatMessageContainer> auxMessageContainer;
    int _currentWidth = 0, _currentHeight = 0;

    void receiveMessage(const QString &_message, const QString &_name, const QString &_displayName,
                        const QList<std::shared_ptr<Player>> &_players);
    void openChatMenu();
    void closeChatMenu();
    bool isOpen() const { return _isOpen; }
    void resize();
    void scrollToBottomIfNeed();
    // The time the newest row takes to scroll into view.
    static constexpr double SCROLL_SECONDS = 0.3;
    ScrollContainer *messageList() const { return list; }
    // The panel's height: the screen less what the soft keyboard covers.
    qreal panelHeight() const { return _currentHeight; }
    // The input's return key.
    void send();

    LumpavetaTextInput *input() const { return textInput; }
    QList<GameChatMessageContainer *> rows() const;

    // Called when a send sets the block (the owner closes the panel and shows it blocked).
    std::function<void()> onBlocked;
    // Called whenever the panel closes (the owner clears its unread count).
    std::function<void()> onClosed;

private:
    Quad *backdrop = nullptr, *headerBand = nullptr, *footerBand = nullptr;
    TextField *nameLabel = nullptr, *seatsLabel = nullptr;
    ScrollContainer *list = nullptr;
    LumpavetaTextInput *textInput = nullptr;
    void appendRow(GameChatMessageContainer *row);
    void slideTo(qreal y);
};
