#include "ui/LumpavetaTextField.h"

LumpavetaTextField::LumpavetaTextField(int width, int height, const QString &text, const QString &fontName,
                                       qreal fontSize, quint32 color, bool bold)
    : TextField(width, height, text, fontName, fontSize, QColor::fromRgb(color & 0xFFFFFF), bold)
{
}

void LumpavetaTextField::onRemovedFromStage()
{
    TextField::onRemovedFromStage();
    if (m_freed)
        return;
    m_freed = true;
    // This runs while the scene takes the tree apart: leave the tree alone now and
    // free the label once control returns to the event loop.
    setVisible(false);
    setText(QString());
    deleteLater();
}
