#include "table/TableBackground.h"

#include "core/Debug.h"
#include "core/Global.h"
#include "core/SharedObjectManager.h"
#include "core/Utils.h"
#include "engine/Image.h"
#include "engine/Scale9Image.h"
#include "table/TableImages.h"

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
    if (!m_claimed) {
        m_claimed = true;
        currentBackground = this;
    }
}

void TableBackground::changeBackground(int background)
{
    currentBackgroundID = background;
    const double sf = Global::SCALEFACTOR;
    const double w = Global::WIDTH;
    const double h = Global::HEIGHT;
    m_picture->removeChildren(true);
    const QString name = QStringLiteral("tableBackground") + QString::number(background);
    if (w > h) {
        TableImages::image(name, w / sf, h / sf, m_picture);
    } else {
        Image *img = TableImages::image(name, h / sf, w / sf, m_picture);
        img->setRotation(Utils::degreesToRadians(90));
        img->setPos(w, 0);
    }
    m_frame->removeChildren(true);
    Scale9Image *frame = TableImages::nineSlice(QStringLiteral("btn_white_border_disable"), QRect(5, 5, 10, 10),
                                                w * 0.95 / sf, h * 0.89 / sf, m_frame);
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
    currentBackgroundID = (!ok || bg <= 0) ? 1 : bg;
}
