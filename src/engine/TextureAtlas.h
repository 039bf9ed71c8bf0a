#pragma once

#include "engine/Texture.h"

#include <QMap>
#include <QString>
#include <QStringList>

// A picture holding many named regions, with its region list:
//
//   <TextureAtlas imagePath="buttons.png">
//     <SubTexture name="btn_green" x="0" y="0" width="120" height="40"/>
//     ...
//   </TextureAtlas>
//
// Regions outside the picture are clipped to it; a region list that is not valid
// XML loads no regions (and says so through isValid()).
class TextureAtlas
{
public:
    TextureAtlas() = default;
    TextureAtlas(const Texture &texture, const QByteArray &regionXml);

    // Loads "<file>.png" with its "<file>.xml"; an invalid atlas when either fails.
    static TextureAtlas fromFiles(const QString &pngPath, const QString &xmlPath);

    bool isValid() const { return m_valid; }
    QString errorString() const { return m_error; }
    const Texture &texture() const { return m_texture; }
    QString imagePath() const { return m_imagePath; }

    void addRegion(const QString &name, const QRect &region);
    bool hasTexture(const QString &name) const { return m_regions.contains(name); }
    // The region as a texture; a null texture for an unknown name.
    Texture getTexture(const QString &name) const;
    // Every texture whose name starts with prefix, ordered by name (frame sequences).
    QList<Texture> getTextures(const QString &prefix = QString()) const;
    QStringList getNames(const QString &prefix = QString()) const;
    QRect region(const QString &name) const { return m_regions.value(name); }
    int count() const { return int(m_regions.size()); }

    // Reads a region list over a picture of pictureSize (regions clipped to it, bad
    // ones skipped with a warning) into out; false, with error, when it is not valid.
    static bool readRegions(const QByteArray &regionXml, const QSize &pictureSize, QMap<QString, QRect> *out,
                            QString *imagePath = nullptr, QString *error = nullptr);

    // Writes the region list in the format above.
    static QByteArray toXml(const QString &imagePath, const QMap<QString, QRect> &regions);

private:
    Texture m_texture;
    QMap<QString, QRect> m_regions;   // ordered by name
    QString m_imagePath;
    QString m_error;
    bool m_valid = false;
};
