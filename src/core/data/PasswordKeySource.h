#pragma once

#include <QByteArray>
#include <QString>

// Where the per-installation key that protects the stored password lives.
class PasswordKeySource
{
public:
    virtual ~PasswordKeySource() = default;
    // Short name written next to each protected text, so it is turned back with the
    // key it was made with.
    virtual QString id() const = 0;
    // The key (PasswordProtector::KEY_BYTES bytes). When none exists yet and create is
    // true, a new random key is made and kept. Empty when the source cannot answer.
    virtual QByteArray key(bool create) = 0;
};
