/*
 * Paints the felt as one screen-sized image with a white frame over it, and rebuilds both when the
 * number or the screen size changes. Two static values are shared by all tables: the live felt and
 * the picture number in use. loadShared fills the number from storage, while setBackground redraws
 * the live felt and stores the choice.
 */
#include "table/TableBackground.h"

#include "core/Debug.h"
#include "core/Global.h"
#include "core/SharedObjectManager.h"
#include "core/Utils.h"
#include "engine/Image.h"
#include "engine/Scale9Image.h"
#include "table/TableImages.h"

#include <QPainter>

TableBackground::TableBackground(int background, QGraphicsItem *parent) : Sprite(parent)
{
    m_picture = new Sprite(this);
    m_frame = new Sprite(this);
    changeBackground(background);
}

TableBackground::~TableBackground()
{
    // The live felt never outlives the table that made it.
    if (currentBackground == this)
        currentBackground = nullptr;
}

void TableBackground::onAddedToStage()
{
    // A felt claims the live role on its first showing only, so re-adding an older one does not
    // take the role from a newer one.
    if (!m_claimed) {
        m_claimed = true;
        currentBackground = this;
    }
}

void TableBackground::changeBackground(int background)
{
    // Set before the early return, so the shared number follows the request even when nothing is
    // redrawn.
    currentBackgroundID = background;
    const double sf = Global::SCALEFACTOR;
    const double w = Global::WIDTH;
    const double h = Global::HEIGHT;
    // The same felt at the same size is already there (every layout asks again).
    const QSize size(Global::WIDTH, Global::HEIGHT);
    // The child count matters when the texture was not available: the layer is then empty, and the
    // next call tries again.
    if (m_shown == background && m_shownSize == size && m_picture->numChildren() > 0)
        return;
    m_shown = background;
    m_shownSize = size;
    m_picture->removeChildren(true);
    const QString name = QStringLiteral("tableBackground") + QString::number(background);
    // The felt covers the screen: drawn once, opaque, at the screen's size (turned a
    // quarter turn clockwise for a portrait screen), so a frame only copies it.
    const bool landscape = w > h;
    // The picture is asked for in landscape: a 1080 x 1920 screen gets it at 1920 x 1080. A square
    // screen takes the turned path.
    const Texture flat = TableImages::baked(name, int(landscape ? w : h), int(landscape ? h : w));
    if (!flat.isNull()) {
        QImage felt(int(w), int(h), QImage::Format_RGB32);
        felt.fill(Qt::black);
        QPainter p(&felt);
        if (!landscape) {
            // Turning about the top left corner would leave the screen, so the origin first moves
            // to the right edge; a point (x, y) then lands on (w - y, x).
            p.translate(w, 0);
            p.rotate(90);
        }
        flat.draw(&p, QRectF(0, 0, landscape ? w : h, landscape ? h : w));
        p.end();
        m_picture->addChild(new Image(Texture::fromImage(felt, name)));
    }
    m_frame->removeChildren(true);
    Scale9Image *frame = TableImages::nineSlice(QStringLiteral("btn_white_border_disable"), QRect(5, 5, 10, 10),
                                                w * 0.95 / sf, h * 0.89 / sf, m_frame);
    // Margins are 2.5% at the left, right and top, and 8.5% at the bottom.
    frame->setPos(w * 0.025, h * 0.025);
}

void TableBackground::setBackground(int background)
{
    if (currentBackground)
        currentBackground->changeBackground(background);
    else
        Debug::print(QStringLiteral("TableBackground.setBackground: no table background on the display"));
    SharedObjectManager::setData(SharedObjectManager::SHARED_TABLE_BACKGROUND, background);
}

void TableBackground::loadShared()
{
    const QVariant v = SharedObjectManager::getData(SharedObjectManager::SHARED_TABLE_BACKGROUND);
    bool ok = false;
    const int bg = v.isValid() ? v.toInt(&ok) : 0;
    // Text that is no number and negative values also end up as 1.
    currentBackgroundID = (!ok || bg <= 0) ? 1 : bg;
}
