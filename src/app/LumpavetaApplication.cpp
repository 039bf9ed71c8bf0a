/*
 * Wraps Qt's delivery of each event in a catch, so a throwing handler loses only its own event.
 */
#include "app/LumpavetaApplication.h"

#include "net/services/AnalyticsManager.h"

#include <exception>

LumpavetaApplication::LumpavetaApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool LumpavetaApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        reportUncaught(QString::fromUtf8(e.what()));
    } catch (...) {
        reportUncaught(QStringLiteral("erro desconhecido"));
    }
    // Reached only after an exception: the event counts as not handled.
    return false;
}

void LumpavetaApplication::reportUncaught(const QString &text)
{
    AnalyticsManager::handleErrors(text);
}
