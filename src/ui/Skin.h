#pragma once

#include <QColor>
#include <QPixmap>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QPainter;

// What a control draws behind itself (or as an icon): a texture drawn plain, as a
// nine-slice or three-slice, tiled, or a flat rectangle. The texture's name is kept
// so that tests and logs can tell which skin is shown.
struct Skin
{
    enum Kind { None, Plain, Scale9, Scale3Horizontal, Scale3Vertical, Tiled, Rect };

    Kind kind = None;
    QString name;
    QPixmap pixmap;        // may be null where the art is missing: then nothing is drawn
    QRectF grid;           // nine-slice: the stretchable centre, in texture pixels
    qreal region1 = 0;     // three-slice: length of the fixed first region
    qreal region2 = 0;     // three-slice: length of the stretchable middle region
    QColor color;          // flat rectangle
    qreal alpha = 1;
    qreal textureScale = 1;
    QSizeF size;           // initial size; empty means the natural size

    static Skin plain(const QString &name, const QPixmap &pm, qreal textureScale = 1);
    static Skin scale9(const QString &name, const QPixmap &pm, const QRectF &grid, qreal textureScale = 1);
    static Skin scale3(const QString &name, const QPixmap &pm, qreal r1, qreal r2, bool horizontal, qreal textureScale = 1);
    static Skin tiled(const QString &name, const QPixmap &pm, qreal textureScale = 1);
    static Skin rect(QRgb rgb, qreal w, qreal h, qreal alpha = 1);
    Skin withSize(qreal w, qreal h) const { Skin s = *this; s.size = QSizeF(w, h); return s; }

    bool isNull() const { return kind == None; }
    // The size it is drawn at when nothing else sets one.
    QSizeF naturalSize() const;
    void paint(QPainter *p, const QRectF &target) const;
    bool operator==(const Skin &o) const
    {
        return kind == o.kind && name == o.name && grid == o.grid && color == o.color && size == o.size
               && qFuzzyCompare(textureScale, o.textureScale) && pixmap.cacheKey() == o.pixmap.cacheKey();
    }
};
