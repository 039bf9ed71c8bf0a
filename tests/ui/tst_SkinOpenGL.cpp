/*
 * Paints one list of skins into a 200 by 180 target twice, once through Qt's raster painter and
 * once through an OpenGL framebuffer, and samples two pixels of each skin. Both tests take their
 * skins, places and expected colours from the same case builder, so a skin that shows another's
 * picture fails under its own name. QPixmap needs a GUI application, so the cases must be built
 * inside the test slots and not as static data.
 */
#include "ui/Skin.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLPaintDevice>
#include <QPainter>
#include <QtTest>

// Skins drawn straight through OpenGL show their own pictures: several sliced skins in
// one frame, each in its own colours, the same as the raster path draws them.
class tst_SkinOpenGL : public QObject
{
    Q_OBJECT

    // A texture with a rim of one colour around a centre of another.
    static QPixmap framed(QColor rim, QColor centre, int size = 12, int border = 4)
    {
        // With the defaults the centre is the square from 4 to 8 of a 12 pixel picture, which is
        // the QRectF(4, 4, 4, 4) grid the scale9 cases pass.
        QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
        img.fill(rim);
        QPainter p(&img);
        p.fillRect(border, border, size - 2 * border, size - 2 * border, centre);
        return QPixmap::fromImage(img);
    }

    struct Case
    {
        Skin skin;
        QRectF target;
        QColor rim, centre;
    };

    static QList<Case> cases()
    {
        const QColor red(220, 0, 0), blue(0, 0, 220), green(0, 200, 0), yellow(230, 230, 0), white(255, 255, 255),
            magenta(220, 0, 220);
        QList<Case> list;
        list << Case {Skin::scale9(QStringLiteral("a"), framed(red, blue), QRectF(4, 4, 4, 4)), QRectF(10, 10, 80, 40), red, blue};
        list << Case {Skin::scale9(QStringLiteral("b"), framed(green, yellow), QRectF(4, 4, 4, 4)), QRectF(110, 10, 80, 40), green, yellow};
        list << Case {Skin::scale3(QStringLiteral("c"), framed(magenta, white), 4, 4, true), QRectF(10, 70, 80, 12), magenta, white};
        list << Case {Skin::plain(QStringLiteral("d"), framed(blue, green)), QRectF(110, 70, 48, 48), blue, green};
        // Shares the first case's pixmap and is painted after three other pictures, so the first
        // texture has to be picked again and not just left bound.
        list << Case {Skin::scale9(QStringLiteral("a again"), list.at(0).skin.pixmap, QRectF(4, 4, 4, 4)), QRectF(10, 130, 60, 40), red, blue};
        return list;
    }

    static void paintAll(QPainter *p, const QList<Case> &list)
    {
        for (const Case &c : list)
            c.skin.paint(p, c.target);
    }

    static void checkColours(const QImage &img, const QList<Case> &list, const char *path)
    {
        for (const Case &c : list) {
            // The rim point must stay inside the 4 pixel border: for a target at x 10 it is 11.5,
            // rounded to 12, within 10 to 14.
            const QPoint rim = QPointF(c.target.left() + 1.5, c.target.center().y()).toPoint();
            const QPoint centre = c.target.center().toPoint();
            auto near = [](QColor a, QColor b) {
                // The summed channel difference must stay under 40; the closest two colours used,
                // black and green, are 200 apart.
                return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue()) < 40;
            };
            QVERIFY2(near(img.pixelColor(rim), c.rim),
                     qPrintable(QStringLiteral("%1 %2: rim %3").arg(path, c.skin.name, img.pixelColor(rim).name())));
            QVERIFY2(near(img.pixelColor(centre), c.centre),
                     qPrintable(QStringLiteral("%1 %2: centre %3").arg(path, c.skin.name, img.pixelColor(centre).name())));
        }
    }

private slots:
    void raster()
    {
        QImage img(200, 180, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::black);
        QPainter p(&img);
        paintAll(&p, cases());
        p.end();
        // This second call builds an equal list; only names, targets and colours are read from it.
        checkColours(img, cases(), "raster");
    }

    void openGL()
    {
        QOffscreenSurface surface;
        surface.create();
        QOpenGLContext context;
        if (!context.create() || !context.makeCurrent(&surface))
            QSKIP("no OpenGL context here");
        QOpenGLFramebufferObject fbo(200, 180);
        // QOpenGLPaintDevice draws into whichever framebuffer is bound, so the bind has to come
        // before the painter starts.
        QVERIFY(fbo.bind());
        QOpenGLPaintDevice device(fbo.size());
        const QList<Case> list = cases();
        // Two frames: the second one starts with the last frame's texture still bound.
        for (int frame = 0; frame < 2; ++frame) {
            QPainter p(&device);
            p.fillRect(QRect(0, 0, 200, 180), Qt::black);
            paintAll(&p, list);
        }
        const QImage img = fbo.toImage();
        // Saved before the check, so that a failing run leaves its picture too.
        if (qEnvironmentVariableIsSet("LUMPAVETA_SAVE_SHOTS"))
            img.save(QStringLiteral("/tmp/tst_SkinOpenGL.png"));
        checkColours(img, list, "OpenGL");
        context.doneCurrent();
    }
};

QTEST_MAIN(tst_SkinOpenGL)
#include "tst_SkinOpenGL.moc"
