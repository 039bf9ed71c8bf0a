#pragma once

#include "engine/Sprite.h"

#include <functional>

class Button;
class Image;
class PersonalizeTableSettings;
class Quad;
class Scale9Image;
class TextField;
class SoundSettings;
class SpeedSettings;

// The in-match settings panel: it slides in from the right with the sound row, the
// animation speed row, the card-back and table pickers and "Abandonar jogo". Every
// choice is stored and applied at once.
class TableSettings : public Sprite
{
    Q_OBJECT

public:
    TableSettings(QGraphicsItem *parent = nullptr);

    void showMe();
    void hideMe();
    bool isOpen() const { return open; }
    PersonalizeTableSettings *personalizeTableSettings = nullptr;
    SoundSettings *soundSettings = nullptr;
    SpeedSettings *speedSettings = nullptr;
    Button *leaveButton = nullptr;
    // The leave button's action (the table screen's question before leaving).
    std::function<void()> onLeave;
    // The panel's width for the current orientation.
    qreal panelWidth() const;
    void layout();
    // The transparent area that takes taps beside the open panel.
    Quad *tapOutside() const { return outside; }

private:
    Quad *outside = nullptr;
    Scale9Image *background = nullptr;
    Scale9Image *titleBar = nullptr;
    TextField *titleText = nullptr;
    Image *leaveIcon = nullptr;
    bool open = false;
    void slideTo(qreal x);
};
