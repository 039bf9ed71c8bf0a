#pragma once

#include <QString>

// The per-edition identifiers of the push service and the social network. Their values
// are build settings (see cmake/parts/50-app.cmake); an empty setting reads as none.
struct EditionIds
{
    QString facebookAppId;          // none for an unknown edition key
    QString gcmProjectNumber;
    QString airshipKey;
    QString airshipSecret;

    static EditionIds forKey(const QString &appKey);
};
