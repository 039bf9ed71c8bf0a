/*
 * Sets the skin, text style, left inset and size of a list group header and leaves the rest to the
 * base renderer.
 */
#include "social/FriendStatusHeaderRenderer.h"

#include "core/Global.h"
#include "ui/UiAssets.h"

FriendStatusHeaderRenderer::FriendStatusHeaderRenderer(QGraphicsItem *parent)
    : DefaultGroupedListHeaderOrFooterRenderer(parent)
{
    const int tf = std::max(1, Global::TEXTURE_FACTOR);
    const qreal s = Global::SCALEFACTOR;
    // The stretchable centre is given in texture pixels, so it follows the texture factor: at 2 it
    // is 40 by 20 at (40, 40).
    backgroundSkin = Skin::scale9(QStringLiteral("bg_chat_friends_header"),
                                  UiAssets::texture(QStringLiteral("bg_chat_friends_header")),
                                  QRectF(20 * tf, 20 * tf, 20 * tf, 10 * tf));
    textFormat = TextFormat(QStringLiteral("Arial"), 12 * s, 0x808080, false, Qt::AlignLeft | Qt::AlignVCenter);
    padding = QMarginsF(5 * s, 0, 0, 0);
}

QSizeF FriendStatusHeaderRenderer::measure()
{
    return QSizeF(Global::WIDTH, 20 * Global::SCALEFACTOR);
}
