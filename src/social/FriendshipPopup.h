#pragma once

#include "engine/Sprite.h"

#include <QPointer>
#include <QString>

class Button;
class FriendshipTable;
class RoundImageLoader;

// What the two friendship popups share: the white rounded box with the green title
// band, the player's photo and name, a sentence, the close button, the slide in from
// the left edge and the slide out. A popup goes with the table it was opened at.
class FriendshipPopup : public Sprite
{
    Q_OBJECT
public:
    // photoPath is the player's account photo path (under Global::webServer).
    FriendshipPopup(FriendshipTable *table, const QString &userName, const QString &photoPath, QGraphicsItem *parent = nullptr);

    QString userName() const { return m_userName; }
    // Slides in from beyond the left edge until 6% of it is still beyond.
    void slideIn();
    // Slides out to the left and leaves its parent; only the first close does it.
    void close();
    bool isClosing() const { return m_closing; }
    Button *closeButton() const { return m_close; }
    // The box, without the controls that stand out of it.
    QSizeF boxSize() const { return contentRect().size(); }

    void paint(QPainter *p, const QStyleOptionGraphicsItem *, QWidget *) override;

protected:
    // Box width and height (design units, before the texture factor margins), title
    // and sentence; derived popups add their own controls in buildExtras().
    virtual qreal boxWidth() const = 0;
    virtual qreal boxHeight() const = 0;
    virtual qreal bandWidth() const = 0;
    virtual QString title() const = 0;
    virtual QString sentence() const = 0;
    virtual void buildExtras() {}
    void onAddedToStage() override;
    void onRemovedFromStage() override;
    QRectF contentRect() const override;
    void playClick();

    QPointer<QObject> m_table;
    FriendshipTable *m_facade = nullptr;

private:
    void build();
    void layout();
    QString m_userName;
    QString m_photoPath;
    bool m_built = false;
    bool m_closing = false;
    Button *m_close = nullptr;
    RoundImageLoader *m_photo = nullptr;
    QMetaObject::Connection m_resize;
};
