/*
 * Builds one showcase card from a game name and arranges it again on every change of size. The
 * constructor creates the background, the logo and four rules in slot order. Nothing has its place
 * until setCardSize() stores a size and runs layout(), which then also runs on each stage resize
 * while the card is on the stage. layout() reads the orientation first, because the background's
 * texture name depends on it, and rebuilds the landscape shade from nothing.
 */
#include "screens/GameTypeGameDislay.h"

#include "core/Global.h"
#include "core/MultiLanguage.h"
#include "engine/AssetManager.h"
#include "engine/Image.h"
#include "engine/MaskSprite.h"
#include "engine/Quad.h"
#include "engine/Stage.h"
#include "screens/EntryScreen.h"
#include "ui/LumpavetaTextField.h"

GameTypeGameDislay::GameTypeGameDislay(const QString &gameType, QGraphicsItem *parent)
    : Sprite(parent), m_gameType(gameType)
{
    // Set before backgroundTextureName() is called, which joins this prefix to the orientation:
    // "buraco" gives "bg_buraco_v" until a layout finds landscape.
    m_prefix = QStringLiteral("bg_") + gameType + QStringLiteral("_");
    m_background = EntryScreen::cardBackground(backgroundTextureName());
    addChild(m_background);
    m_logo = EntryScreen::picture(QStringLiteral("display_logo_") + gameType);
    addChild(m_logo);
    // A name that is neither of these two gets the rules of the last branch, so a new game needs
    // its own branch here.
    if (gameType == GAME_BURACO_FECHADO) {
        addRule(QStringLiteral("ico_suja"), QStringLiteral("dirtyBeat"), false);
        addRule(QStringLiteral("ico_trash_closed"), QStringLiteral("thrashClose"), false);
        addRule(QStringLiteral("ico_joker"), QStringLiteral("withJoker"), false);
        addRule(QStringLiteral("ico_trinca"), QStringLiteral("withTriplet"), false);
    } else if (gameType == GAME_BURACO_STBL) {
        addRule(QStringLiteral("ico_limpa"), QStringLiteral("cleanBeat"), false);
        addRule(QStringLiteral("ico_trash_closed"), QStringLiteral("thrashClose"), false);
        addRule(QStringLiteral("ico_joker"), QStringLiteral("withJoker"), false);
        addRule(QStringLiteral("ico_trinca"), QStringLiteral("withoutTriplet"), true);
    } else {
        addRule(QStringLiteral("ico_limpa"), QStringLiteral("cleanBeat"), false);
        addRule(QStringLiteral("ico_trash_open"), QStringLiteral("thrashOpen"), false);
        addRule(QStringLiteral("ico_joker"), QStringLiteral("withoutJoker"), true);
        addRule(QStringLiteral("ico_trinca"), QStringLiteral("withoutTriplet"), true);
    }
}

void GameTypeGameDislay::addRule(const QString &icon, const QString &labelKey, bool dimmed)
{
    // The label's box and font size here are only starting values; layout() sets both again in
    // scaled units. The order of the addRule() calls is the order of the slots.
    Rule r;
    r.icon = EntryScreen::picture(icon);
    r.label = new LumpavetaTextField(80, 15, MultiLanguage::getLanguage(labelKey), QStringLiteral("Arial"), 8, 0xFFFFFF, true);
    r.dimmed = dimmed;
    r.icon->setAlpha(dimmed ? DIMMED_ALPHA : 1);
    r.label->setAlpha(dimmed ? DIMMED_ALPHA : 1);
    addChild(r.icon);
    addChild(r.label);
    m_rules << r;
}

int GameTypeGameDislay::shadeCount() const
{
    // Counts direct children only. The clip and the quad inside it are both named "shade", but the
    // quad is a child of the clip, so a landscape card gives 1.
    int n = 0;
    for (QGraphicsItem *c : childItems())
        if (QGraphicsObject *o = c->toGraphicsObject(); o && o->objectName() == QLatin1String("shade"))
            ++n;
    return n;
}

void GameTypeGameDislay::setCardSize(qreal width, qreal height)
{
    // Must come before m_size changes, since contentRect() is made from m_size.
    contentGeometryChanging();
    m_size = QSizeF(width, height);
    layout();
}

void GameTypeGameDislay::onAddedToStage()
{
    if (Stage *stage = Stage::current()) {
        // Dropping the former connection first leaves one layout per resize, even if the card is
        // added again.
        QObject::disconnect(m_resize);
        m_resize = connect(stage, &Stage::resized, this, [this](int, int) { layout(); });
    }
}

