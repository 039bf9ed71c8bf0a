#pragma once

#include "engine/Image.h"
#include "engine/Quad.h"
#include "engine/TextField.h"

#include "engine/Sprite.h"

#include <QPointer>


// The offline band at the bottom of the lobby: a green bar saying that offline games do
// not count for the ranking. Under the main tab bar's layer, so online only the strip of
// its shade shows above the bar.
class OfflineMenuFooter : public Sprite
{
    Q_OBJECT
public:
    explicit OfflineMenuFooter(QGraphicsItem *parent = nullptr);
    void resize();

    TextField *label() const { return m_text; }

protected:
    void onAddedToStage() override;
    void onRemovedFromStage() override;

private:
    QPointer<Image> m_shadow;
    QPointer<Quad> m_bar;
    QPointer<TextField> m_text;
    QMetaObject::Connection m_resize;
};
