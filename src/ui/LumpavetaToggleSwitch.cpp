/*
 * Supplies factory buttons as thumb and track when the switch enters the stage, then rebuilds the
 * parts so that they come from these factories.
 */
#include "ui/LumpavetaToggleSwitch.h"

#include "ui/Button.h"
#include "ui/ButtonFactory.h"

LumpavetaToggleSwitch::LumpavetaToggleSwitch(QGraphicsItem *parent) : ToggleSwitch(parent) {}

void LumpavetaToggleSwitch::onAddedToStage()
{
    ToggleSwitch::onAddedToStage();
    // The parent is captured by value, so the factories keep this host until the next entry to the
    // stage replaces them.
    QGraphicsItem *host = parentItem();
    thumbFactory = [host] {
        return ButtonFactory::createButton(ButtonFactory::TOGGLE_THUMB, host, QString(), false, 40, 40);
    };
    trackFactory = [this, host] {
        return ButtonFactory::createButton(isSelected() ? ButtonFactory::TOGGLE_BG_ON : ButtonFactory::TOGGLE_BG_OFF, host,
                                           QString(), false, 40, 40);
    };
    // The stage can be entered more than once; without the flag each entry would add another
    // connection.
    if (!m_listening) {
        m_listening = true;
        connect(this, &ToggleSwitch::changed, this, [this] {
            if (track())
                ButtonFactory::changeButtonTheme(track(), isSelected() ? ButtonFactory::TOGGLE_BG_ON : ButtonFactory::TOGGLE_BG_OFF);
        });
    }
    rebuildParts();
}
