#pragma once

#include "engine/Sprite.h"

#include <QPointer>
#include <functional>
#include <memory>

class Button;
class GameObjectTO;
class GameOverPopupPanelPlayer;
class Image;
class Quad;
class Scale9Image;
class ScoreBoardTO;
class TextField;

// The result sheet of a hand: the title by result, the two team panels with their six
// score rows and totals, "JOGAR NOVAMENTE" and a close button. It only reports and
// calls back; the table takes it away.
class GameOverPopup : public Sprite
{
    Q_OBJECT
public:
    // Offline the sheet shows this long after it was built (after the winners' highlight).
    static constexpr int OFFLINE_SHOW_DELAY_MS = 3300;

    GameOverPopup(std::shared_ptr<ScoreBoardTO> myScoreBoard, std::shared_ptr<ScoreBoardTO> opponentScoreBoard,
                  std::function<void()> confirmCallback, std::function<void()> closeCallback, bool isMissingPoints,
                  bool imWinner, std::shared_ptr<GameObjectTO> gameObject, bool isTie = false,
                  QGraphicsItem *parent = nullptr);

    void showMe();
    // The title for the result and the table's number of players.
    static QString titleFor(bool imWinner, bool isTie, int maxPlayers);
    static QStringList rowNames();

    std::shared_ptr<ScoreBoardTO> myScoreBoard, opponentScoreBoard;
    bool isMissingPoints = false;
    bool imWinner = false;
    bool isTie = false;
    QPointer<TextField> title;
    QPointer<Button> playAgainButton, closeButton;
    QPointer<GameOverPopupPanelPlayer> myPanel, opponentPanel;

    void confirm();
    void closeSheet();

protected:
    void onAddedToStage() override;
    void onRemovedFromStage() override;

private:
    void build();
    // Places every part for the current screen size (the sheet's side stays as built).
    void place();
    std::function<void()> m_confirm, m_close;
    std::shared_ptr<GameObjectTO> m_gameObject;
    bool m_built = false;
    double m_size = 0;
    QPointer<Quad> m_backdrop;
    QPointer<Scale9Image> m_panel, m_band;
    QPointer<Image> m_medal;
    QList<QPointer<TextField>> m_rowNames;
    QList<QPointer<Scale9Image>> m_separators;
    QMetaObject::Connection m_resize;
};
