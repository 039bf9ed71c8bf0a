/*
 * Draws a share of a full-length bar, where the share is a value from 100 down to 0. The layout
 * step works out the full length and place for the seat, and the value step turns the share into a
 * size; a resize and the running tween both end in that second step. The bar starts hidden, is
 * shown by starting the timer and hidden again by stopping it.
 */
#include "table/TurnTimerBar.h"

#include "core/Config.h"
#include "core/Global.h"
#include "engine/Juggler.h"
#include "engine/Scale9Image.h"
#include "engine/Stage.h"
#include "engine/Tween.h"
#include "table/PlayerInfo.h"
#include "table/TableImages.h"

TurnTimerBar::TurnTimerBar(const QString &locale, int maxPlayers, QGraphicsItem *parent) : Sprite(parent), m_locale(locale)
{
    const bool blue = PlayerInfo::isBlueSeat(locale, maxPlayers);
    m_fill = TableImages::nineSlice(blue ? QStringLiteral("blue_bar_texture") : QStringLiteral("red_bar_texture"),
                                    QRect(0, 0, 53, 53), 10, 10, this);
    setVisible(false);
    if (Stage *stage = Stage::current())
        m_resize = connect(stage, &Stage::resized, this, [this] { layout(); });
    layout();
}

TurnTimerBar::~TurnTimerBar()
{
    disconnect(m_resize);
}

void TurnTimerBar::onRemovedFromStage()
{
    disconnect(m_resize);
}

void TurnTimerBar::layout()
{
    const double sf = Global::SCALEFACTOR;
    const double w = Global::WIDTH;
    const double h = Global::HEIGHT;
    // Four scaled units. The value step computes the same thickness, and the two must agree or the
    // bottom and right-hand bars leave their edge.
    const double thick = 10 * 0.4 * sf;
    if (m_locale == QLatin1String("S")) {
        m_length = w;
        setPos(0, h - thick);
    } else if (m_locale == QLatin1String("N")) {
        m_length = w * 0.55;
        setPos((w - m_length) / 2, 0);
    } else {
        m_length = h * 0.35;
        const double x = m_locale == QLatin1String("L") ? 0 : w - thick;
        // The bar is centred on the configured height: with a screen 1000 high and a share of 0.5,
        // it is 350 long and starts at 325.
        setPos(x, h * Config::CONFIG_MOUNT_Y_PERCENT - m_length / 2);
    }
    // Applying the stored value again keeps a countdown at its share after a resize.
    setValue(m_value);
}

void TurnTimerBar::setValue(double v)
{
    m_value = v;
    const double thick = 10 * 0.4 * Global::SCALEFACTOR;
    // A full length of 200 at value 25 gives 50; the lower bound keeps a negative size from
    // reaching the fill.
    const double len = std::max(0.0, m_length * v / 100);
    if (isVertical())
        m_fill->setSize(thick, len);
    else
        m_fill->setSize(len, thick);
    m_fill->setVisible(len > 0);
}

void TurnTimerBar::startTimer(double totalTime)
{
    setVisible(true);
    // The earlier tween must go first, or two would drive the value at once.
    if (m_tween)
        Juggler::instance()->remove(m_tween);
    setValue(100);
    auto *t = new Tween(this, totalTime, QStringLiteral("linear"));
    t->animateWith([this](double v) { setValue(v); }, 100, 0);
    m_tween = t;
    Juggler::instance()->add(t);
}

void TurnTimerBar::stopTimer()
{
    if (m_tween)
        Juggler::instance()->remove(m_tween);
    m_tween = nullptr;
    setVisible(false);
}
