/*
 * Hands out the installed keyboard if there is one, otherwise a single platform keyboard built on
 * first use.
 */
#include "ui/SoftKeyboard.h"

#include "ui/QtSoftKeyboard.h"

namespace {
SoftKeyboard *g_installed = nullptr;
}

SoftKeyboard::~SoftKeyboard() = default;

SoftKeyboard *SoftKeyboard::instance()
{
    static QtSoftKeyboard platform;
    return g_installed ? g_installed : &platform;
}

void SoftKeyboard::setInstance(SoftKeyboard *keyboard)
{
    g_installed = keyboard;
}
