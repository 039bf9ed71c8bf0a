#pragma once

#include "engine/Quad.h"
#include "ui/Button.h"
#include "ui/UiControl.h"

#include "engine/Sprite.h"

#include <QPointer>
#include <QString>


// The game-options bar of a lobby card: the end of the match ("Batida" or "Pontos") and
// the number of players ("Individual" 2 or "Parceria" 4). Each choice is stored at once
// under the card's key prefix followed by "GameType" or "PlayerNumber".
class GameConfigMenu : public Sprite
{
    Q_OBJECT
public:
    static inline const QString BURACO = QStringLiteral("Buraco");
    static inline const QString BURACO_FECHADO = QStringLiteral("BuracoFechado");
    static inline const QString BURACO_STBL = QStringLiteral("BuracoSTBL");
    static inline const QString TRANCA = QStringLiteral("Tranca");

    static inline const QString BEAT = QStringLiteral("batida");
    static inline const QString POINTS = QStringLiteral("pontos");

    // Sizes: portrait in units of a 320 x 480 stage, landscape of a 480 x 320 stage.
    GameConfigMenu(qreal _portWidth, qreal _portHeight, qreal _lsWidth, qreal _lsHeight, const QString &_game,
                   QGraphicsItem *parent = nullptr);

    void resize();
    QString game() const { return m_game; }

    Button *buttonRaid() const { return m_raid; }
    Button *buttonPoints() const { return m_points; }
    Button *buttonIndividual() const { return m_individual; }
    Button *buttonPair() const { return m_pair; }

    // Selects the stored choices on the two pairs.
    void verifyGameTypeButtonStats();
    void verifyPlayerNumberButtonStats();

    // The bar's size now, in pixels.
    QSizeF barSize() const;

    // What the stored options of a prefix mean, as the bar shows them and PLAY starts
    // them: any text but "batida" (when one is stored) is "pontos"; a stored 2 is two
    // players and anything else four. Nothing stored, 0 or an empty text: "batida", 4.
    static QString storedGameType(const QString &game);
    static int storedPlayerNumber(const QString &game);

protected:
    void onAddedToStage() override;
    void onRemovedFromStage() override;

private:
    void choose(const QString &key, const QVariant &value);

    qreal portWidth, portHeight, lsWidth, lsHeight;
    QString m_game;
    QPointer<Quad> configBg;
    QPointer<UiControl> scale9ImageGameType, scale9ImagePlayerNumber;
    QPointer<Button> m_raid, m_points, m_individual, m_pair;
    QMetaObject::Connection m_resize;
};
