/*
 * Runs the chat panel: it lays out header, list and footer, adds rows and slides the panel in and
 * out. Both received messages and the flood alert pass through appendRow(), which trims old rows,
 * lays out the new one and scrolls to it. resize() is the one place that sets the panel's
 * geometry, and screen, keyboard and focus changes all lead to it. _isOpen changes as soon as a
 * slide starts, so it describes where the panel is heading, not where it is.
 */
#include "game/GameChatScreen.h"

#include "core/Config.h"
#include "core/Global.h"
#include "core/Utils.h"
#include "core/data/GameObjectTO.h"
#include "core/data/Player.h"
#include "engine/Juggler.h"
#include "engine/Quad.h"
#include "engine/Stage.h"
#include "engine/TextField.h"
#include "engine/Tween.h"
#include "engine/sound/SoundManager.h"
#include "game/ChatBlock.h"
#include "game/GameChatMessageContainer.h"
#include "game/TextFilter.h"
#include "net/LumpavetaNetConnection.h"
#include "net/Server.h"
#include "ui/Button.h"
#include "ui/ButtonFactory.h"
#include "ui/LumpavetaTextInput.h"
#include "ui/ScrollContainer.h"
#include "ui/TextInputFactory.h"
#include "ui/SoftKeyboard.h"

#include <QGuiApplication>
#include <QInputMethod>

namespace {
void playChatSound()
{
    if (Global::soundManager)
        Global::soundManager->playSound(QStringLiteral("chatMessage"));
}
} // namespace

GameChatScreen::GameChatScreen(const std::shared_ptr<GameObjectTO> &room, QGraphicsItem *parent)
    : Sprite(parent), gameRoomObject(room)
{
    const qreal u = Global::SCALEFACTOR;
    backdrop = new Quad(10, 10, QColor(0xFFFFFF), this);
    backdrop->setAlpha(0.9);
    list = new ScrollContainer;
    list->layout = ScrollContainer::VerticalLayout;
    list->layoutGap = 0;
    list->horizontalScrollPolicy = ScrollContainer::ScrollOff;
    addChild(list);
    headerBand = new Quad(10, 45 * u, QColor(0x389839), this);
    nameLabel = new TextField(10, 30 * u, room ? room->getName() : QString(), QStringLiteral("Arial"), 16 * u, Qt::white, true);
    // Without a room the header shows an empty name and 0 participants.
    seatsLabel = new TextField(10, 20 * u, QString::number(room ? room->getMaxPlayers() : 0) + QStringLiteral(" participantes"),
                               QStringLiteral("Arial"), 12 * u, Qt::white, true);
    for (TextField *l : {nameLabel, seatsLabel}) {
        l->setHAlign(TextField::Center);
        addChild(l);
    }
    seatsLabel->setY(25 * u);
    footerBand = new Quad(10, 45 * u, QColor(0xD7D7D7), this);
    textInput = TextInputFactory::createTextInput(TextInputFactory::DEFAULT_TEXT_INPUT_THEME, this,
                                                  QStringLiteral("Digite aqui a mensagem"), false, false);
    textInput->setReturnKeyLabel(QStringLiteral("go"));
    textInput->setMaxChars(MAX_INPUT_CHARS);
    connect(textInput, &TextInput::enter, this, [this] { send(); });
    Button *back = ButtonFactory::createButton(QStringLiteral("chatBackButton"), this, QString(), false, 45, 45);
    connect(back, &Button::triggered, this, [this] { closeChatMenu(); });
    if (Stage *stage = Stage::current())
        connect(stage, &Stage::resized, this, [this] { resize(); });
    // The soft keyboard opens with the input's focus and closes without it.
    if (QInputMethod *im = QGuiApplication::inputMethod()) {
        connect(im, &QInputMethod::keyboardRectangleChanged, this, [this] { resize(); });
        connect(im, &QInputMethod::visibleChanged, this, [this] { resize(); });
    }
    connect(textInput, &TextInput::focusIn, this, [this] { resize(); });
    connect(textInput, &TextInput::focusOut, this, [this] { resize(); });
    // Needs all the child items above, because resize() sets sizes on them without null checks.
    resize();
    setY(Global::HEIGHT);
    setVisible(false);
}

// Collects the live rows from the list's content, skipping children of other types and rows
// already disposed of. appendRow() relies on the oldest row coming first.
QList<GameChatMessageContainer *> GameChatScreen::rows() const
{
    QList<GameChatMessageContainer *> out;
    for (QGraphicsItem *c : list->content()->childItems())
        if (auto *r = dynamic_cast<GameChatMessageContainer *>(c); r && !r->isDisposed())
            out.append(r);
    return out;
}

