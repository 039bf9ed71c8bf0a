#pragma once

#include <QVariant>
#include <functional>

// The reply handler of one remote call on a game connection: a result callback and an
// optional status callback (the error answer of the server). Both stay readable, so the
// connection can call the result callback itself, also when a call is answered by the
// offline server instead of the network.
class ServerResponder
{
public:
    using ResultFn = std::function<void(const QVariant &result)>;
    using StatusFn = std::function<void(const QVariant &status)>;

    ServerResponder() = default;
    explicit ServerResponder(ResultFn result, StatusFn status = {})
        : m_result(std::move(result)), m_status(std::move(status)) {}

    const ResultFn &result() const { return m_result; }
    const StatusFn &status() const { return m_status; }
    bool hasResult() const { return bool(m_result); }
    bool hasStatus() const { return bool(m_status); }

    void callResult(const QVariant &v) const { if (m_result) m_result(v); }
    void callStatus(const QVariant &v) const { if (m_status) m_status(v); }

private:
    ResultFn m_result;
    StatusFn m_status;
};
