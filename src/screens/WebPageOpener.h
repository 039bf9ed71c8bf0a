#pragma once

#include <QString>
#include <QUrl>
#include <functional>

// Opens a web address in the system's browser. Tests put their own opener in place.
class WebPageOpener
{
public:
    WebPageOpener() = delete;

    // False when the browser could not be asked to open it.
    static bool open(const QUrl &url);

    // A web address that may be opened: http or https, with a host, nothing else.
    static bool isWebAddress(const QString &text);

    using Opener = std::function<bool(const QUrl &)>;
    // Null puts the system's browser back. Returns the previous opener.
    static Opener setOpener(Opener opener);
};
