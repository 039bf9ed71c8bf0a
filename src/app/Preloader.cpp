/*
 * Shows the splash: a background and a logo painted in code, a progress bar and the version text.
 * init() creates the children and layout() sizes them from the Global sizes, both at the start and
 * on each stage resize, repainting a picture only when its size or the pixel density has changed.
 * Progress arrives through setBar() as a ratio. destroy() removes the logo, bar and background and
 * clears their pointers, which layout() and setBar() test before use.
 */
#include "app/Preloader.h"

#include "core/Config.h"
#include "core/Global.h"
#include "engine/Image.h"
#include "engine/Quad.h"
#include "engine/Stage.h"
#include "engine/TextField.h"
#include "engine/Texture.h"
#include "ui/ProgressBar.h"

#include <QFontMetricsF>
#include <QGraphicsView>
#include <QLinearGradient>
#include <QtMath>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {
// The splash pictures ship inside the app: they are drawn here, before any asset
// folder has loaded, at the size and density they are shown at (so they are never
// scaled up, nor stretched).
constexpr qreal kFanWidth = 320, kFanHeight = 209;   // the card fan's own proportions

// Sizes are rounded up and kept at one pixel or more, as a QPainter cannot paint on an empty
// image. A 195 x 75 logo at density 1.5 gets 293 x 113 pixels.
QImage canvas(const QSizeF &size, qreal dpr)
{
    const QSize px(qMax(1, qCeil(size.width() * dpr)), qMax(1, qCeil(size.height() * dpr)));
    QImage img(px, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

// The animated background: a green band across the whole box and, fit and centred
// inside it at its own proportions, a fan of card outlines.
QImage drawBackground(const QSizeF &box, qreal dpr)
{
    QImage img = canvas(box, dpr);
    const qreal w = img.width(), h = img.height();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Alpha runs from 0 through 200 back to 0, so the band fades into the backdrop at its top and
    // bottom edges.
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, QColor(0x2b, 0x8a, 0x2b, 0));
    g.setColorAt(0.5, QColor(0x1f, 0x6e, 0x24, 200));
    g.setColorAt(1, QColor(0x2b, 0x8a, 0x2b, 0));
    p.fillRect(img.rect(), g);
    // The smaller ratio makes the whole fan fit. For 960 x 353 pixels that is min(3, 1.69) = 1.69,
    // so the fan is about 540 wide and starts about 210 from the left.
    const qreal k = qMin(w / kFanWidth, h / kFanHeight);
    p.translate((w - kFanWidth * k) / 2, (h - kFanHeight * k) / 2);
    p.scale(k, k);
    p.setPen(QPen(QColor(255, 255, 255, 60), 1.5));
    for (int i = 0; i < 7; ++i) {
        p.save();
        // Each card turns about a point near the bottom centre, at angles from -36 to 36 degrees,
        // the fourth upright. The save and restore around it keep the rotations from adding up.
        p.translate(kFanWidth / 2, kFanHeight * 0.95);
        p.rotate(-36 + i * 12);
        p.drawRoundedRect(QRectF(-28, -150, 56, 80), 6, 6);
        p.restore();
    }
    return img;
}

// The logo: a badge filling the picture less a rim, and the wordmark fit inside the
// badge with a margin on every side.
QImage drawLogo(const QSizeF &size, qreal dpr)
{
    QImage img = canvas(size, dpr);
    const qreal w = img.width(), h = img.height();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // With a 195 x 75 picture the border is 2.25, the badge 190.5 x 60 and the corner radius 18.
    // The room left for the wordmark is then about 164 x 38.
    const qreal border = qMax(1.0, h * 0.03);
    const QRectF badgeRect(border, h * 0.1, w - 2 * border, h * 0.8);
    const qreal radius = badgeRect.height() * 0.3;
    QPainterPath badge;
    badge.addRoundedRect(badgeRect, radius, radius);
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, QColor(0xff, 0xd5, 0x4f));
    g.setColorAt(1, QColor(0xe0, 0x9a, 0x12));
    p.fillPath(badge, g);
    p.setPen(QPen(QColor(0x7a, 0x4a, 0x00), border));
    p.drawPath(badge);
    // Inside the border and clear of the rounded corners, with a margin.
    const QRectF room = badgeRect.adjusted(radius * 0.6 + border, badgeRect.height() * 0.18,
                                           -(radius * 0.6 + border), -badgeRect.height() * 0.18);
    const QString mark = QStringLiteral("Lumpaveta");
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    f.setPixelSize(qMax(1, int(room.height())));
    // The height sets the font size first, and a wordmark too wide is shrunk in proportion. If it
    // measured 200 in a room of 164 x 38.4, the size would drop to int(38.4 * 164 / 200) = 31.
    const qreal advance = QFontMetricsF(f).horizontalAdvance(mark);
    if (advance > room.width())
        f.setPixelSize(qMax(1, int(room.height() * room.width() / advance)));
    p.setFont(f);
    p.setPen(QColor(0x5a, 0x2e, 0x00));
    p.drawText(room, Qt::AlignCenter, mark);
    return img;
}

