/*
 * Puts a logo chosen by game type on the table at quarter opacity, with a caption that stays empty
 * until setGameObject fills it.
 */
#include "table/GameWatermark.h"

#include "core/Global.h"
#include "core/MultiLanguage.h"
#include "core/data/GameObjectTO.h"
#include "engine/Image.h"
#include "engine/TextField.h"
#include "table/TableImages.h"

QString GameWatermark::logoOf(const QString &gameType)
{
    if (gameType == QLatin1String("F"))
        return QStringLiteral("logo_buraco_fechado_small");
    if (gameType == QLatin1String("S"))
        return QStringLiteral("logo_buraco_stbl_small");
    if (gameType == QLatin1String("T"))
        return QStringLiteral("logo_tranca_small");
    // Unknown types, the empty one included, get this general logo.
    return QStringLiteral("logo_buraco_small");
}

GameWatermark::GameWatermark(const QString &gameType, QGraphicsItem *parent) : Sprite(parent)
{
    const double sf = Global::SCALEFACTOR;
    m_logo = TableImages::image(logoOf(gameType), 80, 43, this);
    m_logo->setAlpha(0.25);
    m_caption = new TextField(80 * sf, 15 * sf, QString(), QStringLiteral("Arial Bold"), 8 * sf, Qt::white, true, this);
    m_caption->setHAlign(TextField::Center);
    m_caption->setVAlign(TextField::VCenter);
    m_caption->setAlpha(0.25);
    // The 15-unit caption starts at 35.5, so its middle lies on the logo's lower edge at 43.
    m_caption->setPos(0, 43 * sf - 7.5 * sf);
    setTouchable(false);
}

void GameWatermark::setGameObject(const std::shared_ptr<GameObjectTO> &gameObject)
{
    // A local server takes precedence over any given object; with neither, the caption keeps its
    // previous text.
    if (Global::localServer)
        m_caption->setText(MultiLanguage::getLanguage(QStringLiteral("playAlone")));
    else if (gameObject)
        m_caption->setText(gameObject->getName());
}
