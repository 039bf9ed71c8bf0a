#pragma once

#include <QApplication>

// The application object. An exception that escapes an event handler never crosses
// the event loop: it is reported as a fatal exception to analytics and the app goes on.
class LumpavetaApplication : public QApplication
{
    Q_OBJECT
public:
    LumpavetaApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // The text reported for an uncaught error.
    static void reportUncaught(const QString &text);
};
