/*
 * Shows one configured picture in a square over a dimmed stage, counts each showing in the shared
 * store and follows the picture's link when it is tapped. Being added to the stage starts the work
 * once: the controls are built hidden, the stored count is held against the configured limit, and
 * the picture is requested. The completion of that request either closes the popup or makes it
 * visible and raises the count. The m_closed flag, set by close(), turns later calls and late
 * pictures into no-ops.
 */
#include "screens/CrossPromotionPopup.h"

#include "core/Debug.h"
#include "core/Global.h"
#include "core/Scheduler.h"
#include "core/SharedObjectManager.h"
#include "core/data/AppServerConfigParameters.h"
#include "engine/Image.h"
#include "engine/Quad.h"
#include "engine/Stage.h"
#include "engine/Texture.h"
#include "net/services/SiteServices.h"
#include "ui/Button.h"
#include "ui/ButtonFactory.h"
#include "ui/LumpavetaPopupManager.h"
#include "ui/WebBrowser.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {
QVariantMap storedViews()
{
    return SharedObjectManager::getData(SharedObjectManager::SHARED_CROSS_PROMOTION_VIEWS).toMap();
}
} // namespace

// The guarded m_lobby turns null when the lobby is deleted, so m_hadLobby remembers that one was
// given. Without it a deleted lobby would look like a popup opened without a lobby.
CrossPromotionPopup::CrossPromotionPopup(Sprite *lobby) : m_lobby(lobby), m_hadLobby(lobby != nullptr)
{
    setName(QStringLiteral("CrossPromotionPopup"));
}

CrossPromotionPopup::~CrossPromotionPopup()
{
    QObject::disconnect(m_resize);
}

QHash<QString, CrossPromotionPopup::Action> &CrossPromotionPopup::inAppActions()
{
    static QHash<QString, Action> table;
    return table;
}

// A web address is recognised before the split at '#', so one that carries a fragment is not taken
// apart. An in-app link needs exactly one '#', a name in the table and a JSON array behind it:
// "a.b#[1,2]" passes once "a.b" is registered, while "a.b#{}" is refused.
CrossPromotionPopup::LinkKind CrossPromotionPopup::kindOf(const QString &link)
{
    if (link.isEmpty())
        return LinkKind::Nothing;
    if (WebBrowser::isWebAddress(link))
        return LinkKind::WebPage;
    const QStringList parts = link.split(QLatin1Char('#'));
    if (parts.size() == 2 && !parts[0].isEmpty() && inAppActions().contains(parts[0])) {
        const QJsonDocument args = QJsonDocument::fromJson(parts[1].toUtf8());
        if (args.isArray())
            return LinkKind::InAppAction;
    }
    return LinkKind::Refused;
}

// A picture that was never counted has no entry and reads as 0.
int CrossPromotionPopup::viewsOf(const QString &image)
{
    return storedViews().value(image).toInt();
}

void CrossPromotionPopup::onAddedToStage()
{
    // m_started keeps a popup that is taken off and added again from building its controls twice.
    if (!m_started && !m_closed)
        start();
}

void CrossPromotionPopup::onRemovedFromStage()
{
    QObject::disconnect(m_resize);
}

