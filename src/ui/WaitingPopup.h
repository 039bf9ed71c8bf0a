#pragma once

#include "core/Scheduler.h"
#include "engine/Sprite.h"
#include "ui/PopupItem.h"

#include <QList>
#include <QPointer>

#include "engine/MovieClip.h"
#include "engine/Quad.h"
#include "ui/ButtonGroup.h"
#include "ui/LumpavetaTextField.h"

// A busy band across the screen with turning cards, a message and a row of buttons
// revealed after a delay. One is shown at a time: a new show replaces the former one.
class WaitingPopup : public Sprite
{
    Q_OBJECT
public:
    WaitingPopup(const QString &title, const QList<PopupItem> &list, qint64 timeToShowCloseButton = 0,
                 bool showBlocker = false);
    ~WaitingPopup() override;

    // Replaces the current waiting popup with a new one in container (null: the
    // alert layer). timeToShowCloseButton in ms; negative: the row never shows.
    static WaitingPopup *show(const QString &title, Sprite *container, const QList<PopupItem> &list,
                              qint64 timeToShowCloseButton = 0, bool showBlocker = false);
    static void hide();
    static WaitingPopup *current() { return s_current; }

    void updateMessage(const QString &message);
    void close();
    bool isRowShown() const;

    Quad *blocker() const { return m_blocker; }
    Quad *band() const { return m_band; }
    MovieClip *animation() const { return m_animation; }
    LumpavetaTextField *message() const { return m_message; }
    Quad *strip() const { return m_strip; }
    ButtonGroup *buttonRow() const { return m_row; }

protected:
    void onAddedToStage() override;
    void onRemovedFromStage() override;

private:
    void build();
    void layout();
    void showRow();
    static inline QPointer<WaitingPopup> s_current;
    QString m_title;
    QList<PopupItem> m_items;
    qint64 m_delay;
    bool m_showBlocker;
    bool m_built = false;
    bool m_closed = false;
    QPointer<Quad> m_blocker, m_band, m_strip;
    QPointer<MovieClip> m_animation;
    QPointer<LumpavetaTextField> m_message;
    QPointer<ButtonGroup> m_row;
    Scheduler::TimerId m_rowTimer = 0;
    QMetaObject::Connection m_resize;
};
