#pragma once

#include "engine/TextField.h"

// The app's text label: the engine's text field with the app's defaults. It frees
// itself as soon as it leaves the stage (also when a container above it does), so
// owners keep it in a QPointer: the pointer reads null once the label is gone.
class LumpavetaTextField : public TextField
{
    Q_OBJECT
public:
    LumpavetaTextField(int width, int height, const QString &text, const QString &fontName = QStringLiteral("Verdana"),
                       qreal fontSize = 12, quint32 color = 0, bool bold = false);
    // True once the label has left the stage and freed itself.
    bool isFreed() const { return m_freed; }

protected:
    void onRemovedFromStage() override;

private:
    bool m_freed = false;
};
