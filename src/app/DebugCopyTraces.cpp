#include "core/Debug.h"

#include <QClipboard>
#include <QGuiApplication>

// The hidden log gesture's copy of the whole log to the clipboard.
void Debug::copyTraces()
{
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        app->clipboard()->setText(traces());
}
