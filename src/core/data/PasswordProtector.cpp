/*
 * Turns a password into a self-describing text and back, with keys from a shared, ordered list of
 * sources. protect() takes the first source that yields a full-length key and records its id;
 * unprotect() looks up the source with that id and uses no other. setKeySources() and
 * resetKeySources() replace the list without a lock, so they must not run while another thread is
 * using it.
 */
#include "core/data/PasswordProtector.h"

#include "core/Debug.h"
#include "core/Settings.h"
#include "core/data/KeyFileKeySource.h"
#include "core/data/KeychainKeySource.h"

#include <QByteArray>
#include <QStringList>

#include <sodium.h>

namespace {
// Not stored in the text but covered by the authentication tag: changing a single byte here makes
// the passwords protected so far fail to decrypt.
const QByteArray kAssociated = QByteArrayLiteral("PortalLumpaveta/SiteUser/password");
const QString kPrefix = QStringLiteral("lp1:");

QList<std::shared_ptr<PasswordKeySource>> defaultSources()
{
    QList<std::shared_ptr<PasswordKeySource>> list;
    // A key file given explicitly is used alone.
    if (!Settings::keyFileGiven() && KeychainKeySource::plausible())
        list << std::make_shared<KeychainKeySource>();
    list << std::make_shared<KeyFileKeySource>(Settings::keyFile());
    return list;
}
} // namespace

bool PasswordProtector::ensureSodium()
{
    // sodium_init returns 0 the first time, 1 when already initialised and -1 on failure, so both
    // non-negative results count as usable.
    static const bool ok = sodium_init() >= 0;
    return ok;
}

QList<std::shared_ptr<PasswordKeySource>> &PasswordProtector::sources()
{
    static QList<std::shared_ptr<PasswordKeySource>> list = defaultSources();
    return list;
}

void PasswordProtector::setKeySources(QList<std::shared_ptr<PasswordKeySource>> list)
{
    sources() = std::move(list);
}

void PasswordProtector::resetKeySources()
{
    // Builds new source objects, so keys and failure marks cached in the old ones are not carried
    // over.
    sources() = defaultSources();
}

bool PasswordProtector::isProtected(const QString &text)
{
    // One colon belongs to the prefix and the other follows the source id; base64 contains none. A
    // source id must therefore not contain a colon.
    return text.startsWith(kPrefix) && text.count(QLatin1Char(':')) == 2;
}

QString PasswordProtector::protect(const QString &clear)
{
    if (!ensureSodium()) {
        Debug::print(QStringLiteral("password: the cipher library cannot be used"));
        return QString();
    }
    for (const auto &source : sources()) {
        const QByteArray key = source->key(true);
        if (key.size() != KEY_BYTES)
            continue;
        const QByteArray message = clear.toUtf8();
        // Laid out as nonce, cipher text and tag: a 5-byte password takes 24 + 5 + 16 = 45 bytes,
        // which become 60 base64 characters.
        QByteArray out(crypto_aead_xchacha20poly1305_ietf_NPUBBYTES + message.size()
                           + crypto_aead_xchacha20poly1305_ietf_ABYTES,
                       Qt::Uninitialized);
        auto *nonce = reinterpret_cast<unsigned char *>(out.data());
        // A nonce must not repeat under the same key, so each call draws a new one. The same
        // password thus gives a different text each time, and two protected texts cannot be
        // compared for equality.
        randombytes_buf(nonce, crypto_aead_xchacha20poly1305_ietf_NPUBBYTES);
        unsigned long long cipherLen = 0;
        crypto_aead_xchacha20poly1305_ietf_encrypt(
            nonce + crypto_aead_xchacha20poly1305_ietf_NPUBBYTES, &cipherLen,
            reinterpret_cast<const unsigned char *>(message.constData()), quint64(message.size()),
            reinterpret_cast<const unsigned char *>(kAssociated.constData()), quint64(kAssociated.size()),
            nullptr, nonce, reinterpret_cast<const unsigned char *>(key.constData()));
        out.resize(int(crypto_aead_xchacha20poly1305_ietf_NPUBBYTES + cipherLen));
        return kPrefix + source->id() + QLatin1Char(':') + QString::fromLatin1(out.toBase64());
    }
    Debug::print(QStringLiteral("password: no key source answers; the password is not stored"));
    return QString();
}

std::optional<QString> PasswordProtector::unprotect(const QString &protectedText)
{
    if (!isProtected(protectedText) || !ensureSodium())
        return std::nullopt;
    const QStringList parts = protectedText.split(QLatin1Char(':'));
    const QString sourceId = parts.at(1);
    const QByteArray blob = QByteArray::fromBase64(parts.at(2).toLatin1());
    const int minSize = int(crypto_aead_xchacha20poly1305_ietf_NPUBBYTES + crypto_aead_xchacha20poly1305_ietf_ABYTES);
    // Exactly 24 + 16 = 40 bytes stand for an empty password; anything shorter cannot hold a whole
    // nonce and tag.
    if (blob.size() < minSize)
        return std::nullopt;
    for (const auto &source : sources()) {
        if (source->id() != sourceId)
            continue;
        // Creation is off here, since a newly made key could not open a text protected with an
        // earlier one.
        const QByteArray key = source->key(false);
        if (key.size() != KEY_BYTES)
            return std::nullopt;
        const auto *nonce = reinterpret_cast<const unsigned char *>(blob.constData());
        const auto *cipher = nonce + crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
        const qsizetype cipherLen = blob.size() - qsizetype(crypto_aead_xchacha20poly1305_ietf_NPUBBYTES);
        // cipherLen includes the 16-byte tag, so the buffer is longer than the clear text until
        // the resize below cuts it to messageLen.
        QByteArray message(cipherLen, Qt::Uninitialized);
        unsigned long long messageLen = 0;
        if (crypto_aead_xchacha20poly1305_ietf_decrypt(
                reinterpret_cast<unsigned char *>(message.data()), &messageLen, nullptr, cipher, quint64(cipherLen),
                reinterpret_cast<const unsigned char *>(kAssociated.constData()), quint64(kAssociated.size()), nonce,
                reinterpret_cast<const unsigned char *>(key.constData()))
            != 0)
            return std::nullopt;
        message.resize(qsizetype(messageLen));
        const QString clear = QString::fromUtf8(message);
        // Wipes this UTF-8 copy only; the returned QString still holds the password.
        sodium_memzero(message.data(), size_t(message.size()));
        return clear;
    }
    return std::nullopt;
}
