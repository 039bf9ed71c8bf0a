/*
 * Finds pictures and sounds on disk and serves them by name, decoding pictures only when they are
 * asked for. loadQueue expands the queued paths into a file list, which loadNext works through one
 * file per scheduler turn by calling loadFile. That checks a picture's header and records it as
 * pending; getTexture and getTextureAtlas later decode it. A texture name is in one of three maps
 * at a time (decoded, pending picture, pending atlas region), so forget clears a name before it
 * gets a new meaning.
 */
#include "engine/AssetManager.h"

#include "core/Global.h"
#include "core/Scheduler.h"
#include "core/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QProcessEnvironment>
#include <algorithm>

namespace {
// Shared by the whole process: an override also reaches managers already made, because the root is
// looked up afresh on each use.
QString g_rootOverride;

bool isSound(const QString &suffix)
{
    return suffix == QLatin1String("wav") || suffix == QLatin1String("mp3") || suffix == QLatin1String("ogg");
}
} // namespace

AssetManager::AssetManager(int textureFactor, QObject *parent)
    : QObject(parent)
{
    // A positive argument wins, then a positive global factor, then 1: with argument 0 and a
    // global factor of 2, enqueueImages queues images/2x.
    m_factor = textureFactor > 0 ? textureFactor : (Global::TEXTURE_FACTOR > 0 ? Global::TEXTURE_FACTOR : 1);
}

AssetManager::~AssetManager() = default;

void AssetManager::setAssetsRoot(const QString &dir)
{
    g_rootOverride = dir;
}

QString AssetManager::assetsRoot()
{
    if (!g_rootOverride.isEmpty())
        return QDir::cleanPath(g_rootOverride);
    const QStringList args = QCoreApplication::instance() ? QCoreApplication::arguments().mid(1) : QStringList();
    const QString set = Settings::lookup(args, QProcessEnvironment::systemEnvironment(),
                                         QStringLiteral("assets-dir"), QStringLiteral("LUMPAVETA_ASSETS_DIR"));
    if (!set.isEmpty())
        return QDir::cleanPath(set);
    QDir dir(QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath());
    // Tests the starting folder and up to three parents: from /a/b/c/d it looks in /a/b/c/d,
    // /a/b/c, /a/b and /a. A folder counts only if its assets folder has an images folder inside.
    for (int up = 0; up < 4; ++up) {
        if (QFileInfo(dir.filePath(QStringLiteral("assets/images"))).isDir())
            return QDir::cleanPath(dir.filePath(QStringLiteral("assets")));
        if (!dir.cdUp())
            break;
    }
    return QString();
}

QString AssetManager::resolve(const QString &path) const
{
    if (QDir::isAbsolutePath(path))
        return QDir::cleanPath(path);
    const QString root = assetsRoot();
    // Empty text tells loadQueue that there is no root; joining an empty root would instead give a
    // path from the top of the file system.
    return root.isEmpty() ? QString() : QDir::cleanPath(root + QLatin1Char('/') + path);
}

void AssetManager::enqueue(const QString &path)
{
    m_queue << path;
}

void AssetManager::enqueueImages()
{
    enqueue(QStringLiteral("images/%1x").arg(m_factor));
}

void AssetManager::loadQueue(std::function<void(double)> onProgress)
{
    Q_ASSERT_X(!m_loading, "AssetManager::loadQueue", "already loading");
    // Starting over here would reset m_files and m_done under the running load. The refused call
    // leaves the queue as it was.
    if (m_loading)
        return;
    m_onProgress = std::move(onProgress);
    m_files.clear();
    m_done = 0;
    for (const QString &entry : std::as_const(m_queue)) {
        const QString p = resolve(entry);
        const QFileInfo fi(p);
        if (p.isEmpty() || !fi.exists()) {
            qWarning("AssetManager: asset folder %s not found (assets root: %s)", qPrintable(entry),
                     qPrintable(assetsRoot().isEmpty() ? QStringLiteral("none") : assetsRoot()));
            continue;
        }
        if (fi.isDir()) {
            QDir d(p);
            // Region lists are read with their pictures; everything else is a file to load.
            const QFileInfoList list = d.entryInfoList(QDir::Files, QDir::Name);
            // The listing is not recursive and comes in name order, which settles clashes: two
            // plain pictures a.jpg and a.png share the name a, and the later one, a.png, keeps it.
            for (const QFileInfo &f : list) {
                const QString suf = f.suffix().toLower();
                if (suf == QLatin1String("png") || suf == QLatin1String("jpg") || isSound(suf))
                    m_files << f.absoluteFilePath();
            }
        } else {
            m_files << fi.absoluteFilePath();
        }
    }
    // Entries queued while this load is running wait for the next loadQueue call.
    m_queue.clear();
    m_loading = true;
    Scheduler::after(this, 0, [this] { loadNext(); });
}

