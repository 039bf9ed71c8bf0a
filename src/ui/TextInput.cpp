/*
 * Wraps a native Qt editor in a proxy item and draws the skin, icon and prompt behind it. The
 * editor holds the text, while this class remembers the settings, so buildEditor() can replace the
 * editor when the line mode changes and apply them again. At most one of m_line and m_multi is set
 * once a build is done, and the text accessors go by that. Focus reaches m_focused both from the
 * direct calls and from the editor's own events through eventFilter(), and it selects the skin
 * through currentState().
 */
#include "ui/TextInput.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QGraphicsProxyWidget>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>

namespace {
// The match is exact and case-sensitive; "default" and any unknown label give the default key.
Qt::EnterKeyType enterKeyOf(const QString &label)
{
    if (label == QLatin1String("done"))
        return Qt::EnterKeyDone;
    if (label == QLatin1String("go"))
        return Qt::EnterKeyGo;
    if (label == QLatin1String("next"))
        return Qt::EnterKeyNext;
    if (label == QLatin1String("search"))
        return Qt::EnterKeySearch;
    if (label == QLatin1String("send"))
        return Qt::EnterKeySend;
    return Qt::EnterKeyDefault;
}
}

TextInput::TextInput(QGraphicsItem *parent) : UiControl(parent)
{
    // The proxy must exist first, since buildEditor() embeds the editor in it and reads the former
    // one from it.
    m_proxy = new QGraphicsProxyWidget(this);
    buildEditor();
}

TextInput::~TextInput() = default;

void TextInput::buildEditor()
{
    // Read before the pointers are switched, while the former editor is still the one they name;
    // on the first build both are null and this is empty.
    const QString old = text();
    QWidget *w = nullptr;
    if (m_multiline) {
        auto *e = new QPlainTextEdit;
        e->setPlainText(old);
        e->setFrameShape(QFrame::NoFrame);
        e->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        e->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        e->setReadOnly(!m_editable);
        // Connected after the text is set, so carrying the old text over does not emit changed().
        connect(e, &QPlainTextEdit::textChanged, this, [this] {
            // QPlainTextEdit has no length limit of its own, so the excess is cut here: with a
            // limit of 5, "abcdefg" becomes "abcde". setPlainText() triggers this handler again,
            // but the text then fits and the recursion ends. It also moves the cursor to the
            // start, hence the move back to the end.
            if (m_maxChars > 0 && m_multi && m_multi->toPlainText().size() > m_maxChars) {
                QString t = m_multi->toPlainText().left(m_maxChars);
                m_multi->setPlainText(t);
                m_multi->moveCursor(QTextCursor::End);
            }
            update();
            emit changed();
        });
        m_multi = e;
        w = e;
    } else {
        auto *e = new QLineEdit;
        e->setText(old);
        e->setFrame(false);
        e->setEchoMode(m_password ? QLineEdit::Password : QLineEdit::Normal);
        e->setReadOnly(!m_editable);
        if (m_maxChars > 0)
            e->setMaxLength(m_maxChars);
        connect(e, &QLineEdit::textChanged, this, [this] { update(); emit changed(); });
        connect(e, &QLineEdit::returnPressed, this, [this] { emit enter(); });
        m_line = e;
        w = e;
    }
    w->setAttribute(Qt::WA_TranslucentBackground);
    w->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    w->setProperty("enterKeyType", int(enterKeyOf(m_returnKeyLabel)));
    w->setInputMethodHints(m_password ? Qt::ImhHiddenText | Qt::ImhNoPredictiveText | Qt::ImhSensitiveData : Qt::ImhNone);
    w->installEventFilter(this);
    if (QWidget *former = m_proxy->widget()) {
        m_proxy->setWidget(nullptr);
        // Freed later: until then nothing may read or write the text there.
        former->disconnect(this);
        former->deleteLater();
    }
    // A QPointer becomes null only when its object is destroyed, which deleteLater() postpones.
    // Without this, text() would go on reading a former QLineEdit, because it tests m_line first.
    if (m_multiline)
        m_line = nullptr;
    else
        m_multi = nullptr;
    m_proxy->setWidget(w);
    // Needs the new widget in the proxy already, because the format and the layout both reach it
    // through editor().
    setEditorFormat(m_editorFormat);
    layoutContent();
}

QWidget *TextInput::editor() const
{
    return m_proxy ? m_proxy->widget() : nullptr;
}

QString TextInput::text() const
{
    if (m_line)
        return m_line->text();
    if (m_multi)
        return m_multi->toPlainText();
    return QString();
}

void TextInput::setText(const QString &t)
{
    if (m_line)
        m_line->setText(t);
    else if (m_multi)
        m_multi->setPlainText(t);
}

void TextInput::setDisplayAsPassword(bool p)
{
    m_password = p;
    if (m_line)
        m_line->setEchoMode(p ? QLineEdit::Password : QLineEdit::Normal);
    if (QWidget *w = editor())
        w->setInputMethodHints(p ? Qt::ImhHiddenText | Qt::ImhNoPredictiveText | Qt::ImhSensitiveData : Qt::ImhNone);
}

void TextInput::setMultiline(bool m)
{
    if (m_multiline == m)
        return;
    m_multiline = m;
    buildEditor();
}

