/*
 * Keeps the app's values in one in-memory map and mirrors it to a single file. setup() replaces
 * the shared state and fills the map through load(), which checks the file's structure before
 * decoding it; setData() changes the map and has save() rewrite the whole file. The map is what
 * getData() answers from, so a failed write does not undo a change. setup() has to come before the
 * first write, since it starts from a blank state and drops whatever was set earlier.
 */
#include "core/SharedObjectManager.h"

#include "core/Debug.h"
#include "core/Settings.h"

#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {
constexpr quint32 kMagic = 0x4C505354; // "LPST"
constexpr quint32 kVersion = 1;
// Pinned so that the encoding does not change with the Qt version the app is built with; load()
// and save() must both set it.
constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_6_4;

// Decides whether a value may enter the store, looking into lists, maps and hashes, since one
// unsuitable element deep inside is enough to refuse the whole value. A type added here also needs
// a case in checkValue(), or the file holding it is rejected on reading.
bool storable(const QVariant &v, int depth = 0)
{
    if (depth > 64)
        return false;
    switch (v.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QStringList:
    case QMetaType::QDateTime:
    case QMetaType::QDate:
    case QMetaType::QTime:
        return true;
    case QMetaType::QVariantList:
        for (const QVariant &e : v.toList()) {
            if (!storable(e, depth + 1))
                return false;
        }
        return true;
    case QMetaType::QVariantMap:
        for (const QVariant &e : v.toMap()) {
            if (!storable(e, depth + 1))
                return false;
        }
        return true;
    case QMetaType::QVariantHash:
        for (const QVariant &e : v.toHash()) {
            if (!storable(e, depth + 1))
                return false;
        }
        return true;
    default:
        return false;
    }
}

// Deepest nesting of lists and maps a store file may hold (storable() allows 64).
constexpr int kMaxReadDepth = 64;

// Walks one encoded value of a store file without building it, so that a damaged
// file cannot make the decoder reserve room for billions of entries or recurse until
// the stack runs out: every count must fit in the bytes left, the nesting is bounded,
// and only the types storable() lets in are accepted.
bool checkValue(QDataStream &in, int depth);

// Tests a count against the bytes left, given the smallest size one element can have. With 30
// bytes left and 9 bytes per entry, 30 / 9 gives 3, so a count of 4 is refused before any loop
// runs.
bool countFits(QDataStream &in, quint32 n, qint64 leastBytesEach)
{
    const QIODevice *d = in.device();
    return in.status() == QDataStream::Ok && qint64(n) <= (d->size() - d->pos()) / leastBytesEach;
}

// Decodes one value and discards it, which moves the stream to the next one; false once the stream
// has failed.
template <class T>
bool skip(QDataStream &in)
{
    T v;
    in >> v;
    return in.status() == QDataStream::Ok;
}

bool checkValue(QDataStream &in, int depth)
{
    if (depth > kMaxReadDepth)
        return false;
    // Mirrors how QDataStream writes a QVariant: a 4-byte type id, a 1-byte null flag, then the
    // value itself. The null flag is read just to step over it.
    quint32 type = 0;
    qint8 isNull = 0;
    in >> type >> isNull;
    if (in.status() != QDataStream::Ok)
        return false;
    switch (type) {
    case QMetaType::UnknownType: return true; // an invalid value is its type and null flag alone
    case QMetaType::Bool: return skip<bool>(in);
    case QMetaType::Int: return skip<qint32>(in);
    case QMetaType::UInt: return skip<quint32>(in);
    case QMetaType::LongLong: return skip<qint64>(in);
    case QMetaType::ULongLong: return skip<quint64>(in);
    case QMetaType::Double: return skip<double>(in);
    case QMetaType::QString: return skip<QString>(in);
    case QMetaType::QByteArray: return skip<QByteArray>(in);
    case QMetaType::QDateTime: return skip<QDateTime>(in);
    case QMetaType::QDate: return skip<QDate>(in);
    case QMetaType::QTime: return skip<QTime>(in);
    case QMetaType::QStringList: {
        quint32 n = 0;
        in >> n;
        // An encoded string takes at least 4 bytes, its length field.
        if (!countFits(in, n, 4))
            return false;
        for (quint32 i = 0; i < n; ++i) {
            if (!skip<QString>(in))
                return false;
        }
        return true;
    }
    case QMetaType::QVariantList: {
        quint32 n = 0;
        in >> n;
        // A nested value takes at least 5 bytes: the type id and the null flag.
        if (!countFits(in, n, 5))
            return false;
        for (quint32 i = 0; i < n; ++i) {
            if (!checkValue(in, depth + 1))
                return false;
        }
        return true;
    }
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash: {
        quint32 n = 0;
        in >> n;
        // An entry takes at least 9 bytes: 4 for the key's length and 5 for the value.
        if (!countFits(in, n, 9))
            return false;
        for (quint32 i = 0; i < n; ++i) {
            if (!skip<QString>(in) || !checkValue(in, depth + 1))
                return false;
        }
        return true;
    }
    default:
        return false;
    }
}

