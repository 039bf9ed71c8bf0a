#pragma once

#include <QColor>
#include <QFont>
#include <QString>

// A text renderer's look: face, size in pixels, colour, bold flag and alignment.
struct TextFormat
{
    QString font;
    qreal size = 12;
    QColor color = Qt::black;
    bool bold = false;
    Qt::Alignment align = Qt::AlignLeft;

    TextFormat() = default;
    TextFormat(QString f, qreal s, QRgb rgb, bool b = false, Qt::Alignment a = Qt::AlignLeft)
        : font(std::move(f)), size(s), color(QColor::fromRgb(rgb)), bold(b), align(a) {}

    bool isNull() const { return font.isEmpty(); }
    // The Qt font for this format; the family names of the app map to the faces it ships.
    QFont toFont() const;
    bool operator==(const TextFormat &o) const
    {
        return font == o.font && qFuzzyCompare(size + 1, o.size + 1) && color == o.color && bold == o.bold && align == o.align;
    }
};