void TextInput::setEditable(bool e)
{
    m_editable = e;
    if (m_line)
        m_line->setReadOnly(!e);
    if (m_multi)
        m_multi->setReadOnly(!e);
}

void TextInput::setMaxChars(int n)
{
    // Zero means no limit, and negative values become zero. 32767 is QLineEdit's own default
    // limit; a multi-line editor applies a new limit at its next text change.
    m_maxChars = std::max(0, n);
    if (m_line)
        m_line->setMaxLength(m_maxChars > 0 ? m_maxChars : 32767);
}

void TextInput::setReturnKeyLabel(const QString &l)
{
    m_returnKeyLabel = l;
    if (QWidget *w = editor())
        w->setProperty("enterKeyType", int(enterKeyOf(l)));
}

void TextInput::setEditorFormat(const TextFormat &f)
{
    m_editorFormat = f;
    if (QWidget *w = editor()) {
        w->setFont(f.toFont());
        QPalette pal = w->palette();
        pal.setColor(QPalette::Text, f.color);
        w->setPalette(pal);
    }
}

ControlState TextInput::currentState() const
{
    // Disabled wins over focused, so a disabled field never shows the focused skin.
    if (!isEnabled())
        return ControlState::Disabled;
    if (m_focused)
        return ControlState::Focused;
    return ControlState::Up;
}

void TextInput::setFocus()
{
    if (!isEnabled())
        return;
    if (QWidget *w = editor()) {
        m_proxy->setFocus(Qt::OtherFocusReason);
        w->setFocus(Qt::OtherFocusReason);
    }
    // The calls above may already have delivered a focus event to eventFilter(), which sets the
    // flag and emits. Testing the flag keeps focusIn() to one emission and still covers the case
    // where no event came; clearFocus() works the same way.
    if (!m_focused) {
        m_focused = true;
        update();
        emit focusIn();
    }
}

void TextInput::clearFocus()
{
    if (QWidget *w = editor())
        w->clearFocus();
    if (m_proxy)
        m_proxy->clearFocus();
    if (m_focused) {
        m_focused = false;
        update();
        emit focusOut();
    }
}

void TextInput::setEnabled(bool e)
{
    // Focus is given up while the control is still enabled, so focusOut() is emitted before the
    // state changes.
    if (!e)
        clearFocus();
    UiControl::setEnabled(e);
    if (QWidget *w = editor())
        w->setEnabled(e);
}

bool TextInput::eventFilter(QObject *o, QEvent *e)
{
    // A replaced editor keeps this filter until it is deleted; the comparison ignores its late
    // focus events.
    if (o == editor()) {
        if (e->type() == QEvent::FocusIn && !m_focused) {
            m_focused = true;
            update();
            emit focusIn();
        } else if (e->type() == QEvent::FocusOut && m_focused) {
            m_focused = false;
            update();
            emit focusOut();
        }
    }
    return UiControl::eventFilter(o, e);
}

void TextInput::onTouch(TouchEvent &e)
{
    if (e.phase == TouchEvent::Ended && e.isOver(this))
        setFocus();
}

QRectF TextInput::editorRect() const
{
    // With a drawn width of 200, paddings of 10, an icon 16 wide and gap 4, the editor runs from x
    // 30 to 190.
    QRectF r = drawnRect().marginsRemoved(padding);
    const QSizeF is = icon.naturalSize();
    if (!is.isEmpty())
        r.setLeft(r.left() + is.width() + gap);
    return r;
}

QSizeF TextInput::measure()
{
    QFontMetricsF fm(m_editorFormat.toFont());
    // Leaves room for ten average characters and one line, but is never smaller than the current
    // skin's natural size.
    QSizeF s(fm.averageCharWidth() * 10 + padding.left() + padding.right(), fm.height() + padding.top() + padding.bottom());
    return s.expandedTo(currentSkin().naturalSize());
}

void TextInput::layoutContent()
{
    if (!m_proxy)
        return;
    const QRectF r = editorRect();
    m_proxy->setPos(r.topLeft());
    // The floor of 1 keeps the size positive when the paddings and icon take up more than the
    // control has.
    m_proxy->resize(std::max<qreal>(1, r.width()), std::max<qreal>(1, r.height()));
    if (QWidget *w = editor()) {
        w->setMinimumSize(0, 0);
        w->setFixedSize(std::max(1, int(r.width())), std::max(1, int(r.height())));
    }
}

void TextInput::paint(QPainter *p, const QStyleOptionGraphicsItem *, QWidget *)
{
    currentSkin().paint(p, drawnRect());
    const QSizeF is = icon.naturalSize();
    if (!is.isEmpty()) {
        const QRectF c = drawnRect().marginsRemoved(padding);
        icon.paint(p, QRectF(QPointF(std::round(c.left()), std::round(c.center().y() - is.height() / 2)), is));
    }
    // The prompt shows through because the editor above it has a transparent background. It uses
    // editorRect(), so it starts after the icon.
    if (text().isEmpty() && !m_prompt.isEmpty()) {
        p->setFont(promptFormat.toFont());
        p->setPen(promptFormat.color);
        const int flags = (m_multiline ? Qt::AlignTop | Qt::TextWordWrap : Qt::AlignVCenter | Qt::TextSingleLine) | Qt::AlignLeft;
        p->drawText(editorRect(), flags, m_prompt);
    }
}
