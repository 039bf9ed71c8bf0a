/*
 * Wraps the asynchronous QtKeychain jobs in blocking calls. key() looks for the entry with read(),
 * makes a new key and stores it with write() when the entry is missing and creation is allowed,
 * and keeps the result in m_cached. Both run their job through runJob(), which spins a local event
 * loop with a time limit, so other events, except user input, are still handled while the caller
 * waits.
 */
#include "core/data/KeychainKeySource.h"

#include "core/Debug.h"
#include "core/Scheduler.h"
#include "core/data/PasswordProtector.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QObject>

#include <qt6keychain/keychain.h>
#include <sodium.h>

namespace {
// Runs a keychain job to its end, or until waitMs have passed.
bool runJob(QKeychain::Job *job, int waitMs)
{
    if (!QCoreApplication::instance())
        return false;
    QEventLoop loop;
    bool done = false;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&] {
        done = true;
        loop.quit();
    });
    QObject guard;
    Scheduler::after(&guard, waitMs, [&] { loop.quit(); });
    job->start();
    // The job may finish inside start(). Calling quit() on a loop that is not running has no
    // effect, so exec() would then wait out the whole limit.
    if (!done)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    // The timer's lambda refers to the local loop, so it must not outlive this call.
    Scheduler::instance()->cancelAll(&guard);
    return done;
}
} // namespace

KeychainKeySource::KeychainKeySource(int waitMs)
    : m_waitMs(waitMs)
{
}

bool KeychainKeySource::plausible()
{
#if defined(Q_OS_LINUX) || defined(Q_OS_FREEBSD)
    return !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS");
#else
    return true;
#endif
}

KeychainKeySource::Outcome KeychainKeySource::read(QByteArray &key)
{
    auto *job = new QKeychain::ReadPasswordJob(SERVICE);
    // Without auto-delete the job outlives its finished signal, so its error and data can still be
    // read; deleteLater below releases it.
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->setKey(ENTRY);
    const bool done = runJob(job, m_waitMs);
    Outcome outcome = Outcome::Failed;
    if (done && job->error() == QKeychain::NoError) {
        key = QByteArray::fromBase64(job->binaryData());
        // An entry of the wrong length counts as Failed, not NotFound, so key() does not overwrite
        // it with a new key.
        outcome = key.size() == PasswordProtector::KEY_BYTES ? Outcome::Found : Outcome::Failed;
    } else if (done && job->error() == QKeychain::EntryNotFound) {
        outcome = Outcome::NotFound;
    } else {
        Debug::print(QStringLiteral("password key: the keychain does not answer: ") + (done ? job->errorString() : QStringLiteral("no answer")));
    }
    job->deleteLater();
    return outcome;
}

bool KeychainKeySource::write(const QByteArray &key)
{
    auto *job = new QKeychain::WritePasswordJob(SERVICE);
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->setKey(ENTRY);
    job->setBinaryData(key.toBase64());
    const bool ok = runJob(job, m_waitMs) && job->error() == QKeychain::NoError;
    if (!ok)
        Debug::print(QStringLiteral("password key: the keychain refused the key"));
    job->deleteLater();
    return ok;
}

QByteArray KeychainKeySource::key(bool create)
{
    if (!m_cached.isEmpty() || m_unavailable)
        return m_cached;
    QByteArray k;
    switch (read(k)) {
    case Outcome::Found:
        m_cached = k;
        break;
    case Outcome::NotFound:
        // With create false, a missing entry leaves m_unavailable unset, so a later key(true) can
        // still make the key.
        if (create && PasswordProtector::ensureSodium()) {
            k.resize(PasswordProtector::KEY_BYTES);
            randombytes_buf(k.data(), size_t(k.size()));
            // The key is handed out only once the keychain has accepted it. A refusal switches the
            // source off and gives an empty result, on which PasswordProtector::protect() moves to
            // the next source.
            if (write(k))
                m_cached = k;
            else
                m_unavailable = true;
        }
        break;
    case Outcome::Failed:
        m_unavailable = true;
        break;
    }
    return m_cached;
}
