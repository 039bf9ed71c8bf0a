/*
 * Runs the avatar views against an HTTP server inside the test process, so that arrivals, refusals
 * and cancelled requests need no outside network. The server is opened once and notes the name in
 * each request it gets; the tests compare that list to tell a new download from one that was
 * spared. The list lives as long as the test object, so a test that counts requests empties it
 * first. Server and views share one thread, hence nothing arrives until a waiting macro lets the
 * event loop run, and checks made before that see the state the call itself left.
 */
#include "UiTestEnv.h"

#include "ui/GlowAnimation.h"
#include "ui/ImageDownloader.h"
#include "ui/PhotoImageLoader.h"
#include "ui/RoundImageLoader.h"

#include <QBuffer>
#include <QHttpServer>
#include <QHttpServerResponse>
#include <QtTest>

namespace {
// A picture 80 x 40: red, green (the centred square) and blue bands.
QByteArray bandsPng()
{
    // Twice as wide as high, so a centred crop and a fit that keeps the proportions give different
    // results. The centred square covers columns 20 to 59, which is just the green band; a crop
    // that is off to one side shows red or blue.
    QImage img(80, 40, QImage::Format_ARGB32);
    img.fill(Qt::green);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 80; ++x)
            if (x < 20)
                img.setPixelColor(x, y, Qt::red);
            else if (x >= 60)
                img.setPixelColor(x, y, Qt::blue);
    // The buffer writes into this array, and the format is named because there is no file name to
    // take it from.
    QByteArray png;
    QBuffer b(&png);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    return png;
}
}

class TestAvatars : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void roundAvatar();
    void refusedAndFailedDownloads_data();
    void refusedAndFailedDownloads();
    void photoOfASeat();
    void glowSides();

private:
    // The path brings its own leading slash. The port is 0 until initTestCase() has run, so no
    // address is usable before that.
    QString url(const QString &path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path); }
    QHttpServer m_server;
    quint16 m_port = 0;
    // Names without the slash, in order of arrival, including those answered with "not found".
    QStringList m_requests;
};

void TestAvatars::initTestCase()
{
    const QByteArray png = bandsPng();
    // One route takes any single path segment. The picture is captured by value because the local
    // is gone when the requests come.
    m_server.route("/<arg>", [this, png](const QString &name, const QHttpServerRequest &) {
        m_requests << name;
        if (name == QLatin1String("photo.png") || name == QLatin1String("other.png"))
            return QHttpServerResponse("image/png", png);
        // The body passes the downloader's limit by 1024 bytes.
        if (name == QLatin1String("huge.png"))
            return QHttpServerResponse("image/png", QByteArray(ImageDownloader::MAX_BYTES + 1024, 'x'));
        // The content type still says PNG, so the refusal has to come from decoding the bytes.
        if (name == QLatin1String("garbage.png"))
            return QHttpServerResponse("image/png", QByteArray("not a picture"));
        return QHttpServerResponse(QHttpServerResponder::StatusCode::NotFound);
    });
    // No port is given, so the system picks a free one; 0 means that listening failed.
    m_port = m_server.listen(QHostAddress::LocalHost);
    QVERIFY(m_port != 0);
    UiTestEnv::useFakePictures();
}

void TestAvatars::roundAvatar()
{
    UiTestEnv env(1.5, 2);
    m_requests.clear();
    // 35 * 1.5 = 52.5, and the view drops the fraction: 52.
    auto *v = new RoundImageLoader(QString(), 35, 35);
    env.root->addChild(v);
    QCOMPARE(v->viewWidth(), 52);
    QCOMPARE(v->viewHeight(), 52);
    QCOMPARE(v->defaultPicture()->parentItem(), v->photoLayer());
    QCOMPARE(v->defaultPicture()->texture().name(), QStringLiteral("sem_foto"));
    QCOMPARE(v->defaultPicture()->width(), 52.0);
    QVERIFY(v->url().isNull());

    // Two calls for one address before the first answer must lead to a single request.
    v->loadImage(url("/photo.png"));
    v->loadImage(url("/photo.png"));
    QTRY_VERIFY(v->photo() && v->photo()->parentItem());
    QCOMPARE(m_requests, QStringList{"photo.png"});
    QVERIFY(!v->defaultPicture()->parentItem());
    QCOMPARE(v->photoLayer()->numChildren(), 1);
    // The centred square of the wide picture, cut to a circle.
    const QImage cut = v->photo()->texture().toImage();
    // The cut has the size of the view, 52 x 52, without the texture factor of 2.
    QCOMPARE(cut.size(), QSize(52, 52));
    QCOMPARE(cut.pixelColor(26, 26), QColor(Qt::green));
    // Column 3 at mid height lies 23 pixels from the centre, inside the radius of 26, so it is
    // opaque. Pure green there shows that the red band was cropped off.
    QCOMPARE(cut.pixelColor(3, 26).green(), 255);
    QCOMPARE(cut.pixelColor(3, 26).red(), 0);
    // The corner points lie about 35 and 34 pixels from the centre, outside the radius of 26.
    QCOMPARE(cut.pixelColor(1, 1).alpha(), 0);
    QCOMPARE(cut.pixelColor(50, 50).alpha(), 0);

    // A second address: the first photo leaves at once, the default does not return.
    v->loadImage(url("/other.png"));
    // No event has been handled since the call, so the old photo has to leave inside loadImage()
    // itself.
    QVERIFY(!v->photo() || !v->photo()->parentItem());
    QVERIFY(!v->defaultPicture()->parentItem());
    QTRY_VERIFY(v->photo() && v->photo()->parentItem());
    QCOMPARE(v->url(), url("/other.png"));
    QCOMPARE(m_requests.size(), 2);

    // An empty address after a request: the picture on its way never shows.
    auto *w = new RoundImageLoader(QString(), 35, 35);
    env.root->addChild(w);
    w->loadImage(url("/photo.png"));
    w->loadImage(QString());
    QVERIFY(w->url().isEmpty());
    // A download of the same picture asked for afterwards comes back: one still on its
    // way for the cancelled address would have come back first.
    ImageDownloader after;
    QSignalSpy afterDone(&after, &ImageDownloader::completed);
    after.load(url("/photo.png"));
    QTRY_COMPARE(afterDone.count(), 1);
    // One more round of events gives a late picture for the cancelled view its chance to show
    // before the check.
    QCoreApplication::processEvents();
    QVERIFY(!w->photo());
    QCOMPARE(w->defaultPicture()->parentItem(), w->photoLayer());
}

