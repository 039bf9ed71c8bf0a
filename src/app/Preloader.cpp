#include "app/Preloader.h"

#include "core/Config.h"
#include "core/Global.h"
#include "engine/Image.h"
#include "engine/Quad.h"
#include "engine/Stage.h"
#include "engine/TextField.h"
#include "engine/Texture.h"
#include "ui/ProgressBar.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {
// The splash pictures ship inside the app: they are drawn here, before any asset
// folder has loaded, at the texture density in force.
QImage drawBackground(int factor)
{
    const int w = 320 * factor, h = 209 * factor;
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, QColor(0x2b, 0x8a, 0x2b, 0));
    g.setColorAt(0.5, QColor(0x1f, 0x6e, 0x24, 200));
    g.setColorAt(1, QColor(0x2b, 0x8a, 0x2b, 0));
    p.fillRect(img.rect(), g);
    // a fan of card outlines
    p.setPen(QPen(QColor(255, 255, 255, 60), 1.5 * factor));
    for (int i = 0; i < 7; ++i) {
        p.save();
        p.translate(w / 2.0, h * 0.95);
        p.rotate(-36 + i * 12);
        p.drawRoundedRect(QRectF(-28 * factor, -150 * factor, 56 * factor, 80 * factor), 6 * factor, 6 * factor);
        p.restore();
    }
    return img;
}

QImage drawLogo(int factor)
{
    const int w = 260 * factor, h = 100 * factor;
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QPainterPath badge;
    badge.addRoundedRect(QRectF(4 * factor, 10 * factor, w - 8 * factor, h - 20 * factor), 24 * factor, 24 * factor);
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, QColor(0xff, 0xd5, 0x4f));
    g.setColorAt(1, QColor(0xe0, 0x9a, 0x12));
    p.fillPath(badge, g);
    p.setPen(QPen(QColor(0x7a, 0x4a, 0x00), 3 * factor));
    p.drawPath(badge);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    f.setPixelSize(40 * factor);
    p.setFont(f);
    p.setPen(QColor(0x5a, 0x2e, 0x00));
    p.drawText(QRectF(0, 0, w, h), Qt::AlignCenter, QStringLiteral("Lumpaveta"));
    return img;
}
} // namespace

Preloader::Preloader(QGraphicsItem *parent) : Sprite(parent)
{
    setName(QStringLiteral("Preloader"));
}

Preloader::~Preloader() = default;

void Preloader::init()
{
    const int factor = Global::TEXTURE_FACTOR == 2 ? 2 : 1;
    m_backdrop = new Quad(1, 1, QColor(0x33, 0x99, 0x33));
    addChild(m_backdrop);
    m_background = new Image(Texture::fromImage(drawBackground(factor), QStringLiteral("preloader_background")));
    addChild(m_background);
    m_logo = new Image(Texture::fromImage(drawLogo(factor), QStringLiteral("preloader_logo")));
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

void Preloader::layout()
{
    const qreal W = Global::WIDTH, H = Global::HEIGHT, s = Global::SCALEFACTOR;
    if (m_backdrop)
        m_backdrop->setSize(W, H);
    if (m_background) {
        m_background->setWidth(W);
        m_background->setHeight(H * 0.652);
        m_background->setPos(0, (H - H * 0.652) / 2);
    }
    qreal logoTop = H / 2 - 50 * s;
    if (m_logo) {
        m_logo->setWidth(130 * s);
        m_logo->setHeight(50 * s);
        m_logo->setPos((W - 130 * s) / 2, logoTop);
    }
    if (m_bar) {
        // the bar keeps the width it was given first
        if (m_bar->explicitWidth() != m_bar->explicitWidth())
            m_bar->setWidth(W / 2);
        m_bar->setHeight(10 * s);
        m_bar->setPos((W - m_bar->width()) / 2, logoTop + 1.5 * 50 * s);
    }
    if (m_version) {
        m_version->setBoxSize(W, 12 * s);
        m_version->setPos(0, H - 12 * s);
    }
}

std::optional<int> Preloader::barValueFor(double ratio)
{
    if (!(ratio < 1))
        return std::nullopt;
    if (!(ratio > 0))
        return 0;
    return int(std::lround(ratio * 100));
}

void Preloader::setBar(double ratio)
{
    const auto v = barValueFor(ratio);
    if (!v || !m_bar)
        return;
    m_barValue = *v;
    m_bar->setValue(*v);
}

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

void Preloader::onRemovedFromStage()
{
    QObject::disconnect(m_resizeConnection);
}
