/*
 * Draws and moves a small box that slides in at the left edge and out again. The controls are
 * built when the popup first reaches the stage, and laid out then and again whenever the stage is
 * resized. Derived classes supply sizes and texts through virtual methods that paint() and the
 * layout read, and add controls in buildExtras(). The popup is removed either at the end of the
 * closing slide or when its table object is destroyed.
 */
#include "social/FriendshipPopup.h"

#include "core/Global.h"
#include "engine/Juggler.h"
#include "engine/Stage.h"
#include "engine/Tween.h"
#include "engine/sound/SoundManager.h"
#include "social/FriendshipTable.h"
#include "social/PortalPicture.h"
#include "ui/Button.h"
#include "ui/ButtonFactory.h"
#include "ui/DropShadowFilter.h"
#include "ui/RoundImageLoader.h"
#include "ui/Skin.h"
#include "ui/UiAssets.h"

#include <QPainter>

FriendshipPopup::FriendshipPopup(FriendshipTable *table, const QString &userName, const QString &photoPath,
                                 QGraphicsItem *parent)
    : Sprite(parent), m_table(table ? table->tableObject() : nullptr), m_facade(table), m_userName(userName),
      m_photoPath(photoPath)
{
    // The popup goes with its table: its buttons never act on a table that is gone.
    if (m_table)
        connect(m_table, &QObject::destroyed, this, [this] {
            // The facade is a plain pointer that does not clear itself as the QPointer m_table
            // does, so it is reset before anything else can use it.
            m_facade = nullptr;
            removeFromParent(true);
        });
}

QRectF FriendshipPopup::contentRect() const
{
    const qreal s = Global::SCALEFACTOR;
    const int tf = std::max(1, Global::TEXTURE_FACTOR);
    // The width adds a margin of 7 texture-factor units on both sides, the height adds none: a 180
    // by 75 box at factor 1 gives 194 by 75 units.
    return QRectF(0, 0, (boxWidth() + 14 * tf) * s, boxHeight() * s);
}

void FriendshipPopup::onAddedToStage()
{
    build();
    if (Stage *stage = Stage::current())
        m_resize = connect(stage, &Stage::resized, this, [this](int, int) { layout(); });
}

void FriendshipPopup::onRemovedFromStage()
{
    // Being added again connects anew, so without this one resize would run layout() several
    // times.
    disconnect(m_resize);
}

void FriendshipPopup::build()
{
    // Adding the popup to a stage a second time must not create a second set of controls.
    if (m_built)
        return;
    m_built = true;
    const qreal s = Global::SCALEFACTOR;
    m_photo = new RoundImageLoader(PortalPicture::address(m_photoPath), 38, 38);
    m_photo->setParentItem(this);
    // A soft black shadow all round the photo.
    m_photo->setGraphicsEffect(new DropShadowFilter(0));
    m_close = ButtonFactory::createButton(ButtonFactory::CLOSE_BUTTON, this, QString(), false, 30, 30);
    connect(m_close, &Button::triggered, this, [this] {
        playClick();
        close();
    });
    // Called from here and not from the constructor, where the call would reach the empty base
    // version instead of the derived one.
    buildExtras();
    Q_UNUSED(s);
    layout();
}

void FriendshipPopup::layout()
{
    const qreal s = Global::SCALEFACTOR;
    const int tf = std::max(1, Global::TEXTURE_FACTOR);
    contentGeometryChanging();
    m_photo->setPos(20 * s, 15 * s);
    // The 30-unit button ends 5 units before the band's right edge: at factor 1 with a 180 band it
    // starts at 7 + 180 - 35 = 152.
    m_close->setPos((7 * tf + bandWidth() - 5 - 30) * s, (7 * tf + 5) * s);
    update();
}

