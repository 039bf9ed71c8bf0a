#pragma once

#include "ui/SoftKeyboard.h"

// A soft keyboard whose height the test sets; counts the focus clearings. Installed
// while it lives.
class FakeSoftKeyboard : public SoftKeyboard
{
public:
    FakeSoftKeyboard() { SoftKeyboard::setInstance(this); }
    ~FakeSoftKeyboard() override { SoftKeyboard::setInstance(nullptr); }
    qreal keyboardHeight() const override { return height; }
    void clearFocus() override { ++focusClears; }

    qreal height = 0;
    int focusClears = 0;
};
