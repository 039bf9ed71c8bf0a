#pragma once

#include "ui/SoftKeyboard.h"

// The platform's soft keyboard through QInputMethod; the focus is the stage scene's.
class QtSoftKeyboard : public SoftKeyboard
{
public:
    qreal keyboardHeight() const override;
    void clearFocus() override;
};
