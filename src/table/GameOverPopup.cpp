/*
 * Shows the result of a hand as a square sheet over a darkened screen. The constructor settles the
 * result and when the sheet becomes visible, while its parts are made only on reaching the stage,
 * so it may be built while still hidden. build creates every part once and place positions them,
 * again at each resize. The buttons only pass the click on to the callbacks, leaving the sheet
 * where it is.
 */
#include "table/GameOverPopup.h"

#include "core/Global.h"
#include "core/Scheduler.h"
#include "core/data/GameObjectTO.h"
#include "core/data/ScoreBoardTO.h"
#include "engine/Quad.h"
#include "engine/Scale9Image.h"
#include "engine/Stage.h"
#include "engine/Image.h"
#include "engine/TextField.h"
#include "engine/sound/SoundManager.h"
#include "net/services/AdsManager.h"
#include "table/GameOverPopupPanelPlayer.h"
#include "table/TableImages.h"
#include "ui/Button.h"
#include "ui/ButtonFactory.h"

#include <algorithm>

// Missing score boards are replaced by default ones, so the panels are never given null. A tie
// overrides the winner flag: imWinner is true only for a win without a tie.
GameOverPopup::GameOverPopup(std::shared_ptr<ScoreBoardTO> mine, std::shared_ptr<ScoreBoardTO> theirs,
                             std::function<void()> confirmCallback, std::function<void()> closeCallback,
                             bool missingPoints, bool winner, std::shared_ptr<GameObjectTO> gameObject, bool tie,
                             QGraphicsItem *parent)
    : Sprite(parent), myScoreBoard(mine ? std::move(mine) : std::make_shared<ScoreBoardTO>()),
      opponentScoreBoard(theirs ? std::move(theirs) : std::make_shared<ScoreBoardTO>()), isMissingPoints(missingPoints),
      imWinner(winner && !tie), isTie(tie), m_confirm(std::move(confirmCallback)), m_close(std::move(closeCallback)),
      m_gameObject(std::move(gameObject))
{
    setVisible(false);
    // With a local server the sheet waits hidden for the delay; otherwise it shows from within the
    // constructor, before it has to be on a stage.
    if (Global::localServer) {
        QPointer<GameOverPopup> self(this);
        Scheduler::after(this, OFFLINE_SHOW_DELAY_MS, [self] {
            if (self)
                self->showMe();
        });
    } else {
        showMe();
    }
}

QString GameOverPopup::titleFor(bool winner, bool tie, int maxPlayers)
{
    // The tie is tested first, so it wins over the winner flag. Two players get the singular
    // wording, any other number the plural for a team.
    if (tie)
        return QStringLiteral("Empate!");
    const bool two = maxPlayers == 2;
    if (winner)
        return two ? QStringLiteral("Você ganhou!") : QStringLiteral("Vocês ganharam!");
    return two ? QStringLiteral("Você perdeu!") : QStringLiteral("Vocês perderam!");
}

QStringList GameOverPopup::rowNames()
{
    return {QStringLiteral("LIMPAS"), QStringLiteral("SUJAS"), QStringLiteral("MESA"),
            QStringLiteral("BATIDA"), QStringLiteral("MORTO"), QStringLiteral("MÃO")};
}

void GameOverPopup::showMe()
{
    AdsManager::showGameOverAds();
    setVisible(true);
}

void GameOverPopup::confirm()
{
    if (m_confirm)
        m_confirm();
}

void GameOverPopup::closeSheet()
{
    if (m_close)
        m_close();
}

void GameOverPopup::onAddedToStage()
{
    build();
    // The sheet may be added again after a removal; the old connection goes first so that one
    // resize places the parts once.
    disconnect(m_resize);
    if (Stage *stage = Stage::current())
        m_resize = connect(stage, &Stage::resized, this, [this] { place(); });
}

void GameOverPopup::onRemovedFromStage()
{
    disconnect(m_resize);
}

