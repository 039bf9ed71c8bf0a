/*
 * Reports the height of the visible on-screen keyboard, 0 when there is none, and dismisses it.
 */
#include "ui/QtSoftKeyboard.h"

#include "engine/Stage.h"

#include <QGraphicsScene>
#include <QGuiApplication>
#include <QInputMethod>

qreal QtSoftKeyboard::keyboardHeight() const
{
    QInputMethod *im = QGuiApplication::inputMethod();
    if (!im || !im->isVisible())
        return 0;
    return std::max<qreal>(0, im->keyboardRectangle().height());
}

void QtSoftKeyboard::clearFocus()
{
    if (Stage *stage = Stage::current(); stage && stage->scene())
        stage->scene()->setFocusItem(nullptr);
    // Asked for separately from the focus, so it happens without a current stage too.
    if (QInputMethod *im = QGuiApplication::inputMethod())
        im->hide();
}
