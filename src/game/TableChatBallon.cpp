/*
 * Shows one line of chat in a bubble that fits its text and sits by its seat. Size and tail are
 * settled once in the constructor, while place only moves the finished bubble and runs again when
 * the stage is resized. The bubble ends its own life through a timer and a fade, so its creator
 * only has to add it to a layer.
 */
#include "game/TableChatBallon.h"

#include "core/Config.h"
#include "core/Global.h"
#include "core/Scheduler.h"
#include "engine/Juggler.h"
#include "engine/Image.h"
#include "engine/Scale9Image.h"
#include "engine/Stage.h"
#include "engine/TextField.h"
#include "engine/Tween.h"
#include "table/TableImages.h"

#include <QFontMetricsF>

TableChatBallon::TableChatBallon(const QString &msg, const QString &pos, QGraphicsItem *parent)
    : Sprite(parent), position(pos)
{
    const qreal u = Global::SCALEFACTOR;
    setAcceptedMouseButtons(Qt::NoButton);
    background = TableImages::nineSlice(QStringLiteral("img_table_ballon_bg"), QRect(10, 10, 40, 40), 20, 20, this);
    const bool side = pos == QLatin1String("L") || pos == QLatin1String("O");
    tail = TableImages::image(side ? QStringLiteral("img_table_ballon_vertical_tail") : QStringLiteral("img_table_ballon_horizontal_tail"),
                              11, 9, this);
    label = new TextField(95 * u, 27 * u, msg, QStringLiteral("Arial"), 10 * u, Qt::black, false);
    // One line; what does not fit is cut off at its end.
    label->setHAlign(TextField::Left);
    label->setVAlign(TextField::VCenter);
    addChild(label);
    label->setWordWrap(false);
    // Measured with the label's own font so the bubble hugs the text. At a scale of 1, a text of
    // 40 by 12 gives a label of 44 by 14 and a bubble of 60 by 30; a text 200 wide is held at 95,
    // which makes the bubble 111 wide.
    const QSizeF t = QFontMetricsF(label->currentFont()).size(Qt::TextSingleLine, msg);
    label->setBoxSize(qMin<qreal>(95 * u, t.width() + 4 * u), qMin<qreal>(27 * u, qMax<qreal>(t.height() + 2 * u, 12 * u)));
    const qreal w = label->boxSize().width() + 16 * u, h = label->boxSize().height() + 16 * u;
    background->setSize(w, h);
    label->setPos(8 * u, 8 * u);
    // The tail points at the seat: under the bubble for the side seats (mirrored for the
    // right one), out of its right edge for the top seat.
    if (pos == QLatin1String("L")) {
        tail->setPos(w * 0.1, h - 3 * u);
    } else if (pos == QLatin1String("O")) {
        // The sign is flipped instead of setting -1, so that any scale the picture already has is
        // kept.
        tail->setScaleX(-tail->scaleX());
        tail->setPos(w * 0.9, h - 3 * u);
    } else {
        tail->setPos(w - 2 * u, h / 2 - 5 * u);
    }
    // Needs the background's final size, as the right and top seats are placed by the bubble's
    // width.
    place();
    if (Stage *stage = Stage::current())
        connect(stage, &Stage::resized, this, [this] { place(); });
    Scheduler::after(this, SHOW_MS, [this] {
        // Removal waits for the end of the fade, 0.2 s after SHOW_MS has passed.
        auto *fade = new Tween(this, 0.2, QStringLiteral("easeInOut"), this);
        fade->fadeTo(0);
        fade->setOnComplete([this] { removeFromParent(true); });
        Juggler::instance()->add(fade);
    });
}

QString TableChatBallon::text() const
{
    return label->text();
}

// Any position other than "L" and "O" is treated as the top seat. At a scale of 1 and a screen
// width of 400, a bubble of 60 by 30 goes to x = 200 - 10 - 60 = 130, and its y of 10 - 15 = -5 is
// raised to 0.
void TableChatBallon::place()
{
    const qreal u = Global::SCALEFACTOR;
    const qreal w = background->width(), h = background->height();
    const qreal sideY = Global::HEIGHT * Config::CONFIG_MOUNT_Y_PERCENT - 38 * u;
    if (position == QLatin1String("L"))
        setPos(8 * u, sideY);
    else if (position == QLatin1String("O"))
        setPos(Global::WIDTH - 8 * u - w, sideY);
    else
        // The middle of the right edge 10 units down, kept inside the screen.
        setPos(Global::WIDTH / 2.0 - 10 * u - w, qMax<qreal>(0, 10 * u - h / 2));
}
