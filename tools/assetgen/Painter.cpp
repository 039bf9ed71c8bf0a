/*
 * Turns one Picture into an image. draw() makes a transparent canvas of the 1x size times the
 * factor and hands the painter, the pixel size and the argument to the function for the picture's
 * Kind; those functions build on shared helpers for text, rounded boxes, gradients and symbols.
 * Measures are mostly fractions of the size, so a picture keeps its proportions at 2x, while fixed
 * numbers stay the same count of pixels. The helpers leave their pen, brush or font set, so code
 * that draws after them has to choose its own. Text needs a running QGuiApplication.
 */
#include "Painter.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <QtMath>

namespace assetgen {
namespace {

// If the machine lacks this family, Qt takes another one, which changes both the letters and the
// suit symbols. The pictures therefore depend on the fonts installed.
const QString kFont = QStringLiteral("DejaVu Sans");

// C and O are the red suits; any other letter, P and E included, is near black.
QColor suitColour(QChar s)
{
    return (s == 'C' || s == 'O') ? QColor(0xc6, 0x28, 0x28) : QColor(0x1a, 0x1a, 0x1a);
}

// Suits are characters of the font, not drawn shapes. O has no case of its own but is the default,
// so an unknown letter becomes a diamond as well.
QString suitGlyph(QChar s)
{
    switch (s.unicode()) {
    case 'P': return QString(QChar(0x2663)); // clubs
    case 'C': return QString(QChar(0x2665)); // hearts
    case 'E': return QString(QChar(0x2660)); // spades
    default: return QString(QChar(0x2666));  // diamonds
    }
}

// Sizes are in pixels, so the resolution of the screen does not change them. Qt accepts no size
// below 1, and rounding could give 0 in a tiny picture: 0.4 becomes 1.
QFont font(qreal px, bool bold = true)
{
    QFont f(kFont);
    f.setPixelSize(qMax(1, qRound(px)));
    f.setBold(bold);
    return f;
}

// Changes the font and the pen but not the brush. A line break in t starts a new line, which the
// joker's upright word relies on. Suit symbols are drawn with bold off.
void text(QPainter &p, const QRectF &r, const QString &t, qreal px, const QColor &c, int flags = Qt::AlignCenter, bool bold = true)
{
    p.setFont(font(px, bold));
    p.setPen(c);
    p.drawText(r, flags, t);
}

// Qt centres the outline on the edge of r, half inside and half outside, so a caller whose box
// fills the picture must shrink r first or lose part of the line. Without a pen there is no
// outline.
void roundRect(QPainter &p, const QRectF &r, qreal radius, const QBrush &fill, const QPen &pen = Qt::NoPen)
{
    p.setPen(pen);
    p.setBrush(fill);
    p.drawRoundedRect(r, radius, radius);
}

// Runs from the top to the bottom edge of r, whatever shape is filled with it, and the end colours
// continue beyond. A box slightly smaller than r shows a little less than the full range.
QLinearGradient vgrad(const QRectF &r, const QColor &top, const QColor &bottom)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    return g;
}

// ---- cards -------------------------------------------------------------------

void cardFace(QPainter &p, const QSizeF &s, const QString &code)
{
    // Half a pixel of room on each side keeps the thin rim, 43 / 60 or about 0.7 pixels at 1x,
    // inside the picture.
    const QRectF r(0.5, 0.5, s.width() - 1, s.height() - 1);
    const qreal rad = s.width() * 0.09;
    roundRect(p, r, rad, vgrad(r, Qt::white, QColor(0xf1, 0xf1, 0xec)), QPen(QColor(0x88, 0x88, 0x88), s.width() / 60.0));
    // One design unit: 1 pixel on the 43-wide card, 2 at twice the size. Numbers multiplied by u
    // are thus pixels of the 1x card.
    const qreal u = s.width() / 43.0;
    // Must come before the code is split, or JK would be read as the value J in a suit K.
    if (code == QLatin1String("JK")) {
        const QColor purple(0x6a, 0x1b, 0x9a);
        text(p, QRectF(2 * u, 1 * u, 10 * u, 30 * u), QStringLiteral("J\nO\nK\nE\nR"), 5.5 * u, purple, Qt::AlignHCenter | Qt::AlignTop);
        QPainterPath star;
        const QPointF c(s.width() * 0.58, s.height() * 0.55);
        // A five-pointed star from ten points 36 degrees apart. Even points lie 15 units out and
        // odd ones 6.5, so i = 0 is the tip at the top and i = 1 the notch next to it.
        for (int i = 0; i < 10; ++i) {
            const qreal a = -M_PI / 2 + i * M_PI / 5;
            const qreal rr = (i % 2 ? 6.5 : 15) * u;
            const QPointF pt(c.x() + rr * std::cos(a), c.y() + rr * std::sin(a));
            i ? star.lineTo(pt) : star.moveTo(pt);
        }
        star.closeSubpath();
        p.setPen(QPen(purple.darker(130), u));
        QRadialGradient g(c, 15 * u);
        g.setColorAt(0, QColor(0xff, 0xd5, 0x4f));
        g.setColorAt(1, QColor(0xf5, 0x7c, 0x00));
        p.setBrush(g);
        p.drawPath(star);
        return;
    }
    // The last character is the suit and the rest the value: 10P gives 10 and P, AC gives A and C.
    // The code must not be empty, because at() needs a valid index.
    const QString value = code.left(code.size() - 1);
    const QChar suit = code.at(code.size() - 1);
    const QColor col = suitColour(suit);
    const QString glyph = suitGlyph(suit);
    // Corner index: value with its suit below, top-left and (turned) bottom-right.
    auto corner = [&] {
        // The 10 has two digits and needs smaller type to fit the 14-unit box.
        const qreal vs = value.size() > 1 ? 11 * u : 13 * u;
        text(p, QRectF(0.5 * u, 0.5 * u, 14 * u, 14 * u), value, vs, col, Qt::AlignHCenter | Qt::AlignTop);
        text(p, QRectF(0.5 * u, 13.5 * u, 14 * u, 11 * u), glyph, 10 * u, col, Qt::AlignHCenter | Qt::AlignTop, false);
    };
    corner();
    // With the origin moved to the bottom-right corner and the axes turned by 180 degrees, the
    // same lambda draws the second index: what it measures from the top left now counts from the
    // bottom right, upside down. The restore brings the upright axes back for the centre.
    p.save();
    p.translate(s.width(), s.height());
    p.rotate(180);
    corner();
    p.restore();
    // Centre: a big suit, or a framed court letter.
    const QRectF mid(s.width() * 0.34, s.height() * 0.2, s.width() * 0.5, s.height() * 0.5);
    // The letter is centred in the upper 65 percent of the frame and the suit in the lower 55
    // percent. The two boxes overlap, which brings letter and symbol closer together.
    if (value == QLatin1String("J") || value == QLatin1String("Q") || value == QLatin1String("K")) {
        const QRectF frame = mid.adjusted(0, 0, -1 * u, 0);
        const QColor tint = (suit == 'C' || suit == 'O') ? QColor(0xff, 0xeb, 0xee) : QColor(0xe8, 0xea, 0xf6);
        roundRect(p, frame, 3 * u, vgrad(frame, tint, tint.darker(108)), QPen(col, 0.8 * u));
        text(p, frame.adjusted(0, 0, 0, -frame.height() * 0.35), value, 14 * u, col);
        text(p, frame.adjusted(0, frame.height() * 0.45, 0, 0), glyph, 11 * u, col, Qt::AlignCenter, false);
    } else {
        // Number cards show a single suit symbol, not one for each point. The ace differs by its
        // size, 26 units instead of 22.
        text(p, mid, glyph, value == QLatin1String("A") ? 26 * u : 22 * u, col, Qt::AlignCenter, false);
    }
}

void cardBack(QPainter &p, const QSizeF &s, int n)
{
    static const QColor base[10] = {QColor(0xb7, 0x1c, 0x1c), QColor(0x0d, 0x47, 0xa1), QColor(0x1b, 0x5e, 0x20),
                                    QColor(0x4a, 0x14, 0x8c), QColor(0x21, 0x21, 0x21), QColor(0xe6, 0x51, 0x00),
                                    QColor(0x00, 0x69, 0x5c), QColor(0x88, 0x0e, 0x4f), QColor(0x3e, 0x27, 0x23),
                                    QColor(0x00, 0x9c, 0x3b)};
    // n must be at least 1: back 1 takes the first colour and back 10 the last, and higher numbers
    // start over. A text that is no number arrives here as 0, which would index before the array.
    const QColor c = base[(n - 1) % 10];
    const QRectF r(0.5, 0.5, s.width() - 1, s.height() - 1);
    const qreal u = s.width() / 43.0;
    roundRect(p, r, s.width() * 0.09, Qt::white, QPen(QColor(0x77, 0x77, 0x77), s.width() / 60.0));
    const QRectF in = r.adjusted(3 * u, 3 * u, -3 * u, -3 * u);
    // The patterns run well past the edges and are cut to this rounded inner field, so their loops
    // need no exact ends. The clip holds until the restore after the switch.
    QPainterPath clip;
    clip.addRoundedRect(in, 2.5 * u, 2.5 * u);
    p.save();
    p.setClipPath(clip);
    p.fillRect(in, vgrad(in, c.lighter(120), c.darker(120)));
    const QColor line = c.lighter(160);
    p.setPen(QPen(line, 0.9 * u));
    p.setBrush(Qt::NoBrush);
    // The pattern follows n itself, not the wrapped colour index, so a new pattern needs its own
    // case; without one it would get the football back.
    switch (n) {
    case 1: // lattice
        // A line moves as far sideways as it goes down, one card height. The loop therefore starts
        // one height to the left of the card, or a corner would stay empty.
        for (qreal x = -s.height(); x < s.width() + s.height(); x += 5 * u) {
            p.drawLine(QPointF(x, 0), QPointF(x + s.height(), s.height()));
            p.drawLine(QPointF(x, s.height()), QPointF(x + s.height(), 0));
        }
        break;
    case 2: // rings
        // The rings grow until the radius reaches the card's height, well past the corners; the
        // clip removes the rest.
        for (qreal rr = 3 * u; rr < s.height(); rr += 4 * u)
            p.drawEllipse(in.center(), rr, rr);
        break;
    case 3: // stripes
        for (qreal x = -s.height(); x < s.width(); x += 4 * u)
            p.drawLine(QPointF(x, s.height()), QPointF(x + s.height(), 0));
        break;
    case 4: // dots
        p.setBrush(line);
        // Every second row is shifted by 2.5 units, half the spacing. At 1x the first row lies at
        // y = 6.5, where int(6.5 / 5) % 2 is 1, so it is shifted; the next, at 11.5, gives 2 % 2 =
        // 0 and is not.
        for (qreal y = in.top() + 3 * u; y < in.bottom(); y += 5 * u)
            for (qreal x = in.left() + 3 * u + (int(y / (5 * u)) % 2) * 2.5 * u; x < in.right(); x += 5 * u)
                p.drawEllipse(QPointF(x, y), 1.1 * u, 1.1 * u);
        break;
    case 5: // checks
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x42, 0x42, 0x42));
        // Fills the squares where column plus row is odd; the even ones let the gradient show.
        for (int y = 0; y * 4 * u < s.height(); ++y)
            for (int x = 0; x * 4 * u < s.width(); ++x)
                if ((x + y) % 2)
                    p.drawRect(QRectF(x * 4 * u, y * 4 * u, 4 * u, 4 * u));
        break;
    case 6: // waves
        // A step of 6 units holds one crest and one dip. A quadratic curve goes half way to its
        // control point, so the offset of 2 units gives a wave 1 unit high. The comma joins both
        // curves into one statement, which keeps the second inside the loop that has no braces.
        for (qreal y = in.top(); y < in.bottom() + 4 * u; y += 4 * u) {
            QPainterPath w;
            w.moveTo(in.left(), y);
            for (qreal x = in.left(); x < in.right(); x += 6 * u)
                w.quadTo(x + 1.5 * u, y - 2 * u, x + 3 * u, y), w.quadTo(x + 4.5 * u, y + 2 * u, x + 6 * u, y);
            p.drawPath(w);
        }
        break;
    case 7: // squares
        // Outlines nested around the centre, 1.35 times as high as wide, which is about the shape
        // of the card itself (58 / 43).
        for (qreal d = 2 * u; d < s.width(); d += 4 * u)
            p.drawRect(QRectF(in.center().x() - d, in.center().y() - d * 1.35, 2 * d, 2.7 * d));
        break;
    case 8: // diamonds
        p.setBrush(line);
        // Both loops go up to one step beyond the field, so that cut diamonds fill the right and
        // the bottom edge.
        for (qreal y = in.top(); y < in.bottom() + 6 * u; y += 6 * u)
            for (qreal x = in.left(); x < in.right() + 6 * u; x += 6 * u) {
                QPolygonF d({QPointF(x, y - 2.5 * u), QPointF(x + 2 * u, y), QPointF(x, y + 2.5 * u), QPointF(x - 2 * u, y)});
                p.drawPolygon(d);
            }
        break;
    case 9: // wood grain
        for (qreal y = in.top(); y < in.bottom(); y += 2.2 * u) {
            QPainterPath w;
            w.moveTo(in.left(), y);
            // The control points pull in opposite directions, one down and one up, which bends the
            // line into a flat S.
            w.cubicTo(in.left() + in.width() / 3, y + 1.5 * u, in.left() + in.width() * 2 / 3, y - 1.5 * u, in.right(), y);
            p.drawPath(w);
        }
        break;
    default: { // the football back: green and yellow with a ball
        // Covers the gradient that was painted before the switch.
        p.fillRect(in, QColor(0x00, 0x9c, 0x3b));
        QPolygonF d({QPointF(in.center().x(), in.top() + 4 * u), QPointF(in.right() - 3 * u, in.center().y()),
                     QPointF(in.center().x(), in.bottom() - 4 * u), QPointF(in.left() + 3 * u, in.center().y())});
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xff, 0xdf, 0x00));
        p.drawPolygon(d);
        p.setBrush(QColor(0x00, 0x27, 0x76));
        p.drawEllipse(in.center(), 8 * u, 8 * u);
        p.setBrush(Qt::white);
        p.drawEllipse(in.center(), 4.5 * u, 4.5 * u);
        break;
    }
    }
    p.restore();
    // A centre medallion with the house letter (not on the football back).
    if (n != 10) {
        const QPointF c = in.center();
        p.setPen(QPen(Qt::white, 0.8 * u));
        p.setBrush(base[(n - 1) % 10].darker(140));
        p.drawEllipse(c, 7 * u, 7 * u);
        text(p, QRectF(c.x() - 7 * u, c.y() - 7 * u, 14 * u, 14 * u), QStringLiteral("L"), 9 * u, Qt::white);
    }
}