qreal shownDensity()
{
    if (Stage *stage = Stage::current(); stage && stage->view())
        return qMax<qreal>(1, stage->view()->devicePixelRatioF());
    return 1;
}
} // namespace

Preloader::Preloader(QGraphicsItem *parent) : Sprite(parent)
{
    setName(QStringLiteral("Preloader"));
}

Preloader::~Preloader() = default;

// Children are added from back to front. The 1 x 1 sizes and empty images are only starting
// values, which layout() replaces before init() returns, so the Global sizes must be known by
// then.
void Preloader::init()
{
    m_backdrop = new Quad(1, 1, QColor(0x33, 0x99, 0x33));
    addChild(m_backdrop);
    m_background = new Image;
    addChild(m_background);
    m_logo = new Image;
    addChild(m_logo);
    m_bar = new ProgressBar;
    m_bar->minimum = 0;
    m_bar->maximum = 100;
    m_bar->setValue(0);
    addChild(m_bar);
    m_version = new TextField(1, 1, QStringLiteral("V:") + Config::APP_VERSION, QStringLiteral("Arial"),
                              8 * Global::SCALEFACTOR, Qt::white);
    addChild(m_version);
    layout();
    if (Stage *stage = Stage::current())
        m_resizeConnection = connect(stage, &Stage::resized, this, [this](int, int) { layout(); });
}

// Can be called repeatedly, also after destroy(), since each child is tested first.
void Preloader::layout()
{
    const qreal W = Global::WIDTH, H = Global::HEIGHT, s = Global::SCALEFACTOR;
    const qreal dpr = shownDensity();
    if (m_backdrop)
        m_backdrop->setSize(W, H);
    if (m_background) {
        const QSizeF box(W, H * 0.652);
        if (box != m_backgroundSize || dpr != m_density)
            m_background->setTexture(Texture::fromImage(drawBackground(box, dpr), QStringLiteral("preloader_background")));
        m_backgroundSize = box;
        m_background->setWidth(box.width());
        m_background->setHeight(box.height());
        m_background->setPos(0, (H - box.height()) / 2);
    }
    const QSizeF logoSize(130 * s, 50 * s);
    // The logo's lower edge lies on the screen's middle, and the bar starts half a logo height
    // below it. With a height of 540 and a scale of 1.6875 the logo's top is at 185.6 and the
    // bar's at 312.2.
    const qreal logoTop = H / 2 - logoSize.height();
    if (m_logo) {
        if (logoSize != m_logoSize || dpr != m_density)
            m_logo->setTexture(Texture::fromImage(drawLogo(logoSize, dpr), QStringLiteral("preloader_logo")));
        m_logoSize = logoSize;
        m_logo->setWidth(logoSize.width());
        m_logo->setHeight(logoSize.height());
        m_logo->setPos((W - logoSize.width()) / 2, logoTop);
    }
    // Stored only after both pictures have been compared with the old density; set any earlier, it
    // would leave the logo unpainted for the new one.
    m_density = dpr;
    if (m_bar) {
        // The same rule at start and after every resize: half the screen's width.
        m_bar->setWidth(W / 2);
        m_bar->setHeight(10 * s);
        m_bar->setPos((W - W / 2) / 2, logoTop + 1.5 * logoSize.height());
    }
    if (m_version) {
        m_version->setBoxSize(W, 12 * s);
        m_version->setPos(0, H - 12 * s);
    }
}

// The negated comparisons also catch NaN, which gives no value, as do ratios of 1 and above.
// Negative ratios give 0, and 0.374 gives 37.
std::optional<int> Preloader::barValueFor(double ratio)
{
    if (!(ratio < 1))
        return std::nullopt;
    if (!(ratio > 0))
        return 0;
    return int(std::lround(ratio * 100));
}

// A finished ratio leaves the bar at its last value, and calls after destroy() are ignored.
void Preloader::setBar(double ratio)
{
    const auto v = barValueFor(ratio);
    if (!v || !m_bar)
        return;
    m_barValue = *v;
    m_bar->setValue(*v);
}

// Resizes are cut off first, so no layout runs during the removal. The cleared pointers make a
// second call harmless.
void Preloader::destroy()
{
    QObject::disconnect(m_resizeConnection);
    for (Sprite *s : {static_cast<Sprite *>(m_logo), static_cast<Sprite *>(m_bar), static_cast<Sprite *>(m_background)}) {
        if (s)
            s->removeFromParent(true);
    }
    m_logo = nullptr;
    m_bar = nullptr;
    m_background = nullptr;
}

// Covers a preloader taken off the stage without destroy(); disconnecting a second time does
// nothing.
void Preloader::onRemovedFromStage()
{
    QObject::disconnect(m_resizeConnection);
}