void GameOverPopup::build()
{
    if (m_built)
        return;
    m_built = true;
    const double sf = Global::SCALEFACTOR;
    const int tf = Global::TEXTURE_FACTOR;
    // The side comes from the shorter screen edge, so the square fits either way round: 1280 by
    // 720 gives 0.92 * 720 = 662.4. It is kept in m_size, since place must use the side the parts
    // were made with.
    const double size = 0.92 * std::min<double>(Global::WIDTH, Global::HEIGHT);
    m_size = size;

    m_backdrop = new Quad(Global::WIDTH, Global::HEIGHT, Qt::black, this);
    m_backdrop->setAlpha(0.7);
    // The white panel is 14 * tf larger than the sheet, and place moves it back by 7 * tf, which
    // leaves an equal border on all sides.
    m_panel = TableImages::nineSlice(QStringLiteral("whiteBackgorundRounded"), QRect(39, 39, 10, 10),
                                     (size + 14 * tf) / sf, (size + 14 * tf) / sf, this);
    const double bandH = 0.1193 * size;
    m_band = TableImages::nineSlice(QStringLiteral("greenTitleBackground"), QRect(18, 18, 1, 1), size / sf, bandH / sf,
                                    this);
    // Without a game object the title uses the two-player wording.
    const int players = m_gameObject ? m_gameObject->getMaxPlayers() : 2;
    title = new TextField(size, bandH, titleFor(imWinner, isTie, players), QStringLiteral("Arial"), 14 * sf, Qt::white, true, this);
    title->setHAlign(TextField::Center);
    title->setVAlign(TextField::VCenter);
    if (!isMissingPoints && Global::soundManager)
        Global::soundManager->playSound(QStringLiteral("vitoria_aplausos"));
    m_medal = TableImages::image(QStringLiteral("primeiro_lugar"), 0.18 * size / sf, 0.253 * size / sf, this);

    QPointer<GameOverPopup> self(this);
    closeButton = ButtonFactory::createButton(ButtonFactory::CLOSE_BUTTON, this, QString(), false, 30, 30);
    connect(closeButton, &Button::triggered, this, [self] {
        if (self)
            self->closeSheet();
    });

    myPanel = new GameOverPopupPanelPlayer(myScoreBoard, 110, 200, imWinner, true, this);
    // On a tie neither panel is marked as the winner's: imWinner is already false, and the
    // opponent's flag excludes ties itself.
    opponentPanel = new GameOverPopupPanelPlayer(opponentScoreBoard, 110, 200, !imWinner && !isTie, false, this);

    playAgainButton = ButtonFactory::createButton(ButtonFactory::GREEN_BUTTON, this, QStringLiteral("JOGAR NOVAMENTE"),
                                                  false, 0.7 * size / sf, 32, 14);
    playAgainButton->setVisible(!isMissingPoints);
    connect(playAgainButton, &Button::triggered, this, [self] {
        if (self)
            self->confirm();
    });

    // Each row adds one label and one separator, so the same index finds both in place.
    for (const QString &name : rowNames()) {
        auto *label = new TextField(60 * sf, 0.05 * size, name, QStringLiteral("Arial"), 9 * sf, Qt::black, false, this);
        label->setHAlign(TextField::Center);
        label->setVAlign(TextField::VCenter);
        label->setAutoScale(true);
        m_rowNames << label;
        m_separators << TableImages::nineSlice(QStringLiteral("separator"), QRect(2, 0, 1, 1), size / sf, 1, this);
    }
    place();
}

void GameOverPopup::place()
{
    const double sf = Global::SCALEFACTOR;
    const int tf = Global::TEXTURE_FACTOR;
    const double W = Global::WIDTH, H = Global::HEIGHT;
    const double size = m_size;
    // Only the screen size is read afresh; the side stays fixed, so a resize recentres the sheet
    // without scaling it. On 1280 by 720 with a side of 662.4, left is 308.8 and top 28.8.
    const double left = (W - size) / 2, top = (H - size) / 2;
    // Must be the same share of the side as in build, or the panels would no longer start just
    // below the title band.
    const double bandH = 0.1193 * size;
    if (m_backdrop)
        m_backdrop->setSize(W, H);
    if (m_panel)
        m_panel->setPos(left - 7 * tf, top - 7 * tf);
    if (m_band)
        m_band->setPos(left, top);
    if (title)
        title->setPos(left, top);
    if (m_medal)
        m_medal->setPos(left, top);
    // Taking off 15 units, half the button's 30, puts its centre 5 units inside the sheet's top
    // right corner.
    if (closeButton)
        closeButton->setPos(left + size - 5 * sf - 15 * sf, top + 5 * sf - 15 * sf);
    const double panelTop = top + bandH + 2.5 * sf;
    if (myPanel)
        myPanel->setPos(W / 2 - 90 * sf, panelTop);
    if (opponentPanel)
        opponentPanel->setPos(W / 2 - 90 * sf + 115 * sf, panelTop);
    // The button is 0.7 of the side wide, so starting 0.35 of it left of the middle centres it.
    if (playAgainButton)
        playAgainButton->setPos(W / 2 - 0.35 * size, H / 2 + 0.36 * size);
    for (int i = 0; i < m_rowNames.size(); ++i) {
        // With a side of 600 at scale 1, rows are 30 + 1.7 = 31.7 apart: the first lies 115 below
        // the sheet's top, the second 146.7. Each separator goes at the bottom of its label.
        const double y = top + 115 * sf + i * (0.05 * size + 1.7 * sf);
        if (m_rowNames.at(i))
            m_rowNames.at(i)->setPos(left, y);
        if (m_separators.value(i))
            m_separators.at(i)->setPos(left, y + 0.05 * size);
    }
}