void CrossPromotionPopup::start()
{
    m_started = true;
    const qreal W = Global::WIDTH, H = Global::HEIGHT, SF = Global::SCALEFACTOR;
    // On an 800 by 600 stage the side is 0.85 * 600 = 510. It is also the size asked of the
    // download and places the close button.
    m_size = 0.85 * std::min(W, H);
    setVisible(false);

    m_backdrop = new Quad(W, H, Qt::black);
    m_backdrop->setAlpha(0.7);
    connect(m_backdrop, &Sprite::touched, this, [this](TouchEvent *e) {
        if (e->phase == TouchEvent::Ended)
            close();
    });
    addChild(m_backdrop);
    m_holder = new Sprite;
    addChild(m_holder);
    m_closeButton = ButtonFactory::createButton(ButtonFactory::CLOSE_BUTTON, this, QString(), true, 30, 30);
    connect(m_closeButton, &Button::triggered, this, &CrossPromotionPopup::close);
    layout();
    if (Stage *stage = Stage::current())
        m_resize = connect(stage, &Stage::resized, this, [this](int, int) { layout(); });
    Q_UNUSED(SF);

    const auto config = Global::appServerConfig;
    m_image = config ? config->getCrossPromotionImage() : QString();
    const int allowed = config ? config->getCrossPromotionCount() : 0;
    // Seeds the store only when it holds no entry at all, so the counts of other pictures are
    // kept.
    if (!SharedObjectManager::getData(SharedObjectManager::SHARED_CROSS_PROMOTION_VIEWS).isValid())
        SharedObjectManager::setData(SharedObjectManager::SHARED_CROSS_PROMOTION_VIEWS, QVariantMap{{m_image, 0}});
    // A limit of 3 lets the picture show at stored counts 0, 1 and 2. Without a configuration the
    // limit is 0 and nothing is shown.
    if (viewsOf(m_image) >= allowed || m_image.isEmpty() || !Global::siteService) {
        // Taken off once the layer has finished taking it in.
        m_closed = true;
        // m_closed stays set during the wait, so a close() in between does nothing. It is cleared
        // just before the real close(), which would otherwise return at its first test.
        Scheduler::after(this, 0, [this] {
            m_closed = false;
            close();
        });
        return;
    }
    QPointer<CrossPromotionPopup> self(this);
    Global::siteService->getPhotoFromURL(
        m_image,
        [self](const QVariant &texture) {
            if (self)
                self->pictureArrived(texture);
        },
        int(m_size), int(m_size));
}

void CrossPromotionPopup::pictureArrived(const QVariant &texture)
{
    if (m_closed)
        return;
    // Shown over the lobby only: once the player has left it the picture is dropped.
    if (m_hadLobby && (!m_lobby || !m_lobby->isOnStage())) {
        Debug::print(QStringLiteral("CrossPromotionPopup: the lobby is gone, the picture is dropped"));
        close();
        return;
    }
    // Closing here comes before the count is touched, so a download without a texture uses up none
    // of the showings.
    if (!texture.canConvert<Texture>()) {
        close();
        return;
    }
    m_picture = new Image(texture.value<Texture>());
    // With the pivot at its centre and the holder at the stage's centre, the picture stays centred
    // when layout() moves the holder alone.
    m_picture->alignPivotCenter();
    m_holder->addChild(m_picture);
    connect(m_picture, &Sprite::touched, this, [this](TouchEvent *e) {
        if (e->phase == TouchEvent::Ended)
            tapPicture();
    });
    setVisible(true);
    // The whole map is read again and written back with one entry changed, which keeps the counts
    // of the other pictures.
    QVariantMap views = storedViews();
    views.insert(m_image, views.value(m_image).toInt() + 1);
    SharedObjectManager::setData(SharedObjectManager::SHARED_CROSS_PROMOTION_VIEWS, views);
}

void CrossPromotionPopup::tapPicture()
{
    const QString link = Global::appServerConfig ? Global::appServerConfig->getCrossPromotionImageLink() : QString();
    switch (kindOf(link)) {
    case LinkKind::Nothing:
        return;
    case LinkKind::WebPage:
        WebBrowser::navigateToURL(link);
        return;
    case LinkKind::InAppAction: {
        // kindOf() has already established that there are two parts, that the second parses as an
        // array and that the name is in the table, so none of this is tested again.
        const QStringList parts = link.split(QLatin1Char('#'));
        const QVariantList args = QJsonDocument::fromJson(parts[1].toUtf8()).array().toVariantList();
        const Action action = inAppActions().value(parts[0]);
        action(args);
        close();
        return;
    }
    case LinkKind::Refused:
        Debug::print(QStringLiteral("CrossPromotionPopup: link refused: ") + link.left(200));
        return;
    }
}

void CrossPromotionPopup::layout()
{
    const qreal W = Global::WIDTH, H = Global::HEIGHT;
    if (m_backdrop) {
        m_backdrop->setSize(W, H);
        m_backdrop->setPos(0, 0);
    }
    if (m_holder)
        m_holder->setPos(W / 2, H / 2);
    // The button's position is the square's top right corner: a side of 510 on an 800 by 600 stage
    // gives 655, 45.
    if (m_closeButton)
        m_closeButton->setPos(W / 2 + m_size / 2, H / 2 - m_size / 2);
}

void CrossPromotionPopup::close()
{
    if (m_closed)
        return;
    // Set before the removal, so that a close() reached again from it returns at once.
    m_closed = true;
    QObject::disconnect(m_resize);
    LumpavetaPopupManager::removePopup(this);
    removeFromParent(true);
}
