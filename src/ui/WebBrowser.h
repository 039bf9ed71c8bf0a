#pragma once

#include <QString>
#include <QUrl>

// The system's web browser, behind an interface so that screens can be tested without
// opening one. instance() is the one in force: the desktop's (DesktopWebBrowser)
// unless a test installed another.
class WebBrowser
{
public:
    virtual ~WebBrowser();

    // Opens address in the browser; false when the system refuses or fails.
    virtual bool openUrl(const QUrl &address) = 0;

    // Opens address in the browser when it is an http:// or https:// address with a
    // host; any other address is refused (logged) without reaching the system. False
    // when refused or when the system could not open it: the caller tells the user.
    static bool navigateToURL(const QString &address);
    // Whether navigateToURL lets address through. The scheme is matched without regard
    // to case ("HTTPS://" is a web address); the text is read strictly, as navigateToURL
    // reads it.
    static bool isWebAddress(const QUrl &address);
    static bool isWebAddress(const QString &address);

    static WebBrowser *instance();
    // Installs browser (not owned) in place of the desktop's; null restores it.
    static void setInstance(WebBrowser *browser);
};
