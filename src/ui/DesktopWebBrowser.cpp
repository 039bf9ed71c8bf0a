/*
 * Hands the address to the desktop and passes its result back.
 */
#include "ui/DesktopWebBrowser.h"

#include <QDesktopServices>

bool DesktopWebBrowser::openUrl(const QUrl &address)
{
    return QDesktopServices::openUrl(address);
}
