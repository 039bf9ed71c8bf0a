#include "app/Preloader.h"
#include "core/Global.h"
#include "engine/Image.h"
#include "engine/Stage.h"
#include "ui/LumPavetaMobileTheme.h"
#include "ui/ProgressBar.h"

#include <QGraphicsView>
#include <QOpenGLContext>
#include <QOpenGLWidget>
#include <QScreen>
#include <QtTest>

// The splash as drawn: the progress bar's fill in the pixels on each drawing path, and
// the pictures' layout at the sizes of a phone, a tablet and a desktop window.
class tst_Splash : public QObject
{
    Q_OBJECT

    // Sets the screen the way the entry object does.
    static void screen(int w, int h)
    {
        Global::WIDTH = w;
        Global::HEIGHT = h;
        Global::SCALEFACTOR = qMin(w, h) / 320.0;
        Global::TEXTURE_FACTOR = Global::SCALEFACTOR > 1 ? 2 : 1;
    }

    // Width in pixels of the bar's fill along its middle row: the run of coloured
    // pixels from its left end (the bar's own ground is grey).
    static int filledWidth(const QImage &shot, const QRect &bar)
    {
        const int y = bar.center().y();
        int filled = 0;
        for (int x = bar.left(); x <= bar.right(); ++x)
            if (shot.pixelColor(x, y).hsvSaturation() > 100)
                filled = x - bar.left() + 1;
        return filled;
    }

private slots:
    void barFillsInPixels_data()
    {
        QTest::addColumn<bool>("openGL");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<int>("percent");
        for (bool gl : {false, true})
            for (auto [ratio, percent] : {std::pair{0.0, 0}, std::pair{0.5, 50}, std::pair{0.999, 100}})
                QTest::addRow("%s %d%%", gl ? "OpenGL" : "raster", percent) << gl << ratio << percent;
    }
    void barFillsInPixels()
    {
        QFETCH(bool, openGL);
        QFETCH(double, ratio);
        QFETCH(int, percent);
        if (openGL) {
            QOpenGLContext probe;
            if (QGuiApplication::platformName() == QLatin1String("offscreen") || !probe.create())
                QSKIP("no OpenGL context here");
            qputenv("LUMPAVETA_OPENGL", "1");
        }
        screen(640, 360);
        Stage stage(640, 360);
        qunsetenv("LUMPAVETA_OPENGL");
        QCOMPARE(stage.usesOpenGL(), openGL);
        LumPavetaMobileTheme theme(nullptr, true);
        Global::theme = &theme;
        auto *splash = new Preloader;
        stage.root()->addChild(splash);
        splash->init();
        stage.view()->show();
        QCoreApplication::processEvents();
        // The bar is painted at the value before, then at this one.
        splash->setBar(ratio / 2);
        QCoreApplication::processEvents();
        splash->setBar(ratio);
        QCOMPARE(splash->barValue(), percent);
        QCoreApplication::processEvents();
        // On OpenGL, the window's pixels as the screen shows them.
        QImage shot;
        if (openGL) {
            QVERIFY(QTest::qWaitForWindowExposed(stage.view()));
            QCoreApplication::processEvents();
            shot = stage.view()->screen()->grabWindow(stage.view()->winId()).toImage();
        } else {
            shot = stage.view()->grab().toImage();
        }
        if (qEnvironmentVariableIsSet("LUMPAVETA_SAVE_SHOTS"))
            shot.save(QStringLiteral("/tmp/tst_Splash_%1_%2.png").arg(openGL ? "gl" : "raster").arg(percent));
        ProgressBar *bar = splash->bar();
        const QRect rect = bar->mapRectToScene(bar->boundingRect()).toAlignedRect().intersected(shot.rect());
        QCOMPARE(rect.width(), 320); // half the screen's width
        const int minimum = qCeil(bar->fillSkin.naturalSize().width());
        const int expected = qMax(minimum, rect.width() * percent / 100);
        const int got = filledWidth(shot, rect);
        QVERIFY2(qAbs(got - expected) <= 3, qPrintable(QStringLiteral("filled %1 px, expected %2").arg(got).arg(expected)));
        splash->destroy();
        Global::theme = nullptr;
    }

    void layoutKeepsProportions_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("960x540") << QSize(960, 540);
        QTest::newRow("480x800") << QSize(480, 800);
        QTest::newRow("1280x720") << QSize(1280, 720);
    }
    void layoutKeepsProportions()
    {
        QFETCH(QSize, size);
        screen(size.width(), size.height());
        Stage stage(size.width(), size.height());
        LumPavetaMobileTheme theme(nullptr, true);
        Global::theme = &theme;
        auto *splash = new Preloader;
        stage.root()->addChild(splash);
        splash->init();
        QList<Image *> pictures;
        for (QGraphicsItem *c : splash->childItems())
            if (auto *img = qobject_cast<Image *>(static_cast<Sprite *>(c)))
                pictures << img;
        QCOMPARE(pictures.size(), 2); // background, logo
        for (Image *img : pictures) {
            // Drawn at the size shown: one texture pixel a screen pixel, never scaled up.
            const QRectF shown = img->mapRectToScene(img->boundingRect());
            QVERIFY(qAbs(img->texture().width() - shown.width()) <= 1);
            QVERIFY(qAbs(img->texture().height() - shown.height()) <= 1);
        }
        const qreal s = Global::SCALEFACTOR;
        Image *logo = pictures.at(1);
        const QRectF logoRect = logo->mapRectToScene(logo->boundingRect());
        QCOMPARE(logoRect.size(), QSizeF(130 * s, 50 * s));
        QCOMPARE(logoRect.bottom(), size.height() / 2.0);
        QCOMPARE(logoRect.center().x(), size.width() / 2.0);
        // The wordmark stays inside the badge with a margin: along the badge's middle
        // row, the letters' dark ink keeps clear of the border on both sides.
        const QImage art = logo->texture().toImage();
        const int y = art.height() / 2, rim = qMax(3, art.height() / 12);
        int first = -1, last = -1;
        for (int x = rim; x < art.width() - rim; ++x)
            if (art.pixelColor(x, y).lightness() < 90) {
                if (first < 0)
                    first = x;
                last = x;
            }
        QVERIFY(first > 0);
        QVERIFY2(first >= art.width() * 0.06 && last <= art.width() * 0.94,
                 qPrintable(QStringLiteral("ink from %1 to %2 of %3").arg(first).arg(last).arg(art.width())));

        // A resize while loading lays everything out by the same rule.
        screen(size.height(), size.width());
        stage.dispatchResize(size.height(), size.width());
        QCOMPARE(splash->bar()->width(), size.height() / 2.0);
        QCOMPARE(splash->bar()->x(), size.height() / 4.0);
        const QRectF turned = pictures.at(0)->mapRectToScene(pictures.at(0)->boundingRect());
        QCOMPARE(turned.width(), qreal(size.height()));
        QVERIFY(qAbs(pictures.at(0)->texture().width() - turned.width()) <= 1);
        splash->destroy();
        Global::theme = nullptr;
    }
};

QTEST_MAIN(tst_Splash)
#include "tst_Splash.moc"