void AssetManager::loadNext()
{
    if (m_done < m_files.size()) {
        loadFile(m_files.at(m_done));
        ++m_done;
    }
    // With four files the ratios are 0.25, 0.5, 0.75 and 1; with none the single report is 1,
    // which also avoids dividing by zero.
    const double ratio = m_files.isEmpty() ? 1.0 : double(m_done) / m_files.size();
    const bool finished = m_done >= m_files.size();
    // Cleared before the callback runs, otherwise a loadQueue call made from it would be refused.
    // The finished flag is taken beforehand because such a call resets m_files and m_done.
    if (finished)
        m_loading = false;
    auto cb = m_onProgress;     // the callback may start another queue
    emit progress(ratio);
    if (cb)
        cb(ratio);
    if (finished)
        emit completed();
    else
        Scheduler::after(this, 0, [this] { loadNext(); });
}

bool AssetManager::loadFile(const QString &filePath)
{
    const QFileInfo fi(filePath);
    const QString suf = fi.suffix().toLower();
    const QString name = fi.completeBaseName();
    if (isSound(suf)) {
        m_sounds.insert(name, fi.absoluteFilePath());
        return true;
    }
    // Pictures are decoded when first asked for: most are not wanted on the first
    // screen (the table's backgrounds, the cards, the loading animations). The header
    // and the region list are read now, so a file that is no picture, or a bad region
    // list, is still refused here.
    QImageReader reader(filePath);
    if (!reader.canRead() || !reader.size().isValid()) {
        qWarning("AssetManager: cannot read %s: %s", qPrintable(filePath), qPrintable(reader.errorString()));
        return false;
    }
    const QString xmlPath = fi.absolutePath() + QLatin1Char('/') + name + QStringLiteral(".xml");
    if (!QFileInfo::exists(xmlPath)) {
        forget(name);
        m_undecoded.insert(name, fi.absoluteFilePath());
        return true;
    }
    QFile f(xmlPath);
    if (!f.open(QIODevice::ReadOnly)) {
        qWarning("AssetManager: cannot read %s", qPrintable(xmlPath));
        return false;
    }
    const QByteArray xml = f.readAll();
    QMap<QString, QRect> regions;
    QString error;
    if (!TextureAtlas::readRegions(xml, reader.size(), &regions, nullptr, &error)) {
        qWarning("AssetManager: bad region list %s: %s", qPrintable(xmlPath), qPrintable(error));
        return false;
    }
    // Drops an atlas decoded earlier under this name; otherwise, if the new picture failed to
    // decode, getTextureAtlas would go on returning the old one. The bytes of the region list are
    // kept below, which saves reading the file again.
    m_atlases.remove(name);
    m_undecodedAtlases.insert(name, {fi.absoluteFilePath(), xml});
    for (auto it = regions.constBegin(); it != regions.constEnd(); ++it) {
        forget(it.key());
        m_regionAtlas.insert(it.key(), name);
    }
    return true;
}

void AssetManager::forget(const QString &textureName) const
{
    m_textures.remove(textureName);
    m_undecoded.remove(textureName);
    m_regionAtlas.remove(textureName);
}

// The name is taken by value: the loop below erases entries of m_regionAtlas, and a reference to
// one of their values would be left dangling.
void AssetManager::decodeAtlas(QString atlasName) const
{
    const auto pending = m_undecodedAtlases.constFind(atlasName);
    if (pending == m_undecodedAtlases.constEnd())
        return;
    const PendingAtlas files = pending.value();
    // Taken out before decoding, so a picture that fails is not read again on each request; its
    // regions, removed below, then count as unknown names.
    m_undecodedAtlases.erase(pending);
    // Its regions not taken over since by a later picture of the same name.
    QStringList own;
    for (auto it = m_regionAtlas.begin(); it != m_regionAtlas.end();) {
        if (it.value() == atlasName) {
            own << it.key();
            it = m_regionAtlas.erase(it);
        } else {
            ++it;
        }
    }
    QImage img = decode(files.picture);
    if (img.isNull())
        return;
    // The decoded pixels become the picture in place, with no second copy of them.
    auto atlas = std::make_shared<TextureAtlas>(Texture::fromPixmap(QPixmap::fromImage(std::move(img)), atlasName), files.regions);
    if (!atlas->isValid()) {
        qWarning("AssetManager: bad region list for %s: %s", qPrintable(files.picture), qPrintable(atlas->errorString()));
        return;
    }
    for (const QString &n : std::as_const(own))
        m_textures.insert(n, atlas->getTexture(n));
    m_atlases.insert(atlasName, atlas);
}

