#include "game/ThumbnailPicker.h"

#include "core/Global.h"
#include "engine/AssetManager.h"
#include "engine/Image.h"
#include "engine/Quad.h"
#include "engine/TextField.h"
#include "engine/sound/SoundManager.h"
#include "ui/Button.h"
#include "ui/ButtonFactory.h"

ThumbnailPicker::ThumbnailPicker(const QString &title, const QString &picturePrefix, int n, qreal thumbWidth,
                                 qreal thumbHeight, int perRow, QGraphicsItem *parent)
    : Sprite(parent), rowSize(perRow)
{
    const qreal u = Global::SCALEFACTOR;
    tw = thumbWidth * u;
    th = thumbHeight * u;
    titleLabel = new TextField(300 * u, 20 * u, title, QStringLiteral("Arial"), 13 * u, QColor(0x333333), true);
    titleLabel->setPos(8 * u, 2 * u);
    addChild(titleLabel);
    for (int i = 1; i <= n; ++i) {
        Thumb t;
        t.holder = new Sprite(this);
        t.border = new Quad(tw + 6 * u, th + 6 * u, QColor(0x339933), t.holder);
        t.border->setPos(-3 * u, -3 * u);
        t.border->setVisible(false);
        Button *b = ButtonFactory::createButton(ButtonFactory::WHITE_BUTTON, t.holder, QString(), false, thumbWidth, thumbHeight);
        b->setWidth(tw);
        b->setHeight(th);
        if (Global::assetManager) {
            auto *picture = new Image(Global::assetManager->getTexture(picturePrefix + QString::number(i)), b);
            picture->setWidth(tw);
            picture->setHeight(th);
            picture->setAcceptedMouseButtons(Qt::NoButton);
        }
        connect(b, &Button::triggered, this, [this, i] { clicked(i); });
        thumbs << t;
    }
}

bool ThumbnailPicker::frameVisible(int n) const
{
    return n >= 1 && n <= thumbs.size() && thumbs[n - 1].border->isVisible();
}

bool ThumbnailPicker::choose(int n, bool playSound)
{
    if (n < 1 || n > thumbs.size())
        return false;
    if (playSound && Global::soundManager)
        Global::soundManager->playSound(QStringLiteral("ui_click4"));
    for (int k = 0; k < thumbs.size(); ++k)
        thumbs[k].border->setVisible(k + 1 == n);
    current = n;
    return true;
}

qreal ThumbnailPicker::layout(qreal width)
{
    const qreal u = Global::SCALEFACTOR;
    const qreal gap = qMax<qreal>(6 * u, (width - rowSize * tw) / (rowSize + 1));
    for (int k = 0; k < thumbs.size(); ++k) {
        const int row = k / rowSize, col = k % rowSize;
        thumbs[k].holder->setPos(gap + col * (tw + gap), 26 * u + row * (th + 10 * u));
    }
    const int rows = (int(thumbs.size()) + rowSize - 1) / rowSize;
    return 26 * u + rows * (th + 10 * u);
}
