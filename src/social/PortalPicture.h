#pragma once

#include <QString>

// The address of a picture named in a portal record (ranking entry, friend record,
// account, chat friend): a path is put under Global::webServer, an address that
// already starts with "http://" or "https://" is kept as it is, and an empty path
// gives an empty address (the circular photo then shows its default picture and
// loads nothing).
class PortalPicture
{
public:
    PortalPicture() = delete;
    static QString address(const QString &path);
};
