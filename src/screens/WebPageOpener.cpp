/*
 * Passes an address to a replaceable opener function, or to the system's browser when none is set,
 * and tests whether a text is a full web address.
 */
#include "screens/WebPageOpener.h"

#include "core/Debug.h"

#include <QDesktopServices>

namespace {
WebPageOpener::Opener &opener()
{
    static WebPageOpener::Opener fn;
    return fn;
}
} // namespace

bool WebPageOpener::isWebAddress(const QString &text)
{
    if (!text.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        && !text.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return false;
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty();
}

bool WebPageOpener::open(const QUrl &url)
{
    // User name and password are cut from the address before it is logged.
    Debug::print(QStringLiteral("WebPageOpener: ") + url.toString(QUrl::RemoveUserInfo));
    if (opener())
        return opener()(url);
    return QDesktopServices::openUrl(url);
}

WebPageOpener::Opener WebPageOpener::setOpener(Opener fn)
{
    Opener previous = opener();
    opener() = std::move(fn);
    return previous;
}
