#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <functional>

// The embedded user-text resource (Brazilian Portuguese).
//
// The resource is an XML document whose root element "resources" holds one child
// element per entry: the element name is the key, its text the text. A carriage
// return (written &#13;) inside a text marks a line break of the shown text; it is
// handed over as '\n', the break that every Qt text drawing honours (QPainter's
// drawText shows a '\r' as a blank).
class MultiLanguage
{
public:
    MultiLanguage() = delete;

    // Set once the resource has been parsed.
    static inline bool loaded = false;
    // The callback of the latest loadXML().
    static inline std::function<void()> completeCallback;

    // Keeps the callback; the first call parses the embedded resource and sets
    // loaded. The callback runs at once, synchronously (also on later calls, since
    // the resource is already there).
    static void loadXML(std::function<void()> completeCallback);

    // The text of the entry named tag; tag itself when there is no such entry, when
    // its text is empty, or before the resource is loaded.
    static QString getLanguage(const QString &tag);

    // Replaces the parsed table by the entries of xml and sets loaded (tests, and
    // any later resource of the same form). Returns false, keeping the entries read
    // before the fault, when xml is not a well-formed resource.
    static bool loadXMLData(const QByteArray &xml);

private:
    static QHash<QString, QString> &table();
};
