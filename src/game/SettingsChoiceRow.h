#pragma once

#include "engine/Sprite.h"

#include <QList>

class Button;
class TextField;

// A settings row: a title and choices of which exactly one is selected. A tap on
// another choice plays the click and reports it; a tap on the selected one does
// nothing. The sound and speed rows build on it.
class SettingsChoiceRow : public Sprite
{
    Q_OBJECT

public:
    SettingsChoiceRow(const QString &title, const QStringList &labels, QGraphicsItem *parent = nullptr);

    int selectedIndex() const { return selected; }
    QList<Button *> choices() const { return buttons; }
    // Marks choice i without a sound or any effect.
    void preselect(int i);
    // Lays the visible choices side by side across width.
    void setBounds(qreal width);
    // What a tap on choice i does, as a user would: the click, then apply(i).
    void tap(int i);
    int currentHeight = 0;

protected:
    virtual void apply(int i) = 0;

private:
    TextField *titleLabel = nullptr;
    QList<Button *> buttons;
    int selected = -1;
};
