#pragma once

#include "AssetTable.h"

#include <QImage>

namespace assetgen {
// Draws one picture at factor (1 or 2): a w*factor by h*factor ARGB image.
QImage draw(const Picture &p, int factor);
}
