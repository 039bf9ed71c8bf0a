#pragma once

#include "engine/Image.h"
#include "engine/TextField.h"
#include "screens/GameConfigMenu.h"
#include "ui/Button.h"

#include "engine/Sprite.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <functional>


// The lobby card of one Buraco game: picture, logo, four rule icons with captions,
// PLAY, and the gear that shows and hides the game-options bar.
class HomeGameDisplay : public Sprite
{
    Q_OBJECT
public:
    static inline const QString GAME_BURACO = QStringLiteral("buraco");
    static inline const QString GAME_BURACO_FECHADO = QStringLiteral("buraco_fechado");
    static inline const QString GAME_BURACO_STBL = QStringLiteral("buraco_stbl");

    HomeGameDisplay(const QString &gameType, std::function<void()> playButtonTrigger, QGraphicsItem *parent = nullptr);

    void resize();
    void toggleGameConfig();

    QString gameType() const { return m_gameType; }
    GameConfigMenu *gameConfig() const { return _gameConfig; }
    Button *playButton() const { return _playButton; }
    Button *buttonConfig() const { return _buttonConfig; }
    QString backgroundName() const { return m_backgroundName; }
    // The rule icons' pictures and captions, left to right, with their opacity.
    struct Rule {
        QString icon;
        QString captionKey;
        bool dimmed = false;
    };
    static QList<Rule> rulesOf(const QString &gameType);
    // The options key prefix of a card kind.
    static QString configPrefixOf(const QString &gameType);

    // The card's size now, in pixels.
    QSizeF cardSize() const;

protected:
    void onAddedToStage() override;
    void onRemovedFromStage() override;

private:
    QString m_gameType;
    QString _gameTypeBG;
    QString _oriantation = QStringLiteral("v");
    QString m_backgroundName;
    std::function<void()> _playButtonTrigger;
    QPointer<Image> _background;
    QPointer<Image> _gameLogo;
    QList<QPointer<Image>> m_icons;
    QList<QPointer<TextField>> m_captions;
    QPointer<Button> _playButton;
    QPointer<GameConfigMenu> _gameConfig;
    QPointer<Button> _buttonConfig;
    QMetaObject::Connection m_resize;
};
