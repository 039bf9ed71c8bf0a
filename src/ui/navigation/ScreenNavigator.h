#pragma once

#include "ui/UiControl.h"

#include <QHash>
#include <QPointer>
#include <QVariant>
#include <functional>

#include "ui/navigation/Screen.h"

// Shows one screen at a time, by id. Each id names a factory; showing another id
// builds a new instance of its screen, handing the factory the parameters of the
// call, and the screen left is removed and disposed (after the transition, when one
// runs). Asked for the id of the screen already shown, the navigator keeps that
// screen. A transition manager may animate the change.
class ScreenNavigator : public UiControl
{
    Q_OBJECT
public:
    // Builds the screen of an id from the parameters that showScreen was given (an
    // invalid QVariant when none).
    using Factory = std::function<Screen *(const QVariant &parameters)>;
    // Animates a change from `from` (may be null) to `to`; calls done() when the old
    // screen may go. The navigator installs the default (instant) one.
    using Transition = std::function<void(Screen *from, Screen *to, std::function<void()> done)>;

    explicit ScreenNavigator(QGraphicsItem *parent = nullptr);
    ~ScreenNavigator() override;

    void addScreen(const QString &id, Factory factory);
    // A screen that takes no parameters.
    void addScreen(const QString &id, std::function<Screen *()> factory);
    bool hasScreen(const QString &id) const { return m_factories.contains(id); }
    QStringList screenIds() const { return m_order; }

    // Shows a new instance of the screen of id, built from parameters, and returns it;
    // for the id already shown, returns the screen shown (parameters unused); null for
    // an unknown id.
    virtual Screen *showScreen(const QString &id, const QVariant &parameters = QVariant());
    // Takes the active screen away (disposed) and shows nothing.
    void clearScreen();

    Screen *activeScreen() const { return m_active; }
    QString activeScreenID() const { return m_activeId; }

    void setTransition(Transition t) { m_transition = std::move(t); }

signals:
    void changed();

private:
    QHash<QString, Factory> m_factories;
    QStringList m_order;
    QPointer<Screen> m_active;
    QString m_activeId;
    Transition m_transition;
};

// Slides the new screen in over the old one like a stack: the old one moves out to
// the left while the new one comes in from the right. skipNextTransition makes the
// next change instant.
class StackScreenNavigatorTransitionManager : public QObject
{
    Q_OBJECT
public:
    explicit StackScreenNavigatorTransitionManager(ScreenNavigator *navigator);

    bool skipNextTransition = false;
    double duration = 0.25; // seconds
    QString ease = QStringLiteral("easeOut");

private:
    void run(Screen *from, Screen *to, std::function<void()> done);
    QPointer<ScreenNavigator> m_navigator;
};