void GameChatScreen::resize()
{
    const qreal u = Global::SCALEFACTOR;
    const qreal keyboard = SoftKeyboard::instance() ? SoftKeyboard::instance()->keyboardHeight() : 0;
    _currentWidth = Global::WIDTH;
    // The floor of 90 units is the header plus the footer. At scale 1, a 480 screen with a 216
    // keyboard leaves a panel of 264 and a list of 174; a 420 keyboard would leave 60, so the
    // panel stays at 90 and the list gets 0.
    _currentHeight = int(qMax<qreal>(90 * u, Global::HEIGHT - keyboard));
    backdrop->setWidth(_currentWidth);
    backdrop->setHeight(_currentHeight);
    headerBand->setWidth(_currentWidth);
    nameLabel->setBoxSize(_currentWidth, 30 * u);
    seatsLabel->setBoxSize(_currentWidth, 20 * u);
    footerBand->setWidth(_currentWidth);
    footerBand->setY(_currentHeight - 45 * u);
    textInput->setWidth(_currentWidth - 10 * u);
    textInput->setHeight(35 * u);
    textInput->setPos(5 * u, footerBand->y() + 5 * u);
    list->setPos(0, 45 * u);
    list->setSize(_currentWidth, qMax<qreal>(0, _currentHeight - 90 * u));
    for (GameChatMessageContainer *r : rows())
        r->layoutFor(_currentWidth);
    // Row heights may have changed above, so the list is laid out again before its content height
    // is read for scrolling.
    list->invalidate();
    list->validate();
    // A closed panel must follow a changed screen height or it could show at the bottom edge. An
    // open one keeps its y, which leaves an opening slide undisturbed.
    if (!_isOpen)
        setY(Global::HEIGHT);
    scrollToBottomIfNeed();
}

void GameChatScreen::scrollToBottomIfNeed()
{
    // Null until the first row is added, and again once that row is deleted.
    if (!auxMessageContainer)
        return;
    list->validate();
    // The newest row's height is added as a margin: with a list of 390 and a row of 50, content of
    // 340 stays put and content of 350 scrolls.
    if (list->contentSize().height() + auxMessageContainer->rowHeight() <= list->height())
        return;
    // Over 0.3 s to the end; the list stops at its last row, never past it.
    list->scrollToPosition(0, list->maxVerticalScrollPosition() + auxMessageContainer->rowHeight(), SCROLL_SECONDS);
}

void GameChatScreen::appendRow(GameChatMessageContainer *row)
{
    // The list keeps the latest rows only.
    QList<GameChatMessageContainer *> all = rows();
    // Trimming comes before adding, so 200 rows drop to 199 and the new one makes 200 again. The
    // loop shrinks its own snapshot and ends however the list handles removal.
    while (all.size() >= MAX_ROWS)
        all.takeFirst()->removeFromParent(true);
    // Laid out before it joins the list, so the list stacks it by its real height.
    row->layoutFor(_currentWidth);
    list->addItem(row);
    auxMessageContainer = row;
    scrollToBottomIfNeed();
}

// The photo is looked up among the given players by user name; a sender who is not among them
// keeps an empty address and gets the default picture.
void GameChatScreen::receiveMessage(const QString &_message, const QString &_name, const QString &_displayName,
                                    const QList<std::shared_ptr<Player>> &_players)
{
    playChatSound();
    QString photo;
    for (const auto &p : _players)
        if (p && p->getUserObj() && p->getUserObjName() == _name)
            photo = p->getUserObj()->getProfilePhoto();
    appendRow(new GameChatMessageContainer(photo, _name, _displayName, _message));
}

// Apart from the alert, no row is added here: text that went out appears only if it comes back
// through receiveMessage().
void GameChatScreen::send()
{
    const QString text = Utils::stripTags(textInput->text());
    if (text.isEmpty()) {
        textInput->setText(QString());
        return;
    }
    // Without a room connection nothing can go out: the text stays for a later try and
    // nothing is counted.
    if (!Global::server || !Global::server->roomConnection)
        return;
    playChatSound();
    // Asked only after the empty-text and connection checks, so attempts that cannot be sent never
    // reach the guard.
    if (_messageValidation.maxMessagesOnChatReached()) {
        // Refused: the typed text stays, the filter does not run.
        const auto me = Global::player;
        const auto account = me ? me->getUserObj() : nullptr;
        appendRow(new GameChatMessageContainer(account ? account->getProfilePhoto() : QString(),
                                               me && account ? me->getUserObjName() : QString(),
                                               account ? account->getDisplayName() : QString(),
                                               TextChatEngine::ALERT_MESSAGE, true));
        return;
    }
    Global::server->callSendChatMsg(TextFilter::filterPalavrao(text, true));
    textInput->setText(QString());
    // Read after the filter has run on this message, which has already gone out when the block
    // starts. closeChatMenu() calls onClosed, so that callback runs before onBlocked.
    if (TextFilter::getTotalPalavroes() > Config::CONFIG_MAX_BADWORDS_NUNMBER) {
        ChatBlock::start();
        closeChatMenu();
        if (onBlocked)
            onBlocked();
    }
}

void GameChatScreen::slideTo(qreal y)
{
    // Drops a slide still running, so that a quick open and close do not leave two tweens moving y
    // against each other.
    Juggler::instance()->removeTweens(this);
    auto *t = new Tween(this, 0.3, QStringLiteral("easeInOut"), this);
    t->animate("y", y);
    Juggler::instance()->add(t);
}

void GameChatScreen::openChatMenu()
{
    setVisible(true);
    _isOpen = true;
    slideTo(0);
}

// onClosed fires as the slide begins, not when it ends, and also when the panel was already
// closed.
void GameChatScreen::closeChatMenu()
{
    _isOpen = false;
    slideTo(Global::HEIGHT);
    if (onClosed)
        onClosed();
}
