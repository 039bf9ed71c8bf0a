/*
 * Lets only http and https addresses with a host through to the browser in force; a refusal and a
 * failed opening are both logged and reported as false.
 */
#include "ui/WebBrowser.h"

#include "core/Debug.h"
#include "ui/DesktopWebBrowser.h"

namespace {
WebBrowser *g_installed = nullptr;
}

WebBrowser::~WebBrowser() = default;

bool WebBrowser::isWebAddress(const QUrl &address)
{
    const QString scheme = address.scheme().toLower();
    return address.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !address.host().isEmpty();
}

bool WebBrowser::isWebAddress(const QString &address)
{
    return isWebAddress(QUrl(address, QUrl::StrictMode));
}

bool WebBrowser::navigateToURL(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    if (!isWebAddress(url)) {
        // The refused text can be of any length, so the log takes its first 200 characters.
        Debug::print(QStringLiteral("WebBrowser: not a web address, not opened: ") + address.left(200));
        return false;
    }
    if (!instance()->openUrl(url)) {
        Debug::print(QStringLiteral("WebBrowser: the system could not open ") + url.toDisplayString());
        return false;
    }
    return true;
}

WebBrowser *WebBrowser::instance()
{
    static DesktopWebBrowser desktop;
    return g_installed ? g_installed : &desktop;
}

void WebBrowser::setInstance(WebBrowser *browser)
{
    // The pointer is borrowed: install null before destroying the browser, or instance() would
    // return a dangling pointer.
    g_installed = browser;
}
