#include "game/TextFilter.h"

void TextFilter::loadXML(std::function<void()> callback)
{
    // The embedded list arrives with the table chat; until then it is empty.
    loaded = true;
    if (callback)
        callback();
}
