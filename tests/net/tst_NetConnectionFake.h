/*
 * Stands in for the network link so a test can drive both ends of it. Calls made through the
 * transport pile up in a list with their callbacks, and the test side answers them by index,
 * raises statuses or makes calls as the server. Each live fake is in one shared registry, which
 * the scope guard searches once its factory has replaced the previous one.
 */
#pragma once

// A scriptable in-memory transport for the connection and facade tests: records what is
// sent, lets the test answer calls, raise statuses and make calls of the server.

#include <QList>
#include <QPointer>

#include "net/RpcTransport.h"
#include "net/RpcTransportFactory.h"

class FakeTransport : public RpcTransport
{
public:
    struct Sent {
        QString command;
        QVariantList args;
        bool withReply = false;
        ResultFn onResult;
        ErrorFn onError;
    };

    explicit FakeTransport(QObject *parent) : RpcTransport(parent) { all().append(this); }
    ~FakeTransport() override { all().removeOne(this); }

    // Only records the attempt: the link stays closed until the test raises ConnectSuccess.
    void connectTo(const QString &url, const QVariantList &args) override
    {
        m_url = url;
        connectArgs = args;
        ++connectCount;
    }
    void callWithReply(const QString &command, ResultFn onResult, ErrorFn onError, const QVariantList &args) override
    {
        sent.append({command, args, true, std::move(onResult), std::move(onError)});
    }
    void callNoReply(const QString &command, const QVariantList &args) override
    {
        sent.append({command, args, false, {}, {}});
    }
    // Entries stay in the list with empty callbacks, so commands() and indexOf() still see them.
    // Closing twice counts 2 but emits Closed at most once, because m_open is cleared before the
    // signal.
    void close() override
    {
        ++closeCount;
        // Like the real link: pending answers are dropped with the connection.
        for (Sent &s : sent)
            s.onResult = {}, s.onError = {};
        if (m_open) {
            m_open = false;
            if (closeEmitsStatus)
                emit status(NetStatus::Closed, {});
        }
    }
    bool isConnected() const override { return m_open; }
    QString uri() const override { return m_url; }

    // Test side.
    void raise(NetStatus role)
    {
        if (role == NetStatus::ConnectSuccess)
            m_open = true;
        else if (role != NetStatus::NetworkChange)
            m_open = false;
        emit status(role, {});
    }
    // The index must exist, so check indexOf() for -1 first. The callback is copied because
    // running it may append to the list or close the link.
    void reply(int index, const QVariantList &values)
    {
        auto fn = sent[index].onResult;
        if (fn)
            fn(values);
    }
    void serverCalls(const QString &name, const QVariantList &args) { deliverClientCall(name, args); }
    QStringList commands() const
    {
        QStringList out;
        for (const Sent &s : sent)
            out << s.command;
        return out;
    }
    // Searches from the end, so a repeated command yields its newest call.
    int indexOf(const QString &command) const
    {
        for (int i = sent.size() - 1; i >= 0; --i)
            if (sent[i].command == command)
                return i;
        return -1;
    }

    static QList<FakeTransport *> &all()
    {
        static QList<FakeTransport *> list;
        return list;
    }

    QVariantList connectArgs;
    QList<Sent> sent;
    int connectCount = 0;
    int closeCount = 0;
    bool closeEmitsStatus = true;

private:
    QString m_url;
    bool m_open = false;
};

// Makes every new connection use a FakeTransport for the scope.
class ScopedFakeTransports
{
public:
    ScopedFakeTransports()
    {
        m_previous = RpcTransportFactory::setFactory([](QObject *parent) -> RpcTransport * { return new FakeTransport(parent); });
    }
    ~ScopedFakeTransports() { RpcTransportFactory::setFactory(m_previous); }
    FakeTransport *last() const { return FakeTransport::all().isEmpty() ? nullptr : FakeTransport::all().last(); }
    // Returns the oldest live match; a fake has an empty url until connectTo().
    FakeTransport *forUrl(const QString &url) const
    {
        for (FakeTransport *t : FakeTransport::all())
            if (t->uri() == url)
                return t;
        return nullptr;
    }

private:
    RpcTransportFactory::Factory m_previous;
};
