#pragma once

#include "ui/navigation/Screen.h"

#include "engine/Quad.h"

#include <QPointer>

// A white screen with an empty header band across the top ("blank").
class BlankScreen : public Screen
{
    Q_OBJECT
public:
    explicit BlankScreen(QGraphicsItem *parent = nullptr);
    void initialize() override;
    void relayout() override;
    Quad *header() const { return m_header; }

private:
    QPointer<Quad> m_background;
    QPointer<Quad> m_header;
};
