#pragma once

#include "engine/Image.h"
#include "engine/Quad.h"
#include "ui/Button.h"

#include "engine/Sprite.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <functional>


// One promotional picture named by the remote configuration, over the lobby, shown a
// limited number of times per device. The view count of each picture address is kept
// in the store under "crossPromotionViews". A tap on the picture opens its web page, or
// runs one of the app's in-app actions ("name#[arguments]").
class CrossPromotionPopup : public Sprite
{
    Q_OBJECT
public:
    // lobby: the screen it is shown over; a picture that arrives once that screen is
    // gone is dropped, not shown and not counted.
    explicit CrossPromotionPopup(Sprite *lobby = nullptr);
    ~CrossPromotionPopup() override;

    // What a tap on a link does.
    enum class LinkKind { Nothing, WebPage, InAppAction, Refused };
    static LinkKind kindOf(const QString &link);

    // The in-app actions that promotions may name, by their whole dotted name. None are
    // offered yet; a name not in the table runs nothing.
    using Action = std::function<void(const QVariantList &arguments)>;
    static QHash<QString, Action> &inAppActions();

    // The stored view count of a picture address.
    static int viewsOf(const QString &image);

    void close();
    bool isClosed() const { return m_closed; }
    // Runs the link of the configuration, as a tap on the picture does.
    void tapPicture();
    // The completion of the picture download (a display texture, or none).
    void pictureArrived(const QVariant &texture);

    Image *picture() const { return m_picture; }
    Button *closeButton() const { return m_closeButton; }
    qreal squareSize() const { return m_size; }

protected:
    void onAddedToStage() override;
    void onRemovedFromStage() override;

private:
    void start();
    void layout();

    QPointer<Sprite> m_lobby;
    bool m_hadLobby = false;
    qreal m_size = 0;
    QString m_image;
    QPointer<Quad> m_backdrop;
    QPointer<Sprite> m_holder;
    QPointer<Image> m_picture;
    QPointer<Button> m_closeButton;
    QMetaObject::Connection m_resize;
    bool m_started = false;
    bool m_closed = false;
};