// ---- felts and backgrounds ---------------------------------------------------

void felt(QPainter &p, const QSizeF &s, int n)
{
    static const QColor base[5] = {QColor(0x1e, 0x7a, 0x3c), QColor(0x1a, 0x4f, 0x8a), QColor(0x8e, 0x1c, 0x1c),
                                   QColor(0x4a, 0x23, 0x7a), QColor(0x2e, 0x8b, 0x2e)};
    // As in cardBack(), n counts from 1 and must not be 0: 1 to 5 pick the colour.
    const QColor c = base[(n - 1) % 5];
    // The radius is three quarters of the longer side. For 480 x 320 that is 360, while the
    // corners lie 288 from the centre, so they get 80 percent of the way to the dark colour.
    QRadialGradient g(QPointF(s.width() / 2, s.height() / 2), qMax(s.width(), s.height()) * 0.75);
    g.setColorAt(0, c.lighter(125));
    g.setColorAt(1, c.darker(160));
    p.fillRect(QRectF(QPointF(0, 0), s), g);
    // The markings are sized from the picture, so the thumbnail gets the same pitch with thinner
    // lines: the pen is 2 pixels wide at a width of 480 and a fraction of a pixel at 40.
    if (n == 5) { // football pitch stripes and lines
        // Every other tenth of the width is brightened, starting at the left edge: five stripes.
        for (int i = 0; i < 10; i += 2)
            p.fillRect(QRectF(i * s.width() / 10, 0, s.width() / 10, s.height()), QColor(255, 255, 255, 18));
        p.setPen(QPen(QColor(255, 255, 255, 110), s.width() / 240));
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(s.width() / 2, 0), QPointF(s.width() / 2, s.height()));
        p.drawEllipse(QPointF(s.width() / 2, s.height() / 2), s.height() / 6, s.height() / 6);
        p.drawRect(QRectF(0, s.height() * 0.3, s.width() * 0.12, s.height() * 0.4));
        p.drawRect(QRectF(s.width() * 0.88, s.height() * 0.3, s.width() * 0.12, s.height() * 0.4));
    }
    // Felt grain.
    QRandomGenerator rng(1000 + n);
    // One dot for every six pixels: 25600 for 480 x 320, and four times as many at 2x. The pen
    // stays one pixel wide at any factor, so the grain is equally dense but finer in the larger
    // picture.
    const int dots = int(s.width() * s.height() / 6);
    for (int i = 0; i < dots; ++i) {
        // bounded() leaves out its upper end, so alpha runs from 6 to 21 of 255: a faint speckle,
        // half of it light and half dark on average.
        const int a = rng.bounded(6, 22);
        p.setPen(rng.bounded(2) ? QColor(255, 255, 255, a) : QColor(0, 0, 0, a));
        p.drawPoint(QPointF(rng.bounded(s.width()), rng.bounded(s.height())));
    }
}

void gameBackground(QPainter &p, const QSizeF &s, const QString &game)
{
    // Whatever is not one of the three games named here, tranca included, gets the purple at the
    // end.
    QColor c = game == QLatin1String("buraco") ? QColor(0x2e, 0x7d, 0x32)
             : game == QLatin1String("buraco_fechado") ? QColor(0x15, 0x65, 0xc0)
             : game == QLatin1String("buraco_stbl") ? QColor(0xc6, 0x28, 0x28) : QColor(0x6a, 0x1b, 0x9a);
    const QRectF r(QPointF(0, 0), s);
    roundRect(p, r.adjusted(1, 1, -1, -1), s.width() * 0.05, vgrad(r, c.lighter(130), c.darker(140)), QPen(Qt::white, s.width() / 100));
    // Fanned cards as decoration.
    p.save();
    // The fan turns around a point just below the middle of the bottom edge. Its five cards stand
    // at -24, -12, 0, 12 and 24 degrees, between 30 and 55 percent of the height away from that
    // point. They are see-through, so they look brighter where they overlap.
    p.translate(s.width() * 0.5, s.height() * 1.05);
    for (int i = -2; i <= 2; ++i) {
        p.save();
        p.rotate(i * 12);
        const QRectF card(-s.width() * 0.09, -s.height() * 0.55, s.width() * 0.18, s.height() * 0.25);
        roundRect(p, card, 3, QColor(255, 255, 255, 60), QPen(QColor(255, 255, 255, 90), 1));
        p.restore();
    }
    p.restore();
}

void animatedBackground(QPainter &p, const QSizeF &s)
{
    const QRectF r(QPointF(0, 0), s);
    p.fillRect(r, vgrad(r, QColor(0x4c, 0xaf, 0x50), QColor(0x1b, 0x5e, 0x20)));
    // The fixed seed keeps the scatter the same from run to run. Place and angle come from one
    // stream of numbers, so a call added or removed in the loop moves the cards after it.
    QRandomGenerator rng(7);
    for (int i = 0; i < 14; ++i) {
        p.save();
        // Move first, then turn: the card spins about its own middle, which the rectangle below
        // puts near the origin. Turned first, it would swing around the corner of the picture.
        p.translate(rng.bounded(s.width()), rng.bounded(s.height()));
        p.rotate(rng.bounded(360));
        const qreal w = s.width() * 0.09;
        const QRectF card(-w / 2, -w * 0.7, w, w * 1.35);
        roundRect(p, card, w * 0.1, QColor(255, 255, 255, 40), QPen(QColor(255, 255, 255, 70), 1));
        const QString suits = QStringLiteral("PCEO");
        // The suits take turns, so 14 cards give four clubs, four hearts, three spades and three
        // diamonds.
        text(p, card, suitGlyph(suits.at(i % 4)), w * 0.6, QColor(255, 255, 255, 90), Qt::AlignCenter, false);
        p.restore();
    }
}

// ---- buttons, panels, icons --------------------------------------------------

