#pragma once

#include "ui/ToggleSwitch.h"

// The side menu's toggle switch: thumb and track are factory buttons, the track's
// picture follows the selected state.
class LumpavetaToggleSwitch : public ToggleSwitch
{
    Q_OBJECT
public:
    explicit LumpavetaToggleSwitch(QGraphicsItem *parent = nullptr);

protected:
    void onAddedToStage() override;

private:
    bool m_listening = false;
};
