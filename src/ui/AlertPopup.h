#pragma once

#include "engine/Sprite.h"
#include "ui/PopupItem.h"

#include <QList>
#include <QPointer>

#include "engine/Quad.h"
#include "ui/ButtonGroup.h"
#include "ui/Label.h"
#include "ui/LumpavetaTextField.h"

// A modal message box: a dim, a title band, the message and a row of buttons. It
// builds itself when it reaches the stage; a press on a button runs its action and
// closes the alert, a tap on the dim only closes it. Every show adds one more alert.
class AlertPopup : public Sprite
{
    Q_OBJECT
public:
    AlertPopup(const QString &message, const QString &title, const QList<PopupItem> &listButtons = {},
               const QString &titleBackgroundName = QStringLiteral("redTitleBackground"));
    ~AlertPopup() override;

    static AlertPopup *show(const QString &message, const QString &title, const QList<PopupItem> &listButtons = {},
                            const QString &titleBackgroundName = QStringLiteral("redTitleBackground"));

    void close();
    bool isClosed() const { return m_closed; }

    // Parts, for the layout's callers and tests (null until built).
    Quad *dim() const { return m_dim; }
    Sprite *content() const { return m_content; }
    UiControl *background() const { return m_background; }
    ButtonGroup *buttonRow() const { return m_row; }
    Label *messageText() const { return m_message; }
    LumpavetaTextField *titleText() const { return m_title; }

protected:
    void onAddedToStage() override;

private:
    void build();
    void layout();
    QString m_messageText, m_titleText, m_titleBackground;
    QList<PopupItem> m_items;
    QPointer<Quad> m_dim;
    QPointer<Sprite> m_content;
    QPointer<UiControl> m_background;
    QPointer<ButtonGroup> m_row;
    QPointer<Label> m_message;
    QPointer<LumpavetaTextField> m_title;
    QMetaObject::Connection m_resize;
    QSizeF m_contentSize;
    bool m_built = false;
    bool m_closed = false;
};
