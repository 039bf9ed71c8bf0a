/*
 * Builds and updates the controls of one ranking row. Whatever comes first, reaching the stage or
 * a call to setTexts, setShaded or updateImage, triggers build, so a list can fill a row before it
 * is displayed. Later calls change the existing controls, which lets one row serve different
 * players in turn.
 */
#include "social/RankingUserItem.h"

#include "core/Global.h"
#include "engine/Quad.h"
#include "ui/LumpavetaTextField.h"
#include "ui/RoundImageLoader.h"

RankingUserItem::RankingUserItem(QGraphicsItem *parent) : Sprite(parent) {}

void RankingUserItem::onAddedToStage()
{
    build();
}

QRectF RankingUserItem::contentRect() const
{
    return QRectF(0, 0, m_width, 30 * Global::SCALEFACTOR);
}

void RankingUserItem::build()
{
    if (m_built)
        return;
    m_built = true;
    const qreal s = Global::SCALEFACTOR;
    const qreal w = Global::WIDTH;
    const qreal h = 30 * s;
    // Announced before m_width changes, because contentRect depends on it.
    contentGeometryChanging();
    m_width = w;

    // Made first so that its siblings are drawn over it. It ends 20 units into the 30-unit photo;
    // the name starts 10 units after the photo.
    quadGray = new Quad(w / 10 + 20 * s, h, QColor(0xF1F1F1), this);
    quadGray->setVisible(false);

    textPosition = new LumpavetaTextField(int(w / 10), int(h), QString(), QStringLiteral("Arial Bold"), _fontSize * s,
                                          0x000000, true);
    textPosition->setParentItem(this);
    textPosition->setHAlign(TextField::Center);
    textPosition->setVAlign(TextField::VCenter);

    textName = new LumpavetaTextField(int(w / 2), int(h), QString(), QStringLiteral("Arial"), _fontSize * s, 0x339933);
    textName->setParentItem(this);
    textName->setPos(w / 10 + 40 * s, 0);
    textName->setHAlign(TextField::Left);
    textName->setVAlign(TextField::VCenter);
    textName->setWordWrap(false);

    textScore = new LumpavetaTextField(int(w / 3), int(h), QString(), QStringLiteral("Arial Bold"), _fontSize * s,
                                       0x000000, true);
    textScore->setParentItem(this);
    textScore->setPos(w - int(w / 3), 0);
    textScore->setHAlign(TextField::Center);
    textScore->setVAlign(TextField::VCenter);
}

void RankingUserItem::setTexts(const QString &position, const QString &name, const QString &score)
{
    build();
    if (textPosition->text() != position)
        textPosition->setText(position);
    if (textName->text() != name)
        textName->setText(name);
    if (textScore->text() != score)
        textScore->setText(score);
}

void RankingUserItem::setShaded(bool shaded)
{
    build();
    quadGray->setVisible(shaded);
}

// Overwrites imageLoader without disposing of an earlier photo; updateImage takes care of that
// first.
void RankingUserItem::createImage(const QString &url)
{
    auto *loader = new RoundImageLoader(url, 30, 30);
    loader->setParentItem(this);
    loader->setPos(Global::WIDTH / 10.0, 0);
    imageLoader = loader;
}

void RankingUserItem::updateImage(const QString &url)
{
    // Building first also fixes the stacking: a photo added before quadGray would be covered by
    // it.
    build();
    if (imageLoader && imageLoader->url() == url)
        return;
    if (imageLoader)
        imageLoader->dispose();
    createImage(url);
}
