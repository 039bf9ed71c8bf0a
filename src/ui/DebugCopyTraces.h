#pragma once

#include <QString>

// The log copy of the hidden log gesture: a short "Log" notice and the log on the
// clipboard. install() hands it to Debug as its copy hook.
class DebugCopyTraces
{
public:
    DebugCopyTraces() = delete;

    static void install();
    static void copy(const QString &traces);
};
