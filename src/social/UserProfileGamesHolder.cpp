/*
 * Draws a small statistics tile: a scalable background, a logo fitted into the upper part and two
 * rows of caption and value. The public constructor turns a game type into a logo name and hands
 * it, with fixed captions, to the protected one, which a subclass can call with a logo and
 * captions of its own. The display is built once, during construction, from the tile's own copy of
 * the data, and nothing here refreshes the labels later.
 */
#include "social/UserProfileGamesHolder.h"

#include "core/Global.h"
#include "engine/Image.h"
#include "engine/TextField.h"
#include "ui/Skin.h"
#include "ui/UiAssets.h"
#include "ui/UiControl.h"

namespace {
// A type that matches neither comparison, even an unknown one, gets the plain Buraco logo.
QString logoOf(const QString &gameType)
{
    if (gameType == UserProfileGamesHolder::GAME_BURACO_FECHADO)
        return QStringLiteral("logo_buraco_fechado_small");
    if (gameType == UserProfileGamesHolder::GAME_BURACO_STBL)
        return QStringLiteral("logo_buraco_stbl_small");
    return QStringLiteral("logo_buraco_small");
}
} // namespace

UserProfileGamesHolder::UserProfileGamesHolder(const QString &gameType, const UserProfileTO &gameData, QGraphicsItem *parent)
    : UserProfileGamesHolder(logoOf(gameType), QStringLiteral("ranking"), QStringLiteral("pontos"), gameData, parent)
{
}

// The logo name and data must be stored before build() runs, because it reads them directly and
// through rankText() and scoreText().
UserProfileGamesHolder::UserProfileGamesHolder(const QString &logo, const QString &rankLabel, const QString &scoreLabel,
                                               const UserProfileTO &gameData, QGraphicsItem *parent)
    : Sprite(parent), m_logo(logo), m_data(gameData)
{
    setName(QStringLiteral("UserProfileGamesHolder"));
    build(rankLabel, scoreLabel);
}

QString UserProfileGamesHolder::rankText() const
{
    // Rank 3 reads "3º"; zero has no special case and reads "0º".
    return QString::number(m_data.getRank()) + QStringLiteral("º");
}

QString UserProfileGamesHolder::scoreText() const
{
    return QString::number(m_data.getScore());
}

void UserProfileGamesHolder::build(const QString &rankLabel, const QString &scoreLabel)
{
    const qreal SF = Global::SCALEFACTOR;
    const qreal TF = Global::TEXTURE_FACTOR > 0 ? Global::TEXTURE_FACTOR : 1;
    const qreal w = TILE_WIDTH * SF, h = TILE_HEIGHT * SF;
    auto *bg = new UiControl;
    bg->backgroundSkin = Skin::scale9(QStringLiteral("bg_user_profile_games_holder"),
                                      UiAssets::texture(QStringLiteral("bg_user_profile_games_holder")),
                                      QRectF(10 * TF, 10 * TF, 10 * TF, 10 * TF), 1);
    bg->setSize(w, h);
    bg->setTouchable(false);
    addChild(bg);

    const QPixmap pm = UiAssets::texture(m_logo);
    auto *logo = new Image(Texture(pm, pm.rect(), m_logo));
    logo->setTouchable(false);
    const QRectF lb = logo->localBounds();
    // The check prevents a division by zero when the picture has no size. Taking the smaller ratio
    // keeps the proportions and fits the logo into 76 (88 - 12) by 28 design units.
    if (lb.width() > 0 && lb.height() > 0)
        logo->setScale(std::min((w - 12 * SF) / lb.width(), 28 * SF / lb.height()));
    logo->setPos(w / 2 - logo->width() / 2, 4 * SF);
    addChild(logo);

    const QColor grey(0x88, 0x88, 0x88), dark(0x44, 0x44, 0x44);
    const qreal half = w / 2;
    auto label = [&](const QString &text, qreal x, qreal y, qreal width, const QColor &c, bool bold, TextField::HAlign a) {
        auto *t = new TextField(width, 14 * SF, text, QStringLiteral("Arial"), 10 * SF, c, bold);
        t->setHAlign(a);
        t->setWordWrap(false);
        t->setAutoScale(true);
        t->setTouchable(false);
        t->setPos(x, y);
        addChild(t);
        return t;
    };
    // In design units the tile's half is 44: a caption spans 4 to 44, and its value spans 44 to
    // 82, leaving 6 free at the right edge.
    label(rankLabel, 4 * SF, 38 * SF, half - 4 * SF, grey, false, TextField::Left);
    m_rank = label(rankText(), half, 38 * SF, half - 6 * SF, dark, true, TextField::Right);
    label(scoreLabel, 4 * SF, 58 * SF, half - 4 * SF, grey, false, TextField::Left);
    m_score = label(scoreText(), half, 58 * SF, half - 6 * SF, dark, true, TextField::Right);
}
