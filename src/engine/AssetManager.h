#pragma once

#include "engine/Texture.h"
#include "engine/TextureAtlas.h"

#include <QHash>
#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>

// Loads the app's pictures and sounds from the assets folder and hands them out by
// name.
//
// The assets root holds "images/1x", "images/2x" and "sounds". It is, in order: the
// setting --assets-dir DIR / LUMPAVETA_ASSETS_DIR; else the first "assets" folder
// found in the executable's folder or one of its parents (the build tree).
//
// In an image folder, "<name>.png" with a "<name>.xml" region list is an atlas whose
// regions are textures by their own names; a "<name>.png" alone is one texture named
// <name>. In the sound folder every "<name>.wav" (or .mp3/.ogg) is the sound <name>.
// Textures are in the pixels of their folder: the 2x pictures are twice the size of
// the 1x ones.
//
//   auto *am = new AssetManager(Global::TEXTURE_FACTOR, this);
//   am->enqueueImages();            // images/<factor>x
//   am->enqueue("sounds");
//   am->loadQueue([](double ratio) { ... });   // ratio from 0 to 1; 1 means done
//
// Loading runs one file per scheduler turn (0 ms timers), so progress reaches the
// splash between files; under a virtual scheduler runUntilIdle() completes it.
class AssetManager : public QObject
{
    Q_OBJECT
public:
    // textureFactor 0 takes Global::TEXTURE_FACTOR (1 when that is not set yet).
    explicit AssetManager(int textureFactor = 0, QObject *parent = nullptr);
    ~AssetManager() override;

    // The assets root in force (see above); empty when none is found.
    static QString assetsRoot();
    // Overrides the root for this process (tests); an empty text restores the rule.
    static void setAssetsRoot(const QString &dir);

    int textureFactor() const { return m_factor; }
    // Queues a folder or a file, relative to the assets root unless absolute.
    void enqueue(const QString &path);
    // Queues "images/<factor>x".
    void enqueueImages();
    int numQueuedAssets() const { return int(m_queue.size()); }

    // Loads everything queued; onProgress gets ratios from 0 to 1 (1 exactly once,
    // when all is loaded). A missing folder or an unreadable file is logged and
    // skipped: loading always completes.
    void loadQueue(std::function<void(double)> onProgress);
    bool isLoading() const { return m_loading; }

    // Look-ups. An unknown name gives a null texture / empty text (and a warning).
    Texture getTexture(const QString &name) const;
    bool hasTexture(const QString &name) const;
    // Every texture whose name starts with prefix, ordered by name.
    QList<Texture> getTextures(const QString &prefix = QString()) const;
    QStringList getTextureNames(const QString &prefix = QString()) const;
    // An atlas by its file name (without ".png"); null when unknown.
    const TextureAtlas *getTextureAtlas(const QString &name) const;
    // The file of a sound; empty for an unknown name.
    QString getSound(const QString &name) const;
    QStringList getSoundNames(const QString &prefix = QString()) const;

    // Adds pictures made at run time.
    void addTexture(const QString &name, const Texture &t);
    void addSound(const QString &name, const QString &filePath);
    // Forgets everything loaded.
    void purge();

    // Loads one file at once (atlas, picture or sound). Returns false when it failed.
    bool loadFile(const QString &filePath);

signals:
    void progress(double ratio);
    void completed();

private:
    QString resolve(const QString &path) const;
    void loadNext();
    static QImage decode(const QString &filePath);
    void decodeAtlas(QString atlasName) const;
    // Drops what a texture name stood for, before a later file or texture takes it.
    void forget(const QString &textureName) const;

    int m_factor;
    QStringList m_queue;
    QStringList m_files;
    int m_done = 0;
    bool m_loading = false;
    std::function<void(double)> m_onProgress;
    // Decoded pictures are kept in m_textures; pictures of their own not yet asked
    // for are in m_undecoded by name, with their files.
    mutable QHash<QString, Texture> m_textures;
    mutable QHash<QString, QString> m_undecoded;
    // Atlases not yet decoded, by name, and which of them each region name is in.
    struct PendingAtlas
    {
        QString picture;
        QByteArray regions;
    };
    mutable QHash<QString, PendingAtlas> m_undecodedAtlases;
    mutable QHash<QString, QString> m_regionAtlas;
    mutable QHash<QString, std::shared_ptr<TextureAtlas>> m_atlases;
    QHash<QString, QString> m_sounds;
};
