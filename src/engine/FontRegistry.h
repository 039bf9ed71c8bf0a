#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

// The one place that maps the font names the app uses to the faces it ships.
//
// | name used by the app                 | face loaded                       |
// |--------------------------------------|-----------------------------------|
// | "SourceSansPro"                      | Source Sans 3, regular (400)      |
// | "SourceSansProSemibold"              | Source Sans 3, semibold (600)     |
// | "Arial", "Arial Bold", "arial_bitmap"| Liberation Sans (bold for "Bold") |
// | "Verdana"                            | DejaVu Sans                       |
//
// The faces are embedded in the program (Qt resource ":/fonts"); they are added to
// the application's font database on first use. Any other name falls back to the
// "Arial" face so that no text is drawn with a device font.
class FontRegistry
{
public:
    FontRegistry() = delete;

    // Loads the embedded faces once (needs a QGuiApplication). Returns the number of
    // faces that are available.
    static int ensureLoaded();
    // A font for name at pixelSize; bold asks for the bold (or semibold) weight.
    static QFont font(const QString &name, qreal pixelSize, bool bold = false);
    // The family that name maps to (loading the faces first).
    static QString family(const QString &name);
    // True when name is one of the names in the table above.
    static bool isKnown(const QString &name);
    // The families that were loaded from the embedded files.
    static QStringList loadedFamilies();
};
