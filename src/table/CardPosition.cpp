/*
 * Builds a card's place from fractional coordinates, cutting 12.9 to 12 and -12.9 to -12.
 */
#include "table/CardPosition.h"

#include <cmath>
#include <limits>

namespace {
int cut(double v)
{
    // Converting NaN or an out-of-range double to int is undefined, hence 0 here and the limits
    // below.
    if (!std::isfinite(v))
        return 0;
    const double t = std::trunc(v);
    if (t > double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (t < double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(t);
}
} // namespace

CardPosition::CardPosition(double x_, double y_, double rotation_, double scale_, double alpha_)
    : x(cut(x_)), y(cut(y_)), rotation(rotation_), scale(scale_), alpha(alpha_)
{
}
