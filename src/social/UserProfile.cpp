/*
 * Shows a player's profile as a popup over a dimmed stage, and sends a friendship request or
 * removes a friend. The constructor only keeps the reply and the optional player. Reaching the
 * stage runs build, which first reads the reply into the user, the friend flag and the records per
 * game, then makes the controls from them. A stage resize goes to layout, which repositions the
 * finished panel. Answers to requests and removals are told in alerts that do not need the popup.
 * Once close has set m_closed, neither build nor layout runs again.
 */
#include "social/UserProfile.h"

#include "core/Debug.h"
#include "core/Global.h"
#include "core/Utils.h"
#include "core/data/Player.h"
#include "core/data/UserAccount.h"
#include "engine/Quad.h"
#include "engine/Stage.h"
#include "engine/TextField.h"
#include "net/Server.h"
#include "net/services/SiteServices.h"
#include "ui/navigation/LobbyNavigation.h"
#include "social/UserProfileGamesHolder.h"
#include "ui/AlertPopup.h"
#include "ui/Button.h"
#include "ui/ButtonFactory.h"
#include "ui/LumpavetaPopupManager.h"
#include "ui/RoundImageLoader.h"
#include "ui/Skin.h"
#include "ui/UiAssets.h"
#include "ui/UiControl.h"
#include "ui/navigation/Screen.h"

#include <QDateTime>
#include <QLocale>

namespace {
const QString kFriendsTitle = QStringLiteral("AMIGOS");
const QString kRemoved = QStringLiteral("Amigo removido");
const QString kNotRemoved = QStringLiteral("Não foi possível remover o amigo. Tente novamente mais tarde.");

void friendsAlert(const QString &text)
{
    AlertPopup::show(text, kFriendsTitle, {{QStringLiteral("Ok"), QString(), nullptr}});
}

// The answer of a removal over the room connection: true, or a record saying success.
bool roomRemovalSucceeded(const QVariant &answer)
{
    // A plain boolean counts as it is. In a record "success" must itself be a boolean, so a text
    // such as "true" or the number 1 is taken as failure.
    if (answer.typeId() == QMetaType::Bool)
        return answer.toBool();
    const QVariantMap m = answer.toMap();
    return m.value(QStringLiteral("success")).typeId() == QMetaType::Bool && m.value(QStringLiteral("success")).toBool();
}
} // namespace

UserProfile::UserProfile(const QVariant &data, std::shared_ptr<Player> player) : m_data(data), m_player(std::move(player))
{
    setName(QStringLiteral("UserProfile"));
}

UserProfile::~UserProfile()
{
    QObject::disconnect(m_resize);
}

// The letters of the games whose records readReply keeps; entries of other games are dropped.
QStringList UserProfile::gameTypes() const
{
    return {QStringLiteral("B"), QStringLiteral("F"), QStringLiteral("S")};
}

QSizeF UserProfile::panelDesignSize() const
{
    return {290, 200};
}

// The played and won totals in the counts band come from this one game, not from a sum over the
// games.
QString UserProfile::countsGameType() const
{
    return QStringLiteral("B");
}

// Takes milliseconds since 1970, as a number or as text, and gives the day in local time:
// 1500000000000 is 14 July 2017 in UTC. The month name follows the default locale. A missing,
// unreadable, infinite, zero or negative value leaves the label without a date.
QString UserProfile::sinceTextOf(const QVariant &accountCreated)
{
    bool ok = false;
    const double ms = accountCreated.toString().trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(ms) || ms <= 0)
        return QStringLiteral("Desde: ");
    const QDate day = QDateTime::fromMSecsSinceEpoch(qint64(ms)).date();
    return QStringLiteral("Desde: ") + QLocale().toString(day, QStringLiteral("d MMM yyyy"));
}

QString UserProfile::sinceText() const
{
    return sinceTextOf(m_accountCreated);
}

// If the reply had no record for this game, value() supplies a default-constructed one, so no
// check is needed here. The same holds for wonText.
QString UserProfile::playedText() const
{
    return Utils::formatNumber(QString::number(m_stats.value(countsGameType()).getPlayedGames()));
}

QString UserProfile::wonText() const
{
    return Utils::formatNumber(QString::number(m_stats.value(countsGameType()).getWonGames()));
}

