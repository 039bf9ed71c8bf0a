#include "table/GameHeader.h"

#include "core/Global.h"
#include "engine/Image.h"
#include "engine/Stage.h"
#include "engine/TextField.h"
#include "table/TableImages.h"
#include "ui/Button.h"
#include "ui/ButtonFactory.h"

GameHeader::GameHeader(std::function<void()> chat, std::function<void()> settings, QGraphicsItem *parent)
    : Sprite(parent), chatClickCallback(std::move(chat)), settingsCallback(std::move(settings))
{
}

GameHeader::~GameHeader()
{
    disconnect(m_resize);
}

void GameHeader::onAddedToStage()
{
    if (!m_built)
        build();
    disconnect(m_resize);
    if (Stage *stage = Stage::current())
        m_resize = connect(stage, &Stage::resized, this, [this] { layout(); });
    layout();
}

void GameHeader::onRemovedFromStage()
{
    disconnect(m_resize);
}

void GameHeader::build()
{
    m_built = true;
    const bool offline = Global::localServer != nullptr;
    buttonSettings = ButtonFactory::createButton(
        offline ? ButtonFactory::INGAME_CONFIG_SINGLE_BUTTON : ButtonFactory::INGAME_CONFIG_BUTTON, this, QString(), false, 30, 30);
    connect(buttonSettings, &Button::triggered, this, [this] {
        if (settingsCallback)
            settingsCallback();
    });
    buttonChat = ButtonFactory::createButton(ButtonFactory::CHAT_BUTTON, this, QString(), false, 30, 30);
    connect(buttonChat, &Button::triggered, this, [this] {
        if (chatClickCallback)
            chatClickCallback();
    });
    buttonChat->setVisible(!offline);
    const double sf = Global::SCALEFACTOR;
    auto *counter = new Sprite;
    TableImages::image(QStringLiteral("ball_red"), 14, 14, counter);
    m_unreadLabel = new TextField(14 * sf, 14 * sf, QString(), QStringLiteral("Arial"), 8 * sf, Qt::white, true, counter);
    m_unreadLabel->setHAlign(TextField::Center);
    m_unreadLabel->setVAlign(TextField::VCenter);
    counter->setTouchable(false);
    buttonChat->addChild(counter);
    counter->setPos(15 * sf / buttonChat->scaleX(), 3 * sf / buttonChat->scaleY());
    unreadMessages = counter;
    updateChatMessagesUnread(m_unread);
}

void GameHeader::layout()
{
    const double sf = Global::SCALEFACTOR;
    if (buttonSettings)
        buttonSettings->setPos(0, 0);
    if (buttonChat)
        buttonChat->setPos(0, 30 * sf);
}

void GameHeader::updateChatMessagesUnread(int total)
{
    m_unread = total;
    if (m_unreadLabel)
        m_unreadLabel->setText(QString::number(total));
    if (unreadMessages)
        unreadMessages->setVisible(total > 0);
}
