/*
 * Gathers the identifiers of one edition from two sources: build macros for the public ones, and
 * the environment at run time for the push secret. forKey() picks the edition's set and turns
 * empty values into null strings.
 */
#include "app/EditionIds.h"

#include "core/GameType.h"

#ifndef LUMPAVETA_FACEBOOK_APP_ID_BFS
#define LUMPAVETA_FACEBOOK_APP_ID_BFS ""
#endif
#ifndef LUMPAVETA_FACEBOOK_APP_ID_T
#define LUMPAVETA_FACEBOOK_APP_ID_T ""
#endif
#ifndef LUMPAVETA_GCM_PROJECT_NUMBER_BFS
#define LUMPAVETA_GCM_PROJECT_NUMBER_BFS ""
#endif
#ifndef LUMPAVETA_GCM_PROJECT_NUMBER_T
#define LUMPAVETA_GCM_PROJECT_NUMBER_T ""
#endif
#ifndef LUMPAVETA_AIRSHIP_KEY_BFS
#define LUMPAVETA_AIRSHIP_KEY_BFS ""
#endif
#ifndef LUMPAVETA_AIRSHIP_KEY_T
#define LUMPAVETA_AIRSHIP_KEY_T ""
#endif

namespace {
QString orNone(const char *v)
{
    const QString s = QString::fromUtf8(v);
    return s.isEmpty() ? QString() : s;
}

// The push secret is not built in: it comes from the environment of the run, per
// edition, so that no secret sits in the binary or the sources.
QString secretFor(const QString &appKey)
{
    // Any key that does not parse as Edition::T reads the BFS variable.
    const QByteArray name = Editions::tryParse(appKey) == Edition::T ? "LUMPAVETA_AIRSHIP_SECRET_T" : "LUMPAVETA_AIRSHIP_SECRET_BFS";
    // An unset variable and an empty one look alike here, and both give a null string.
    const QByteArray v = qgetenv(name.constData());
    return v.isEmpty() ? QString() : QString::fromUtf8(v);
}
} // namespace

EditionIds EditionIds::forKey(const QString &appKey)
{
    EditionIds ids;
    const auto edition = Editions::parse(appKey, QStringLiteral("EditionIds"));
    const bool tranca = edition == Edition::T;
    // Both editions are named explicitly, so another result leaves this id null, whereas the
    // choices below treat everything but T as BFS.
    if (edition == Edition::BFS)
        ids.facebookAppId = orNone(LUMPAVETA_FACEBOOK_APP_ID_BFS);
    else if (tranca)
        ids.facebookAppId = orNone(LUMPAVETA_FACEBOOK_APP_ID_T);
    ids.gcmProjectNumber = orNone(tranca ? LUMPAVETA_GCM_PROJECT_NUMBER_T : LUMPAVETA_GCM_PROJECT_NUMBER_BFS);
    ids.airshipKey = orNone(tranca ? LUMPAVETA_AIRSHIP_KEY_T : LUMPAVETA_AIRSHIP_KEY_BFS);
    ids.airshipSecret = secretFor(appKey);
    return ids;
}
