#pragma once

#include "engine/Image.h"
#include "engine/Quad.h"
#include "engine/Scale9Image.h"
#include "ui/LumpavetaTextField.h"

#include "engine/Sprite.h"

#include <QList>
#include <QPointer>


// One page of the start screen's showcase: a game's background, logo and four rule
// icons (beat, discard pile, joker, triplet), each with its label; a rule the game
// does not have is dimmed. Portrait shows the icons in a row under the logo;
// landscape puts the logo in the left half and the icons, two by two, on a shade in
// the right half.
class GameTypeGameDislay : public Sprite
{
    Q_OBJECT
public:
    static inline const QString GAME_BURACO = QStringLiteral("buraco");
    static inline const QString GAME_BURACO_FECHADO = QStringLiteral("buraco_fechado");
    static inline const QString GAME_BURACO_STBL = QStringLiteral("buraco_stbl");
    static constexpr qreal DIMMED_ALPHA = 0.2;

    explicit GameTypeGameDislay(const QString &gameType, QGraphicsItem *parent = nullptr);

    QString gameType() const { return m_gameType; }
    // Lays the card out in a box of width x height for the current orientation.
    void setCardSize(qreal width, qreal height);
    QSizeF cardSize() const { return m_size; }
    QString orientation() const { return m_orientation; }
    QString backgroundTextureName() const { return m_prefix + m_orientation; }

    struct Rule {
        QPointer<Image> icon;
        QPointer<LumpavetaTextField> label;
        bool dimmed = false;
    };
    const QList<Rule> &rules() const { return m_rules; }
    // The landscape shade now on the card (none in portrait).
    Quad *shade() const { return m_shade; }
    int shadeCount() const;

protected:
    void onAddedToStage() override;
    void onRemovedFromStage() override;
    QRectF contentRect() const override { return QRectF(QPointF(0, 0), m_size); }

private:
    void layout();
    void addRule(const QString &icon, const QString &labelKey, bool dimmed);

    QString m_gameType;
    QString m_prefix;
    QString m_orientation = QStringLiteral("v");
    QSizeF m_size;
    QPointer<Scale9Image> m_background;
    QPointer<Image> m_logo;
    QPointer<Quad> m_shade;
    QPointer<Sprite> m_shadeClip;
    QList<Rule> m_rules;
    QMetaObject::Connection m_resize;
};
