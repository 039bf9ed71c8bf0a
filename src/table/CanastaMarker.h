#pragma once

#include "engine/Image.h"
#include "engine/Sprite.h"
#include "engine/TextField.h"

#include <QPointer>

class Image;
class TextField;
class Tween;

// The band under a meld's row of cards that names its canasta kind ("SUJA", "LIMPA",
// "MEIA REAL", "REAL"). A change of kind wipes the band in from the left and, for the
// clean kinds, stamps the title onto it with a shadow and the stamp sounds. Its
// animations and timers belong to the band and end with it.
class CanastaMarker : public Sprite
{
    Q_OBJECT
public:
    explicit CanastaMarker(QGraphicsItem *parent = nullptr);

    // Rebuilds the band for the kind (none: empty) at the meld's width and scale.
    void update(const QString &kind, int width, double scale);

    QString type;
    bool completed() const { return m_completed; }
    TextField *titleLabel() const { return m_title; }
    Image *bandPicture() const { return m_band; }

    static QString bandText(const QString &kind);

private:
    void stopAnimations();
    void finishAnimation();
    bool m_completed = true;
    Sprite *m_lower = nullptr;
    Sprite *m_upper = nullptr;
    QPointer<Sprite> m_group;
    QPointer<TextField> m_title;
    QPointer<Image> m_band;
    QPointer<Image> m_shadow;
};
