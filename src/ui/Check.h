#pragma once

#include "ui/Button.h"

// A check box: a toggle button whose icon shows the selection.
class Check : public Button
{
    Q_OBJECT
public:
    explicit Check(QGraphicsItem *parent = nullptr) : Button(parent) { isToggle = true; horizontalAlign = AlignLeft; }
};
