#pragma once

#include <QByteArray>
#include <QString>

namespace assetgen {
// A 16-bit mono 22050 Hz WAV file of the named sound.
QByteArray synthesise(const QString &name);
}