// The store's map (the part after magic and version): its entries as checkValue() sees them.
bool checkStore(QDataStream &in)
{
    quint32 n = 0;
    in >> n;
    if (!countFits(in, n, 9))
        return false;
    for (quint32 i = 0; i < n; ++i) {
        if (!skip<QString>(in) || !checkValue(in, 1))
            return false;
    }
    // Bytes left over after the last entry also count as damage.
    return in.atEnd();
}

void syncDirectory(const QString &dir)
{
#ifdef Q_OS_UNIX
    // Makes the rename itself durable.
    const int fd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY);
    // Best effort: when the directory cannot be opened, the sync is skipped and save() still
    // reports success.
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#else
    Q_UNUSED(dir);
#endif
}
} // namespace

// A default-constructed State is the closed store: no path, no data, and writes refused by save().
struct SharedObjectManager::State {
    QString folder;
    QString path;
    QVariantMap data;
    bool open = false;
    // Limits the log to one line about writes to a closed store, until setup() or close() resets
    // it.
    bool warnedClosed = false;
};

SharedObjectManager::State &SharedObjectManager::state()
{
    static State s;
    return s;
}

void SharedObjectManager::setup()
{
    setup(Settings::storeDir());
}

void SharedObjectManager::setup(const QString &folder)
{
    State &s = state();
    // Clears the previous store's values first, so they cannot end up in the file of the new
    // folder.
    s = State();
    s.folder = folder;
    s.path = QDir(folder).filePath(SHARED_OBJECT_NAME + QStringLiteral(".store"));
    // Set even if the folder cannot be created, because save() tries to create it again.
    s.open = true;
    if (!QDir().mkpath(folder))
        Debug::print(QStringLiteral("store: cannot create the folder ") + folder);
    // With no file yet the store starts empty; the first successful save() creates it.
    if (!QFileInfo::exists(s.path))
        return;
    QString why;
    QVariantMap loaded;
    if (load(s.path, loaded, why)) {
        s.data = loaded;
        return;
    }
    Debug::print(QStringLiteral("store: cannot read ") + s.path + QStringLiteral(" (") + why
                 + QStringLiteral("); it is kept aside and an empty store is used"));
    // Moved away now, because the next save() would otherwise rename its new file over it.
    keepAside(s.path);
}

