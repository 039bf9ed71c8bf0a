#pragma once

#include <QtGlobal>

// The device's soft keyboard and keyboard focus, behind an interface so that screens
// can be tested without a platform input method. instance() is the one in force: the
// platform's (QtSoftKeyboard) unless a test installed another.
class SoftKeyboard
{
public:
    virtual ~SoftKeyboard();

    // Height in stage pixels that the open soft keyboard covers at the bottom of the
    // screen; 0 while it is closed or on a device without one.
    virtual qreal keyboardHeight() const = 0;
    // Takes the keyboard focus away from every text input, which closes the soft
    // keyboard.
    virtual void clearFocus() = 0;

    static SoftKeyboard *instance();
    // Installs keyboard (not owned) in place of the platform's; null restores it.
    static void setInstance(SoftKeyboard *keyboard);
};