void FriendshipPopup::paint(QPainter *p, const QStyleOptionGraphicsItem *, QWidget *)
{
    const qreal s = Global::SCALEFACTOR;
    const int tf = std::max(1, Global::TEXTURE_FACTOR);
    p->setRenderHint(QPainter::Antialiasing);
    const QRectF box = contentRect();
    const QPixmap bg = UiAssets::texture(QStringLiteral("whiteBackgorundRounded"));
    // Both backgrounds have a drawn replacement, so the popup stays readable when a texture is
    // absent.
    if (!bg.isNull())
        Skin::scale9(QString(), bg, QRectF(39 * tf, 39 * tf, 10 * tf, 10 * tf)).paint(p, box);
    else {
        p->setPen(QColor(0xCCCCCC));
        p->setBrush(Qt::white);
        p->drawRoundedRect(box.adjusted(1, 1, -1, -1), 10 * s, 10 * s);
    }
    const QRectF band(7 * tf * s, 7 * tf * s, bandWidth() * s, 30 * s);
    const QPixmap green = UiAssets::texture(QStringLiteral("greenTitleBackground"));
    if (!green.isNull())
        Skin::scale9(QString(), green, QRectF(18 * tf, 18 * tf, 1 * tf, 1 * tf)).paint(p, band);
    else {
        p->setPen(Qt::NoPen);
        p->setBrush(QColor(0x339933));
        p->drawRoundedRect(band, 6 * s, 6 * s);
    }
    QFont f(QStringLiteral("Arial"));
    f.setBold(true);
    f.setPixelSize(int(12 * s));
    p->setFont(f);
    p->setPen(Qt::white);
    // The title stops 35 units before the band's end, where the close button begins: at factor 1
    // with a 180 band it has 82 units, from 70 to 152.
    p->drawText(QRectF(70 * s, band.top(), band.right() - 70 * s - 35 * s, band.height()), Qt::AlignLeft | Qt::AlignVCenter, title());
    QFont name(QStringLiteral("Arial Black"));
    name.setPixelSize(int(10 * s));
    name.setWeight(QFont::Black);
    p->setFont(name);
    p->setPen(Qt::black);
    p->drawText(QRectF(70 * s, 36 * s, box.width() - 75 * s, 20 * s), Qt::AlignLeft | Qt::AlignVCenter,
                QFontMetricsF(name).elidedText(m_userName, Qt::ElideRight, box.width() - 75 * s));
    QFont plain(QStringLiteral("Arial"));
    plain.setPixelSize(int(10 * s));
    p->setFont(plain);
    p->drawText(QRectF(70 * s, 46 * s + 4 * s, box.width() - 75 * s, 20 * s), Qt::AlignLeft | Qt::AlignVCenter, sentence());
}

void FriendshipPopup::playClick()
{
    if (Global::soundManager)
        Global::soundManager->playSound(QStringLiteral("ui_click4"));
}

void FriendshipPopup::slideIn()
{
    const qreal s = Global::SCALEFACTOR;
    const qreal w = contentRect().width(), h = contentRect().height();
    // The start lies one full width beyond the left edge, with the bottom of the box 55 units
    // above the screen's lower edge. For a width of 194 the slide ends at about -11.6.
    setPos(-w, Global::HEIGHT - 55 * s - h);
    auto *t = new Tween(this, 0.3, QStringLiteral("easeInOut"));
    t->animate("x", -0.06 * w);
    Juggler::instance()->add(t);
}

void FriendshipPopup::close()
{
    if (m_closing)
        return;
    m_closing = true;
    // A slide in that is still running would go on moving x against the slide out, so it is
    // dropped first.
    Juggler::instance()->removeTweens(this);
    auto *t = new Tween(this, 0.3, QStringLiteral("easeInOut"));
    t->animate("x", -contentRect().width());
    // The popup can be destroyed with its table during the 0.3 seconds, so the completion checks a
    // guarded pointer, and also that a parent is still there to leave.
    QPointer<FriendshipPopup> self(this);
    t->setOnComplete([self] {
        if (self && self->parentItem())
            self->removeFromParent(true);
    });
    Juggler::instance()->add(t);
}
