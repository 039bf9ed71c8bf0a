#pragma once

#include "engine/Sprite.h"

#include <QList>

class Button;
class Image;
class Scale9Image;
class TextField;

// A settings row: an icon, a title and choices of which exactly one is selected. A tap
// on another choice plays the click and reports it; a tap on the selected one does
// nothing. The sound and speed rows build on it.
class SettingsChoiceRow : public Sprite
{
    Q_OBJECT

public:
    // The look of every choice of the rows.
    static inline const QString CHOICE_STYLE = QStringLiteral("settings-choice");

    SettingsChoiceRow(const QString &title, const QStringList &labels, const QString &icon, QSizeF iconSize,
                      QGraphicsItem *parent = nullptr);

    int selectedIndex() const { return selected; }
    QList<Button *> choices() const { return buttons; }
    // Marks choice i without a sound or any effect.
    void preselect(int i);
    // Lays the visible choices across width, side by side or one under the other.
    void setBounds(qreal width, bool stacked = false);
    // What a tap on choice i does, as a user would: the click, then apply(i).
    void tap(int i);
    // Makes a choice with the rows' look and adds it to the row.
    Button *createSpeedButton(const QString &label);
    int currentHeight = 0;

protected:
    virtual void apply(int i) = 0;

private:
    Image *icon = nullptr;
    TextField *titleLabel = nullptr;
    Scale9Image *separator = nullptr;
    QList<Button *> buttons;
    int selected = -1;
    static void registerChoiceStyle();
};
