#pragma once

#include "engine/Sprite.h"

#include <QPointer>

#include "ui/Label.h"

// A short message that stays for three quarters of its time, fades out over the last
// quarter and removes itself. One is shown at a time.
class AutoClosePopup : public Sprite
{
    Q_OBJECT
public:
    explicit AutoClosePopup(const QString &message, qint64 time = 3000);
    ~AutoClosePopup() override;

    // Replaces the current toast. customX/customY above -1 place it; a resize puts it
    // back at its default place. time in ms.
    static AutoClosePopup *show(const QString &message, qint64 time = 3000, qreal customX = -1, qreal customY = -1,
                                Sprite *customContainer = nullptr);
    static void hide();
    static AutoClosePopup *current() { return s_current; }

    void close();
    qint64 time() const { return m_time; }
    // When the fade starts, ms after creation (three quarters of the time).
    // Three quarters of the time, without going through a product that can overflow.
    qint64 fadeDelay() const { return m_time / 4 * 3 + m_time % 4 * 3 / 4; }
    Label *messageText() const { return m_message; }
    UiControl *box() const { return m_box; }

protected:
    void onAddedToStage() override;
    void onRemovedFromStage() override;

private:
    void build();
    void layout();
    void fade();
    static inline QPointer<AutoClosePopup> s_current;
    QString m_text;
    qint64 m_time;
    bool m_built = false;
    bool m_closed = false;
    QPointer<Label> m_message;
    QPointer<UiControl> m_box;
    QMetaObject::Connection m_resize;
};
