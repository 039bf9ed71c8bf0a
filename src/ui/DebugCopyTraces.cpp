#include "core/Debug.h"

#include "ui/AutoClosePopup.h"

#include <QClipboard>
#include <QGuiApplication>

// The log copy: a short "Log" notice and the whole log of the run on the clipboard.
void Debug::copyTraces()
{
    AutoClosePopup::show(QStringLiteral("Log"), 300);
    if (QClipboard *c = QGuiApplication::clipboard())
        c->setText(traces());
}
