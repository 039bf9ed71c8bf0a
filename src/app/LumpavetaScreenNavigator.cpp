#include "app/LumpavetaScreenNavigator.h"

#include "net/services/AnalyticsManager.h"

LumpavetaScreenNavigator::LumpavetaScreenNavigator(QGraphicsItem *parent) : ScreenNavigator(parent) {}

Screen *LumpavetaScreenNavigator::showScreen(const QString &id, const QVariant &parameters)
{
    if (activeScreen() && id == activeScreenID())
        return activeScreen();
    // Screens are not cached: the navigator disposes the one left (deferred), which
    // is this runtime's counterpart of asking for a collection at every change.
    AnalyticsManager::openScreen(id);
    previousId = activeScreenID();
    return ScreenNavigator::showScreen(id, parameters);
}
