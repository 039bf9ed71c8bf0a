#pragma once

// What a social-screen test stands on: a loopback portal as Global::webServer with a
// virtual scheduler (FakePortalEnvironment), a stage of the given size with the theme,
// the generated pictures when the build tree has them, and a way to save the stage as
// a PNG (under LUMPAVETA_TEST_BINARY_DIR/social-shots).

#include "FakePortalEnvironment.h"
#include "core/Global.h"
#include "engine/AssetManager.h"
#include "engine/Stage.h"
#include "ui/LumPavetaMobileTheme.h"
#include "ui/UiAssets.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <memory>

struct SocialStage
{
    FakePortalEnvironment env;
    std::unique_ptr<Stage> stage;
    std::unique_ptr<LumPavetaMobileTheme> theme;
    std::unique_ptr<AssetManager> assets;

    explicit SocialStage(int width = 480, int height = 800, const QString &appKey = QStringLiteral("BFS"))
        : env(appKey)
    {
        Global::WIDTH = width;
        Global::HEIGHT = height;
        Global::SCALEFACTOR = std::min(width, height) / 320.0;
        Global::TEXTURE_FACTOR = Global::SCALEFACTOR > 1 ? 2 : 1;
        const QString bin = qEnvironmentVariable("LUMPAVETA_TEST_BINARY_DIR");
        if (!bin.isEmpty() && QDir(bin + "/assets/images/2x").exists()) {
            AssetManager::setAssetsRoot(bin + "/assets");
            assets = std::make_unique<AssetManager>(2);
            Global::assetManager = assets.get();
            assets->enqueueImages();
            assets->loadQueue([](double) {});
            env.vs->runUntilIdle();
        }
        LumPavetaMobileTheme::Device d;
        d.dpi = 326;
        LumPavetaMobileTheme::setDeviceOverride(d);
        theme = std::make_unique<LumPavetaMobileTheme>();
        Global::theme = theme.get();
        stage = std::make_unique<Stage>(width, height);
    }
    ~SocialStage()
    {
        stage.reset();
        Global::theme = nullptr;
        theme.reset();
        LumPavetaMobileTheme::setDeviceOverride(std::nullopt);
        Global::assetManager = nullptr;
        assets.reset();
        AssetManager::setAssetsRoot(QString());
    }

    // Saves the stage as <name>.png; the path, or empty when there is no build tree.
    QString shot(const QString &name) const
    {
        const QString bin = qEnvironmentVariable("LUMPAVETA_TEST_BINARY_DIR");
        if (bin.isEmpty())
            return QString();
        const QString dir = bin + "/social-shots";
        QDir().mkpath(dir);
        QImage img(Global::WIDTH, Global::HEIGHT, QImage::Format_ARGB32);
        img.fill(QColor(0x33, 0x33, 0x33));
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        stage->scene()->render(&p, QRectF(), QRectF(0, 0, Global::WIDTH, Global::HEIGHT));
        p.end();
        const QString path = dir + "/" + name + ".png";
        return img.save(path) ? path : QString();
    }
};
