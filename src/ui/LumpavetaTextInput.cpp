/*
 * Recomputes insets, typing font and prompt font at each assignment of the height, before the base
 * class applies that height.
 */
#include "ui/LumpavetaTextInput.h"

#include "ui/LumPavetaMobileTheme.h"

void LumpavetaTextInput::setHeight(qreal h)
{
    TextFormat typing = editorFormat();
    if (m_forcedFontSize > 0) {
        const qreal f = m_forcedFontSize;
        padding = QMarginsF(f, f, f, f);
        typing.size = f;
        promptFormat = TextFormat(QStringLiteral("SourceSansPro"), f, LumPavetaMobileTheme::LIGHT_TEXT_COLOR, true);
        setMultiline(true);
    } else {
        // A height of 100 gives a top inset of 18, side insets of 25 and fonts of size 50; the
        // bottom inset stays as it was.
        padding.setTop(0.18 * h);
        padding.setLeft(0.25 * h);
        padding.setRight(0.25 * h);
        typing.size = 0.5 * h;
        promptFormat = TextFormat(QStringLiteral("SourceSansPro"), 0.5 * h, LumPavetaMobileTheme::LIGHT_TEXT_COLOR, true);
    }
    setEditorFormat(typing);
    TextInput::setHeight(h);
    invalidate();
    validate();
}