// Leaves out tiles whose pointer is null, so callers can use each entry directly.
QList<UserProfileGamesHolder *> UserProfile::tiles() const
{
    QList<UserProfileGamesHolder *> out;
    for (const auto &t : m_tiles)
        if (t)
            out << t.data();
    return out;
}

// Hides the button on the viewer's own profile. A removal is offered even without a table, because
// removeFriend can fall back on the site service.
bool UserProfile::friendButtonShown() const
{
    const QString own = Global::siteUser ? Global::siteUser->getUsername() : QString();
    if (m_user.getUsername() == own)
        return false;
    // A request goes over the table's connection: it needs the seat and the table.
    if (!m_isFriend && (!m_player || !Global::server))
        return false;
    return true;
}

// Expects "data" to hold "user", "friend" and "games". Missing parts turn into empty maps, false
// and an empty list, so an incomplete reply still gives a panel, only with less in it.
void UserProfile::readReply()
{
    const QVariantMap data = m_data.toMap().value(QStringLiteral("data")).toMap();
    const QVariantMap user = data.value(QStringLiteral("user")).toMap();
    m_user = SiteUser(user);
    m_accountCreated = user.value(QStringLiteral("accountCreated"));
    m_isFriend = data.value(QStringLiteral("friend")).toBool();
    const QStringList kept = gameTypes();
    for (const QVariant &entry : data.value(QStringLiteral("games")).toList()) {
        const UserProfileTO record(entry);
        // A later entry of the same game replaces an earlier one.
        if (kept.contains(record.getGameType()))
            m_stats.insert(record.getGameType(), record);
    }
}

// The controls are made once; coming back to the stage does not build them again, and a closed
// popup is not built at all.
void UserProfile::onAddedToStage()
{
    if (!m_built && !m_closed)
        build();
}

void UserProfile::onRemovedFromStage()
{
    QObject::disconnect(m_resize);
}

