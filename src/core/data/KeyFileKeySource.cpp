/*
 * Keeps a random key as one line of base64 text in a file and hands it out as raw bytes. key()
 * answers from memory when it can, then tries readKey(), and only when the caller allows it makes
 * a new key and stores it through writeKey(). Read and write errors are logged and come back as an
 * empty array or false.
 */
#include "core/data/KeyFileKeySource.h"

#include "core/Debug.h"
#include "core/data/PasswordProtector.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sodium.h>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

KeyFileKeySource::KeyFileKeySource(const QString &path)
    : m_path(path)
{
}

QByteArray KeyFileKeySource::readKey()
{
    QFile f(m_path);
    if (!f.exists())
        return QByteArray();
#ifdef Q_OS_UNIX
    struct stat st;
    // Any group or other bit counts: 0644 & 077 gives 044, so the file is set to 0600, while 0600
    // & 077 gives 0 and is left alone.
    if (::stat(QFile::encodeName(m_path).constData(), &st) == 0 && (st.st_mode & 077) != 0) {
        Debug::print(QStringLiteral("password key: narrowing the permissions of ") + m_path);
        ::chmod(QFile::encodeName(m_path).constData(), S_IRUSR | S_IWUSR);
    }
#endif
    if (!f.open(QIODevice::ReadOnly)) {
        Debug::print(QStringLiteral("password key: cannot read ") + m_path + QStringLiteral(": ") + f.errorString());
        return QByteArray();
    }
    // trimmed() drops the newline that writeKey adds; the 32 key bytes take 44 base64 characters.
    const QByteArray decoded = QByteArray::fromBase64(f.readAll().trimmed());
    if (decoded.size() != PasswordProtector::KEY_BYTES) {
        Debug::print(QStringLiteral("password key: the key file ") + m_path + QStringLiteral(" holds no key"));
        return QByteArray();
    }
    return decoded;
}

bool KeyFileKeySource::writeKey(const QByteArray &key)
{
    const QString dir = QFileInfo(m_path).absolutePath();
    // Has to be asked before mkpath, which returns true for an existing folder as well as for a
    // new one.
    const bool folderExisted = QFileInfo::exists(dir);
    if (!QDir().mkpath(dir)) {
        Debug::print(QStringLiteral("password key: cannot create the folder ") + dir);
        return false;
    }
    const QByteArray text = key.toBase64() + '\n';
#ifdef Q_OS_UNIX
    // A folder made here for the key is the user's alone; one that was there already
    // (the home folder, when the key file is named there) keeps its permissions: the
    // file itself is readable by the user only.
    if (!folderExisted)
        ::chmod(QFile::encodeName(dir).constData(), S_IRWXU);
    const QByteArray tmp = QFile::encodeName(m_path + QStringLiteral(".new"));
    ::unlink(tmp.constData());
    // O_EXCL fails when the name exists, so the key goes only into a file created here with its
    // final mode; the unlink above clears a leftover that would block this.
    const int fd = ::open(tmp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        Debug::print(QStringLiteral("password key: cannot create ") + m_path);
        return false;
    }
    bool ok = ::write(fd, text.constData(), size_t(text.size())) == text.size();
    // fsync stands first so that it runs even after a short write. The data must be on disk before
    // rename puts the new file in place of the old one in a single step.
    ok = ::fsync(fd) == 0 && ok;
    ::close(fd);
    ok = ok && ::rename(tmp.constData(), QFile::encodeName(m_path).constData()) == 0;
    if (!ok) {
        ::unlink(tmp.constData());
        Debug::print(QStringLiteral("password key: cannot write ") + m_path);
    }
    return ok;
#else
    QFile f(m_path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        Debug::print(QStringLiteral("password key: cannot write ") + m_path + QStringLiteral(": ") + f.errorString());
        return false;
    }
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const bool ok = f.write(text) == text.size();
    f.close();
    return ok;
#endif
}

QByteArray KeyFileKeySource::key(bool create)
{
    // An empty result does not count as cached, so a call that failed is tried again the next
    // time.
    if (!m_cached.isEmpty())
        return m_cached;
    QByteArray k = readKey();
    if (k.isEmpty() && create && PasswordProtector::ensureSodium()) {
        k.resize(PasswordProtector::KEY_BYTES);
        randombytes_buf(k.data(), size_t(k.size()));
        // A key that could not be stored is dropped, because a text encrypted with it could not be
        // turned back after a restart.
        if (!writeKey(k))
            k.clear();
    }
    m_cached = k;
    return k;
}
