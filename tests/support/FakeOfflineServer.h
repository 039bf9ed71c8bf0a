#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <functional>

#include "net/LocalServerEndpoint.h"

// A small stand-in for the offline server: answers a few operations through the same
// name table the real one fills, records every call, and lets a test add behaviour to an
// operation (for example calling the facade back, as the real one does).
//
// Installed for a scope: `FakeOfflineServer fake; LocalServerEndpoint::ScopedEndpoint on(&fake);`
class FakeOfflineServer : public LocalServerEndpoint
{
public:
    struct Call {
        QString operation;
        QVariantList args;
    };

    FakeOfflineServer();

    // Runs after the operation has been recorded and before it answers.
    void onCall(const QString &operation, std::function<void(const QVariantList &args)> fn);
    // The answer of an operation that declares a result (the defaults mirror the real one).
    void setAnswer(const QString &operation, const QVariant &value);

    const QList<Call> &calls() const { return m_calls; }
    QStringList operations() const;
    QList<Call> callsOf(const QString &operation) const;
    void clearCalls() { m_calls.clear(); }

private:
    void addAnswering(const QString &name, QVariant defaultAnswer);
    void addVoid(const QString &name);

    QList<Call> m_calls;
    QHash<QString, std::function<void(const QVariantList &)>> m_hooks;
    QHash<QString, QVariant> m_answers;
};
