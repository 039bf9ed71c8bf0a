/*
 * Builds the QFont from face, size and bold; colour and alignment stay out.
 */
#include "ui/TextFormat.h"

#include "engine/FontRegistry.h"

QFont TextFormat::toFont() const
{
    return FontRegistry::font(font, size, bold);
}
