/*
 * Builds the shared tile with the Tranca logo and its own captions, then replaces the name given
 * by the base constructor.
 */
#include "social/UserProfileGamesTrancaHolder.h"

UserProfileGamesTrancaHolder::UserProfileGamesTrancaHolder(const UserProfileTO &gameData, QGraphicsItem *parent)
    : UserProfileGamesHolder(QStringLiteral("display_logo_tranca"), QStringLiteral("Ranking"), QStringLiteral("Pontos"), gameData, parent)
{
    setName(QStringLiteral("UserProfileGamesTrancaHolder"));
}
