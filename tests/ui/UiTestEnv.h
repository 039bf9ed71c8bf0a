#pragma once

// Shared set-up of the ui tests: a stage (scene with a root sprite), a theme in
// Global::theme, and the app's scale factors.

#include "core/Global.h"
#include "engine/Sprite.h"
#include "ui/LumPavetaMobileTheme.h"
#include "ui/UiAssets.h"

#include <QGraphicsScene>
#include <QPainter>
#include <memory>

struct UiTestEnv
{
    QGraphicsScene scene;
    Sprite *root = new Sprite;
    std::unique_ptr<LumPavetaMobileTheme> theme;

    explicit UiTestEnv(double scaleFactor = 1, int textureFactor = 1, double dpi = 326, bool tablet = false,
                       int width = 480, int height = 320)
    {
        Global::SCALEFACTOR = scaleFactor;
        Global::TEXTURE_FACTOR = textureFactor;
        Global::WIDTH = width;
        Global::HEIGHT = height;
        LumPavetaMobileTheme::Device d;
        d.dpi = dpi;
        d.tablet = tablet;
        LumPavetaMobileTheme::setDeviceOverride(d);
        theme = std::make_unique<LumPavetaMobileTheme>();
        Global::theme = theme.get();
        scene.setSceneRect(0, 0, width, height);
        scene.addItem(root);
    }
    ~UiTestEnv()
    {
        Global::theme = nullptr;
        LumPavetaMobileTheme::setDeviceOverride(std::nullopt);
        delete root;
    }
    // A source of named pictures that draws a labelled block for any name.
    static void useFakePictures()
    {
        UiAssets::setSource([](const QString &name) {
            QPixmap pm(60, 60);
            pm.fill(QColor::fromHsv(int(qHash(name) % 360), 160, 220));
            return pm;
        });
    }
};
