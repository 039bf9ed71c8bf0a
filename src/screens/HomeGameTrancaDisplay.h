#pragma once

#include "engine/Image.h"
#include "screens/GameConfigMenu.h"
#include "ui/Button.h"

#include "engine/Sprite.h"

#include <QPointer>
#include <QString>
#include <functional>


// The lobby card of Tranca: picture, logo, PLAY and the gear of the options bar, which
// stores under the "Buraco" keys. It fills the lobby's scroll area on its own.
class HomeGameTrancaDisplay : public Sprite
{
    Q_OBJECT
public:
    static inline const QString GAME_TRANCA = QStringLiteral("TRANCA");

    HomeGameTrancaDisplay(const QString &gameType, std::function<void()> playButtonTrigger, QGraphicsItem *parent = nullptr);

    void resize();
    void toggleGameConfig();

    GameConfigMenu *gameConfig() const { return _gameConfig; }
    Button *playButton() const { return _playButton; }
    Button *buttonConfig() const { return _buttonConfig; }
    QString backgroundName() const { return m_backgroundName; }
    QSizeF cardSize() const;

protected:
    void onAddedToStage() override;
    void onRemovedFromStage() override;

private:
    QString _gameTypeBG = QStringLiteral("bg_tranca_");
    QString m_backgroundName;
    std::function<void()> _playButtonTrigger;
    QPointer<Image> _background;
    QPointer<Image> _gameLogo;
    QPointer<Button> _playButton;
    QPointer<GameConfigMenu> _gameConfig;
    QPointer<Button> _buttonConfig;
    QMetaObject::Connection m_resize;
};