// Fills out on success alone; on failure out is untouched and why holds the reason for the log.
bool SharedObjectManager::load(const QString &path, QVariantMap &out, QString &why)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        why = f.errorString();
        return false;
    }
    QDataStream in(&f);
    in.setVersion(kStreamVersion);
    quint32 magic = 0, version = 0;
    in >> magic >> version;
    if (in.status() != QDataStream::Ok || magic != kMagic) {
        why = QStringLiteral("not a store file");
        return false;
    }
    // There is no conversion between versions: a file with another number is refused, and setup()
    // then sets it aside.
    if (version != kVersion) {
        why = QStringLiteral("unknown store version %1").arg(version);
        return false;
    }
    // A first pass checks the counts, nesting and types; only then are the values built.
    const qint64 start = f.pos();
    if (!checkStore(in)) {
        why = QStringLiteral("damaged store file");
        return false;
    }
    // Goes back to just after the 8 bytes of magic and version, where the map begins, as the check
    // has read to the end.
    if (!f.seek(start)) {
        why = f.errorString();
        return false;
    }
    in.resetStatus();
    QVariantMap map;
    in >> map;
    if (in.status() != QDataStream::Ok) {
        why = QStringLiteral("damaged store file");
        return false;
    }
    if (!in.atEnd()) {
        why = QStringLiteral("trailing bytes after the store");
        return false;
    }
    out = map;
    return true;
}

void SharedObjectManager::keepAside(const QString &path)
{
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmsszzz"));
    QString aside = path + QStringLiteral(".unreadable-") + stamp;
    // Looks for a free name, since QFile::rename() does not overwrite: if the stamped name is
    // taken, "-1" is added, then "-2" and so on.
    for (int n = 1; QFileInfo::exists(aside); ++n)
        aside = path + QStringLiteral(".unreadable-") + stamp + QLatin1Char('-') + QString::number(n);
    if (!QFile::rename(path, aside))
        Debug::print(QStringLiteral("store: cannot move the unreadable store aside to ") + aside);
}

QVariant SharedObjectManager::getData(const QString &key)
{
    return state().data.value(key);
}

void SharedObjectManager::setData(const QString &key, const QVariant &value)
{
    // A value the store file cannot hold is refused: written, it would make the
    // whole file unreadable at the next start.
    if (!storable(value)) {
        Debug::print(QStringLiteral("store: a value of type ") + QString::fromLatin1(value.typeName())
                     + QStringLiteral(" cannot be stored under ") + key);
        return;
    }
    state().data.insert(key, value);
    // The result is not passed on: after a failed write the value stays in the map and goes out
    // with the next save that works.
    save();
}

bool SharedObjectManager::save()
{
    State &s = state();
    if (!s.open) {
        if (!s.warnedClosed)
            Debug::print(QStringLiteral("store: written before setup(); the values stay in memory only"));
        s.warnedClosed = true;
        return false;
    }
    // Repeated here in case the folder has gone since setup().
    QDir().mkpath(s.folder);
    // QSaveFile writes to a temporary file, and the old store stays in place until commit()
    // renames the new one over it.
    QSaveFile f(s.path);
    if (!f.open(QIODevice::WriteOnly)) {
        Debug::print(QStringLiteral("store: cannot write ") + s.path + QStringLiteral(": ") + f.errorString());
        return false;
    }
    QDataStream out(&f);
    out.setVersion(kStreamVersion);
    // load() reads these three in the same order; a change of layout needs a new kVersion.
    out << kMagic << kVersion << s.data;
    if (out.status() != QDataStream::Ok) {
        f.cancelWriting();
        Debug::print(QStringLiteral("store: cannot write ") + s.path + QStringLiteral(": the values cannot be encoded"));
        return false;
    }
#ifdef Q_OS_UNIX
    // The data itself is on disk before the rename makes it the store.
    if (!f.flush() || ::fsync(f.handle()) != 0) {
        f.cancelWriting();
        Debug::print(QStringLiteral("store: cannot write ") + s.path + QStringLiteral(": the data does not reach the disk"));
        return false;
    }
#endif
    if (!f.commit()) {
        Debug::print(QStringLiteral("store: cannot write ") + s.path + QStringLiteral(": ") + f.errorString());
        return false;
    }
    // Comes after commit(), since it is the rename that has to reach the disk.
    syncDirectory(s.folder);
    return true;
}

QString SharedObjectManager::filePath()
{
    return state().path;
}

QVariantMap SharedObjectManager::allData()
{
    return state().data;
}

void SharedObjectManager::close()
{
    // Nothing is written here, so a value whose last save failed is lost.
    state() = State();
}
