#pragma once

#include "engine/TextField.h"

#include "core/data/UserProfileTO.h"
#include "engine/Sprite.h"

#include <QPointer>
#include <QString>


// A profile tile of one game: its logo, the ranking position and the score.
class UserProfileGamesHolder : public Sprite
{
    Q_OBJECT
public:
    static inline const QString GAME_BURACO = QStringLiteral("game_buraco");
    static inline const QString GAME_BURACO_FECHADO = QStringLiteral("game_buraco_fechado");
    static inline const QString GAME_BURACO_STBL = QStringLiteral("game_buraco_stbl");

    UserProfileGamesHolder(const QString &gameType, const UserProfileTO &gameData, QGraphicsItem *parent = nullptr);

    // The tile's size in design units.
    static constexpr qreal TILE_WIDTH = 88;
    static constexpr qreal TILE_HEIGHT = 80;

    QString rankText() const;
    QString scoreText() const;
    QString logoName() const { return m_logo; }

protected:
    // logo: the picture; rankLabel, scoreLabel: the captions.
    UserProfileGamesHolder(const QString &logo, const QString &rankLabel, const QString &scoreLabel,
                           const UserProfileTO &gameData, QGraphicsItem *parent);

private:
    void build(const QString &rankLabel, const QString &scoreLabel);

    QString m_logo;
    UserProfileTO m_data;
    QPointer<TextField> m_rank;
    QPointer<TextField> m_score;
};
