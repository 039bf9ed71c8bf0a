#pragma once

#include "screens/EntryScreen.h"

#include "core/Scheduler.h"
#include "ui/PageIndicator.h"
#include "ui/ScrollContainer.h"

// The start screen of the Buraco edition ("gameType"): the portal's logo, a showcase
// of the three games that pages by itself every SHOWCASE_ANIMATION_TIME ms, and the
// two ways in: "Jogar Online" (the stored account's automatic login, or the login
// form) and "Jogo Rápido" (offline play against robots).
class GameTypeScreen : public EntryScreen
{
    Q_OBJECT
public:
    static constexpr int SHOWCASE_COUNT = 3;
    static constexpr int SHOWCASE_ANIMATION_TIME = 3000;
    static constexpr double SHOWCASE_SCROLL_TIME = 0.3;

    explicit GameTypeScreen(QGraphicsItem *parent = nullptr);
    ~GameTypeScreen() override;

    // The edition's social-network application id, set by the app before the screen
    // is shown; building the screen sets the social login up with it once per run.
    QString facebookAppId;

    void resize() { relayout(); }

    Button *playOnlineButton() const { return m_online; }
    Button *playAloneButton() const { return m_alone; }
    ScrollContainer *showcase() const { return m_showcase; }
    PageIndicator *pageIndicator() const { return m_indicator; }
    int showcasePage() const { return m_page; }
    QList<Sprite *> cards() const { return m_cards; }

    // "Jogar Online" and "Jogo Rápido".
    void gotoLoginScreen();
    void gotoOfflineGame();

protected:
    void buildContent() override;
    void layoutContent() override;
    QPair<qreal, qreal> bandFractions() const override;
    bool hasBackButton() const override { return false; }
    void onRemovedFromStage() override;

    // The pages of the showcase (the Tranca screen has one).
    virtual void buildShowcase();
    virtual bool pages() const { return true; }
    virtual void layoutCard(Sprite *card, qreal width, qreal height);

    void animateScrollContainer();
    void resetScrollContainerTimeInterval();

    QList<Sprite *> m_cards;

private:
    Button *makeEntryButton(const QString &style, const QString &labelKey, const QString &icon, QPointer<Image> &iconOut);

    QPointer<Button> m_online;
    QPointer<Button> m_alone;
    QPointer<Image> m_onlineIcon;
    QPointer<Image> m_aloneIcon;
    QPointer<ScrollContainer> m_showcase;
    QPointer<PageIndicator> m_indicator;
    int m_page = 0;
    Scheduler::TimerId m_timer = 0;
    bool m_laidOut = false;
    bool m_syncingIndicator = false;
};
