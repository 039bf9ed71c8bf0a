#pragma once

#include "ui/WebBrowser.h"

// The desktop's browser through QDesktopServices.
class DesktopWebBrowser : public WebBrowser
{
public:
    bool openUrl(const QUrl &address) override;
};
