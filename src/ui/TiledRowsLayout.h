#pragma once

#include <QList>
#include <QMarginsF>
#include <QPointF>
#include <QSizeF>

// Places items as tiles of one size in rows, left to right and then down. Without
// paging the rows run down as far as they need; with paging they fill pages of the
// view's size, laid side by side (horizontal) or one under the other (vertical), so a
// scroller that stops on page boundaries shows one page of tiles at a time.
class TiledRowsLayout
{
public:
    enum Paging { PagingNone, PagingHorizontal, PagingVertical };
    enum HorizontalAlign { AlignLeft, AlignCenter, AlignRight };
    enum VerticalAlign { AlignTop, AlignMiddle, AlignBottom };

    // Gaps between tiles; negative gaps make neighbouring tiles overlap.
    qreal horizontalGap = 0;
    qreal verticalGap = 0;
    QMarginsF padding;
    // Where the block of tiles sits when it is smaller than the view (or the page).
    HorizontalAlign horizontalAlign = AlignCenter;
    VerticalAlign verticalAlign = AlignTop;
    Paging paging = PagingNone;
    // Tiles take the largest item's width and height; square tiles take the larger of
    // the two for both.
    bool useSquareTiles = true;
    // At most this many columns when above 0 (otherwise as many as fit).
    int requestedColumnCount = 0;

    struct Result
    {
        QList<QPointF> positions; // top-left corner of each item (centred in its tile)
        QSizeF tileSize;
        QSizeF contentSize;
        int columns = 1;
        int rowsPerPage = 0; // rows of a page; without paging, all rows
        int pageCount = 1;
    };
    Result layout(const QList<QSizeF> &itemSizes, const QSizeF &viewSize) const;
};
