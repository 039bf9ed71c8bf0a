/*
 * Loads the embedded font files once and turns the app's font names into families and ready fonts.
 * ensureLoaded fills one process-wide registry with the family names it finds; family loads on
 * demand and picks from it, and font adds weight and size. Names are compared trimmed and in lower
 * case.
 */
#include "engine/FontRegistry.h"

#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>

namespace {
struct Registry {
    bool loaded = false;
    int count = 0;
    QStringList families;
    // These defaults stand until a loaded face reports its own family name, so they also serve
    // when no file loads.
    QString sourceSans = QStringLiteral("Source Sans 3");
    QString arial = QStringLiteral("Liberation Sans");
    QString verdana = QStringLiteral("DejaVu Sans");
};

Registry &reg()
{
    static Registry r;
    return r;
}

QString key(const QString &name)
{
    return name.trimmed().toLower();
}
} // namespace

int FontRegistry::ensureLoaded()
{
    Registry &r = reg();
    // Called before the QGuiApplication exists, this returns 0 without setting loaded, so a later
    // call can still do the work.
    if (r.loaded || !qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return r.count;
    r.loaded = true;
    QDir dir(QStringLiteral(":/fonts"));
    const QStringList files = dir.entryList({QStringLiteral("*.woff"), QStringLiteral("*.ttf"), QStringLiteral("*.otf")}, QDir::Files, QDir::Name);
    for (const QString &f : files) {
        const int id = QFontDatabase::addApplicationFont(dir.filePath(f));
        if (id < 0) {
            qWarning("FontRegistry: the embedded face %s could not be loaded", qPrintable(f));
            continue;
        }
        // Counts files, not families: a regular and a bold file of one family add 2 here but one
        // entry to families.
        ++r.count;
        const QStringList fams = QFontDatabase::applicationFontFamilies(id);
        for (const QString &fam : fams) {
            if (!r.families.contains(fam))
                r.families << fam;
            if (fam.startsWith(QLatin1String("Source Sans")))
                r.sourceSans = fam;
            else if (fam.startsWith(QLatin1String("Liberation Sans")))
                r.arial = fam;
            else if (fam.startsWith(QLatin1String("DejaVu Sans")))
                r.verdana = fam;
        }
    }
    return r.count;
}

QStringList FontRegistry::loadedFamilies()
{
    ensureLoaded();
    return reg().families;
}

bool FontRegistry::isKnown(const QString &name)
{
    static const QStringList names = {QStringLiteral("sourcesanspro"), QStringLiteral("sourcesansprosemibold"),
                                      QStringLiteral("arial"), QStringLiteral("arial bold"),
                                      QStringLiteral("arial_bitmap"), QStringLiteral("verdana")};
    return names.contains(key(name));
}

QString FontRegistry::family(const QString &name)
{
    ensureLoaded();
    const Registry &r = reg();
    const QString k = key(name);
    // The prefix takes in the semibold name as well; font() sets its weight.
    if (k.startsWith(QLatin1String("sourcesanspro")))
        return r.sourceSans;
    if (k == QLatin1String("verdana"))
        return r.verdana;
    return r.arial;
}

QFont FontRegistry::font(const QString &name, qreal pixelSize, bool bold)
{
    QFont f(family(name));
    const QString k = key(name);
    // SourceSansPro with bold gets DemiBold, Verdana with bold gets Bold, and the name Arial Bold
    // is bold even when the argument is false.
    int weight = QFont::Normal;
    if (k == QLatin1String("sourcesansprosemibold"))
        weight = QFont::DemiBold;
    else if (k == QLatin1String("arial bold") || bold)
        weight = (k.startsWith(QLatin1String("sourcesanspro"))) ? QFont::DemiBold : QFont::Bold;
    f.setWeight(QFont::Weight(weight));
    // Not-a-number, tiny or absurd sizes come out as a size the font engine takes.
    const qreal px = pixelSize >= 1 ? qMin<qreal>(pixelSize, 4096) : 1;
    // For example, 0.4 becomes 1, 12.5 rounds to 13 and 10000 is cut to 4096; NaN fails the
    // comparison above and becomes 1.
    f.setPixelSize(qRound(px));
    f.setStyleStrategy(QFont::PreferAntialias);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}
