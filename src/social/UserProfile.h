#pragma once

#include "engine/Quad.h"
#include "engine/TextField.h"
#include "social/UserProfileGamesHolder.h"
#include "ui/Button.h"
#include "ui/UiControl.h"

#include "core/data/SiteUser.h"
#include "core/data/UserProfileTO.h"
#include "engine/Sprite.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QVariant>
#include <memory>

class Player;

// The profile popup of a player (edition "BFS": Buraco, Buraco Fechado and Buraco
// STBL): photo, name, the date the account exists since, games played and won, and a
// tile per game. From it a friendship request goes to a player seated at the table, or
// a friend is removed. Built from one profile reply when it reaches the stage; it never
// asks for anything itself.
class UserProfile : public Sprite
{
    Q_OBJECT
public:
    // data: the parsed profile reply; player: the table seat it was opened from, if any.
    explicit UserProfile(const QVariant &data, std::shared_ptr<Player> player = nullptr);
    ~UserProfile() override;

    void close();
    bool isClosed() const { return m_closed; }

    // What the popup shows (after it has been built).
    QString userName() const { return m_user.getUsername(); }
    QString sinceText() const;
    QString playedText() const;
    QString wonText() const;
    Button *friendButton() const { return m_friendButton; }
    // The friend button is offered (shown) for this profile.
    bool friendButtonShown() const;
    bool isFriend() const { return m_isFriend; }
    QList<UserProfileGamesHolder *> tiles() const;
    UserProfileTO statisticsOf(const QString &gameType) const { return m_stats.value(gameType); }

    // The two friend actions, as the friend button runs them.
    void addFriend();
    void removeFriend();

    // "Desde: " and the account's creation day (ms since the epoch, as a number or its
    // digits), in the device's locale.
    static QString sinceTextOf(const QVariant &accountCreated);

protected:
    void onAddedToStage() override;
    void onRemovedFromStage() override;

    // The edition's choices.
    virtual QStringList gameTypes() const;
    virtual QSizeF panelDesignSize() const;
    virtual QString countsGameType() const;
    virtual void buildStatistics(qreal panelW, qreal panelH);

    Sprite *panel() const { return m_panel; }
    void addCount(const QString &label, const QString &value, qreal x, qreal y, qreal width, bool centred);
    QList<QPointer<UserProfileGamesHolder>> m_tiles;

private:
    void build();
    void layout();
    void readReply();

    QVariant m_data;
    std::shared_ptr<Player> m_player;
    SiteUser m_user;
    QVariant m_accountCreated;
    QHash<QString, UserProfileTO> m_stats;
    bool m_isFriend = false;
    QPointer<Quad> m_dim;
    QPointer<Sprite> m_panel;
    QPointer<UiControl> m_panelBackground;
    QPointer<Button> m_friendButton;
    QPointer<Button> m_closeButton;
    QMetaObject::Connection m_resize;
    bool m_built = false;
    bool m_closed = false;
};
