/*
 * Starts a meld with its id and seat, without cards.
 */
#include "rules/LocalServerCardGame.h"

LocalServerCardGame::LocalServerCardGame(const QString &id, const QString &locale)
    : _id(id)
    , _locale(locale)
{
}