void button(QPainter &p, const QSizeF &s, const QString &arg)
{
    // value() returns an empty string for a missing part instead of failing, so an argument
    // without a state is drawn like up.
    const QStringList a = arg.split(',');
    QColor c(a.value(0));
    const QString state = a.value(1);
    const qreal u = s.width() / 56.0;
    // Leaves 1 unit at the top and the sides and 2 at the bottom. The shadow is this same box
    // moved down by 2 units, so it ends exactly at the picture's lower edge.
    const QRectF r(1 * u, 1 * u, s.width() - 2 * u, s.height() - 3 * u);
    // Keeps the hue, cuts the saturation to a quarter and lifts the brightness slightly: 0.5
    // becomes 0.55. A grey has no hue; Qt reports -1 for it, and fromHsvF() accepts that value.
    if (state == QLatin1String("disabled"))
        c = QColor::fromHsvF(c.hsvHueF(), c.hsvSaturationF() * 0.25, qMin(1.0, c.valueF() * 0.9 + 0.1));
    // Fills the picture to its edges with square corners and a darker line of 2 units at the
    // bottom, and returns before shadow, rim and gloss.
    if (state == QLatin1String("flat")) {
        p.fillRect(QRectF(QPointF(0, 0), s), c);
        p.fillRect(QRectF(0, s.height() - 2 * u, s.width(), 2 * u), c.darker(120));
        return;
    }
    // Drop shadow, body, gloss.
    roundRect(p, r.translated(0, 2 * u), 10 * u, QColor(0, 0, 0, 70));
    const bool down = state == QLatin1String("down");
    // Pressed turns the light around, dark at the top and lighter at the bottom, which makes the
    // button look sunken. The gloss below is dimmed to match.
    roundRect(p, r, 10 * u, vgrad(r, down ? c.darker(115) : c.lighter(118), down ? c.lighter(105) : c.darker(118)),
              QPen(c.darker(150), 1 * u));
    // The gloss ends at 45 percent of the body's height.
    QRectF gloss = r.adjusted(3 * u, 2 * u, -3 * u, -r.height() * 0.55);
    roundRect(p, gloss, 7 * u, QColor(255, 255, 255, down ? 25 : 60));
}

