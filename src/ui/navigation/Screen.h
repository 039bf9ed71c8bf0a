#pragma once

#include "ui/UiControl.h"

#include <QString>

class ScreenNavigator;

// A screen of the navigator: a full-stage control that the navigator builds anew
// (without arguments) each time its id is shown and disposes when it leaves. It lays
// itself out from Global::WIDTH and Global::HEIGHT when it enters the stage and again
// on every "resize" of the stage (relayout()).
//
// The theme styles every kind derived from Screen through its derived-kinds entry.
class Screen : public UiControl
{
    Q_OBJECT
public:
    explicit Screen(QGraphicsItem *parent = nullptr);
    ~Screen() override;

    // The id the navigator showed this screen under.
    QString screenID() const { return m_screenID; }
    ScreenNavigator *owner() const { return m_owner; }
    // Whether this is the screen its navigator shows now (false once another one has
    // been asked for, while this one still slides out).
    bool isActiveScreen() const;

    // Called once, the first time the screen is on the stage, before the first relayout.
    virtual void initialize() {}
    // Lays the screen out for the current Global::WIDTH x Global::HEIGHT.
    virtual void relayout() {}

protected:
    void onAddedToStage() override;
    void onRemovedFromStage() override;

private:
    friend class ScreenNavigator;
    QString m_screenID;
    ScreenNavigator *m_owner = nullptr;
    bool m_initialized = false;
    QMetaObject::Connection m_resize;
};

// A screen class whose own subsystem is not built yet: its id as a title on the
// stage colour.
class PlaceholderScreen : public Screen
{
    Q_OBJECT
public:
    explicit PlaceholderScreen(QGraphicsItem *parent = nullptr);
    void initialize() override;
    void relayout() override;

private:
    class TextField *m_title = nullptr;
};
