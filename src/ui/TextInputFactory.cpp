/*
 * Creates a text field, registers the nine-slice field look for its class and style name with the
 * theme, and then applies size, parent, password mode and pivot in that order. Without a theme the
 * field is still made, but no look is registered. The grid of the latest call stays readable
 * through currentGrid().
 */
#include "ui/TextInputFactory.h"

#include "core/Global.h"
#include "ui/LumPavetaMobileTheme.h"
#include "ui/LumpavetaTextInput.h"
#include "ui/UiAssets.h"

LumpavetaTextInput *TextInputFactory::createTextInput(const QString &textInputTheme, QGraphicsItem *container,
                                                      const QString &prompt, bool centralized, bool isPassword,
                                                      qreal width, qreal height, qreal font)
{
    Q_UNUSED(textInputTheme);
    // A factor that is not positive counts as 1. With factor 2 the stretchable centre is 40 by 20,
    // starting at (40, 40).
    const qreal tf = Global::TEXTURE_FACTOR > 0 ? Global::TEXTURE_FACTOR : 1;
    s_grid = QRectF(20 * tf, 20 * tf, 20 * tf, 10 * tf);
    auto *input = new LumpavetaTextInput;
    input->addStyleName(DEFAULT_TEXT_INPUT_THEME);
    input->setPrompt(prompt);
    if (LumPavetaMobileTheme *theme = Global::theme) {
        // Copied into the initializer, so that a later call which changes s_grid does not alter
        // the grid this one uses.
        const QRectF grid = s_grid;
        theme->setInitializerForClass(&LumpavetaTextInput::staticMetaObject, [grid](UiControl *c) {
            auto *t = static_cast<TextInput *>(c);
            const Skin field = Skin::scale9(QStringLiteral("field"), UiAssets::texture(QStringLiteral("field")), grid, 1);
            t->stateToSkin.clear();
            t->stateToSkin.setDefault(field);
            t->stateToSkin.setValue(ControlState::Focused, false, field);
            t->stateToSkin.setValue(ControlState::Disabled, false,
                                    Skin::scale9(QStringLiteral("field_down"), UiAssets::texture(QStringLiteral("field_down")), grid, 1));
            t->update();
        }, DEFAULT_TEXT_INPUT_THEME);
    }
    if (width != 0)
        input->setWidth(width);
    // The fixed size is stored before the height is applied, so that a field made
    // with both has the fixed insets and font from the start.
    if (font != -1)
        input->setForcedFontSize(font);
    if (height != 0)
        input->setHeight(height);
    if (container) {
        if (auto *s = qobject_cast<Sprite *>(container->toGraphicsObject()))
            s->addChild(input);
        else
            input->setParentItem(container);
    }
    input->setDisplayAsPassword(isPassword);
    // Comes after the sizes are set, because the pivot is computed from the width and height at
    // this moment.
    if (centralized)
        input->setPivot(input->width() / 2, input->height() / 2);
    return input;
}
