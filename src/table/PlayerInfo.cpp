/*
 * Builds a seat's avatar around its centre point and swaps the photo as players come and go. The
 * card counter and the ball exist just when the seat was made with showTotalCards; without them
 * the count and dead-buyer methods do nothing. setPlayer and clearPlayer both dispose of the old
 * photo before changing the player. A tap passes through profileTapped, which decides whether
 * TableSocial hears of it.
 */
#include "table/PlayerInfo.h"

#include "core/Global.h"
#include "engine/DisplayUtils.h"
#include "core/data/Player.h"
#include "engine/Image.h"
#include "engine/TextField.h"
#include "engine/sound/SoundManager.h"
#include "table/TableImages.h"
#include "table/TableSocial.h"
#include "ui/PhotoImageLoader.h"

#include <QGraphicsDropShadowEffect>

bool PlayerInfo::isBlueSeat(const QString &locale, int maxPlayers)
{
    return locale == QLatin1String("S") || (locale == QLatin1String("N") && maxPlayers == 4);
}

PlayerInfo::PlayerInfo(const QString &locale_, int maxPlayers_, bool showTotalCards, QGraphicsItem *parent)
    : Sprite(parent), locale(locale_), maxPlayers(maxPlayers_), _showTotalCards(showTotalCards)
{
    const double sf = Global::SCALEFACTOR;
    const bool blue = isBlueSeat(locale, maxPlayers);
    if (_showTotalCards) {
        // Groups counter and ball so that they move and turn together. Being created before the
        // frame, it is painted beneath it.
        auto *holder = new Sprite(this);
        const bool north = locale == QLatin1String("N");
        const double hw = north ? 25.5 : 21.5;
        TableImages::image(QStringLiteral("avatar_number_holder"), hw, 11, holder);
        m_count = new TextField(hw * sf, 11 * sf, QStringLiteral("0"), QStringLiteral("Arial"), 8 * sf, Qt::white, true, holder);
        m_count->setHAlign(TextField::Center);
        m_count->setVAlign(TextField::VCenter);
        m_ball = TableImages::image(blue ? QStringLiteral("ball_blue") : QStringLiteral("ball_red"), 6, 6, holder);
        m_ball->setVisible(false);
        if (north) {
            // Upright beside the frame, turned a quarter turn counter-clockwise.
            holder->setRotation(Utils::degreesToRadians(-90));
            // After the turn the holder's length runs upwards from y = 12.75 to -12.75, and its
            // 11-unit height spans x = -23.25 to -12.25, one unit left of the frame's edge at
            // -11.25.
            holder->setPos(-11.25 * sf - 12 * sf, hw / 2 * sf);
            m_ball->setPos((hw - 7) * sf, 2.5 * sf);
        } else {
            holder->setPos(-hw / 2 * sf, 9 * sf);
            // Seat "L" has the ball at the holder's right end, from 15.5 to 21.5; the others have
            // it at the left end.
            m_ball->setPos(locale == QLatin1String("L") ? (hw - 6) * sf : 0, 2.5 * sf);
        }
    }
    m_frame = TableImages::image(blue ? QStringLiteral("avatar_azul") : QStringLiteral("avatar_vermelho"), 22.5, 22.5, this);
    m_frame->setPos(-11.25 * sf, -11.25 * sf);
    DisplayUtils::defineButton(this, [this] { profileTapped(); });
}

void PlayerInfo::setPlayer(const std::shared_ptr<Player> &p)
{
    if (m_photo)
        m_photo->dispose();
    player = p;
    // A player without account data is still stored, but gets no photo and getPlayerName gives an
    // empty string for him.
    if (!p || !p->getUserObj())
        return;
    const double sf = Global::SCALEFACTOR;
    const auto account = p->getUserObj();
    // A local photo takes precedence: when there is one, the URL is left empty.
    const QString local = account->getLocalPhoto();
    // No photo of his own: the default picture (the portal's root is no picture).
    const QString url = local.isEmpty() && !account->getProfilePhoto().isEmpty() ? account->getProfilePhotoWithPrefix()
                                                                                 : QString();
    m_photo = new PhotoImageLoader(url, 20, 20, local);
    addChild(m_photo);
    // The 20-unit photo is centred on the 22.5-unit frame, leaving 1.25 units of team colour on
    // each side.
    m_photo->setPos(-10 * sf, -10 * sf);
}

void PlayerInfo::clearPlayer()
{
    if (m_photo)
        m_photo->dispose();
    player.reset();
}

QString PlayerInfo::getPlayerName() const
{
    return player && player->getUserObj() ? player->getUserObjName() : QString();
}

void PlayerInfo::updateTotalCards(int totalCards)
{
    if (m_count)
        m_count->setText(QString::number(totalCards));
}

void PlayerInfo::setDeadBuyer()
{
    if (m_ball)
        m_ball->setVisible(true);
}

void PlayerInfo::unsetDeadBuyer()
{
    if (m_ball)
        m_ball->setVisible(false);
}

void PlayerInfo::showWinnerHighlight()
{
    auto *glow = new QGraphicsDropShadowEffect;
    glow->setColor(QColor(0xFF, 0xFF, 0x00));
    // With no offset the shadow spreads evenly on all sides and reads as a glow.
    glow->setOffset(0, 0);
    glow->setBlurRadius(5 * 2 * Global::SCALEFACTOR);
    // The item takes ownership and deletes any earlier effect, so repeated calls do not pile up;
    // passing nullptr later removes this one.
    setGraphicsEffect(glow);
}

void PlayerInfo::hideWinnerHighlight()
{
    setGraphicsEffect(nullptr);
}

void PlayerInfo::profileTapped()
{
    const QString name = getPlayerName();
    // These taps end before the click sound: an empty seat, a name containing "@Robo-", and any
    // seat on a local server.
    if (name.isEmpty() || name.contains(QLatin1String("@Robo-")) || Global::localServer)
        return;
    if (Global::soundManager)
        Global::soundManager->playSound(QStringLiteral("ui_click4"));
    TableSocial::instance()->openProfile(this, name);
}