void UserProfile::build()
{
    m_built = true;
    // Has to come before any control is made: the name, the date, the look of the friend button
    // and the statistics are taken from the members it fills.
    readReply();
    const qreal SF = Global::SCALEFACTOR;
    const qreal TF = Global::TEXTURE_FACTOR > 0 ? Global::TEXTURE_FACTOR : 1;
    const QSizeF design = panelDesignSize();
    const qreal w = design.width() * SF, h = design.height() * SF;

    m_dim = new Quad(Global::WIDTH, Global::HEIGHT, Qt::black);
    m_dim->setAlpha(0.7);
    // A tap outside the panel closes the popup when it is released. The dim quad is added before
    // the panel, so it lies beneath it and gets only the taps the panel doesn't take.
    connect(m_dim, &Sprite::touched, this, [this](TouchEvent *e) {
        if (e->phase == TouchEvent::Ended) {
            ButtonFactory::playClick();
            close();
        }
    });
    addChild(m_dim);

    m_panel = new Sprite;
    addChild(m_panel);
    m_panelBackground = new UiControl;
    m_panelBackground->backgroundSkin = Skin::scale9(QStringLiteral("whiteBackgorundRounded"),
                                                     UiAssets::texture(QStringLiteral("whiteBackgorundRounded")),
                                                     QRectF(39 * TF, 39 * TF, 10 * TF, 10 * TF), 1);
    // Makes the background reach 7 TF beyond the panel on each side: 14 TF larger in both
    // directions and moved back by half of that. The panel's own coordinates still start at its
    // design corner.
    m_panelBackground->setSize(w + 14 * TF, h + 14 * TF);
    m_panelBackground->setPos(-7 * TF, -7 * TF);
    m_panel->addChild(m_panelBackground); // it takes the taps inside the panel
    auto *band = new UiControl;
    band->backgroundSkin = Skin::scale9(QStringLiteral("greenTitleBackground"), UiAssets::texture(QStringLiteral("greenTitleBackground")),
                                        QRectF(18 * TF, 18 * TF, 1 * TF, 1 * TF), 1);
    band->setSize(w, 40 * SF);
    band->setTouchable(false);
    m_panel->addChild(band);

    const QString photo = m_user.getPhoto();
    auto *picture = new RoundImageLoader(photo.isEmpty() ? QString() : Global::webServer + photo, 32, 32);
    picture->setPos(12 * SF, 4 * SF);
    picture->setTouchable(false);
    m_panel->addChild(picture);
    auto *name = new TextField(140 * SF - 55 * SF, 18 * SF, m_user.getUsername(), QStringLiteral("Arial"), 12 * SF, Qt::white, true);
    name->setHAlign(TextField::Left);
    name->setWordWrap(false);
    name->setAutoScale(true);
    name->setPos(55 * SF, 4 * SF);
    name->setTouchable(false);
    m_panel->addChild(name);
    auto *since = new TextField(95 * SF, 14 * SF, sinceText(), QStringLiteral("Arial"), 8 * SF, Qt::white);
    since->setHAlign(TextField::Left);
    since->setWordWrap(false);
    since->setAutoScale(true);
    since->setPos(55 * SF, 22 * SF);
    since->setTouchable(false);
    m_panel->addChild(since);

    if (m_isFriend)
        m_friendButton = ButtonFactory::createButton(ButtonFactory::RED_BUTTON, m_panel, QStringLiteral("REMOVER"), false, 100, 25, 10);
    else
        m_friendButton = ButtonFactory::createButton(ButtonFactory::WHITE_BUTTON, m_panel, QStringLiteral("ADICIONAR"), false, 100, 25, 10);
    const QString icon = m_isFriend ? QStringLiteral("ico_remove_friends") : QStringLiteral("ico_add_friends");
    m_friendButton->stateToIcon.setDefault(Skin::plain(icon, UiAssets::texture(icon)).withSize(17 * SF, 13 * SF));
    m_friendButton->gap = 10 * SF;
    // The button is validated here so that its width is up to date when the next line uses it.
    m_friendButton->invalidate();
    m_friendButton->validate();
    // Keeps 30 units free at the right for the close button. With a button 100 wide, a panel of
    // 290 gives min(150, 160) = 150, while one of 250 would move it to 120.
    m_friendButton->setPos(std::min(150 * SF, w - m_friendButton->width() - 30 * SF), 8 * SF);
    m_friendButton->setVisible(friendButtonShown());
    // The friend flag is looked at when the button is pressed and picks the action that matches
    // the caption chosen above.
    connect(m_friendButton, &Button::triggered, this, [this] {
        if (m_isFriend)
            removeFriend();
        else
            addFriend();
    });

    m_closeButton = ButtonFactory::createButton(ButtonFactory::CLOSE_BUTTON, m_panel, QString(), true, 30, 30);
    m_closeButton->setPos(w - 5 * SF, 5 * SF);
    connect(m_closeButton, &Button::triggered, this, &UserProfile::close);

    buildStatistics(w, h);
    // Called once by hand, since the resize signal only reports later changes. It needs m_built,
    // the dim quad and the panel, which are all set by now.
    layout();
    if (Stage *stage = Stage::current())
        m_resize = connect(stage, &Stage::resized, this, [this](int, int) { layout(); });
}

// Adds a small grey caption with the bold value 14 units below it. Both get the same x and width,
// so centring lines them up with each other.
void UserProfile::addCount(const QString &label, const QString &value, qreal x, qreal y, qreal width, bool centred)
{
    const qreal SF = Global::SCALEFACTOR;
    auto *caption = new TextField(width, 14 * SF, label, QStringLiteral("Arial"), 10 * SF, QColor(0x88, 0x88, 0x88));
    auto *number = new TextField(width, 20 * SF, value, QStringLiteral("Arial"), 16 * SF, QColor(0x44, 0x44, 0x44), true);
    for (TextField *t : {caption, number}) {
        t->setHAlign(centred ? TextField::Center : TextField::Left);
        t->setWordWrap(false);
        t->setAutoScale(true);
        t->setTouchable(false);
        m_panel->addChild(t);
    }
    caption->setPos(x, y);
    number->setPos(x, y + 14 * SF);
}

