#pragma once

#include "engine/Sprite.h"

#include <QPointer>
#include <QString>
#include <memory>

#include "engine/Image.h"
#include "ui/PhotoImageLoader.h"
class Player;
#include "engine/TextField.h"

// The avatar of one drawn seat: team-coloured frame, the seated player's photo, the
// number of cards in the hand and the mark of a dead-pile taker, a glow for winners;
// a tap opens the player's profile while online.
class PlayerInfo : public Sprite
{
    Q_OBJECT
public:
    PlayerInfo(const QString &locale, int maxPlayers, bool showTotalCards = true, QGraphicsItem *parent = nullptr);

    void setPlayer(const std::shared_ptr<Player> &player);
    void clearPlayer();
    QString getPlayerName() const;
    std::shared_ptr<Player> getPlayer() const { return player; }
    QString getLocale() const { return locale; }
    void updateTotalCards(int totalCards);
    void setDeadBuyer();
    void unsetDeadBuyer();
    void showWinnerHighlight();
    void hideWinnerHighlight();

    // Blue for the local team: "S", and "N" at a four-player table.
    static bool isBlueSeat(const QString &locale, int maxPlayers);

    QString locale;
    int maxPlayers = 4;
    bool _showTotalCards = true;
    std::shared_ptr<Player> player;

    // Parts, for tests.
    TextField *countLabel() const { return m_count; }
    Image *ball() const { return m_ball; }
    Image *frame() const { return m_frame; }
    PhotoImageLoader *profileImage() const { return m_photo; }
    bool hasWinnerHighlight() const { return graphicsEffect() != nullptr; }

private:
    void profileTapped();

    QPointer<TextField> m_count;
    QPointer<Image> m_ball;
    QPointer<Image> m_frame;
    QPointer<PhotoImageLoader> m_photo;
};
