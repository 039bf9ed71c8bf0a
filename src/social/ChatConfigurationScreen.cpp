#include "social/ChatConfigurationScreen.h"

#include "core/Global.h"
#include "core/data/SiteUser.h"
#include "engine/Quad.h"
#include "net/Chat.h"
#include "social/ChatButtonChooseStatus.h"
#include "social/PortalPicture.h"
#include "social/SocialNavigation.h"
#include "ui/Button.h"
#include "ui/ButtonFactory.h"
#include "ui/DropShadowFilter.h"
#include "ui/Header.h"
#include "ui/LumpavetaTextInput.h"
#include "ui/RoundImageLoader.h"
#include "ui/ScrollContainer.h"
#include "ui/TextInputFactory.h"

#include <QPointer>

ChatConfigurationScreen::ChatConfigurationScreen(QGraphicsItem *parent) : Screen(parent)
{
    if (Global::chat) {
        QPointer<ChatConfigurationScreen> self(this);
        Global::chat->getMySelf([self](const QVariant &record) {
            if (self)
                self->mySelfArrived(record);
        });
    }
}

void ChatConfigurationScreen::initialize()
{
    const qreal s = Global::SCALEFACTOR;
    m_background = new Quad(Global::WIDTH, Global::HEIGHT, Qt::white, this);
    m_header = new Header;
    addChild(m_header);
    m_header->titleFormat = TextFormat(QStringLiteral("Arial"), 14 * s, 0xFFFFFF, true, Qt::AlignCenter);
    m_header->setTitle(Global::siteUser ? Global::siteUser->getUsername() : QString());
    m_back = ButtonFactory::createButton(ButtonFactory::CHAT_BACK_BUTTON, nullptr, QString(), false, 45, 45);
    connect(m_back, &Button::triggered, this, [] { SocialNavigation::show(QStringLiteral("chatFriendList")); });
    m_header->setLeftItems({m_back});

    m_band = new Quad(Global::WIDTH, 100, QColor(0xE1E1E1), this);
    m_photo = new RoundImageLoader(Global::siteUser ? PortalPicture::address(Global::siteUser->getPhoto()) : QString(), 60, 60);
    m_photo->setParentItem(this);
    m_photo->setGraphicsEffect(new DropShadowFilter);
    m_input = TextInputFactory::createTextInput(TextInputFactory::DEFAULT_TEXT_INPUT_THEME, this,
                                                QStringLiteral("Digite aqui um pensamento..."), false, false, 0, 0, 14 * s);
    m_input->setReturnKeyLabel(QStringLiteral("go"));
    connect(m_input, &TextInput::enter, this, &ChatConfigurationScreen::enterPhrase);
    if (m_phraseKnown)
        m_input->setText(m_serverPhrase);

    m_scroll = new ScrollContainer;

    addChild(m_scroll);
    m_scroll->layout = ScrollContainer::VerticalLayout;
    _buttonOnline = new ChatButtonChooseStatus(ChatButtonChooseStatus::ONLINE);
    _buttonBusy = new ChatButtonChooseStatus(ChatButtonChooseStatus::BUSY);
    _buttonAway = new ChatButtonChooseStatus(ChatButtonChooseStatus::AWAY);
    _buttonOffline = new ChatButtonChooseStatus(ChatButtonChooseStatus::OFFLINE);
    const QString status = m_record.value(QStringLiteral("status")).toString();
    for (ChatButtonChooseStatus *row : rows()) {
        row->build();
        row->setIsSelected(row->status() == status);
        m_scroll->addItem(row);
        connect(row, &Sprite::tapped, this, [this, row] { chooseStatus(row); });
    }
    // Reached from the chat friend list, whose tab is already selected.
    SocialNavigation::showTabBar(true);
    relayout();
}

void ChatConfigurationScreen::relayout()
{
    if (!m_scroll)
        return;
    const qreal s = Global::SCALEFACTOR;
    const bool landscape = Global::WIDTH >= Global::HEIGHT;
    const qreal bandH = Global::HEIGHT * (landscape ? 0.3125 : 0.2083);
    m_background->setSize(Global::WIDTH, Global::HEIGHT);
    m_header->setSize(Global::WIDTH, 45 * s);
    m_band->setSize(Global::WIDTH, bandH);
    m_band->setPos(0, 45 * s);
    m_photo->setPos(10 * s, 45 * s + (bandH - 60 * s) / 2);
    const qreal inputX = 80 * s;
    // The phrase fills most of the band beside the photo (its fixed font keeps a margin of
    // its own size all round).
    m_input->setSize(std::max<qreal>(0, Global::WIDTH - inputX - 10 * s), std::max<qreal>(0, bandH - 16 * s));
    m_input->setPos(inputX, 45 * s + (bandH - m_input->height()) / 2);
    m_scroll->setPos(0, 45 * s + bandH);
    m_scroll->setSize(Global::WIDTH, std::max<qreal>(0, Global::HEIGHT - 45 * s - bandH - SocialNavigation::tabBarHeight()));
}

void ChatConfigurationScreen::mySelfArrived(const QVariant &record)
{
    m_record = record.toMap();
    m_serverPhrase = m_record.value(QStringLiteral("statusPhrase")).toString();
    m_phraseKnown = true;
    const QString status = m_record.value(QStringLiteral("status")).toString();
    for (ChatButtonChooseStatus *row : rows())
        if (row)
            row->setIsSelected(row->status() == status);
    if (m_input)
        m_input->setText(m_serverPhrase);
}

void ChatConfigurationScreen::chooseStatus(ChatButtonChooseStatus *row)
{
    for (ChatButtonChooseStatus *r : rows())
        r->setIsSelected(r == row);
    if (Global::chat)
        Global::chat->setUserStatus(row->status());
}

void ChatConfigurationScreen::enterPhrase()
{
    const QString phrase = m_input->text();
    if (Global::chat && Global::chat->isConnected()) {
        Global::chat->setUserStatusPhrase(phrase);
        m_serverPhrase = phrase;
        m_phraseKnown = true;
    }
}

void ChatConfigurationScreen::onRemovedFromStage()
{
    // A phrase edited but not entered is not lost when the screen is left.
    if (m_input && m_phraseKnown && m_input->text() != m_serverPhrase)
        enterPhrase();
    Screen::onRemovedFromStage();
}
