// Draws every picture the app names into atlases for 1x and 2x, the theme atlas,
// and synthesises every sound, under the output folder:
//   <out>/images/1x, <out>/images/2x   atlases (<name>.png + <name>.xml) and pictures
//   <out>/theme                        the theme atlas (atlas.png + atlas.xml)
//   <out>/sounds                       <name>.wav
// Usage: lumpaveta_assetgen <out>   (runs headless: QT_QPA_PLATFORM=offscreen)

#include "AssetTable.h"
#include "Painter.h"
#include "SoundSynth.h"
#include "engine/TextureAtlas.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QMap>
#include <QPainter>
#include <algorithm>
#include <cstdio>

namespace {

// The folder must already exist, since QFile doesn't create it. A write that reports fewer bytes
// than given counts as a failure.
bool writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size()) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// Shelf packing: tallest first, rows up to maxWidth, 2 pixels apart.
bool writeAtlas(const QString &dir, const QString &atlasName, QList<QPair<QString, QImage>> pics)
{
    // Similar heights side by side waste less of each row. The name breaks ties, so the layout
    // doesn't depend on the input order.
    std::sort(pics.begin(), pics.end(), [](const auto &a, const auto &b) {
        return a.second.height() != b.second.height() ? a.second.height() > b.second.height() : a.first < b.first;
    });
    const int pad = 2;
    int maxW = 512;
    for (const auto &p : pics)
        maxW = std::max(maxW, p.second.width() + 2 * pad);
    long area = 0;
    for (const auto &p : pics)
        area += long(p.second.width() + pad) * (p.second.height() + pad);
    // Doubles the width until a square of that side would cover the padded area: 600000 pixels
    // moves 512 up to 1024. This is only an estimate, and the real height comes from the rows.
    while (long(maxW) * maxW < area && maxW < 4096)
        maxW *= 2;
    // Keyed by name, so names must be unique within one atlas.
    QMap<QString, QRect> regions;
    int x = pad, y = pad, rowH = 0;
    for (const auto &p : pics) {
        // The width was raised to fit the widest picture with padding on both sides, so a picture
        // at the start of a row always fits. At width 512, a third 200-pixel picture would start
        // at 406 and wraps.
        if (x + p.second.width() + pad > maxW) {
            x = pad;
            y += rowH + pad;
            rowH = 0;
        }
        regions.insert(p.first, QRect(QPoint(x, y), p.second.size()));
        x += p.second.width() + pad;
        rowH = std::max(rowH, p.second.height());
    }
    QImage atlas(maxW, y + rowH + pad, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and the gaps between pictures must be clear.
    atlas.fill(Qt::transparent);
    QPainter painter(&atlas);
    // Copies the pixels with their alpha instead of blending them over the background.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const auto &p : pics)
        painter.drawImage(regions.value(p.first).topLeft(), p.second);
    // Painting has to be finished before the image is saved.
    painter.end();
    const QString png = atlasName + QStringLiteral(".png");
    if (!atlas.save(dir + QLatin1Char('/') + png)) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", qPrintable(png));
        return false;
    }
    return writeFile(dir + QLatin1Char('/') + atlasName + QStringLiteral(".xml"), TextureAtlas::toXml(png, regions));
}

// Saves a picture with no atlas name as its own PNG and groups the rest by atlas, packing them
// once all are drawn. A failure is remembered but doesn't stop the remaining pictures.
bool writeImages(const QString &dir, const QList<assetgen::Picture> &pics, int factor)
{
    QDir().mkpath(dir);
    QMap<QString, QList<QPair<QString, QImage>>> atlases;
    bool ok = true;
    for (const assetgen::Picture &p : pics) {
        const QImage img = assetgen::draw(p, factor);
        if (p.atlas.isEmpty())
            ok = img.save(dir + QLatin1Char('/') + p.name + QStringLiteral(".png")) && ok;
        else
            atlases[p.atlas].append({p.name, img});
    }
    // The call stands to the left of ok, here and in main, because && would skip it after an
    // earlier failure.
    for (auto it = atlases.begin(); it != atlases.end(); ++it)
        ok = writeAtlas(dir, it.key(), it.value()) && ok;
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    // Must be set before QGuiApplication is constructed, which reads it to choose the platform
    // plugin. A value already set by the caller is kept.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    // The pictures are drawn with DejaVu Sans whatever the machine's default font is.
    for (const char *f : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"})
        if (QFontDatabase::addApplicationFont(QString::fromLatin1(f)) < 0)
            std::fprintf(stderr, "assetgen: font %s not found, using the default face\n", f);

    const QString out = QString::fromLocal8Bit(argv[1]);
    bool ok = true;
    const auto pics = assetgen::pictures();
    ok = writeImages(out + QStringLiteral("/images/1x"), pics, 1) && ok;
    // Packed afresh, not scaled up from 1x: the padding stays 2 pixels, so the regions aren't
    // simply doubled and each folder needs its own XML.
    ok = writeImages(out + QStringLiteral("/images/2x"), pics, 2) && ok;
    // The theme atlas is one picture at one density (the theme scales it).
    QDir().mkpath(out + QStringLiteral("/theme"));
    QList<QPair<QString, QImage>> theme;
    for (const auto &p : assetgen::themePictures())
        theme.append({p.name, assetgen::draw(p, 1)});
    ok = writeAtlas(out + QStringLiteral("/theme"), QStringLiteral("atlas"), theme) && ok;

    QDir().mkpath(out + QStringLiteral("/sounds"));
    for (const QString &s : assetgen::soundNames())
        ok = writeFile(out + QStringLiteral("/sounds/") + s + QStringLiteral(".wav"), assetgen::synthesise(s)) && ok;
    // Returns 1 if any output failed, even though the others were still written; 2 is kept for a
    // missing argument.
    return ok ? 0 : 1;
}
