/*
 * Keeps the signed-in account as JSON text in the local store and restores it from there. store()
 * goes through toStoredText() and getAsObject(), which swap the password for its protected form;
 * loadStored() goes through fromStoredText(), which puts the clear password back before the
 * constructor fills the record.
 */
#include "core/data/SiteUser.h"

#include "core/Debug.h"
#include "core/SharedObjectManager.h"
#include "core/data/PasswordProtector.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <limits>

SiteUser::SiteUser(const QVariant &data)
{
    fields().fill(*this, data);
}

// The table knows "password" but not "protectedPassword", so a stored map must have its password
// turned back, as fromStoredText() does, before it reaches the constructor.
const EntityFields<SiteUser> &SiteUser::fields()
{
    static const EntityFields<SiteUser> table = [] {
        EntityFields<SiteUser> t;
        t.set(QStringLiteral("username"), &SiteUser::setUsername);
        t.set(QStringLiteral("photo"), &SiteUser::setPhoto);
        t.set(QStringLiteral("password"), &SiteUser::setPassword);
        t.set(QStringLiteral("id"), &SiteUser::setId);
        t.set(QStringLiteral("accountCreated"), &SiteUser::setAccountCreated);
        t.get(QStringLiteral("username"), &SiteUser::getUsername);
        t.get(QStringLiteral("photo"), &SiteUser::getPhoto);
        t.get(QStringLiteral("password"), &SiteUser::getPassword);
        t.get(QStringLiteral("id"), &SiteUser::getId);
        t.get(QStringLiteral("accountCreated"), &SiteUser::getAccountCreated);
        return t;
    }();
    return table;
}

const QStringList &SiteUser::WRITTEN_KEYS()
{
    static const QStringList keys = {
        QStringLiteral("accountCreated"),
        QStringLiteral("id"),
        QStringLiteral("protectedPassword"),
        QStringLiteral("photo"),
        QStringLiteral("username")};
    return keys;
}

QVariantMap SiteUser::getAsObject() const
{
    QVariantMap o;
    o.insert(QStringLiteral("accountCreated"), plainText(_accountCreated));
    o.insert(QStringLiteral("id"), QVariant(_id));
    o.insert(QStringLiteral("protectedPassword"), protectedPasswordValue());
    o.insert(QStringLiteral("photo"), plainText(_photo));
    o.insert(QStringLiteral("username"), plainText(_username));
    return o;
}

QVariant SiteUser::protectedPasswordValue() const
{
    // An empty password is written as an empty string without calling protect(). fromStoredText()
    // takes an empty protected text to mean that there is none.
    if (_password.isEmpty())
        return QString(QLatin1String(""));
    return PasswordProtector::protect(_password);
}

QString SiteUser::toStoredText() const
{
    const QJsonObject json = QJsonObject::fromVariantMap(getAsObject());
    return QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact));
}

std::shared_ptr<SiteUser> SiteUser::fromStoredText(const QString &text, bool *wasClear)
{
    // Cleared first, so the caller has a defined answer even when the text is rejected below.
    if (wasClear)
        *wasClear = false;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    // Text that fails to parse gives a null document, so this one test covers both broken JSON and
    // JSON of another kind, such as an array.
    if (!doc.isObject()) {
        Debug::print(QStringLiteral("SiteUser: the stored record is not a JSON object; it is ignored"));
        return nullptr;
    }
    QVariantMap map = doc.object().toVariantMap();
    const QString protectedText = map.value(PROTECTED_PASSWORD_KEY).toString();
    if (!protectedText.isEmpty()) {
        // The protected form wins over a clear password in the same record. Removing the clear one
        // first means that a failed unprotect() leaves no password at all instead of falling back
        // to it.
        map.remove(QStringLiteral("password"));
        if (const auto clear = PasswordProtector::unprotect(protectedText))
            map.insert(QStringLiteral("password"), *clear);
        else
            Debug::print(QStringLiteral("SiteUser: the stored password cannot be turned back on this installation; it is dropped"));
    } else if (!map.value(QStringLiteral("password")).toString().isEmpty()) {
        // This only reports the older form; loadStored() does the rewriting.
        if (wasClear)
            *wasClear = true;
    }
    return std::make_shared<SiteUser>(map);
}

void SiteUser::store(const SiteUser &user)
{
    SharedObjectManager::setData(SharedObjectManager::SHARED_SITE_USER, user.toStoredText());
}

std::shared_ptr<SiteUser> SiteUser::loadStored()
{
    const QVariant stored = SharedObjectManager::getData(SharedObjectManager::SHARED_SITE_USER);
    // A missing entry, a value of another type and an empty string all count as no stored user,
    // and the store is left untouched.
    if (stored.typeId() != QMetaType::QString || stored.toString().isEmpty())
        return nullptr;
    bool wasClear = false;
    auto user = fromStoredText(stored.toString(), &wasClear);
    if (user && wasClear)
        store(*user);
    return user;
}