// Draws the symbol named by g inside r. The pen set first serves the symbols made of lines; filled
// ones replace it. cog, back and expand match by their beginning, so a new word that starts with
// one of them never reaches a later branch. A word that matches nothing is written out as text,
// which is how icon() gets the letter S on a badge.
void glyph(QPainter &p, const QRectF &r, const QString &g, const QColor &c)
{
    const qreal w = r.width(), h = r.height();
    const QPointF ctr = r.center();
    p.setPen(QPen(c, qMax(1.0, w * 0.1), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    if (g == QLatin1String("close")) {
        p.drawLine(r.topLeft() + QPointF(w * .2, h * .2), r.bottomRight() - QPointF(w * .2, h * .2));
        p.drawLine(r.topRight() + QPointF(-w * .2, h * .2), r.bottomLeft() + QPointF(w * .2, -h * .2));
    } else if (g == QLatin1String("search") || g == QLatin1String("searchIcon")) {
        // The lens sits 8 percent up and left of the centre to make room for the handle at the
        // lower right.
        p.drawEllipse(QPointF(ctr.x() - w * .08, ctr.y() - h * .08), w * .24, h * .24);
        p.drawLine(QPointF(ctr.x() + w * .1, ctr.y() + h * .1), QPointF(ctr.x() + w * .3, ctr.y() + h * .3));
    } else if (g.startsWith(QLatin1String("cog"))) {
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        QPainterPath cog;
        // Sixteen points, in turn at 30 and 40 percent of the width, give a wheel with eight
        // teeth.
        for (int i = 0; i < 16; ++i) {
            const qreal a = i * M_PI / 8;
            const qreal rr = (i % 2 ? 0.3 : 0.4) * w;
            const QPointF pt(ctr.x() + rr * std::cos(a), ctr.y() + rr * std::sin(a));
            i ? cog.lineTo(pt) : cog.moveTo(pt);
        }
        cog.closeSubpath();
        QPainterPath hole;
        hole.addEllipse(ctr, w * .12, w * .12);
        // The hole is cut out of the shape, not painted over it, so whatever lies behind the wheel
        // shows through.
        p.drawPath(cog.subtracted(hole));
    } else if (g == QLatin1String("menu")) {
        for (int i = -1; i <= 1; ++i)
            p.drawLine(QPointF(r.left() + w * .2, ctr.y() + i * h * .22), QPointF(r.right() - w * .2, ctr.y() + i * h * .22));
    } else if (g.startsWith(QLatin1String("back")) || g == QLatin1String("arrowLeft") || g == QLatin1String("icon_menuslider_arrow")) {
        // One chevron serves both directions: dx = 1 puts its tip on the left, dx = -1 mirrors it
        // to point right.
        const bool right = g == QLatin1String("icon_menuslider_arrow");
        const qreal dx = right ? -1 : 1;
        p.drawPolyline(QPolygonF({QPointF(ctr.x() + dx * w * .15, r.top() + h * .2), QPointF(ctr.x() - dx * w * .15, ctr.y()),
                                  QPointF(ctr.x() + dx * w * .15, r.bottom() - h * .2)}));
    } else if (g == QLatin1String("chat") || g == QLatin1String("icon_chat")) {
        p.setBrush(c);
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRectF(r.left() + w * .15, r.top() + h * .2, w * .7, h * .45), w * .12, w * .12);
        p.drawPolygon(QPolygonF({QPointF(ctr.x() - w * .15, r.top() + h * .6), QPointF(ctr.x() - w * .2, r.bottom() - h * .15), QPointF(ctr.x() + w * .05, r.top() + h * .62)}));
    } else if (g.startsWith(QLatin1String("expand"))) {
        // Any word that starts with expand but is not expandUp points down. With d = -1 the middle
        // of the chevron lies 8 percent of the height above y and its ends 12 percent below it, so
        // it points up; d = 1 swaps this.
        const bool up = g == QLatin1String("expandUp");
        const qreal d = up ? -1 : 1;
        for (int i = 0; i < 2; ++i) {
            const qreal y = ctr.y() + d * (i * h * .2 - h * .1);
            p.drawPolyline(QPolygonF({QPointF(r.left() + w * .25, y - d * h * .12), QPointF(ctr.x(), y + d * h * .08), QPointF(r.right() - w * .25, y - d * h * .12)}));
        }
    } else if (g == QLatin1String("orderSuit")) {
        // Written in c, so here both suits have the colour of the button's symbol and not their
        // own red or black.
        text(p, r, suitGlyph('C') + suitGlyph('E'), h * .42, c, Qt::AlignCenter, false);
    } else if (g == QLatin1String("orderNumber")) {
        text(p, r, QStringLiteral("123"), h * .36, c);
    } else if (g == QLatin1String("soccer")) {
        // The ball is black and white in every state; c is not used for it.
        p.setBrush(Qt::white);
        p.setPen(QPen(Qt::black, w * .05));
        p.drawEllipse(ctr, w * .36, h * .36);
        p.setBrush(Qt::black);
        QPolygonF pent;
        for (int i = 0; i < 5; ++i)
            pent << QPointF(ctr.x() + w * .13 * std::cos(-M_PI / 2 + i * 2 * M_PI / 5), ctr.y() + h * .13 * std::sin(-M_PI / 2 + i * 2 * M_PI / 5));
        p.drawPolygon(pent);
    } else if (g == QLatin1String("lock")) {
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise from the right, so 0
        // to 180 * 16 is the upper half: the shackle above the body.
        p.drawArc(QRectF(r.left() + w * .22, r.top() + h * .05, w * .56, h * .5), 0, 180 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawRoundedRect(QRectF(r.left() + w * .1, r.top() + h * .38, w * .8, h * .55), w * .1, w * .1);
    } else if (g == QLatin1String("power")) {
        // Starts at 120 degrees and runs on for 300, which ends at 60. The gap between 60 and 120
        // is centred at the top, where the upright line passes through it.
        p.drawArc(r.adjusted(w * .15, h * .15, -w * .15, -h * .15), 120 * 16, 300 * 16);
        p.drawLine(QPointF(ctr.x(), r.top() + h * .05), QPointF(ctr.x(), ctr.y()));
    } else if (g == QLatin1String("tick") || g == QLatin1String("ico_chat_ok")) {
        p.drawPolyline(QPolygonF({QPointF(r.left() + w * .2, ctr.y()), QPointF(ctr.x() - w * .05, r.bottom() - h * .25), QPointF(r.right() - w * .18, r.top() + h * .25)}));
    } else {
        text(p, r, g, h * .5, c);
    }
}

void iconButton(QPainter &p, const QSizeF &s, const QString &arg)
{
    const QStringList a = arg.split(',');
    const QString g = a.value(0);
    const QString state = a.value(1);
    const QRectF r(QPointF(0, 0), s);
    // The transparent background of backGray doubles as the mark for a button without a body: the
    // states below leave an alpha of 0 alone, and the body is then skipped, so just the arrow is
    // drawn.
    QColor bg = g == QLatin1String("backBlack") ? QColor(0x22, 0x22, 0x22)
              : g == QLatin1String("backGray") ? QColor(0, 0, 0, 0)
              : g == QLatin1String("soccer") ? QColor(0x00, 0x9c, 0x3b) : QColor(0x2e, 0x7d, 0x32);
    QColor fg = g == QLatin1String("backGray") ? QColor(0x77, 0x77, 0x77) : Qt::white;
    // Any state other than down and disabled keeps the colours chosen above and so looks like up.
    if (state == QLatin1String("down")) {
        bg = bg.alpha() ? bg.darker(130) : bg;
        fg = fg.darker(120);
    } else if (state == QLatin1String("disabled")) {
        bg = bg.alpha() ? QColor(0x9e, 0x9e, 0x9e) : bg;
        fg = QColor(0xdd, 0xdd, 0xdd);
    }
    if (bg.alpha()) {
        const QRectF body = r.adjusted(s.width() * .04, s.height() * .04, -s.width() * .04, -s.height() * .04);
        roundRect(p, body, s.width() * .22, vgrad(body, bg.lighter(120), bg.darker(115)), QPen(bg.darker(150), qMax(1.0, s.width() / 30)));
    }
    // The glyph gets the middle 64 percent of the picture, 19.2 of 30 pixels.
    glyph(p, r.adjusted(s.width() * .18, s.height() * .18, -s.width() * .18, -s.height() * .18), g, fg);
}

void toggle(QPainter &p, const QSizeF &s, const QString &arg)
{
    const QRectF r(QPointF(0, 0), s);
    if (arg == QLatin1String("thumb")) {
        // The bright spot lies 15 percent up and left of the middle, which makes the flat disc
        // look like a raised knob.
        QRadialGradient g(r.center() - QPointF(s.width() * .15, s.height() * .15), s.width() * .6);
        g.setColorAt(0, Qt::white);
        g.setColorAt(1, QColor(0xcf, 0xcf, 0xcf));
        p.setPen(QPen(QColor(0x99, 0x99, 0x99), qMax(1.0, s.width() / 26)));
        p.setBrush(g);
        p.drawEllipse(r.adjusted(1, 1, -1, -1));
        return;
    }
    // Whatever is neither thumb nor on is drawn as off.
    const bool on = arg == QLatin1String("on");
    const QColor c = on ? QColor(0x35, 0xa8, 0x44) : QColor(0x9e, 0x9e, 0x9e);
    // The radius is half the height of the inset box, 26 / 2 - 1 = 12 at 1x, so both ends are full
    // half circles.
    roundRect(p, r.adjusted(1, 1, -1, -1), s.height() / 2 - 1, vgrad(r, c.darker(115), c.lighter(110)), QPen(c.darker(140), qMax(1.0, s.height() / 26)));
    // The word sits in the half the thumb leaves free.
    const double free = s.width() * .44;
    text(p, on ? QRectF(s.width() * .03, 0, free, s.height()) : QRectF(s.width() * .97 - free, 0, free, s.height()),
         on ? QStringLiteral("ON") : QStringLiteral("OFF"), s.height() * .34, Qt::white);
}

// The looks are tested in order, and whiteBorderDisabled has to stay above the test for
// whiteBorder, which would catch it too. Looks with a gradient call roundRect() themselves, since
// rounded() takes a plain colour.
void panel(QPainter &p, const QSizeF &s, const QString &look)
{
    const QRectF r(QPointF(0, 0), s);
    // Shrinks the box by half the border width. Qt centres a border on the edge, so this puts all
    // of it inside the picture. A width of 0 gives no border.
    auto rounded = [&](const QColor &fill, const QColor &border, qreal radius, qreal bw) {
        roundRect(p, r.adjusted(bw / 2, bw / 2, -bw / 2, -bw / 2), radius, fill, bw > 0 ? QPen(border, bw) : QPen(Qt::NoPen));
    };
    const qreal f = s.height() / 56.0; // relative unit for the 56-high pictures
    if (look == QLatin1String("cardSelected")) {
        roundRect(p, r.adjusted(1, 1, -1, -1), s.width() * .09, QColor(0xff, 0xeb, 0x3b, 70), QPen(QColor(0xff, 0xc1, 0x07), s.width() / 16));
    } else if (look == QLatin1String("selectedRed")) {
        // No fill, so the card under it stays visible inside the red line.
        roundRect(p, r.adjusted(1, 1, -1, -1), s.width() * .09, Qt::NoBrush, QPen(QColor(0xe5, 0x39, 0x35), s.width() / 14));
    } else if (look == QLatin1String("deadShadow")) {
        roundRect(p, r.adjusted(1, 1, -1, -1), s.width() * .09, QColor(0, 0, 0, 60), QPen(QColor(255, 255, 255, 110), s.width() / 30, Qt::DashLine));
    } else if (look == QLatin1String("glow")) {
        // Five rings lie side by side, each moved in by exactly its own thickness. Alpha rises
        // from 50 to 210 in steps of 40, so the light is faint outside and strong inside.
        for (int i = 0; i < 5; ++i) {
            const qreal in = i * s.width() / 45.0;
            roundRect(p, r.adjusted(in, in, -in, -in), s.width() * .15, Qt::NoBrush, QPen(QColor(0xff, 0xe0, 0x40, 50 + i * 40), s.width() / 45.0));
        }
    } else if (look == QLatin1String("transparent")) {
        // nothing drawn: a fully transparent picture
    } else if (look == QLatin1String("whiteBorderDisabled")) {
        // A white frame over a transparent middle (the felt's frame, a disabled choice).
        rounded(QColor(0, 0, 0, 0), Qt::white, s.width() * .25, qMax(1.0, s.width() / 10));
    } else if (look.startsWith(QLatin1String("whiteBorder"))) {
        // The choices of the white settings panel: white with a grey rim, and light green
        // with a green rim when chosen or pressed.
        const bool down = look.endsWith(QLatin1String("Down"));
        rounded(down ? QColor(0xe8, 0xf5, 0xe9) : Qt::white, down ? QColor(0x33, 0x99, 0x33) : QColor(0xbd, 0xbd, 0xbd),
                s.width() * .25, qMax(1.0, s.width() / 10));
    } else if (look == QLatin1String("tabDown") || look == QLatin1String("aba")) {
        // An 88-high tab has f = 1.57, so the rim of 2 * f is about 3.1 pixels wide; at a height
        // of 50 it is about 1.8.
        rounded(QColor(0x55, 0x55, 0x55), QColor(0x33, 0x33, 0x33), s.width() * .2, 2 * f);
    } else if (look == QLatin1String("tabSelected") || look == QLatin1String("abaSelected")) {
        roundRect(p, r.adjusted(1, 1, -1, -1), s.width() * .2, vgrad(r, QColor(0x4c, 0xaf, 0x50), QColor(0x2e, 0x7d, 0x32)), QPen(QColor(0x1b, 0x5e, 0x20), 2 * f));
    } else if (look == QLatin1String("gameConfigBg")) {
        rounded(QColor(0, 0, 0, 110), QColor(255, 255, 255, 120), s.width() * .2, qMax(1.0, s.width() / 30));
    } else if (look == QLatin1String("whiteRounded")) {
        roundRect(p, r.adjusted(2, 2, -2, -2), s.width() * .12, vgrad(r, Qt::white, QColor(0xf0, 0xf0, 0xf0)), QPen(QColor(0xbb, 0xbb, 0xbb), qMax(1.0, s.width() / 60)));
    } else if (look == QLatin1String("greenRounded")) {
        roundRect(p, r.adjusted(2, 2, -2, -2), s.width() * .4, vgrad(r, QColor(0x4c, 0xaf, 0x50), QColor(0x2e, 0x7d, 0x32)), QPen(QColor(0x1b, 0x5e, 0x20), qMax(1.0, s.width() / 60)));
    } else if (look == QLatin1String("white")) {
        rounded(Qt::white, QColor(0xcc, 0xcc, 0xcc), s.width() * .3, qMax(1.0, s.width() / 25));
    } else if (look == QLatin1String("title")) {
        roundRect(p, r, s.width() * .3, vgrad(r, QColor(0x43, 0xa0, 0x47), QColor(0x2e, 0x7d, 0x32)));
    } else if (look == QLatin1String("greenTitle")) {
        roundRect(p, r, s.width() * .3, vgrad(r, QColor(0x66, 0xbb, 0x6a), QColor(0x38, 0x8e, 0x3c)));
    } else if (look == QLatin1String("redTitle")) {
        roundRect(p, r, s.width() * .3, vgrad(r, QColor(0xef, 0x53, 0x50), QColor(0xc6, 0x28, 0x28)));
    } else if (look == QLatin1String("cardsBackground")) {
        rounded(QColor(0, 0, 0, 120), QColor(255, 255, 255, 60), s.width() * .4, qMax(1.0, s.width() / 32));
    } else if (look == QLatin1String("alert")) {
        // The toast's box: its message is white, so the box is dark.
        roundRect(p, r.adjusted(2, 2, -2, -2), s.width() * .3, vgrad(r, QColor(0x26, 0x32, 0x28, 235), QColor(0x10, 0x18, 0x12, 235)), QPen(QColor(0x43, 0xa0, 0x47), qMax(2.0, s.width() / 25)));
    } else if (look == QLatin1String("field") || look == QLatin1String("fieldDown")) {
        const bool dis = look == QLatin1String("fieldDown");
        rounded(dis ? QColor(0xe0, 0xe0, 0xe0) : Qt::white, dis ? QColor(0xbd, 0xbd, 0xbd) : QColor(0x9e, 0x9e, 0x9e), s.width() * .18, qMax(1.0, s.width() / 40));
    } else if (look == QLatin1String("separator")) {
        // Grey above white: at 2 pixels high this is one line of each, which looks like an
        // engraved groove.
        p.fillRect(QRectF(0, 0, s.width(), s.height() / 2), QColor(0xcc, 0xcc, 0xcc));
        p.fillRect(QRectF(0, s.height() / 2, s.width(), s.height() / 2), Qt::white);
    } else if (look == QLatin1String("separatorDark")) {
        // The same groove in translucent black and white, which lets the background through.
        p.fillRect(QRectF(0, 0, s.width(), s.height() / 2), QColor(0, 0, 0, 90));
        p.fillRect(QRectF(0, s.height() / 2, s.width(), s.height() / 2), QColor(255, 255, 255, 50));
    } else if (look == QLatin1String("dropShadow")) {
        p.fillRect(r, vgrad(r, QColor(0, 0, 0, 120), QColor(0, 0, 0, 0)));
    } else if (look == QLatin1String("tooltip")) {
        rounded(QColor(0x21, 0x21, 0x21, 220), QColor(255, 255, 255, 80), s.height() * .3, 1);
    } else if (look == QLatin1String("chatRow")) {
        p.fillRect(r, Qt::white);
        // The line at the foot is a 25th of the height, 2 pixels for 50, but at least 1 so that it
        // cannot vanish.
        p.fillRect(QRectF(0, s.height() - qMax(1.0, s.height() / 25), s.width(), qMax(1.0, s.height() / 25)), QColor(0xdd, 0xdd, 0xdd));
    } else if (look == QLatin1String("chatHeader")) {
        p.fillRect(r, vgrad(r, QColor(0xee, 0xee, 0xee), QColor(0xd5, 0xd5, 0xd5)));
    } else if (look == QLatin1String("profileHolder")) {
        rounded(QColor(0xf5, 0xf5, 0xf5), QColor(0xc8, 0xc8, 0xc8), s.width() * .2, qMax(1.0, s.width() / 40));
    } else if (look == QLatin1String("partnerBalloon")) {
        // A blue balloon whose tail points up from the middle of its top edge.
        const QColor c(0x1e, 0x88, 0xe5);
        // The tail takes the top 22 percent, 13.2 of 60 pixels, and the body starts below it.
        const qreal tail = s.height() * .22;
        const QRectF body = r.adjusted(1, tail, -1, -1);
        QPainterPath path;
        path.addRoundedRect(body, s.height() * .2, s.height() * .2);
        QPainterPath point;
        // The foot of the tail reaches one pixel into the body, so the two shapes overlap and can
        // become one.
        point.moveTo(s.width() / 2 - tail, tail + 1);
        point.lineTo(s.width() / 2, 1);
        point.lineTo(s.width() / 2 + tail, tail + 1);
        point.closeSubpath();
        p.setPen(QPen(c.darker(130), qMax(1.0, s.height() / 25)));
        p.setBrush(c);
        // Joined before drawing so that one outline runs around both. Drawn one after the other
        // they would show a line across the foot of the tail.
        p.drawPath(path.united(point).simplified());
    } else if (look.startsWith(QLatin1String("balloon")) || look == QLatin1String("tableBalloon")) {
        const QColor c = look == QLatin1String("balloonBlue") ? QColor(0xbb, 0xde, 0xfb) : look == QLatin1String("balloonGreen") ? QColor(0xc8, 0xe6, 0xc9)
                       : look == QLatin1String("partnerBalloon") ? QColor(0x1e, 0x88, 0xe5) : Qt::white;
        // The chat and seat bubbles keep their corners inside their nine-slice grids.
        rounded(c, c.darker(130), s.height() * (look == QLatin1String("partnerBalloon") ? .3 : .15), qMax(1.0, s.height() / 25));
    } else if (look == QLatin1String("progressBg")) {
        rounded(QColor(0x1b, 0x5e, 0x20), QColor(0x0b, 0x3e, 0x10), s.width() * .3, qMax(1.0, s.width() / 32));
    } else if (look == QLatin1String("progressFill")) {
        roundRect(p, r.adjusted(1, 1, -1, -1), s.width() * .3, vgrad(r, QColor(0xff, 0xee, 0x58), QColor(0xf9, 0xa8, 0x25)));
    } else if (look == QLatin1String("highlight")) {
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, QColor(0xff, 0xf5, 0x9d, 160));
        g.setColorAt(1, QColor(0xff, 0xf5, 0x9d, 0));
        p.fillRect(r, g);
    } else if (look == QLatin1String("highlightBottom")) {
        // The same fade with start and end exchanged, strongest along the bottom edge.
        QLinearGradient g(r.bottomLeft(), r.topLeft());
        g.setColorAt(0, QColor(0xff, 0xf5, 0x9d, 160));
        g.setColorAt(1, QColor(0xff, 0xf5, 0x9d, 0));
        p.fillRect(r, g);
    } else if (look == QLatin1String("highlightV")) {
        // Runs across instead of down: clear at both sides, strongest in the middle.
        QLinearGradient g(r.topLeft(), r.topRight());
        g.setColorAt(0, QColor(0xff, 0xf5, 0x9d, 0));
        g.setColorAt(0.5, QColor(0xff, 0xf5, 0x9d, 170));
        g.setColorAt(1, QColor(0xff, 0xf5, 0x9d, 0));
        p.fillRect(r, g);
    } else {
        // A look that matched nothing still gives a visible grey box, so a misspelt word shows as
        // a wrong picture and not as an error.
        rounded(QColor(0xee, 0xee, 0xee), QColor(0x99, 0x99, 0x99), s.width() * .2, 1);
    }
}

void icon(QPainter &p, const QSizeF &s, const QString &name)
{
    const QRectF r(QPointF(0, 0), s);
    const QRectF in = r.adjusted(s.width() * .08, s.height() * .08, -s.width() * .08, -s.height() * .08);
    // Leaves its gradient as the brush, so a branch that draws outlines afterwards has to clear it
    // first, as the online icon does. Otherwise its ellipses would be filled.
    auto disc = [&](const QColor &c) {
        p.setPen(QPen(c.darker(140), qMax(1.0, s.width() / 32)));
        p.setBrush(vgrad(in, c.lighter(120), c.darker(110)));
        p.drawEllipse(in);
    };
    // The margins add up: 8 and 14 percent make 22 on each side, so a symbol on a badge gets the
    // middle 56 percent, about 18 of 32 pixels.
    const QRectF g = in.adjusted(s.width() * .14, s.height() * .14, -s.width() * .14, -s.height() * .14);
    if (name == QLatin1String("lock")) {
        // Takes the whole picture and has no disc behind it.
        glyph(p, r, QStringLiteral("lock"), QColor(0x42, 0x42, 0x42));
    } else if (name == QLatin1String("online")) {
        disc(QColor(0x2f, 0x7f, 0xd8));
        p.setPen(QPen(Qt::white, s.width() * .06));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(g);
        p.drawLine(QPointF(g.left(), g.center().y()), QPointF(g.right(), g.center().y()));
        // A circle, a line across it and this narrow ellipse, 44 percent as wide, make a globe.
        p.drawEllipse(QRectF(g.center().x() - g.width() * .22, g.top(), g.width() * .44, g.height()));
    } else if (name == QLatin1String("quick")) {
        disc(QColor(0xf5, 0xc4, 0x26));
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygonF({QPointF(g.center().x() + g.width() * .1, g.top()), QPointF(g.left() + g.width() * .2, g.center().y() + g.height() * .08),
                                 QPointF(g.center().x(), g.center().y() + g.height() * .08), QPointF(g.center().x() - g.width() * .1, g.bottom()),
                                 QPointF(g.right() - g.width() * .2, g.center().y() - g.height() * .08), QPointF(g.center().x(), g.center().y() - g.height() * .08)}));
    } else if (name.startsWith(QLatin1String("ico_chatStatus_"))) {
        // The beginning ico_chatStatus_ is 15 characters long, so what remains is online, away,
        // busy or offline. Offline has no test of its own: it gets the grey that any unknown word
        // would.
        const QString st = name.mid(15);
        const QColor c = st == QLatin1String("online") ? QColor(0x43, 0xa0, 0x47) : st == QLatin1String("away") ? QColor(0xfb, 0xc0, 0x2d)
                       : st == QLatin1String("busy") ? QColor(0xe5, 0x39, 0x35) : QColor(0x9e, 0x9e, 0x9e);
        p.setPen(QPen(Qt::white, s.width() * .08));
        p.setBrush(c);
        p.drawEllipse(r.adjusted(s.width() * .15, s.height() * .15, -s.width() * .15, -s.height() * .15));
    } else if (name.startsWith(QLatin1String("canastra_icone_"))) {
        // canastra_icone_ has 15 characters as well.
        const QString k = name.mid(15);
        const QColor c = k == QLatin1String("coroa") ? QColor(0xff, 0xc1, 0x07) : k == QLatin1String("meiarealcoroa") ? QColor(0xce, 0x93, 0xd8)
                       : k == QLatin1String("limpa") ? QColor(0x66, 0xbb, 0x6a) : QColor(0xa1, 0x88, 0x7f);
        // Catches both coroa and meiarealcoroa: the same crown in two colours. The other kinds get
        // a disc, with a tick for limpa and a letter otherwise.
        if (k.endsWith(QLatin1String("coroa"))) {
            QPolygonF crown({QPointF(in.left(), in.bottom() - in.height() * .2), QPointF(in.left(), in.top() + in.height() * .25),
                             QPointF(in.left() + in.width() * .28, in.center().y()), QPointF(in.center().x(), in.top()),
                             QPointF(in.right() - in.width() * .28, in.center().y()), QPointF(in.right(), in.top() + in.height() * .25),
                             QPointF(in.right(), in.bottom() - in.height() * .2)});
            p.setPen(QPen(c.darker(160), s.width() / 24));
            p.setBrush(vgrad(in, c.lighter(130), c));
            p.drawPolygon(crown);
        } else {
            disc(c);
            glyph(p, g, k == QLatin1String("limpa") ? QStringLiteral("tick") : QStringLiteral("S"), Qt::white);
        }
    } else if (name == QLatin1String("carregando")) {
        // Twelve spokes, 30 degrees apart, growing brighter clockwise. Alpha goes from 40 to 40 +
        // 11 * 18 = 238; more spokes or a larger step must keep it at 255 or less.
        for (int i = 0; i < 12; ++i) {
            p.save();
            p.translate(r.center());
            p.rotate(i * 30);
            p.setPen(QPen(QColor(255, 255, 255, 40 + i * 18), s.width() * .09, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(0, -s.height() * .22), QPointF(0, -s.height() * .42));
            p.restore();
        }
    } else if (name == QLatin1String("primeiro_lugar")) {
        disc(QColor(0xff, 0xc1, 0x07));
        text(p, in, QStringLiteral("1"), s.height() * .5, QColor(0x6d, 0x4c, 0x00));
    } else if (name == QLatin1String("tailH") || name == QLatin1String("tailV")) {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        // tailH points right and tailV points down; the opposite side fills the whole edge of the
        // picture.
        p.drawPolygon(name == QLatin1String("tailH") ? QPolygonF({QPointF(0, 0), QPointF(s.width(), s.height() / 2), QPointF(0, s.height())})
                                                     : QPolygonF({QPointF(0, 0), QPointF(s.width() / 2, s.height()), QPointF(s.width(), 0)}));
    } else {
        // Round badge icons with a symbol.
        struct G { const char *name; const char *sym; QColor c; };
        const G table[] = {
            {"icon_chat", "chat", QColor(0x2f, 0x7f, 0xd8)}, {"icon_friends", "\u263A", QColor(0x43, 0xa0, 0x47)},
            {"icon_lobby", "\u2302", QColor(0x2e, 0x7d, 0x32)}, {"icon_ranking", "\u2605", QColor(0xff, 0xa0, 0x00)},
            {"icon_menuslider_arrow", "icon_menuslider_arrow", QColor(0x75, 0x75, 0x75)},
            {"icon_config_sounds", "\u266B", QColor(0x2f, 0x7f, 0xd8)}, {"icon_personalize", "\u2663", QColor(0x8e, 0x24, 0xaa)},
            {"icon_velo", "\u27A4", QColor(0xef, 0x6c, 0x00)}, {"ico_chat_ok", "tick", QColor(0x43, 0xa0, 0x47)},
            {"ico_off", "power", QColor(0xd6, 0x3c, 0x33)}, {"ico_joker", "JK", QColor(0x6a, 0x1b, 0x9a)},
            {"ico_limpa", "L", QColor(0x43, 0xa0, 0x47)}, {"ico_suja", "S", QColor(0x8d, 0x6e, 0x63)},
            {"ico_trash_open", "\u2191", QColor(0x2f, 0x7f, 0xd8)}, {"ico_trash_closed", "lock", QColor(0x61, 0x61, 0x61)},
            {"ico_trinca", "3", QColor(0xef, 0x6c, 0x00)}, {"ico_add_friends", "+", QColor(0x43, 0xa0, 0x47)},
            {"ico_remove_friends", "\u2212", QColor(0xd6, 0x3c, 0x33)}, {"ico_chat_no_friends", "?", QColor(0x9e, 0x9e, 0x9e)},
            {"ico_chat_no_online_friends", "zZ", QColor(0x9e, 0x9e, 0x9e)}, {"ico_facebook", "f", QColor(0x3b, 0x59, 0x98)},
            {"ico_nickname", "@", QColor(0x60, 0x7d, 0x8b)}, {"ico_senha", "***", QColor(0x60, 0x7d, 0x8b)},
            {"ico-vincular", "\u221E", QColor(0x3b, 0x59, 0x98)},
        };
        for (const G &e : table)
            if (name == QLatin1String(e.name)) {
                disc(e.c);
                const QString sym = QString::fromUtf8(e.sym);
                // A drawn symbol must be listed here as well as in glyph(), or its word would be
                // written out in letters. Text of more than two characters, such as ***, is set at
                // half the height of the field so that it fits; shorter text gets 80 percent.
                if (sym == QLatin1String("chat") || sym == QLatin1String("power") || sym == QLatin1String("tick") || sym == QLatin1String("lock") || sym == QLatin1String("icon_menuslider_arrow"))
                    glyph(p, g, sym, Qt::white);
                else
                    text(p, g, sym, g.height() * (sym.size() > 2 ? 0.5 : 0.8), Qt::white, Qt::AlignCenter, true);
                return;
            }
        // Reached when no row had the name: a blank grey disc.
        disc(QColor(0x75, 0x75, 0x75));
    }
}

void logo(QPainter &p, const QSizeF &s, const QString &arg)
{
    const QRectF r(QPointF(0, 0), s);
    // White at an alpha of 45, about 18 percent, without a box or an outline.
    if (arg == QLatin1String("watermark")) {
        text(p, r, QStringLiteral("LumPaveta"), s.height() * .45, QColor(255, 255, 255, 45));
        return;
    }
    if (arg == QLatin1String("LumPaveta")) {
        roundRect(p, r.adjusted(2, 2, -2, -2), s.height() * .25, vgrad(r, QColor(0x43, 0xa0, 0x47), QColor(0x1b, 0x5e, 0x20)), QPen(Qt::white, s.height() / 30));
        text(p, r.adjusted(0, 0, 0, -s.height() * .25), QStringLiteral("LumPaveta"), s.height() * .36, Qt::white);
        text(p, r.adjusted(0, s.height() * .55, 0, 0), suitGlyph('P') + suitGlyph('C') + suitGlyph('E') + suitGlyph('O'), s.height() * .24, QColor(0xff, 0xeb, 0x3b), Qt::AlignCenter, false);
        return;
    }
    // The number of lines sets size and place. One line is 55 percent of the height with its
    // baseline at 70 percent. Two lines are 38 and 30 percent, with baselines at 42 and 82. A
    // third would land at 122 percent, below the picture.
    const QStringList lines = arg.split('|');
    // The first matching word decides. A plain Buraco contains none of them and gets yellow.
    const QColor accent = arg.contains(QLatin1String("Fechado")) ? QColor(0x90, 0xca, 0xf9) : arg.contains(QLatin1String("STBL")) ? QColor(0xef, 0x9a, 0x9a)
                        : arg.contains(QLatin1String("Tranca")) ? QColor(0xce, 0x93, 0xd8) : QColor(0xff, 0xeb, 0x3b);
    p.save();
    QPainterPath path;
    QFont f = font(s.height() * (lines.size() > 1 ? .38 : .55));
    const QFontMetricsF fm(f);
    qreal y = lines.size() > 1 ? s.height() * .42 : s.height() * .7;
    for (int i = 0; i < lines.size(); ++i) {
        QFont lf = f;
        if (i == 1)
            lf.setPixelSize(qMax(1, qRound(s.height() * .3)));
        const QFontMetricsF lfm(lf);
        // addText() takes the left end of the baseline and not a box, so the line is centred by
        // hand from its width. That width must come from the line's own font, since the second
        // line is smaller.
        path.addText((s.width() - lfm.horizontalAdvance(lines[i])) / 2, y, lf, lines[i]);
        y += s.height() * .4;
    }
    // The dark stroke goes first and the fill on top of it. The fill hides the inner half of the
    // stroke, so the letters keep their full shape and the outer half remains as a rim; in the
    // other order the stroke would eat into them.
    p.setPen(QPen(QColor(0, 0, 0, 140), s.height() / 14, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.setPen(Qt::NoPen);
    p.setBrush(vgrad(r, Qt::white, accent));
    p.drawPath(path);
    Q_UNUSED(fm);
    p.restore();
}

void avatar(QPainter &p, const QSizeF &s, const QString &look)
{
    const QRectF r(QPointF(0, 0), s);
    // A frame is a rim around a transparent middle. It is moved in by a 20th of the width, half of
    // the pen's 10th, so the straight sides touch the picture's edge without being cut.
    if (look.startsWith(QLatin1String("frame"))) {
        const QColor c = look == QLatin1String("frameBlue") ? QColor(0x2f, 0x7f, 0xd8) : QColor(0xd6, 0x3c, 0x33);
        p.setPen(QPen(c, s.width() / 10));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r.adjusted(s.width() / 20, s.width() / 20, -s.width() / 20, -s.width() / 20), s.width() * .18, s.width() * .18);
        return;
    }
    const bool square = look == QLatin1String("square");
    // robot1 keeps the first colour; robot2 and robot3 replace it below.
    QColor bg = look.startsWith(QLatin1String("robot")) ? QColor(0x60, 0x7d, 0x8b) : QColor(0xbd, 0xbd, 0xbd);
    if (look == QLatin1String("robot2"))
        bg = QColor(0x8d, 0x6e, 0x63);
    if (look == QLatin1String("robot3"))
        bg = QColor(0x5c, 0x6b, 0xc0);
    // The bodies need this clip: the robot's reaches 110 percent of the height and the
    // silhouette's 124. It trims them to the circle or the rounded square.
    QPainterPath clip;
    square ? clip.addRoundedRect(r, s.width() * .12, s.width() * .12) : clip.addEllipse(r.adjusted(1, 1, -1, -1));
    p.save();
    p.setClipPath(clip);
    p.fillRect(r, vgrad(r, bg.lighter(115), bg.darker(110)));
    if (look.startsWith(QLatin1String("robot"))) {
        const QRectF head(s.width() * .25, s.height() * .22, s.width() * .5, s.height() * .42);
        roundRect(p, head, s.width() * .08, QColor(0xec, 0xef, 0xf1), QPen(QColor(0x37, 0x47, 0x4f), s.width() / 40));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x00, 0xe5, 0xff));
        p.drawEllipse(QPointF(head.left() + head.width() * .3, head.center().y() - head.height() * .05), s.width() * .05, s.width() * .05);
        p.drawEllipse(QPointF(head.right() - head.width() * .3, head.center().y() - head.height() * .05), s.width() * .05, s.width() * .05);
        p.setBrush(QColor(0x37, 0x47, 0x4f));
        p.drawRect(QRectF(head.left() + head.width() * .3, head.bottom() - head.height() * .25, head.width() * .4, head.height() * .08));
        // The rod ends where the head begins, 10 + 12 = 22 percent of the height, and the ball
        // sits on its upper end.
        p.drawRect(QRectF(s.width() * .48, s.height() * .1, s.width() * .04, s.height() * .12));
        p.drawEllipse(QPointF(s.width() * .5, s.height() * .1), s.width() * .05, s.width() * .05);
        roundRect(p, QRectF(s.width() * .2, s.height() * .7, s.width() * .6, s.height() * .4), s.width() * .1, QColor(0xcf, 0xd8, 0xdc));
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xf5, 0xf5, 0xf5));
        p.drawEllipse(QPointF(s.width() / 2, s.height() * .4), s.width() * .18, s.width() * .18);
        p.drawEllipse(QRectF(s.width() * .18, s.height() * .64, s.width() * .64, s.height() * .6));
    }
    p.restore();
}

