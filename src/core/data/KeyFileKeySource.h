#pragma once

#include "core/data/PasswordKeySource.h"

// The key in a file readable and writable only by the user (mode 0600, in a folder of
// mode 0700), kept apart from the store. A file found with wider permissions is
// narrowed.
class KeyFileKeySource : public PasswordKeySource
{
public:
    explicit KeyFileKeySource(const QString &path);

    QString id() const override { return QStringLiteral("file"); }
    QByteArray key(bool create) override;
    const QString &path() const { return m_path; }

private:
    QByteArray readKey();
    bool writeKey(const QByteArray &key);

    QString m_path;
    QByteArray m_cached;
};
