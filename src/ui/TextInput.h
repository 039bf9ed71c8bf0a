#pragma once

#include "ui/StateSelector.h"
#include "ui/TextFormat.h"
#include "ui/UiControl.h"

#include <QPointer>

class QGraphicsProxyWidget;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

// A text input: the platform's native editor (one line or several) shown through a
// proxy widget inside the control's paddings, over a skin per state (up, disabled,
// focused). While the text is empty the prompt is drawn in its own format.
class TextInput : public UiControl
{
    Q_OBJECT
public:
    explicit TextInput(QGraphicsItem *parent = nullptr);
    ~TextInput() override;

    QString text() const;
    void setText(const QString &t);
    QString prompt() const { return m_prompt; }
    void setPrompt(const QString &p) { m_prompt = p; update(); }
    TextFormat promptFormat = TextFormat(QStringLiteral("Arial"), 16, 0xB2B2B2);

    bool displayAsPassword() const { return m_password; }
    void setDisplayAsPassword(bool p);
    bool isMultiline() const { return m_multiline; }
    void setMultiline(bool m);
    bool isEditable() const { return m_editable; }
    void setEditable(bool e);
    int maxChars() const { return m_maxChars; }
    void setMaxChars(int n);
    // Label of the soft keyboard's return key: "default", "done", "go", "next",
    // "search" or "send".
    QString returnKeyLabel() const { return m_returnKeyLabel; }
    void setReturnKeyLabel(const QString &l);

    // The typing font.
    TextFormat editorFormat() const { return m_editorFormat; }
    void setEditorFormat(const TextFormat &f);

    StateSelector<Skin> stateToSkin;
    Skin icon;
    qreal gap = 0;
    ControlState currentState() const;
    Skin currentSkin() const { return stateToSkin.select(currentState(), false).value_or(backgroundSkin); }

    bool hasFocus() const { return m_focused; }
    void setFocus();
    void clearFocus();
    void setEnabled(bool e) override;

    // The native editor (a QLineEdit or, when multi-line, a QPlainTextEdit).
    QWidget *editor() const;
    QRectF editorRect() const;

signals:
    void changed();
    void enter();
    void focusIn();
    void focusOut();

protected:
    QSizeF measure() override;
    void layoutContent() override;
    void paint(QPainter *p, const QStyleOptionGraphicsItem *, QWidget *) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    void onTouch(TouchEvent &e) override;

private:
    void buildEditor();
    QGraphicsProxyWidget *m_proxy = nullptr;
    QPointer<QLineEdit> m_line;
    QPointer<QPlainTextEdit> m_multi;
    QString m_prompt;
    QString m_returnKeyLabel = QStringLiteral("default");
    TextFormat m_editorFormat = TextFormat(QStringLiteral("Arial"), 16, 0x000000);
    bool m_password = false;
    bool m_multiline = false;
    bool m_editable = true;
    bool m_focused = false;
    int m_maxChars = 0;
};
