#pragma once

#include "engine/Image.h"
#include "engine/Quad.h"
#include "engine/Sprite.h"
#include "screens/MenuSlider.h"
#include "screens/OfflineMenuFooter.h"
#include "ui/Button.h"
#include "ui/Header.h"
#include "ui/RoundImageLoader.h"
#include "ui/ScrollContainer.h"

#include "ui/navigation/Screen.h"

#include <QList>
#include <QPointer>
#include <QString>

class CrossPromotionPopup;
class HomeGameDisplay;
class HomeGameTrancaDisplay;
class PortalReply;

// The lobby ("home"): the header with the side-menu button, the logo and the player's
// own photo; the game cards of the edition; the offline band; the side menu. Its PLAY
// actions show the table screen of the game and start the match with the stored
// options.
//
// The table screen is reached by its invokable member
// `void connectGame(int totalPlayers, QString gameType)` (2 or 4; "batida" or
// "pontos"); a screen without it (a placeholder) is shown and left alone.
class HomeScreen : public Screen
{
    Q_OBJECT
public:
    explicit HomeScreen(QGraphicsItem *parent = nullptr);
    ~HomeScreen() override;

    void initialize() override;
    void relayout() override;

    void menuButtonClickHandler();
    void showProfile();
    void friendProfileRequestCallback(const QVariant &data);
    // Opens the profile popup of the edition with a profile reply.
    static void friendProfileRequestCallbackStatic(const QVariant &data);

    void gotoBuraco();
    void gotoBuracoFechado();
    void gotoBuracoSTBL();
    void gotoTranca();

    // What one PLAY hands to the table: the screen id and the options read from the
    // store under the game's key prefix.
    struct Play {
        QString screenId;
        int numPlayers = 4;
        QString beatType;
    };
    static Play playOf(const QString &prefix, const QString &screenId);

    // The lobby's chat client: none offline; one per login while it is connecting or
    // connected; a new one only when there is none, it closed, or it belongs to another
    // user.
    static void openChat();

    // Parts, for tests.
    MenuSlider *menuSlider() const { return m_menuSlider; }
    Button *menuButton() const { return m_menuButton; }
    RoundImageLoader *userProfilePhoto() const { return m_photo; }
    ScrollContainer *scrollContainer() const { return m_scroll; }
    OfflineMenuFooter *offlineFooter() const { return m_offlineFooter; }
    QList<Sprite *> gameCards() const;
    bool adsShowed() const { return m_adsShowed; }
    bool adsVisible() const { return m_adsVisible; }

protected:
    void onRemovedFromStage() override;

private:
    void play(const QString &prefix, const QString &screenId);
    void startMusicLater();

    QPointer<Quad> m_background;
    QPointer<ScrollContainer> m_scroll;
    QPointer<Image> m_headerShadow;
    QPointer<Header> m_header;
    QPointer<Quad> m_avatarContainer;
    QPointer<Button> m_menuButton;
    QPointer<Image> m_gameLogo;
    QPointer<RoundImageLoader> m_photo;
    QPointer<OfflineMenuFooter> m_offlineFooter;
    QList<QPointer<Sprite>> m_cards;
    QPointer<MenuSlider> m_menuSlider;
    bool m_adsShowed = false;
    bool m_adsVisible = false;
    bool m_built = false;
};
