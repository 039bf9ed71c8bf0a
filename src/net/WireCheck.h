#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

// Checks of values that arrive from a game or chat server, before anything uses them.
class WireCheck
{
public:
    WireCheck() = delete;

    // A face-up card code of the card grammar ("JK" included, "XX" not).
    static bool isCardCode(const QString &code);
    // Card codes joined by "," without spaces, at least one card; faceDownAllowed lets
    // "XX" through. On success the codes are put in *codes when given.
    static bool isCardList(const QString &text, QStringList *codes = nullptr, bool faceDownAllowed = false);
    // A seat letter "N", "S", "L" or "O".
    static bool isSeat(const QString &seat);
    // A table name that can stand as one path segment of the room address.
    static bool isTableName(const QString &name);

    static bool isText(const QVariant &v) { return v.typeId() == QMetaType::QString; }
    static bool isRecord(const QVariant &v) { return v.typeId() == QMetaType::QVariantMap; }
    static bool isList(const QVariant &v) { return v.typeId() == QMetaType::QVariantList; }
    static bool isNumber(const QVariant &v);
    static bool isBool(const QVariant &v) { return v.typeId() == QMetaType::Bool; }
    // A text, or a number given in its place (taken as its decimal text).
    static bool isTextOrNumber(const QVariant &v) { return isText(v) || isNumber(v); }
    // A record holding an account record (with a user name) under "userObj".
    static bool isPlayerRecord(const QVariant &v);
    // An account record with a user name.
    static bool isAccountRecord(const QVariant &v);
};
