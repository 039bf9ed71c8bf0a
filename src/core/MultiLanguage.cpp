/*
 * Parses XML into one static table of texts and answers lookups from it. While loaded is false,
 * loadXML() hands the embedded resource to loadXMLData(), which refills the table that
 * getLanguage() reads. A missing or faulty resource still sets loaded, so loadXML() does not try
 * again and lookups without an entry give back their tag.
 */
#include "core/MultiLanguage.h"

#include <QFile>
#include <QXmlStreamReader>

#include "core/Debug.h"

static void initTextResource()
{
    // The resource lives in a static library: make sure its registration is linked.
    Q_INIT_RESOURCE(texts);
}

QHash<QString, QString> &MultiLanguage::table()
{
    static QHash<QString, QString> t;
    return t;
}

void MultiLanguage::loadXML(std::function<void()> callback)
{
    completeCallback = std::move(callback);
    if (!loaded) {
        initTextResource();
        QFile file(QStringLiteral(":/texts/texts.xml"));
        if (file.open(QIODevice::ReadOnly))
            loadXMLData(file.readAll());
        else
            Debug::print(QStringLiteral("MultiLanguage: the embedded text resource is missing"));
        loaded = true;
    }
    if (completeCallback)
        completeCallback();
}

bool MultiLanguage::loadXMLData(const QByteArray &xml)
{
    QHash<QString, QString> &t = table();
    // The old entries go before xml is checked, so a wrong root element leaves the table empty.
    t.clear();
    loaded = true;

    QXmlStreamReader reader(xml);
    if (!reader.readNextStartElement() || reader.name() != QLatin1String("resources")) {
        Debug::print(QStringLiteral("MultiLanguage: the text resource has no \"resources\" root"));
        return false;
    }
    while (reader.readNextStartElement()) {
        const QString key = reader.name().toString();
        // Entries are plain text; a nested element would be a fault of the resource.
        QString text = reader.readElementText(QXmlStreamReader::IncludeChildElements);
        // The pair must go first: otherwise "a\r\nb" would become "a\n\nb", two breaks instead of
        // one.
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        // When a key occurs twice, the later text replaces the earlier.
        t.insert(key, text);
    }
    if (reader.hasError()) {
        Debug::print(QStringLiteral("MultiLanguage: text resource error at line %1: %2")
                         .arg(reader.lineNumber())
                         .arg(reader.errorString()));
        return false;
    }
    return true;
}

QString MultiLanguage::getLanguage(const QString &tag)
{
    if (!loaded)
        return tag;
    const auto it = table().constFind(tag);
    if (it == table().constEnd() || it->isEmpty())
        return tag;
    return *it;
}
