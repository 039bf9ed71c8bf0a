#pragma once

#include <QStringList>
#include <functional>

// The table chat's word list. This holds only its loading for now; the filtering
// itself comes with the table chat.
class TextFilter
{
public:
    static inline bool loaded = false;
    static inline QStringList badwords;
    static inline QStringList whitelist;
    // Parses the embedded list on the first call, then calls callback at once.
    static void loadXML(std::function<void()> callback);
};
