#pragma once

#include <QList>
#include <QString>
#include <memory>
#include <optional>

class PasswordKeySource;

// Protects the stored password with an authenticated cipher (libsodium's
// XChaCha20-Poly1305) under a per-installation key. The key comes from the first key
// source that answers: the platform keychain where one is reachable, else a key file
// readable only by the user. A protected text names the source of its key, so it is
// turned back with that key only; it reads "lp1:<source>:<base64 of nonce and cipher>".
class PasswordProtector
{
public:
    PasswordProtector() = delete;

    static constexpr int KEY_BYTES = 32;

    // The protected form of clear; empty when no key source answers.
    static QString protect(const QString &clear);
    // The password back, or nothing when the text is not a protected form, its key is
    // not on this installation, or it was altered.
    static std::optional<QString> unprotect(const QString &protectedText);
    // True for a text in the protected form (it may still fail to turn back).
    static bool isProtected(const QString &text);

    // Replaces the key sources, in order of preference (tests inject a key file).
    static void setKeySources(QList<std::shared_ptr<PasswordKeySource>> sources);
    // Back to the default sources: keychain (where plausible) then the key file of
    // Settings; only the key file when one was given explicitly.
    static void resetKeySources();

    // Initialises libsodium once; false when it cannot be used.
    static bool ensureSodium();

private:
    static QList<std::shared_ptr<PasswordKeySource>> &sources();
};
