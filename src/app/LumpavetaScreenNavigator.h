#pragma once

#include "ui/navigation/ScreenNavigator.h"

// The app's navigator: every change of screen is reported as a screen view and
// remembers the id that was active when it began (a request for the screen already
// shown keeps it and changes nothing).
class LumpavetaScreenNavigator : public ScreenNavigator
{
    Q_OBJECT
public:
    explicit LumpavetaScreenNavigator(QGraphicsItem *parent = nullptr);

    Screen *showScreen(const QString &id, const QVariant &parameters = QVariant()) override;

    // The id of the screen that was active when the last change of screen began (null
    // at start).
    QString previousId;
};