void GameTypeGameDislay::onRemovedFromStage()
{
    QObject::disconnect(m_resize);
}

void GameTypeGameDislay::layout()
{
    const bool land = EntryScreen::isLandscape();
    m_orientation = land ? QStringLiteral("h") : QStringLiteral("v");
    const qreal w = m_size.width();
    const qreal h = m_size.height();
    const qreal u = Global::SCALEFACTOR;
    EntryScreen::layoutCardBackground(m_background, backgroundTextureName(), w, h);
    // Each layout replaces the shade; portrait has none.
    if (m_shadeClip)
        m_shadeClip->removeFromParent(true);
    else if (m_shade)
        m_shade->removeFromParent(true);
    // Cleared by hand because portrait returns early below, and shade() must then give null.
    m_shade = nullptr;
    m_shadeClip = nullptr;
    const qreal icon = 38 * u;
    // A label stays inside its rule's slot (a quarter of the card in portrait, the space
    // between the two columns in landscape): a label wider than the card would widen the
    // showcase's pages, and each card would then rest further off its page than the last.
    const qreal labelW = std::min(80 * u, land ? w * 0.22 : w / 4);
    const qreal labelH = 15 * u;
    // Places a rule by its centre line and the icon's top. With u = 1, cx = 100, top = 20 and an
    // 80 wide label, the icon goes to (81, 20) and the label to (60, 60).
    auto placeRule = [&](const Rule &r, qreal cx, qreal top) {
        if (r.icon) {
            r.icon->setScale(1);
            r.icon->setWidth(icon);
            r.icon->setHeight(icon);
            r.icon->setPos(cx - icon / 2, top);
        }
        if (r.label) {
            r.label->setAutoScale(true);
            r.label->setFontSize(8 * u);
            r.label->setBoxSize(labelW, labelH);
            r.label->setPos(cx - labelW / 2, top + icon + 2 * u);
        }
    };
    if (m_logo) {
        m_logo->setScale(1);
        // The logo takes a share of the width up to 200 units: with u = 1, a portrait card 290
        // wide would give 203 and is cut to 200, so the logo is 90 high.
        const qreal lw = std::min(w * (land ? 0.42 : 0.7), 200 * u);
        m_logo->setWidth(lw);
        m_logo->setHeight(lw * 0.45);
    }
    if (!land) {
        if (m_logo)
            m_logo->setPos((w - m_logo->width()) / 2, h * 0.1);
        // The row starts a tenth of the height below the logo: h = 200 and a 90 high logo give 20
        // + 90 + 20 = 130.
        const qreal top = h * 0.1 + (m_logo ? m_logo->height() : 0) + h * 0.1;
        const qreal step = w / 4;
        for (int i = 0; i < m_rules.size(); ++i)
            placeRule(m_rules.at(i), step * (i + 0.5), top);
        return;
    }
    m_shade = new Quad(w / 2, h, Qt::black);
    m_shade->setName(QStringLiteral("shade"));
    m_shade->setAlpha(0.15);
    // The shade stays inside the card's rounded white rim.
    const QPainterPath rim = EntryScreen::cardBackgroundInside(m_background, w, h);
    // The rim is in card coordinates while the clip sits at x = w / 2, so the path moves left by
    // the same amount to stay on the card's edge.
    m_shadeClip = new MaskSprite(rim.translated(-w / 2, 0));
    m_shadeClip->setName(QStringLiteral("shade"));
    m_shadeClip->setPos(w / 2, 0);
    m_shadeClip->addChild(m_shade);
    // Index 1 puts the shade just above the background and below the logo and the rules.
    addChildAt(m_shadeClip, m_background ? 1 : 0);
    if (m_logo)
        m_logo->setPos((w / 2 - m_logo->width()) / 2, (h - m_logo->height()) / 2);
    const qreal block = icon + 2 * u + labelH;
    // Leaves equal gaps above, between and below the two rows: with u = 1 and h = 200 a block is
    // 55 and the gap 30, so the rows start at 30 and 115.
    const qreal gapY = (h - 2 * block) / 3;
    for (int i = 0; i < m_rules.size(); ++i) {
        // Even rules go to the left column, odd ones to the right. The column centres are 0.44 of
        // half the card apart, which is 0.22 * w, the landscape limit of a label's width.
        const qreal cx = w / 2 + (w / 2) * ((i % 2) ? 0.72 : 0.28);
        placeRule(m_rules.at(i), cx, gapY + (i / 2) * (block + gapY));
    }
}