QImage AssetManager::decode(const QString &filePath)
{
    QImageReader reader(filePath);
    QImage img = reader.read();
    if (img.isNull())
        qWarning("AssetManager: cannot read %s: %s", qPrintable(filePath), qPrintable(reader.errorString()));
    return img;
}

Texture AssetManager::getTexture(const QString &name) const
{
    auto it = m_textures.constFind(name);
    if (it != m_textures.constEnd())
        return it.value();
    if (const auto atlas = m_regionAtlas.constFind(name); atlas != m_regionAtlas.constEnd()) {
        decodeAtlas(QString(atlas.value())); // a copy: decoding drops the entry
        if (const auto t = m_textures.constFind(name); t != m_textures.constEnd())
            return t.value();
        return Texture();
    }
    if (const auto file = m_undecoded.constFind(name); file != m_undecoded.constEnd()) {
        // The path is copied first, since erasing the entry ends the iterator. As with atlases, a
        // picture that fails to decode is not tried twice.
        const QString path = file.value();
        m_undecoded.erase(file);
        QImage img = decode(path);
        if (!img.isNull()) {
            const Texture t = Texture::fromPixmap(QPixmap::fromImage(std::move(img)), name);
            m_textures.insert(name, t);
            return t;
        }
        return Texture();
    }
    qWarning("AssetManager: texture '%s' not found", qPrintable(name));
    return Texture();
}

bool AssetManager::hasTexture(const QString &name) const
{
    // Also true for pending names, without decoding them, so getTexture can still give a null
    // texture if the picture proves bad.
    return m_textures.contains(name) || m_undecoded.contains(name) || m_regionAtlas.contains(name);
}

QStringList AssetManager::getTextureNames(const QString &prefix) const
{
    QStringList out;
    for (auto it = m_textures.constBegin(); it != m_textures.constEnd(); ++it)
        if (it.key().startsWith(prefix))
            out << it.key();
    for (auto it = m_undecoded.constBegin(); it != m_undecoded.constEnd(); ++it)
        if (it.key().startsWith(prefix))
            out << it.key();
    for (auto it = m_regionAtlas.constBegin(); it != m_regionAtlas.constEnd(); ++it)
        if (it.key().startsWith(prefix))
            out << it.key();
    std::sort(out.begin(), out.end());
    return out;
}

QList<Texture> AssetManager::getTextures(const QString &prefix) const
{
    QList<Texture> out;
    // The names are collected first because getTexture changes the maps as it decodes. An empty
    // prefix matches every name, which can decode the whole collection at once.
    for (const QString &n : getTextureNames(prefix)) {
        const Texture t = getTexture(n);
        if (!t.isNull())
            out << t;
    }
    return out;
}

const TextureAtlas *AssetManager::getTextureAtlas(const QString &name) const
{
    // Decodes a pending atlas first; otherwise this does nothing. The pointer returned is borrowed
    // from m_atlases, so it must not be kept past purge or a reload of the same atlas.
    decodeAtlas(name);
    auto it = m_atlases.constFind(name);
    return it == m_atlases.constEnd() ? nullptr : it.value().get();
}

QString AssetManager::getSound(const QString &name) const
{
    return m_sounds.value(name);
}

QStringList AssetManager::getSoundNames(const QString &prefix) const
{
    QStringList out;
    for (auto it = m_sounds.constBegin(); it != m_sounds.constEnd(); ++it)
        if (it.key().startsWith(prefix))
            out << it.key();
    std::sort(out.begin(), out.end());
    return out;
}

void AssetManager::addTexture(const QString &name, const Texture &t)
{
    forget(name);
    m_textures.insert(name, t);
}

void AssetManager::addSound(const QString &name, const QString &filePath)
{
    m_sounds.insert(name, filePath);
}

// Leaves the queue and a load in progress alone: files loaded after this call fill the maps again.
void AssetManager::purge()
{
    m_textures.clear();
    m_undecoded.clear();
    m_undecodedAtlases.clear();
    m_regionAtlas.clear();
    m_atlases.clear();
    m_sounds.clear();
}
