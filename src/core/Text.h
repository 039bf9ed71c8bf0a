#pragma once

#include <QString>

// Text helpers.
class Text
{
public:
    Text() = delete;

    // currString with every occurrence of textToSearch, found left to right without
    // overlap, replaced by textToReplace. An empty search text changes nothing.
    static QString replace(const QString &currString, const QString &textToSearch, const QString &textToReplace);
};
