/*
 * Replaces text by splitting at the matches and joining the pieces with the replacement.
 */
#include "core/Text.h"

#include <QStringList>

QString Text::replace(const QString &currString, const QString &textToSearch, const QString &textToReplace)
{
    if (textToSearch.isEmpty())
        return currString;
    return currString.split(textToSearch).join(textToReplace);
}
