#pragma once

#include "net/services/PortalReply.h"
#include "ui/navigation/Screen.h"

#include <QSet>
#include <QVariantList>
#include <functional>

class Button;
class Header;
class List;
class LumpavetaTextInput;
class Quad;
class RoundImageLoader;
class Image;

// The player's portal friends as a grid of photos and names, loaded 48 at a time as
// the grid is scrolled to its bottom, searched among the friends loaded; a friend
// opens the player profile.
class FriendsScreen : public Screen
{
    Q_OBJECT
public:
    static constexpr int numPageElements = 48;

    explicit FriendsScreen(QGraphicsItem *parent = nullptr);

    void initialize() override;
    void relayout() override;

    // Reloads the grid from the first friend (after a friend was removed).
    Q_INVOKABLE void resetList();
    void buildFriendList(int offset, int limit, const QString &filter);
    void buildFriendListCallback(const QVariantList &records, bool fromStart);
    // The loaded friends whose user name holds text (exact characters).
    QVariantList search(const QString &text) const;
    // The grid came to rest: at its bottom the next page is asked for.
    void scrollCompleteHandler();

    // Opens something else than the edition's profile popup with the portal's reply
    // (tests); unset, the profile popup opens on the popup layer.
    static inline std::function<void(const PortalReply &)> profileOpener;

    int numPageSize = 1;
    int _currentOffset = 0;
    QVariantList defaultlist;
    QVariantList searchlist;
    LumpavetaTextInput *inputSearch = nullptr;
    Button *buttonSearch = nullptr;
    List *friendsList() const { return m_grid; }
    bool isLoading() const { return m_loading; }
    bool reachedEnd() const { return m_end; }

private:
    void searchFriendInputHandler();
    void tileTriggered(int index);
    QVariantMap itemOf(const QVariantMap &record) const;
    QString keyOf(const QVariantMap &record) const;

    Quad *m_background = nullptr;
    Header *m_header = nullptr;
    Image *m_logo = nullptr;
    RoundImageLoader *m_photo = nullptr;
    Quad *m_searchBar = nullptr;
    List *m_grid = nullptr;
    bool m_searchOn = false;
    bool m_showingSearch = false;
    // One page request at a time; none once the portal has no more.
    bool m_loading = false;
    bool m_end = false;
    int m_generation = 0;
    QSet<QString> m_loadedKeys;
};