void UserProfile::buildStatistics(qreal panelW, qreal panelH)
{
    const qreal SF = Global::SCALEFACTOR;
    // The counts band under the title: played left, won right, a rule between them.
    const qreal top = 44 * SF;
    addCount(QStringLiteral("partidas jogadas"), playedText(), 0, top, panelW / 2, true);
    addCount(QStringLiteral("partidas ganhas"), wonText(), panelW / 2, top, panelW / 2, true);
    auto *rule = new Quad(1 * SF, 30 * SF, QColor(0xCC, 0xCC, 0xCC));
    rule->setTouchable(false);
    rule->setPos(panelW / 2, top + 2 * SF);
    m_panel->addChild(rule);
    const QList<QPair<QString, QString>> tiles = {{QStringLiteral("B"), UserProfileGamesHolder::GAME_BURACO},
                                                  {QStringLiteral("F"), UserProfileGamesHolder::GAME_BURACO_FECHADO},
                                                  {QStringLiteral("S"), UserProfileGamesHolder::GAME_BURACO_STBL}};
    const qreal tileW = UserProfileGamesHolder::TILE_WIDTH * SF;
    // Spreads three tiles with four equal gaps, the outer margins included. If a tile were 80
    // units wide, a panel of 290 would give gaps of 12.5 and tiles at 12.5, 105 and 197.5.
    const qreal gap = (panelW - 3 * tileW) / 4;
    // Anchored to the bottom edge with a margin of 10 units, so a taller panel widens the space
    // under the counts band.
    const qreal tileY = panelH - UserProfileGamesHolder::TILE_HEIGHT * SF - 10 * SF;
    for (int i = 0; i < tiles.size(); ++i) {
        auto *tile = new UserProfileGamesHolder(tiles[i].second, statisticsOf(tiles[i].first));
        tile->setPos(gap + i * (tileW + gap), tileY);
        m_panel->addChild(tile);
        m_tiles << tile;
    }
}

// Stretches the dim quad over the stage and centres the panel: 290 by 200 on a stage of 400 by 300
// goes to (55, 50) at a scale of 1. The children keep the sizes they got in build.
void UserProfile::layout()
{
    if (!m_built || m_closed)
        return;
    const qreal SF = Global::SCALEFACTOR;
    const QSizeF design = panelDesignSize();
    m_dim->setSize(Global::WIDTH, Global::HEIGHT);
    m_dim->setPos(0, 0);
    m_panel->setPos(Global::WIDTH / 2 - design.width() * SF / 2, Global::HEIGHT / 2 - design.height() * SF / 2);
}

void UserProfile::addFriend()
{
    Server *server = Global::server;
    if (!m_player || !server) {
        Debug::print(QStringLiteral("UserProfile: no table to send the friendship request over"));
        return;
    }
    // The callback captures nothing of the popup, so the answer can still be told after it was
    // closed.
    server->callAddFriend(m_player, [](const QVariant &answer) {
        friendsAlert(answer.toBool() ? QStringLiteral("Pedido enviado com sucesso") : QStringLiteral("O jogador não está mais online"));
    });
}

void UserProfile::removeFriend()
{
    QPointer<UserProfile> self(this);
    auto answered = [self](bool removed) {
        // The popup may have been closed meanwhile; the answer is told all the same.
        if (removed) {
            friendsAlert(kRemoved);
            // An open friends list would still show the removed friend, so it is told to reload.
            // The method is found by name through the meta-object, which spares this code the
            // screen's type; resetList must therefore remain a slot or invokable and keep its
            // empty parameter list.
            if (LobbyNavigation::activeScreenID() == QLatin1String("friends")) {
                if (Screen *friends = LobbyNavigation::activeScreen();
                    friends && friends->metaObject()->indexOfMethod("resetList()") >= 0)
                    QMetaObject::invokeMethod(friends, "resetList");
            }
        } else {
            friendsAlert(kNotRemoved);
        }
    };
    QString name = m_user.getUsername();
    double id = m_user.getId();
    // The seated player's name and id take precedence over those in the profile reply.
    if (m_player && m_player->getUserObj()) {
        name = m_player->getUserObj()->getName();
        id = m_player->getUserObj()->getId();
    }
    // The room connection is used whenever there is one; the site service serves only without it.
    // Both answers end in the same lambda, so the user sees the same alerts either way.
    if (Server *server = Global::server) {
        server->callRemoveFriend(name, id, [answered](const QVariant &answer) { answered(roomRemovalSucceeded(answer)); });
        return;
    }
    if (!Global::siteService)
        return;
    // The id is a double and is made an integer first. Printed directly, 1234567 would become
    // "1.23457e+06".
    Global::siteService->removeFriends(QString::number(qint64(id)), [answered](const PortalReply &reply) {
        answered(reply.success());
    });
}


// Reached from the close button and from a tap on the dim quad; the flag makes a second call
// harmless. The resize connection is cut before the popup leaves, and removeFromParent comes last
// because nothing here may use the popup after it.
void UserProfile::close()
{
    if (m_closed)
        return;
    m_closed = true;
    QObject::disconnect(m_resize);
    LumpavetaPopupManager::removePopup(this);
    removeFromParent(true);
}
