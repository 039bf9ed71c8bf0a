/*
 * Shows a background with a logo in its middle and keeps both fitted to the size given by
 * setCardSize(). While the card is on the stage, each stage resize repeats the layout with the
 * stored size.
 */
#include "screens/GameTypeGameDisplayTranca.h"

#include "core/Global.h"
#include "engine/AssetManager.h"
#include "engine/Image.h"
#include "engine/Stage.h"
#include "screens/EntryScreen.h"

GameTypeGameDisplayTranca::GameTypeGameDisplayTranca(QGraphicsItem *parent) : Sprite(parent)
{
    m_background = EntryScreen::cardBackground(backgroundTextureName());
    addChild(m_background);
    m_logo = EntryScreen::picture(QStringLiteral("display_logo_tranca"));
    addChild(m_logo);
}

void GameTypeGameDisplayTranca::setCardSize(qreal width, qreal height)
{
    // Announced before m_size changes, because contentRect() reads it.
    contentGeometryChanging();
    m_size = QSizeF(width, height);
    layout();
}

void GameTypeGameDisplayTranca::onAddedToStage()
{
    if (Stage *stage = Stage::current()) {
        QObject::disconnect(m_resize);
        m_resize = connect(stage, &Stage::resized, this, [this](int, int) { layout(); });
    }
}

void GameTypeGameDisplayTranca::onRemovedFromStage()
{
    QObject::disconnect(m_resize);
}

void GameTypeGameDisplayTranca::layout()
{
    // Comes first, since the background's texture name ends in this letter.
    m_orientation = EntryScreen::isLandscape() ? QStringLiteral("h") : QStringLiteral("v");
    const qreal w = m_size.width();
    const qreal h = m_size.height();
    EntryScreen::layoutCardBackground(m_background, backgroundTextureName(), w, h);
    if (m_logo) {
        m_logo->setScale(1);
        // Keeps the 206:126 proportions: a card 200 wide at scale factor 1 limits the logo to 180
        // by about 110.
        const qreal lw = std::min<qreal>(206 * Global::SCALEFACTOR, w * 0.9);
        m_logo->setWidth(lw);
        m_logo->setHeight(lw * 126 / 206);
        m_logo->setPos((w - m_logo->width()) / 2, (h - m_logo->height()) / 2);
    }
}
