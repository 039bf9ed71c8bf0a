/*
 * Builds a titled set of numbered thumbnails, lays them out in rows and moves a frame between
 * them. A tap only reports its number to clicked(), which the subclass implements; the frame moves
 * when choose() is called. Numbers run from 1, while the list behind them is indexed from 0.
 */
#include "game/ThumbnailPicker.h"

#include <cmath>

#include "core/Global.h"
#include "engine/AssetManager.h"
#include "engine/Image.h"
#include "engine/Quad.h"
#include "engine/Scale9Image.h"
#include "table/TableImages.h"
#include "engine/TextField.h"
#include "engine/sound/SoundManager.h"

ThumbnailPicker::ThumbnailPicker(const QString &title, const QString &picturePrefix, int n, qreal thumbWidth,
                                 qreal thumbHeight, int perRow, QGraphicsItem *parent)
    : Sprite(parent), rowSize(perRow)
{
    const qreal u = Global::SCALEFACTOR;
    // Kept in scaled units, because layout() derives each cell and pivot from them.
    tw = thumbWidth * u;
    th = thumbHeight * u;
    titleLabel = new TextField(300 * u, 20 * u, title, QStringLiteral("Arial"), 13 * u, QColor(0x333333), true);
    titleLabel->setPos(8 * u, 2 * u);
    addChild(titleLabel);
    for (int i = 1; i <= n; ++i) {
        Thumb t;
        t.holder = new Sprite(this);
        t.border = TableImages::nineSlice(QStringLiteral("btn_white_border_down"), QRect(5, 5, 10, 10), thumbWidth + 6,
                                          thumbHeight + 6, t.holder);
        t.border->setPos(-3 * u, -3 * u);
        t.border->setVisible(false);
        // The thumbnail is a bare tap area under its picture: the picker plays the click
        // itself.
        auto *area = new Quad(tw, th, Qt::white, t.holder);
        // Without an asset manager the white area stands alone and can still be tapped.
        if (Global::assetManager) {
            auto *picture = new Image(Global::assetManager->getTexture(picturePrefix + QString::number(i)), t.holder);
            picture->setWidth(tw);
            picture->setHeight(th);
            picture->setTouchable(false);
        }
        // The number is captured by value, so each area keeps its own; it is also the suffix of
        // its picture's name.
        connect(area, &Sprite::tapped, this, [this, i] { clicked(i); });
        thumbs << t;
    }
}

bool ThumbnailPicker::frameVisible(int n) const
{
    return n >= 1 && n <= thumbs.size() && thumbs[n - 1].border->isVisible();
}

bool ThumbnailPicker::choose(int n, bool playSound)
{
    // Checked before the sound and the frame, so a wrong number changes nothing.
    if (n < 1 || n > thumbs.size())
        return false;
    if (playSound && Global::soundManager)
        Global::soundManager->playSound(QStringLiteral("ui_click4"));
    for (int k = 0; k < thumbs.size(); ++k)
        thumbs[k].border->setVisible(k + 1 == n);
    current = n;
    return true;
}

qreal ThumbnailPicker::layout(qreal width, bool turned)
{
    const qreal u = Global::SCALEFACTOR;
    turnedNow = turned;
    const qreal minGap = 6 * u;
    // The space one thumbnail takes, turned or upright, shrunk so that a row fits.
    const qreal cellW = turned ? th : tw, cellH = turned ? tw : th;
    const qreal fit = rowSize * cellW + (rowSize + 1) * minGap;
    // With five cells of 50 and gaps of 6 a row needs 286; a width of 236 gives (236 - 36) / 250 =
    // 0.8. The scale stops at 0.3, so a still narrower row runs past the width.
    const qreal scale = fit > width && width > 0 ? qMax<qreal>(0.3, (width - (rowSize + 1) * minGap) / (rowSize * cellW)) : 1;
    const qreal w = cellW * scale, h = cellH * scale;
    // Spare width is shared evenly among the gaps, those at both ends included.
    const qreal gap = qMax<qreal>(minGap, (width - rowSize * w) / (rowSize + 1));
    const qreal rowGap = 10 * u;
    const qreal top = 26 * u;
    for (int k = 0; k < thumbs.size(); ++k) {
        const int row = k / rowSize, col = k % rowSize;
        Sprite *holder = thumbs[k].holder;
        // Turned about the thumbnail's centre, which stands at the centre of its cell.
        holder->setPivotX(tw / 2);
        holder->setPivotY(th / 2);
        holder->setRotation(turned ? M_PI / 2 : 0);
        holder->setScale(scale);
        holder->setPos(gap + col * (w + gap) + w / 2, top + row * (h + rowGap) + h / 2);
    }
    // Rounds up: 7 thumbnails at 5 per row make (7 + 4) / 5 = 2 rows. The height returned includes
    // a gap below the last row.
    const int rows = (int(thumbs.size()) + rowSize - 1) / rowSize;
    return top + rows * (h + rowGap);
}
