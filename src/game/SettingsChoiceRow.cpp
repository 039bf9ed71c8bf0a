#include "game/SettingsChoiceRow.h"

#include "core/Global.h"
#include "engine/TextField.h"
#include "engine/sound/SoundManager.h"
#include "ui/Button.h"
#include "ui/ButtonFactory.h"

SettingsChoiceRow::SettingsChoiceRow(const QString &title, const QStringList &labels, QGraphicsItem *parent)
    : Sprite(parent)
{
    const qreal u = Global::SCALEFACTOR;
    titleLabel = new TextField(300 * u, 22 * u, title, QStringLiteral("Arial"), 14 * u, QColor(0x333333), true);
    titleLabel->setPos(8 * u, 2 * u);
    addChild(titleLabel);
    for (int i = 0; i < labels.size(); ++i) {
        Button *b = ButtonFactory::createButton(ButtonFactory::WHITE_BUTTON, this, labels[i], false, 80, 30, 14);
        connect(b, &Button::triggered, this, [this, i] { tap(i); });
        buttons << b;
    }
}

void SettingsChoiceRow::preselect(int i)
{
    selected = i;
    for (int k = 0; k < buttons.size(); ++k) {
        buttons[k]->setSelected(k == i);
        buttons[k]->setAlpha(k == i ? 1.0 : 0.6);
    }
}

void SettingsChoiceRow::tap(int i)
{
    if (i == selected || i < 0 || i >= buttons.size())
        return;
    if (Global::soundManager)
        Global::soundManager->playSound(QStringLiteral("ui_click4"));
    preselect(i);
    apply(i);
}

void SettingsChoiceRow::setBounds(qreal width)
{
    const qreal u = Global::SCALEFACTOR;
    QList<Button *> shown;
    for (Button *b : buttons)
        if (b->isVisible())
            shown << b;
    const qreal gap = 8 * u;
    const qreal w = shown.isEmpty() ? 0 : (width - gap * (shown.size() + 1)) / shown.size();
    for (int k = 0; k < shown.size(); ++k) {
        shown[k]->setWidth(w);
        shown[k]->setHeight(30 * u);
        shown[k]->setPos(gap + k * (w + gap), 26 * u);
    }
    currentHeight = int(65 * u);
}
