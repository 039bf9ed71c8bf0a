/*
 * Looks pictures up through an installed source if there is one, otherwise through the asset
 * manager, and gives a null picture or an empty list when neither exists.
 */
#include "ui/UiAssets.h"

#include "core/Global.h"
#include "engine/AssetManager.h"

namespace {
UiAssets::Source g_source;
UiAssets::PrefixSource g_prefix;
}

void UiAssets::setSource(Source s) { g_source = std::move(s); }
void UiAssets::setPrefixSource(PrefixSource s) { g_prefix = std::move(s); }

QPixmap UiAssets::texture(const QString &name)
{
    if (g_source)
        return g_source(name);
    if (Global::assetManager && Global::assetManager->hasTexture(name))
        return Global::assetManager->getTexture(name).toPixmap();
    return QPixmap();
}

QList<QPixmap> UiAssets::texturesWithPrefix(const QString &prefix)
{
    QStringList names = g_prefix ? g_prefix(prefix)
                                 : (Global::assetManager ? Global::assetManager->getTextureNames(prefix) : QStringList());
    // Plain string order puts "a10" before "a2", so numbered frames need leading zeros.
    names.sort();
    QList<QPixmap> out;
    for (const QString &n : names) {
        // Names without a picture are dropped, so the result can be shorter than the name list.
        const QPixmap p = texture(n);
        if (!p.isNull())
            out << p;
    }
    return out;
}
