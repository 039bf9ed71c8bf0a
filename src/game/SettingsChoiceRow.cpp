/*
 * Runs a row of buttons as a radio group: the selected index held here is what counts, and
 * preselect copies it to the buttons. A tap goes through tap, which marks the new choice and hands
 * it to the subclass's apply. The constructor creates the buttons without placing them, so a
 * subclass first preselects its stored choice and then calls setBounds.
 */
#include "game/SettingsChoiceRow.h"

#include "core/Global.h"
#include "engine/Image.h"
#include "engine/Scale9Image.h"
#include "engine/TextField.h"
#include "engine/sound/SoundManager.h"
#include "table/TableImages.h"
#include "ui/Button.h"
#include "ui/LumPavetaMobileTheme.h"
#include "ui/Skin.h"
#include "ui/TextFormat.h"
#include "ui/UiAssets.h"

#include <QPointer>

void SettingsChoiceRow::registerChoiceStyle()
{
    LumPavetaMobileTheme *theme = Global::theme;
    // Remembers which theme already has the style, so that it is registered once per theme. A
    // QPointer turns null when its theme is destroyed, so a later theme at the same address is not
    // mistaken for the old one. While there is no theme nothing is recorded, and the next button
    // tries again.
    static QPointer<LumPavetaMobileTheme> registeredOn;
    if (!theme || registeredOn == theme)
        return;
    registeredOn = theme;
    theme->setInitializerForClass<Button>(
        [](Button *b) {
            // A factor of zero or less counts as 1, which keeps the grid from collapsing. At a
            // factor of 2 the stretched middle is the 20 by 20 square at (10, 10).
            const qreal tf = Global::TEXTURE_FACTOR > 0 ? Global::TEXTURE_FACTOR : 1;
            const QRectF grid(5 * tf, 5 * tf, 10 * tf, 10 * tf);
            auto skin = [&](const QString &name) { return Skin::scale9(name, UiAssets::texture(name), grid); };
            const Skin up = skin(QStringLiteral("btn_white_border"));
            const Skin down = skin(QStringLiteral("btn_white_border_down"));
            const Skin off = skin(QStringLiteral("btn_white_border_disable"));
            b->stateToSkin.clear();
            b->stateToSkin.setDefault(up);
            b->stateToSkin.setDefaultSelected(down);
            // A selected button held down gets no entry of its own, since its selected default is
            // already the pressed skin.
            b->stateToSkin.setValue(ControlState::Down, false, down);
            b->stateToSkin.setValue(ControlState::Disabled, false, off);
            b->stateToSkin.setValue(ControlState::Disabled, true, off);
            const qreal size = 14 * Global::SCALEFACTOR;
            const TextFormat black(QStringLiteral("SourceSansPro"), size, 0x000000, true, Qt::AlignCenter);
            const TextFormat green(QStringLiteral("SourceSansPro"), size, 0x339933, true, Qt::AlignCenter);
            b->labelFormats.clear();
            b->labelFormats.setDefault(black);
            b->labelFormats.setDefaultSelected(black);
            b->labelFormats.setValue(ControlState::Down, false, green);
            b->labelFormats.setValue(ControlState::Down, true, green);
            b->labelFormats.setValue(ControlState::Disabled, false, green);
            b->labelFormats.setValue(ControlState::Disabled, true, green);
        },
        CHOICE_STYLE);
}

SettingsChoiceRow::SettingsChoiceRow(const QString &title, const QStringList &labels, const QString &iconName,
                                     QSizeF iconSize, QGraphicsItem *parent)
    : Sprite(parent)
{
    const qreal u = Global::SCALEFACTOR;
    icon = TableImages::image(iconName, iconSize.width(), iconSize.height(), this);
    icon->setPos(8 * u, 4 * u);
    titleLabel = new TextField(300 * u, 22 * u, title, QStringLiteral("Arial"), 14 * u, QColor(0x333333), true);
    titleLabel->setHAlign(TextField::Left);
    titleLabel->setPos(16 * u + iconSize.width() * u, 2 * u);
    addChild(titleLabel);
    separator = TableImages::nineSlice(QStringLiteral("separator"), QRect(30, 0, 1, 2), 100, 2, this);
    for (const QString &label : labels)
        createSpeedButton(label);
}

Button *SettingsChoiceRow::createSpeedButton(const QString &label)
{
    registerChoiceStyle();
    const qreal u = Global::SCALEFACTOR;
    auto *b = new Button;
    b->addStyleName(CHOICE_STYLE);
    b->setLabel(label);
    b->setSize(80 * u, 30 * u);
    addChild(b);
    // Taken before the button is appended, so it equals the button's place in the list. Buttons
    // are not removed from that list, which keeps the captured index valid.
    const int i = int(buttons.size());
    connect(b, &Button::triggered, this, [this, i] { tap(i); });
    buttons << b;
    return b;
}

void SettingsChoiceRow::preselect(int i)
{
    // An index outside the list, such as -1, leaves no button selected.
    selected = i;
    for (int k = 0; k < buttons.size(); ++k)
        buttons[k]->setSelected(k == i);
}

void SettingsChoiceRow::tap(int i)
{
    // With nothing preselected, selected is -1, so a first tap on any choice goes through.
    if (i == selected || i < 0 || i >= buttons.size())
        return;
    if (Global::soundManager)
        Global::soundManager->playSound(QStringLiteral("ui_click4"));
    // Comes before apply, so that a subclass already reads the new choice from selectedIndex().
    preselect(i);
    apply(i);
}

void SettingsChoiceRow::setBounds(qreal width, bool stacked)
{
    const qreal u = Global::SCALEFACTOR;
    QList<Button *> shown;
    // Hidden choices take no room. From here on k counts the visible buttons and may differ from
    // the index that tap uses.
    for (Button *b : buttons)
        if (b->isVisible())
            shown << b;
    const qreal top = 30 * u;
    qreal bottom = top;
    if (stacked) {
        // One under the other, as wide as most of the row.
        const qreal w = width * 0.8;
        // Each step of 38 units is a button of 30 and a gap of 8. At a scale of 1 three choices
        // end at 30 + 3 * 38 = 144, which makes the row 154 high.
        for (int k = 0; k < shown.size(); ++k) {
            shown[k]->setSize(w, 30 * u);
            shown[k]->setPos((width - w) / 2, top + k * 38 * u);
        }
        bottom = top + shown.size() * 38 * u;
    } else if (!shown.isEmpty()) {
        // Two choices take 0.45 of the row each, three a third less a gap.
        const qreal w = width * (shown.size() == 2 ? 0.45 : 0.3);
        // The rest of the width is shared evenly between the buttons and both edges. At a width of
        // 300, three buttons of 90 leave gaps of 7.5 and start at 7.5, 105 and 202.5; two of 135
        // leave gaps of 10.
        const qreal gap = (width - w * shown.size()) / (shown.size() + 1);
        for (int k = 0; k < shown.size(); ++k) {
            shown[k]->setSize(w, 30 * u);
            shown[k]->setPos(gap + k * (w + gap), top);
        }
        bottom = top + 30 * u;
    }
    // A single line of choices already needs 30 + 30 + 10 = 70 units, so the minimum of 65 only
    // matters when no choice is visible.
    currentHeight = int(qMax<qreal>(65 * u, bottom + 10 * u));
    separator->setSize(width - 16 * u, 2 * u);
    separator->setPos(8 * u, currentHeight - 2 * u);
}
