#include "social/ChatNotificationCounter.h"

#include "core/Global.h"
#include "engine/TextField.h"
#include "ui/Skin.h"
#include "ui/UiAssets.h"
#include "ui/UiControl.h"

namespace {
int countOf(const QString &text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? n : 0;
}
} // namespace

ChatNotificationCounter::ChatNotificationCounter(QGraphicsItem *parent) : Sprite(parent)
{
    const qreal SF = Global::SCALEFACTOR;
    const qreal TF = Global::TEXTURE_FACTOR > 0 ? Global::TEXTURE_FACTOR : 1;
    m_background = new UiControl;
    m_background->backgroundSkin = Skin::scale3(QStringLiteral("notification"), UiAssets::texture(QStringLiteral("notification")),
                                                6 * TF, 15 * TF, true, 1);
    m_background->setTouchable(false);
    addChild(m_background);
    m_label = new TextField(10, 17 * SF, QString(), QStringLiteral("Arial"), 12 * SF, Qt::white, true);
    m_label->setAutoSize(TextField::Both);
    m_label->setTouchable(false);
    addChild(m_label);
    setTouchable(false);
    setText(QStringLiteral("0"));
}

QString ChatNotificationCounter::labelFor(const QString &count)
{
    const int n = countOf(count);
    if (n > MAX_SHOWN)
        return QString::number(MAX_SHOWN) + QLatin1Char('+');
    return count.trimmed();
}

void ChatNotificationCounter::setText(const QString &value)
{
    _text = value;
    const qreal SF = Global::SCALEFACTOR;
    m_label->setText(labelFor(value));
    const qreal labelW = m_label->textBounds().width();
    m_label->setPos(6 * SF, (17 * SF - m_label->textBounds().height()) / 2);
    m_background->setSize(labelW + 14 * SF, 17 * SF);
    setVisible(countOf(value) > 0);
}

QString ChatNotificationCounter::shownText() const
{
    return m_label ? m_label->text() : QString();
}

qreal ChatNotificationCounter::badgeWidth() const
{
    return m_background ? m_background->width() : 0;
}
