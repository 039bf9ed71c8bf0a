/*
 * Narrows the general game tile to one fixed logo, so callers supply only the statistics.
 */
#pragma once

#include "social/UserProfileGamesHolder.h"

// The profile tile of Tranca.
class UserProfileGamesTrancaHolder : public UserProfileGamesHolder
{
    Q_OBJECT
public:
    explicit UserProfileGamesTrancaHolder(const UserProfileTO &gameData, QGraphicsItem *parent = nullptr);
};
