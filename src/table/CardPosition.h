#pragma once

// Where a card goes: the place of its centre in its container (whole numbers, cut
// toward zero when the record is built), its turn in radians, its scale and opacity.
class CardPosition
{
public:
    CardPosition(double x = 0, double y = 0, double rotation = 0, double scale = 1, double alpha = 1);

    int x = 0;
    int y = 0;
    double rotation = 0;
    double scale = 1;
    double alpha = 1;
};
