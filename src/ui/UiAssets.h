#pragma once

#include <QPixmap>
#include <QStringList>
#include <functional>

// Where the controls of this layer get the app's named pictures (the image folder
// loaded by the asset manager). Tests may put their own source in place.
class UiAssets
{
public:
    UiAssets() = delete;
    using Source = std::function<QPixmap(const QString &name)>;
    // A null source restores the asset manager.
    static void setSource(Source s);
    // The picture of that name; null when it is not loaded.
    static QPixmap texture(const QString &name);
    // Pictures whose names begin with prefix, in alphabetical order of their names.
    static QList<QPixmap> texturesWithPrefix(const QString &prefix);
    using PrefixSource = std::function<QStringList(const QString &prefix)>;
    static void setPrefixSource(PrefixSource s);
};