// The argument is a look, for some looks followed by a colour. Unlike panel() this has no final
// branch, so an unknown look leaves the picture transparent.
void band(QPainter &p, const QSizeF &s, const QString &arg)
{
    const QRectF r(QPointF(0, 0), s);
    const QStringList a = arg.split(',');
    const QString look = a.value(0);
    // The grey stands in for a missing second part. Plates, shadow, notification, number holder
    // and bars pass no colour, but they have their own and do not use it.
    const QColor c(a.value(1, QStringLiteral("#888888")));
    if (look == QLatin1String("faixa")) {
        // Both ends are cut in at mid height, 8 pixels for a height of 20. The cut depends on the
        // height, so the 138-wide ribbon has the same ends as the 96-wide ones.
        const qreal notch = s.height() * .4;
        QPolygonF ribbon({QPointF(0, 0), QPointF(s.width(), 0), QPointF(s.width() - notch, s.height() / 2), QPointF(s.width(), s.height()),
                          QPointF(0, s.height()), QPointF(notch, s.height() / 2)});
        p.setPen(QPen(c.darker(150), qMax(1.0, s.height() / 20)));
        p.setBrush(vgrad(r, c.lighter(130), c.darker(115)));
        p.drawPolygon(ribbon);
    } else if (look == QLatin1String("caixa")) {
        // The fill is the rim's colour at an alpha of 70, so the box stays see-through.
        roundRect(p, r.adjusted(1, 1, -1, -1), s.height() * .25, QColor(c.red(), c.green(), c.blue(), 70), QPen(c, qMax(1.0, s.height() / 12)));
    } else if (look == QLatin1String("sombra")) {
        roundRect(p, r, s.height() * .3, QColor(0, 0, 0, 90));
    } else if (look == QLatin1String("tag")) {
        roundRect(p, r.adjusted(.5, .5, -.5, -.5), s.height() * .35, vgrad(r, c.lighter(125), c), QPen(Qt::white, qMax(1.0, s.height() / 14)));
    } else if (look.startsWith(QLatin1String("plate"))) {
        // Blue anywhere in the look gives blue, anything else red. A closing Dark deepens either
        // one.
        QColor pc = look.contains(QLatin1String("Blue")) ? QColor(0x1e, 0x63, 0xb6) : QColor(0xb7, 0x1c, 0x1c);
        if (look.endsWith(QLatin1String("Dark")))
            pc = pc.darker(135);
        roundRect(p, r.adjusted(.5, .5, -.5, -.5), s.height() * .4, vgrad(r, pc.lighter(125), pc), QPen(pc.darker(150), qMax(1.0, s.height() / 14)));
    } else if (look == QLatin1String("notification")) {
        roundRect(p, r.adjusted(.5, .5, -.5, -.5), s.height() / 2 - .5, vgrad(r, QColor(0xef, 0x53, 0x50), QColor(0xc6, 0x28, 0x28)), QPen(Qt::white, qMax(1.0, s.height() / 12)));
    } else if (look == QLatin1String("numberHolder")) {
        roundRect(p, r.adjusted(.5, .5, -.5, -.5), s.height() * .4, QColor(0, 0, 0, 160), QPen(QColor(255, 255, 255, 120), 1));
    } else if (look == QLatin1String("redBar") || look == QLatin1String("blueBar")) {
        const QColor bc = look == QLatin1String("redBar") ? QColor(0xe5, 0x39, 0x35) : QColor(0x1e, 0x88, 0xe5);
        p.fillRect(r, vgrad(r, bc.lighter(130), bc.darker(110)));
    }
}

