#pragma once

#include "core/Debug.h"
#include "core/data/Entity.h"

// The signed-in portal account of this device, held in Global::siteUser and kept in
// the local store under "SiteUser" for automatic login.
//
// Stored form: the JSON of getAsObject(), whose password stands only in the protected
// form of PasswordProtector under PROTECTED_PASSWORD_KEY. An older stored record with
// the password in clear under "password" still loads, and is rewritten protected at
// once. A protected password that cannot be turned back on this installation loads as
// no password (the login form then asks for it).
class SiteUser : public Entity
{
public:
    explicit SiteUser(const QVariant &data = QVariant());

    static inline const QString PROTECTED_PASSWORD_KEY = QStringLiteral("protectedPassword");

    // The JSON text of getAsObject().
    QString toStoredText() const;
    // A user from a stored JSON text; none when the text holds no JSON object.
    // wasClear is set when the text held the password in clear (the older form).
    static std::shared_ptr<SiteUser> fromStoredText(const QString &text, bool *wasClear = nullptr);

    // Writes user to the local store under "SiteUser".
    static void store(const SiteUser &user);
    // The user stored under "SiteUser", or none; an older clear record is rewritten in
    // the protected form before this returns.
    static std::shared_ptr<SiteUser> loadStored();

    QString getUsername() const { return _username; }
    void setUsername(const QString &value) { _username = value; }
    QString getPhoto() const { return _photo; }
    void setPhoto(const QString &value) { _photo = value; }
    QString getPassword() const { return _password; }
    // The password is also kept out of the log from now on.
    void setPassword(const QString &value) { _password = value; Debug::addOwnSecret(value); }
    double getId() const { return _id; }
    void setId(double value) { _id = value; }
    QString getAccountCreated() const { return _accountCreated; }
    void setAccountCreated(const QString &value) { _accountCreated = value; }

    // The record as a plain object, under its written keys in WRITTEN_KEYS order.
    QVariantMap getAsObject() const;
    static const QStringList &WRITTEN_KEYS();

    QString className() const override { return QStringLiteral("SiteUser"); }
    static const EntityFields<SiteUser> &fields();

protected:
    QList<QPair<QString, QString>> describe() const override { return fields().describe(*this); }

private:
    QString _username = QStringLiteral("");
    QString _photo = QStringLiteral("");
    QString _password = QStringLiteral("");
    double _id = 0;
    QString _accountCreated;
    QVariant protectedPasswordValue() const;
};
