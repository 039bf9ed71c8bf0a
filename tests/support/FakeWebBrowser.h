#pragma once

#include "ui/WebBrowser.h"

#include <QList>

// A browser that records the addresses it was asked to open and answers as the test
// says. Installed while it lives.
class FakeWebBrowser : public WebBrowser
{
public:
    FakeWebBrowser() { WebBrowser::setInstance(this); }
    ~FakeWebBrowser() override { WebBrowser::setInstance(nullptr); }
    bool openUrl(const QUrl &address) override
    {
        opened << address;
        return answer;
    }

    QList<QUrl> opened;
    bool answer = true;
};
