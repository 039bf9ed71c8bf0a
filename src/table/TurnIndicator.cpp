/*
 * Picks one highlight picture for a seat and fits it to a screen edge, using the seat letter and
 * the screen's orientation. All of it happens in the constructor, from the global sizes at that
 * moment. Lengths along the edge are divided by the scale factor before they go to the image
 * helper, while positions stay in scaled pixels.
 */
#include "table/TurnIndicator.h"

#include "core/Global.h"
#include "core/Utils.h"
#include "engine/Image.h"
#include "table/TableImages.h"

TurnIndicator::TurnIndicator(const QString &locale, QGraphicsItem *parent) : Sprite(parent), m_locale(locale)
{
    const double sf = Global::SCALEFACTOR;
    const double w = Global::WIDTH;
    const double h = Global::HEIGHT;
    const bool portrait = Global::WIDTH < Global::HEIGHT;
    const double quarter = Utils::degreesToRadians(90);
    if (portrait) {
        if (locale == QLatin1String("N")) {
            m_image = TableImages::image(QStringLiteral("highlight_mirror"), 320, 73, this);
        } else if (locale == QLatin1String("S")) {
            m_image = TableImages::image(QStringLiteral("highlight"), 320, 73, this);
            m_image->setPos(0, h - 73 * sf);
        } else if (locale == QLatin1String("L")) {
            m_image = TableImages::image(QStringLiteral("highlight_vertical"), 23, h / sf, this);
            m_image->setPos(5 * sf, 0);
        } else {
            // Any letter other than N, S or L lands here. The strip mirrors the left one: it
            // starts 28 scaled units from the right edge and, being 23 wide, leaves the same gap
            // of 5.
            m_image = TableImages::image(QStringLiteral("highlight_vertical_mirror"), 23, h / sf, this);
            m_image->setPos(w - 5 * sf - 23 * sf, 0);
        }
        return;
    }
    if (locale == QLatin1String("N")) {
        m_image = TableImages::image(QStringLiteral("highlight_vertical_mirror"), 23, w / sf, this);
        // In landscape the pictures swap roles and are turned a quarter. Turned this way, the
        // 23-unit thickness reaches upward from the position, so this strip covers 32 to 55 scaled
        // units from the top.
        m_image->setRotation(-quarter);
        m_image->setPos(0, 55 * sf);
    } else if (locale == QLatin1String("S")) {
        m_image = TableImages::image(QStringLiteral("highlight_vertical"), 23, w / sf, this);
        m_image->setRotation(-quarter);
        m_image->setPos(0, h - 45 * sf);
    } else if (locale == QLatin1String("L")) {
        m_image = TableImages::image(QStringLiteral("highlight"), h / sf, 73, this);
        m_image->setRotation(quarter);
        m_image->setPos(48 * sf, 0);
    } else {
        m_image = TableImages::image(QStringLiteral("highlight_mirror"), h / sf, 73, this);
        m_image->setRotation(quarter);
        // A positive quarter turn makes the 73-unit thickness reach leftward, so 73 is added back:
        // the strip runs from 48 units inside the right edge to 25 beyond it, matching the left
        // seat.
        m_image->setPos(w - 48 * sf + 73 * sf, 0);
    }
}
