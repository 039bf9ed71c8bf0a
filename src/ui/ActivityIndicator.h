#pragma once

#include "engine/Sprite.h"

#include <QPointer>

#include "engine/Image.h"
#include "engine/Quad.h"
#include "engine/Tween.h"

// The loading overlay: a dim over the whole screen with a turning picture at its
// centre, on the popup layer. One is shown at a time.
class ActivityIndicator : public Sprite
{
    Q_OBJECT
public:
    ActivityIndicator();
    ~ActivityIndicator() override;

    static void showActivityIndicator();
    static void hideActivityIndicator();
    static ActivityIndicator *current() { return s_current; }

    Quad *dim() const { return m_dim; }
    Image *picture() const { return m_picture; }
    Tween *tween() const { return m_tween; }
    // The turning picture, drawn by the app itself.
    static QPixmap loadingPicture();

protected:
    void onRemovedFromStage() override;

private:
    void layout();
    static inline QPointer<ActivityIndicator> s_current;
    QPointer<Quad> m_dim;
    QPointer<Image> m_picture;
    QPointer<Tween> m_tween;
    QMetaObject::Connection m_resize;
};