void ball(QPainter &p, const QSizeF &s, const QString &colour)
{
    const QColor c(colour);
    // The bright spot lies at 35 percent from the left and the top, so the ball looks lit from the
    // upper left.
    QRadialGradient g(QPointF(s.width() * .35, s.height() * .35), s.width() * .7);
    g.setColorAt(0, c.lighter(160));
    g.setColorAt(1, c.darker(130));
    p.setPen(QPen(c.darker(170), qMax(0.5, s.width() / 16)));
    p.setBrush(g);
    p.drawEllipse(QRectF(QPointF(0, 0), s).adjusted(.5, .5, -.5, -.5));
}

void frame(QPainter &p, const QSizeF &s, const QString &arg)
{
    const QStringList a = arg.split(',');
    const int i = a.value(1).toInt();
    const int n = a.value(2).toInt();
    // i counts from 1 and n is the length, so t starts at 0 and stops one step short of 1: frame
    // 12 of 12 gives 11 / 12. A repeated sequence then returns to its first frame without showing
    // one position twice. n must not be 0.
    const qreal t = qreal(i - 1) / n;
    if (a.value(0) == QLatin1String("hand")) {
        // A hand pointing down, bobbing down and up: its fingertip is at the middle of the
        // picture's bottom edge, where the pointer is anchored.
        const qreal dy = std::sin(t * 2 * M_PI) * s.height() * .08;
        // Has to come before the flip below: after scale(1, -1) a positive dy would move the hand
        // up instead of down.
        p.translate(0, dy);
        // Puts the origin on the bottom edge and, with the scale that follows, lets y grow
        // upwards. The hand is laid out from its fingertip: y = 4 units is the tip and 74 the far
        // end of the palm.
        p.translate(s.width() * 0.08, s.height());
        p.scale(1, -1);
        const qreal u = s.width() / 75.0;
        QPainterPath hand;
        hand.addRoundedRect(QRectF(27 * u, 4 * u, 13 * u, 44 * u), 6.5 * u, 6.5 * u);     // pointing finger
        hand.addRoundedRect(QRectF(38 * u, 30 * u, 12 * u, 20 * u), 6 * u, 6 * u);      // folded fingers
        hand.addRoundedRect(QRectF(48 * u, 33 * u, 11 * u, 19 * u), 5.5 * u, 5.5 * u);
        hand.addRoundedRect(QRectF(57 * u, 37 * u, 10 * u, 17 * u), 5 * u, 5 * u);
        hand.addRoundedRect(QRectF(25 * u, 40 * u, 42 * u, 34 * u), 13 * u, 13 * u);    // palm
        QPainterPath thumb;
        thumb.addRoundedRect(QRectF(12 * u, 44 * u, 22 * u, 11 * u), 5.5 * u, 5.5 * u);
        QTransform tr;
        // Turns the thumb by 35 degrees around the point (23, 50), close to its own middle. The
        // calls take effect on a point in reverse: the last one brings the pivot to the origin,
        // then comes the turn, and the first moves it back.
        tr.translate(23 * u, 50 * u);
        tr.rotate(35);
        tr.translate(-23 * u, -50 * u);
        hand = hand.united(tr.map(thumb));
        p.setPen(QPen(QColor(0x5d, 0x40, 0x37), 2.5 * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // In the flipped axes y = 0 is the bottom, so the first, lighter colour lies at the
        // fingertip.
        p.setBrush(vgrad(QRectF(0, 0, s.width(), s.height()), QColor(0xff, 0xe0, 0xb2), QColor(0xff, 0xb7, 0x4d)));
        p.drawPath(hand.simplified());
        return;
    }
    // Loading: five cards dealt out into a fan, one more each frame slice.
    p.translate(s.width() / 2, s.height() * .95);
    // With 24 frames a card is added every fourth frame: 1 to 4 show one card, 5 to 8 two, 17 to
    // 20 five. Frames 21 to 24 give 6, which the loop limits to five, so the full fan stands for
    // eight frames.
    const int shown = 1 + int(t * 6) % 6;
    const qreal u = s.height() / 100.0;
    for (int k = 0; k < qMin(shown, 5); ++k) {
        p.save();
        // From -30 to 30 degrees in steps of 15. The pivot lies 30 units below the cards' lower
        // edge, which spreads them into a fan.
        p.rotate(-30 + k * 15);
        const QRectF card(-14 * u, -70 * u, 28 * u, 40 * u);
        roundRect(p, card, 3 * u, Qt::white, QPen(QColor(0x55, 0x55, 0x55), .8 * u));
        // One letter for each card: k goes up to 4, so the text must hold at least five.
        const QString suits = QStringLiteral("CEOPC");
        text(p, card, suitGlyph(suits.at(k)), 20 * u, suitColour(suits.at(k)), Qt::AlignCenter, false);
        p.restore();
    }
}

// Exact names come first, then families matched by their beginning and told apart by endings such
// as Down or Disabled. Some words, progressBg and tabDown among them, also exist in panel() with
// other colours; the Kind decides which function sees them. A look that matches nothing leaves the
// picture transparent.
void theme(QPainter &p, const QSizeF &s, const QString &look)
{
    const QRectF r(QPointF(0, 0), s);
    const QColor dark(0x4a, 0x4a, 0x4a), mid(0x66, 0x66, 0x66), light(0xee, 0xee, 0xee), accent(0x33, 0x99, 0x33);
    // The border is 2 pixels wide and the box is moved in by 1, so the straight sides lie fully
    // inside the picture. Both are fixed pixels and do not grow with the factor.
    auto skin = [&](const QColor &top, const QColor &bottom, const QColor &border, qreal radius) {
        roundRect(p, r.adjusted(1, 1, -1, -1), radius, vgrad(r, top, bottom), QPen(border, 2));
    };
    if (look == QLatin1String("bg")) skin(QColor(0x5a, 0x5a, 0x5a), dark, QColor(0x2a, 0x2a, 0x2a), 4);
    else if (look == QLatin1String("bgInset")) skin(QColor(0x2e, 0x2e, 0x2e), QColor(0x3a, 0x3a, 0x3a), QColor(0x22, 0x22, 0x22), 4);
    else if (look == QLatin1String("bgDisabled")) skin(QColor(0x45, 0x45, 0x45), QColor(0x40, 0x40, 0x40), QColor(0x33, 0x33, 0x33), 4);
    else if (look == QLatin1String("bgFocused")) skin(QColor(0x5a, 0x5a, 0x5a), dark, accent, 4);
    else if (look == QLatin1String("bgDown")) skin(QColor(0x3a, 0x3a, 0x3a), QColor(0x30, 0x30, 0x30), QColor(0x22, 0x22, 0x22), 4);
    else if (look == QLatin1String("progressBg")) skin(QColor(0x2e, 0x2e, 0x2e), QColor(0x3a, 0x3a, 0x3a), QColor(0x22, 0x22, 0x22), 4);
    else if (look == QLatin1String("progressFill")) skin(accent.lighter(130), accent, accent.darker(150), 4);
    else if (look == QLatin1String("popup")) skin(QColor(0x55, 0x55, 0x55), QColor(0x44, 0x44, 0x44), QColor(0x22, 0x22, 0x22), 18);
    else if (look == QLatin1String("btnUp")) skin(QColor(0x77, 0x77, 0x77), mid.darker(110), QColor(0x2a, 0x2a, 0x2a), 5);
    else if (look == QLatin1String("btnDown")) skin(QColor(0x44, 0x44, 0x44), QColor(0x55, 0x55, 0x55), QColor(0x22, 0x22, 0x22), 5);
    else if (look == QLatin1String("btnDisabled")) skin(QColor(0x55, 0x55, 0x55), QColor(0x50, 0x50, 0x50), QColor(0x3a, 0x3a, 0x3a), 5);
    else if (look == QLatin1String("btnSelected")) skin(accent.lighter(120), accent.darker(110), accent.darker(160), 8);
    else if (look == QLatin1String("btnSelectedDisabled")) skin(QColor(0x5a, 0x7a, 0x5a), QColor(0x4a, 0x6a, 0x4a), QColor(0x3a, 0x4a, 0x3a), 8);
    else if (look == QLatin1String("ctaUp")) skin(accent.lighter(125), accent, accent.darker(160), 5);
    else if (look == QLatin1String("ctaDown")) skin(accent.darker(120), accent, accent.darker(170), 5);
    else if (look == QLatin1String("quietUp")) skin(QColor(0, 0, 0, 0), QColor(0, 0, 0, 0), QColor(0, 0, 0, 0), 5);
    else if (look == QLatin1String("quietDown")) skin(QColor(255, 255, 255, 30), QColor(255, 255, 255, 20), QColor(0, 0, 0, 0), 5);
    else if (look == QLatin1String("dangerUp")) skin(QColor(0xe5, 0x5a, 0x4f), QColor(0xc6, 0x28, 0x28), QColor(0x7f, 0x10, 0x10), 5);
    else if (look == QLatin1String("dangerDown")) skin(QColor(0xa0, 0x20, 0x20), QColor(0xc6, 0x28, 0x28), QColor(0x7f, 0x10, 0x10), 5);
    else if (look.startsWith(QLatin1String("back")) || look.startsWith(QLatin1String("fwd"))) {
        const bool back = look.startsWith(QLatin1String("back"));
        const QColor c = look.endsWith(QLatin1String("Down")) ? QColor(0x44, 0x44, 0x44) : look.endsWith(QLatin1String("Disabled")) ? QColor(0x55, 0x55, 0x55) : QColor(0x70, 0x70, 0x70);
        QPainterPath path;
        // The point of the back button takes the left 20 of its 36 pixels. The forward button has
        // none and is a plain rounded box.
        const qreal tip = back ? 20 : 0;
        if (back) {
            path.moveTo(1, s.height() / 2);
            path.lineTo(tip, 1);
            path.lineTo(s.width() - 1, 1);
            path.lineTo(s.width() - 1, s.height() - 1);
            path.lineTo(tip, s.height() - 1);
        } else {
            path.addRoundedRect(r.adjusted(1, 1, -1, -1), 5, 5);
        }
        // The arrow has five corners but four lines so far; this adds the last one, from the lower
        // shoulder to the point.
        path.closeSubpath();
        p.setPen(QPen(QColor(0x2a, 0x2a, 0x2a), 2));
        p.setBrush(vgrad(r, c.lighter(110), c.darker(110)));
        p.drawPath(path);
    } else if (look.startsWith(QLatin1String("tab"))) {
        // tabSelectedDisabled matches neither test and gets the dull green at the end.
        const QColor c = look == QLatin1String("tabDown") ? QColor(0x3a, 0x3a, 0x3a) : look == QLatin1String("tabSelected") ? accent : QColor(0x4a, 0x5a, 0x4a);
        p.fillRect(r, vgrad(r, c.lighter(115), c.darker(110)));
        p.fillRect(QRectF(0, 0, s.width(), 2), QColor(255, 255, 255, 40));
    } else if (look.startsWith(QLatin1String("item")) || look.startsWith(QLatin1String("inset"))) {
        const bool sel = look.endsWith(QLatin1String("Selected"));
        const QColor c = sel ? accent : QColor(0xf5, 0xf5, 0xf5);
        const bool inset = look.startsWith(QLatin1String("inset"));
        if (inset) {
            const bool first = look.contains(QLatin1String("First")), last = look.contains(QLatin1String("Last")), single = look.contains(QLatin1String("Single"));
            QPainterPath path;
            const qreal rad = 12;
            // An edge where the box ends gives up one pixel for the border, and an edge where the
            // next row joins on gives up none: First has room at the top, Last at the bottom and
            // Single at both.
            QRectF body = r.adjusted(1, (first || single) ? 1 : 0, -1, (last || single) ? -1 : 0);
            path.addRoundedRect(body, rad, rad);
            if (!(first || single))
                path.addRect(body.adjusted(0, 0, 0, -body.height() / 2));
            if (!(last || single))
                path.addRect(body.adjusted(0, body.height() / 2, 0, 0));
            p.setPen(QPen(QColor(0xbb, 0xbb, 0xbb), 1));
            p.setBrush(c);
            p.drawPath(path.simplified());
        } else {
            p.fillRect(r, c);
            p.fillRect(QRectF(0, s.height() - 1, s.width(), 1), QColor(0xcc, 0xcc, 0xcc));
        }
    } else if (look == QLatin1String("thumbH") || look == QLatin1String("thumbV")) {
        // Half of the shorter side gives round ends, 4 pixels for 24 x 8, so one line serves both
        // directions.
        roundRect(p, r, qMin(s.width(), s.height()) / 2, QColor(0x99, 0x99, 0x99, 200));
    } else if (look.startsWith(QLatin1String("radio"))) {
        // Selected or not, the same round well; the selected one holds a dot, a pressed
        // empty one a dim dot.
        const bool disabled = look.endsWith(QLatin1String("Disabled")), down = look.endsWith(QLatin1String("Down"));
        const bool on = look.startsWith(QLatin1String("radioOn"));
        const QColor c = disabled ? QColor(0x80, 0x80, 0x80) : accent;
        p.setPen(QPen(QColor(0x2a, 0x2a, 0x2a), 2));
        // A disabled empty button is flat grey; all the others, the disabled selected one
        // included, keep the gradient.
        p.setBrush(disabled && !on ? QBrush(QColor(0x45, 0x45, 0x45)) : QBrush(vgrad(r, QColor(0x5a, 0x5a, 0x5a), dark)));
        p.drawEllipse(r.adjusted(2, 2, -2, -2));
        if (on || down) {
            p.setPen(Qt::NoPen);
            // Here the button is selected or pressed, so not selected means pressed and empty.
            // radioOffDisabled is neither and gets no dot.
            p.setBrush(!on ? QColor(0x33, 0x33, 0x33) : down ? c.darker(120) : c);
            p.drawEllipse(r.center(), s.width() * .2, s.height() * .2);
        }
    } else if (look.startsWith(QLatin1String("slider"))) {
        // A narrow groove across the middle; the skin stretches it along its length.
        const QRectF groove(24, 24, s.width() - 48, s.height() - 48);
        if (look == QLatin1String("sliderMin"))
            roundRect(p, groove, 6, vgrad(groove, accent.lighter(130), accent.darker(110)), QPen(accent.darker(160), 1));
        else if (look == QLatin1String("sliderMax"))
            roundRect(p, groove, 6, vgrad(groove, QColor(0x22, 0x22, 0x22), QColor(0x38, 0x38, 0x38)), QPen(QColor(0x1a, 0x1a, 0x1a), 1));
        else
            roundRect(p, groove, 6, QColor(0x50, 0x50, 0x50), QPen(QColor(0x40, 0x40, 0x40), 1));
    } else if (look.startsWith(QLatin1String("check"))) {
        roundRect(p, r.adjusted(2, 2, -2, -2), 4, vgrad(r, QColor(0x5a, 0x5a, 0x5a), dark), QPen(QColor(0x2a, 0x2a, 0x2a), 2));
        // The bare word check is the empty box; every longer look of the family gets a tick,
        // coloured by its ending.
        if (look != QLatin1String("check")) {
            const QColor c = look.endsWith(QLatin1String("Disabled")) ? QColor(0x80, 0x80, 0x80) : look.endsWith(QLatin1String("Down")) ? accent.darker(120) : accent;
            glyph(p, r.adjusted(5, 5, -5, -5), QStringLiteral("tick"), c);
        }
    } else if (look == QLatin1String("pickerIcon")) {
        p.setPen(Qt::NoPen);
        p.setBrush(light);
        p.drawPolygon(QPolygonF({QPointF(s.width() * .2, s.height() * .35), QPointF(s.width() * .8, s.height() * .35), QPointF(s.width() / 2, s.height() * .7)}));
    } else if (look == QLatin1String("tick")) {
        glyph(p, r, QStringLiteral("tick"), accent);
    } else if (look == QLatin1String("searchIcon")) {
        glyph(p, r, QStringLiteral("search"), light);
    } else if (look == QLatin1String("dot") || look == QLatin1String("dotSelected")) {
        p.setPen(Qt::NoPen);
        p.setBrush(look == QLatin1String("dot") ? QColor(0x88, 0x88, 0x88) : Qt::white);
        p.drawEllipse(r.adjusted(1, 1, -1, -1));
    } else if (look == QLatin1String("header")) {
        p.fillRect(r, vgrad(r, QColor(0x5a, 0x5a, 0x5a), QColor(0x3a, 0x3a, 0x3a)));
        p.fillRect(QRectF(0, s.height() - 2, s.width(), 2), QColor(0x22, 0x22, 0x22));
    } else if (look.startsWith(QLatin1String("arrow"))) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x55, 0x55, 0x55));
        const qreal w = s.width(), h = s.height();
        // The base fills one whole edge and the tip touches the middle of the opposite one.
        // arrowRight is not tested by name: it is what remains at the end.
        QPolygonF tri = look == QLatin1String("arrowTop") ? QPolygonF({QPointF(0, h), QPointF(w / 2, 0), QPointF(w, h)})
                      : look == QLatin1String("arrowBottom") ? QPolygonF({QPointF(0, 0), QPointF(w / 2, h), QPointF(w, 0)})
                      : look == QLatin1String("arrowLeft") ? QPolygonF({QPointF(w, 0), QPointF(0, h / 2), QPointF(w, h)})
                                                           : QPolygonF({QPointF(0, 0), QPointF(w, h / 2), QPointF(0, h)});
        p.drawPolygon(tri);
    } else if (look == QLatin1String("drill")) {
        // This word stands for the chevron that points right.
        glyph(p, r, QStringLiteral("icon_menuslider_arrow"), QColor(0x99, 0x99, 0x99));
    }
}

} // namespace

