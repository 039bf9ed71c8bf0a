/*
 * Turns an XML region list into named rectangles over one picture and hands them out as textures
 * that share its pixels. Loading runs from fromFiles() through the constructor to readRegions(),
 * which gives its map to the caller only on success. Rectangles are kept relative to the atlas
 * texture and become source-image coordinates only in getTexture(). The map's name order fixes the
 * order of getNames() and getTextures().
 */
#include "engine/TextureAtlas.h"

#include <QFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

TextureAtlas::TextureAtlas(const Texture &texture, const QByteArray &regionXml)
    : m_texture(texture)
{
    // Every region would be clipped away on an empty picture, so the list is not parsed and
    // m_valid stays false.
    if (texture.isNull()) {
        m_error = QStringLiteral("empty atlas picture");
        return;
    }
    m_valid = readRegions(regionXml, texture.size(), &m_regions, &m_imagePath, &m_error);
}

bool TextureAtlas::readRegions(const QByteArray &regionXml, const QSize &pictureSize, QMap<QString, QRect> *out,
                               QString *imagePath, QString *error)
{
    QXmlStreamReader xml(regionXml);
    bool sawRoot = false;
    // Collected apart from out, so a list that breaks off halfway leaves the caller's map
    // unchanged. imagePath is written as soon as the root element is met, even if parsing fails
    // later.
    QMap<QString, QRect> regions;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("TextureAtlas")) {
            sawRoot = true;
            if (imagePath)
                *imagePath = xml.attributes().value(QLatin1String("imagePath")).toString();
        } else if (xml.name() == QLatin1String("SubTexture")) {
            const auto a = xml.attributes();
            const QString name = a.value(QLatin1String("name")).toString();
            // toInt() also fails on a missing attribute, so an incomplete entry is dropped alone
            // and the rest of the list still loads.
            bool okX, okY, okW, okH;
            const int x = a.value(QLatin1String("x")).toInt(&okX);
            const int y = a.value(QLatin1String("y")).toInt(&okY);
            const int w = a.value(QLatin1String("width")).toInt(&okW);
            const int h = a.value(QLatin1String("height")).toInt(&okH);
            if (name.isEmpty() || !okX || !okY || !okW || !okH || w <= 0 || h <= 0) {
                qWarning("TextureAtlas: region %s skipped (bad rectangle)", qPrintable(name));
                continue;
            }
            // On a 100x50 picture, x=90 y=0 width=20 height=10 is cut to width 10, while the same
            // entry at x=100 leaves nothing and is skipped.
            const QRect r = QRect(x, y, w, h).intersected(QRect(QPoint(0, 0), pictureSize));
            if (r.isEmpty()) {
                qWarning("TextureAtlas: region %s lies outside the picture", qPrintable(name));
                continue;
            }
            // A repeated name replaces the earlier rectangle.
            regions.insert(name, r);
        }
    }
    if (xml.hasError() || !sawRoot) {
        if (error)
            *error = xml.hasError() ? xml.errorString() : QStringLiteral("no TextureAtlas element");
        return false;
    }
    *out = regions;
    return true;
}

TextureAtlas TextureAtlas::fromFiles(const QString &pngPath, const QString &xmlPath)
{
    QImage img(pngPath);
    QFile f(xmlPath);
    // The picture is tested first, so the XML file is opened only once the picture has loaded.
    if (img.isNull() || !f.open(QIODevice::ReadOnly)) {
        TextureAtlas bad;
        bad.m_error = img.isNull() ? QStringLiteral("cannot read ") + pngPath : QStringLiteral("cannot read ") + xmlPath;
        return bad;
    }
    return TextureAtlas(Texture::fromImage(img), f.readAll());
}

void TextureAtlas::addRegion(const QString &name, const QRect &region)
{
    m_regions.insert(name, region.intersected(QRect(QPoint(0, 0), m_texture.size())));
}

Texture TextureAtlas::getTexture(const QString &name) const
{
    auto it = m_regions.constFind(name);
    if (it == m_regions.constEnd())
        return Texture();
    // The atlas texture may itself be part of a larger image: with its corner at (200, 0), a
    // region at (10, 5) is taken from (210, 5).
    return Texture(m_texture.source(), it.value().translated(m_texture.region().topLeft()), name);
}

QStringList TextureAtlas::getNames(const QString &prefix) const
{
    QStringList out;
    for (auto it = m_regions.constBegin(); it != m_regions.constEnd(); ++it)
        if (it.key().startsWith(prefix))
            out << it.key();
    return out;     // QMap keeps names ordered
}

QList<Texture> TextureAtlas::getTextures(const QString &prefix) const
{
    QList<Texture> out;
    for (const QString &n : getNames(prefix))
        out << getTexture(n);
    return out;
}

QByteArray TextureAtlas::toXml(const QString &imagePath, const QMap<QString, QRect> &regions)
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("TextureAtlas"));
    w.writeAttribute(QStringLiteral("imagePath"), imagePath);
    for (auto it = regions.constBegin(); it != regions.constEnd(); ++it) {
        w.writeEmptyElement(QStringLiteral("SubTexture"));
        // The writer escapes special characters, so a name containing & or quotes survives a trip
        // through readRegions().
        w.writeAttribute(QStringLiteral("name"), it.key());
        w.writeAttribute(QStringLiteral("x"), QString::number(it.value().x()));
        w.writeAttribute(QStringLiteral("y"), QString::number(it.value().y()));
        w.writeAttribute(QStringLiteral("width"), QString::number(it.value().width()));
        w.writeAttribute(QStringLiteral("height"), QString::number(it.value().height()));
    }
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}
