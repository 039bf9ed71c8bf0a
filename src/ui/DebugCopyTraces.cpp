/*
 * Once install() has registered the hook, copied debug traces go to the system clipboard and a
 * "Log" popup appears.
 */
#include "ui/DebugCopyTraces.h"

#include "core/Debug.h"
#include "ui/AutoClosePopup.h"

#include <QClipboard>
#include <QGuiApplication>

void DebugCopyTraces::install()
{
    Debug::setCopyTracesHook(&DebugCopyTraces::copy);
}

void DebugCopyTraces::copy(const QString &traces)
{
    AutoClosePopup::show(QStringLiteral("Log"), 300);
    if (QClipboard *c = QGuiApplication::clipboard())
        c->setText(traces);
}
