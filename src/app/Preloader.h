#pragma once

#include "engine/Sprite.h"

#include <QPointer>
#include <QSizeF>
#include <optional>

class Quad;
class Image;
class TextField;
class ProgressBar;

// The splash shown while the image and sound folders load: the green backdrop, the
// animated background, the logo, the progress bar and the version text. The pictures
// are drawn at the size and density they are shown at, again after a resize.
class Preloader : public Sprite
{
    Q_OBJECT
public:
    explicit Preloader(QGraphicsItem *parent = nullptr);
    ~Preloader() override;

    // Builds the splash and lays it out for Global::WIDTH x Global::HEIGHT.
    void init();
    // Shows the loading progress, ratio from 0 to 1. The report of 1 (loading done)
    // leaves the bar as it is.
    void setBar(double ratio);
    // Releases the pictures and removes the logo, bar and background.
    void destroy();

    // The bar's value for a ratio: ratio x 100 rounded to the nearest whole number;
    // none for the report of completion (1 or more).
    static std::optional<int> barValueFor(double ratio);

    int barValue() const { return m_barValue; }
    ProgressBar *bar() const { return m_bar; }

protected:
    void onRemovedFromStage() override;

private:
    void layout();

    Quad *m_backdrop = nullptr;
    Image *m_background = nullptr;
    Image *m_logo = nullptr;
    ProgressBar *m_bar = nullptr;
    TextField *m_version = nullptr;
    int m_barValue = 0;
    QSizeF m_backgroundSize;   // the sizes and density the pictures were drawn at
    QSizeF m_logoSize;
    qreal m_density = 0;
    QMetaObject::Connection m_resizeConnection;
};
