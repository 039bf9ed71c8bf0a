/*
 * Builds the settings and chat buttons with the unread badge on first reaching the stage, then
 * places them again at each stage resize. Clicks go straight to the two callbacks given to the
 * constructor. The unread count is kept apart from its label, so it may be set before anything is
 * built; build applies it at the end.
 */
#include "table/GameHeader.h"

#include "core/Global.h"
#include "engine/AssetManager.h"
#include "engine/Image.h"
#include "engine/Scale3Image.h"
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
    // Dropping the former connection first keeps a header that returns to the stage from being
    // laid out twice per resize.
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
    // Read once, at build: with a local server the settings button takes its single-player form
    // and the chat button is made but hidden.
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
    // The unread badge: the number on the three-slice "notification" picture, beside the
    // chat button's top right corner (not inside the button, whose scale would stretch it).
    const double sf = Global::SCALEFACTOR;
    const qreal tf = Global::TEXTURE_FACTOR > 0 ? Global::TEXTURE_FACTOR : 1;
    auto *counter = new Sprite(this);
    const Texture badge = Global::assetManager ? Global::assetManager->getTexture(QStringLiteral("notification")) : Texture();
    m_badgeBackground = new Scale3Image(badge, 6 * tf, 15 * tf, Scale3Image::Horizontal, 1, counter);
    m_unreadLabel = new TextField(14 * sf, 17 * sf, QString(), QStringLiteral("Arial"), 12 * sf, Qt::white, true, counter);
    m_unreadLabel->setAutoSize(TextField::Both);
    counter->setTouchable(false);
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
    // At the chat button's top right corner, inside the screen's edge.
    if (unreadMessages && m_badgeBackground)
        unreadMessages->setPos(30 * sf - m_badgeBackground->width(), 30 * sf);
}

void GameHeader::updateChatMessagesUnread(int total)
{
    // Stored even when no label exists yet, for build to show later.
    m_unread = total;
    const double sf = Global::SCALEFACTOR;
    if (m_unreadLabel) {
        m_unreadLabel->setText(QString::number(total));
        const QSizeF text = m_unreadLabel->textBounds();
        m_unreadLabel->setPos(6 * sf, (17 * sf - text.height()) / 2);
        // The badge grows with its number: at scale 1, a text 8 wide gives a badge 22 wide, with 6
        // before the text and 8 after it.
        if (m_badgeBackground)
            m_badgeBackground->setSize(text.width() + 14 * sf, 17 * sf);
        // The badge's right edge is held at 30 units, so a new width needs a new position: 22 wide
        // puts its left edge at 8.
        layout();
    }
    // Needs the chat button to be visible too, so the badge stays hidden offline whatever the
    // count.
    if (unreadMessages)
        unreadMessages->setVisible(total > 0 && buttonChat && buttonChat->isVisible());
}