// The way in for callers. A factor of 1 gives the listed size and 2 doubles it, so a 43 x 58 card
// becomes 86 x 116. A new Kind needs a case in the switch; without one the image comes back
// transparent.
QImage draw(const Picture &pic, int factor)
{
    const QSize px(pic.w * factor, pic.h * factor);
    QImage img(px, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds whatever was in memory, so it must be cleared before anything translucent
    // is painted on it.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    // The size is passed in real pixels and no scale is set on the painter, so the functions do
    // their own scaling from s.
    const QSizeF s(px);
    switch (pic.kind) {
    case Kind::CardFace: cardFace(p, s, pic.arg); break;
    case Kind::CardBack: cardBack(p, s, pic.arg.toInt()); break;
    case Kind::Felt: felt(p, s, pic.arg.toInt()); break;
    case Kind::FeltThumb:
        // The felt goes first and the white frame over it. Pen and brush are set again because
        // felt() leaves the pen of its last grain dot.
        felt(p, s, pic.arg.toInt());
        p.setPen(QPen(Qt::white, qMax(1.0, s.width() / 20)));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(QPointF(0, 0), s).adjusted(1, 1, -1, -1), s.width() * .12, s.width() * .12);
        break;
    case Kind::GameBackground: gameBackground(p, s, pic.arg); break;
    case Kind::AnimatedBackground: animatedBackground(p, s); break;
    case Kind::Button: button(p, s, pic.arg); break;
    case Kind::IconButton: iconButton(p, s, pic.arg); break;
    case Kind::Toggle: toggle(p, s, pic.arg); break;
    case Kind::Icon: icon(p, s, pic.arg); break;
    case Kind::Panel: panel(p, s, pic.arg); break;
    case Kind::Logo: logo(p, s, pic.arg); break;
    case Kind::Avatar: avatar(p, s, pic.arg); break;
    case Kind::Ball: ball(p, s, pic.arg); break;
    case Kind::Band: band(p, s, pic.arg); break;
    case Kind::Frame: frame(p, s, pic.arg); break;
    case Kind::Theme: theme(p, s, pic.arg); break;
    }
    // Finishes painting before the image is handed to the caller.
    p.end();
    return img;
}

} // namespace assetgen