// The rows are refused for three reasons, namely size, content and HTTP status, and share one
// outcome: the default picture stays.
void TestAvatars::refusedAndFailedDownloads_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("over the size limit") << "/huge.png";
    QTest::newRow("not a picture") << "/garbage.png";
    QTest::newRow("not found") << "/missing.png";
}

void TestAvatars::refusedAndFailedDownloads()
{
    QFETCH(QString, path);
    UiTestEnv env;
    auto *v = new RoundImageLoader(url(path), 40, 40);
    env.root->addChild(v);
    // The view asks for the address first and this separate downloader second; its failure signal
    // gives the moment to look at the view.
    ImageDownloader probe;
    QSignalSpy failed(&probe, &ImageDownloader::failed);
    QSignalSpy done(&probe, &ImageDownloader::completed);
    probe.load(url(path));
    QTRY_COMPARE(failed.count(), 1);
    QCOMPARE(done.count(), 0);
    QVERIFY(!v->photo());
    QCOMPARE(v->defaultPicture()->parentItem(), v->photoLayer());
}

void TestAvatars::photoOfASeat()
{
    UiTestEnv env(1.5, 2);
    m_requests.clear();
    // With both an address and a local picture name, the local picture wins: the address stays
    // null and the default picture remains attached.
    auto *robot = new PhotoImageLoader(url("/photo.png"), 20, 20, "robot_2");
    env.root->addChild(robot);
    QCOMPARE(robot->viewWidth(), 30);
    QVERIFY(robot->url().isNull());
    QCOMPARE(robot->localPicture()->texture().name(), QStringLiteral("robot_2"));
    QCOMPARE(robot->photoLayer()->getChildIndex(robot->localPicture()), 1);
    QVERIFY(robot->defaultPicture()->parentItem());

    auto *seat = new PhotoImageLoader(url("/photo.png"), 20, 20);
    env.root->addChild(seat);
    QCOMPARE(seat->defaultPicture()->texture().name(), QStringLiteral("square_without_photo"));
    QTRY_VERIFY(!seat->defaultPicture()->parentItem());
    QVERIFY(seat->photoView()->isLoaded());
    // 20 * 1.5 = 30. The 80 x 40 picture shrinks by 30 / 80 to 30 x 15, which leaves (30 - 15) / 2
    // = 7.5 above and below.
    QCOMPARE(seat->photoView()->size(), QSizeF(30, 30));
    // The wide picture keeps its proportions inside the square.
    QCOMPARE(seat->photoView()->pictureRect(), QRectF(0, 7.5, 30, 15));
    // The robot view was given this address too, so a single entry shows that it asked for
    // nothing.
    QCOMPARE(m_requests, QStringList{"photo.png"});
    seat->loadImage(url("/photo.png"));
    QCOMPARE(m_requests.size(), 1);
    // The placeholder it took off goes with it.
    QPointer<Image> placeholder = seat->defaultPicture();
    // The placeholder has no parent item by now, so deleting the view's children would not reach
    // it; the view has to delete it itself.
    delete seat;
    QVERIFY(placeholder.isNull());

    // A failed photo leaves the default picture.
    auto *lost = new PhotoImageLoader(url("/missing.png"), 20, 20);
    env.root->addChild(lost);
    // The load has already begun, but its failure can arrive only through the event loop, so the
    // spy is still in time.
    QSignalSpy err(lost->photoView(), &ImageLoader::ioError);
    QTRY_COMPARE(err.count(), 1);
    QVERIFY(lost->defaultPicture()->parentItem());
}

// A side that is zero, negative or left out keeps its value: 100 x 60 becomes 120 x 60, then 120 x
// 80, and (-5, -5) changes nothing.
void TestAvatars::glowSides()
{
    UiTestEnv env(1, 2);
    GlowAnimation g(100, 60);
    QCOMPARE(g.size(), QSizeF(100, 60));
    QCOMPARE(g.backgroundSkin.grid, QRectF(10, 10, 70, 110));
    g.updateSize(120);
    QCOMPARE(g.size(), QSizeF(120, 60));
    g.updateSize(0, 80);
    QCOMPARE(g.size(), QSizeF(120, 80));
    g.updateSize(-5, -5);
    QCOMPARE(g.size(), QSizeF(120, 80));
}

QTEST_MAIN(TestAvatars)
#include "tst_Avatars.moc"
