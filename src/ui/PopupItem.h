#pragma once

#include <QString>
#include <functional>

// One button of a popup's button row: its label, a button-factory style ("whiteButton"
// when empty) and the action a press runs before the popup closes.
struct PopupItem
{
    QString label;
    QString theme;
    std::function<void()> triggered;
};
