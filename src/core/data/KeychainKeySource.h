#pragma once

#include "core/data/PasswordKeySource.h"

// The key in the platform keychain (QtKeychain), never in a plain-text fallback. The
// keychain is asked once per run; a keychain that does not answer (no service, an
// error, no answer within the wait) makes the source unavailable for the run.
class KeychainKeySource : public PasswordKeySource
{
public:
    static inline const QString SERVICE = QStringLiteral("PortalLumpaveta");
    static inline const QString ENTRY = QStringLiteral("siteUserPasswordKey");

    explicit KeychainKeySource(int waitMs = 5000);

    QString id() const override { return QStringLiteral("keychain"); }
    QByteArray key(bool create) override;

    // Whether a keychain service may answer on this machine at all (on Linux the
    // keychains are reached over the session bus).
    static bool plausible();

private:
    enum class Outcome { Found, NotFound, Failed };
    Outcome read(QByteArray &key);
    bool write(const QByteArray &key);

    int m_waitMs;
    bool m_unavailable = false;
    QByteArray m_cached;
};
