#include "ui/TiledRowsLayout.h"

#include <algorithm>
#include <cmath>

namespace {
// Offset of a block of size `block` inside `room` for an alignment of 0 (start), 1
// (centre) or 2 (end); a block larger than the room starts at the room's start.
qreal alignOffset(qreal room, qreal block, int align)
{
    const qreal free = room - block;
    if (free <= 0 || align == 0)
        return 0;
    return align == 1 ? free / 2 : free;
}

// How many tiles of `step` (tile plus gap) fit into `room`; at least one.
int fitCount(qreal room, qreal gap, qreal step)
{
    if (!(step > 0) || !std::isfinite(room))
        return 1;
    return std::max(1, int(std::floor((room + gap) / step + 1e-9)));
}
} // namespace

TiledRowsLayout::Result TiledRowsLayout::layout(const QList<QSizeF> &itemSizes, const QSizeF &viewSize) const
{
    Result r;
    const int n = int(itemSizes.size());
    qreal tw = 0, th = 0;
    for (const QSizeF &s : itemSizes) {
        tw = std::max(tw, s.width());
        th = std::max(th, s.height());
    }
    if (useSquareTiles)
        tw = th = std::max(tw, th);
    r.tileSize = QSizeF(tw, th);
    // A step of at least one pixel, so tiles of no size or gaps that eat the whole
    // tile still give a finite grid.
    const qreal stepX = std::max<qreal>(1, tw + horizontalGap);
    const qreal stepY = std::max<qreal>(1, th + verticalGap);
    const qreal viewW = std::max<qreal>(0, viewSize.width());
    const qreal viewH = std::max<qreal>(0, viewSize.height());
    const qreal roomW = viewW - padding.left() - padding.right();
    const qreal roomH = viewH - padding.top() - padding.bottom();

    int cols = fitCount(roomW, horizontalGap, stepX);
    if (requestedColumnCount > 0)
        cols = std::min(cols, requestedColumnCount);
    cols = std::min(cols, std::max(1, n));
    r.columns = cols;
    const int totalRows = n > 0 ? (n + cols - 1) / cols : 0;
    const int rowsPerPage = paging == PagingNone ? totalRows : fitCount(roomH, verticalGap, stepY);
    r.rowsPerPage = rowsPerPage;
    const int perPage = std::max(1, cols * std::max(1, rowsPerPage));
    r.pageCount = paging == PagingNone || n == 0 ? 1 : (n + perPage - 1) / perPage;

    auto blockW = [&](int c) { return c > 0 ? c * stepX - (stepX - tw) : 0; };
    auto blockH = [&](int rows) { return rows > 0 ? rows * stepY - (stepY - th) : 0; };
    const qreal startX = padding.left() + alignOffset(roomW, blockW(cols), horizontalAlign);

    if (paging == PagingNone) {
        const qreal contentH = padding.top() + blockH(totalRows) + padding.bottom();
        const qreal shiftY = alignOffset(viewH, contentH, verticalAlign);
        for (int i = 0; i < n; ++i) {
            const QPointF cell(startX + (i % cols) * stepX, padding.top() + shiftY + (i / cols) * stepY);
            r.positions << cell + QPointF((tw - itemSizes[i].width()) / 2, (th - itemSizes[i].height()) / 2);
        }
        // A block that fits is placed inside the view, and the content is the view.
        r.contentSize = QSizeF(std::max(viewW, startX + blockW(cols) + padding.right()), shiftY > 0 ? viewH : contentH);
        return r;
    }

    for (int i = 0; i < n; ++i) {
        const int page = i / perPage;
        const int inPage = i % perPage;
        const int rowsHere = std::min(rowsPerPage, (std::min(n - page * perPage, perPage) + cols - 1) / cols);
        const qreal startY = padding.top() + alignOffset(roomH, blockH(rowsHere), verticalAlign);
        const QPointF origin = paging == PagingHorizontal ? QPointF(page * viewW, 0) : QPointF(0, page * viewH);
        const QPointF cell = origin + QPointF(startX + (inPage % cols) * stepX, startY + (inPage / cols) * stepY);
        r.positions << cell + QPointF((tw - itemSizes[i].width()) / 2, (th - itemSizes[i].height()) / 2);
    }
    r.contentSize = paging == PagingHorizontal ? QSizeF(r.pageCount * viewW, viewH) : QSizeF(viewW, r.pageCount * viewH);
    return r;
}
