#pragma once

// Shared set-up of the table tests: virtual time, a stage of a given size with the
// app's scale factors, a theme, an open store, and an asset manager holding a small
// picture for every name the table asks for (each named, so a test can tell which).

#include "core/Global.h"
#include "core/Scheduler.h"
#include "core/SharedObjectManager.h"
#include "engine/AssetManager.h"
#include "engine/Juggler.h"
#include "engine/Stage.h"
#include "engine/Texture.h"
#include "ui/LumPavetaMobileTheme.h"

#include <QCoreApplication>
#include <QImage>
#include <QTcpServer>
#include <QTemporaryDir>
#include <memory>

class NamedTextureAssets : public AssetManager
{
public:
    NamedTextureAssets() : AssetManager(1) {}
};

struct TableTestEnv
{
    ScopedVirtualScheduler vs;
    // A store of the test's own, so that tests running at the same time never share one.
    QTemporaryDir storeDir;
    std::unique_ptr<LumPavetaMobileTheme> theme;
    std::unique_ptr<Stage> stage;
    std::unique_ptr<AssetManager> assets;
    // The portal address while the test runs: a loopback port where nothing listens,
    // so that nothing a table asks of the portal leaves the machine.
    QString previousWebServer = Global::webServer;

    explicit TableTestEnv(int width = 320, int height = 480, double scaleFactor = 1)
    {
        Global::webServer = QStringLiteral("http://127.0.0.1:%1/").arg(unusedLoopbackPort());
        Global::WIDTH = width;
        Global::HEIGHT = height;
        Global::SCALEFACTOR = scaleFactor;
        Global::TEXTURE_FACTOR = scaleFactor > 1 ? 2 : 1;
        SharedObjectManager::setup(storeDir.path());
        LumPavetaMobileTheme::Device d;
        d.dpi = 326;
        LumPavetaMobileTheme::setDeviceOverride(d);
        theme = std::make_unique<LumPavetaMobileTheme>();
        Global::theme = theme.get();
        stage = std::make_unique<Stage>(width, height);
        assets = std::make_unique<AssetManager>(Global::TEXTURE_FACTOR);
        Global::assetManager = assets.get();
    }
    // Loads the generated pictures of the build (the table as a player sees it).
    void loadGeneratedPictures()
    {
        assets->enqueueImages();
        bool done = false;
        assets->loadQueue([&](double r) { done = r >= 1; });
        while (!done && vs->runNext()) {
        }
    }
    ~TableTestEnv()
    {
        Global::assetManager = nullptr;
        stage.reset();
        flush();
        Global::theme = nullptr;
        theme.reset();
        SharedObjectManager::close();
        LumPavetaMobileTheme::setDeviceOverride(std::nullopt);
        Global::webServer = previousWebServer;
    }
    static quint16 unusedLoopbackPort()
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        return probe.serverPort();
    }
    // A picture of the given name (a plain block of card size).
    void addPicture(const QString &name, int w = 43, int h = 58)
    {
        QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::gray);
        assets->addTexture(name, Texture::fromImage(img, name));
    }
    static void flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    Sprite *root() const { return stage->root(); }
};
