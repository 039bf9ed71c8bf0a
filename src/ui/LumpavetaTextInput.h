#pragma once

#include "ui/TextInput.h"

// The app's text input: its insets, typing font and prompt format follow its height,
// or a fixed font size once one is given.
class LumpavetaTextInput : public TextInput
{
    Q_OBJECT
public:
    explicit LumpavetaTextInput(QGraphicsItem *parent = nullptr) : TextInput(parent) {}
    // Takes effect at the next assignment of the height; 0 counts as none.
    void setForcedFontSize(qreal font) { m_forcedFontSize = font; }
    qreal forcedFontSize() const { return m_forcedFontSize; }
    // Derives the insets and fonts from h (or the forced size), then applies h.
    void setHeight(qreal h) override;

private:
    qreal m_forcedFontSize = 0;
};
