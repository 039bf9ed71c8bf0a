/*
 * Builds screens from factories kept by id and swaps them as children of the navigator. showScreen
 * records the new screen as active, adds it, then hands both screens to m_transition with a
 * callback that removes the old one. The transition manager installs its own run as that
 * transition, so it decides when the callback fires.
 */
#include "ui/navigation/ScreenNavigator.h"

#include "core/Debug.h"
#include "core/Global.h"
#include "engine/Juggler.h"
#include "engine/Tween.h"
#include "ui/navigation/Screen.h"

ScreenNavigator::ScreenNavigator(QGraphicsItem *parent) : UiControl(parent)
{
    m_transition = [](Screen *, Screen *, std::function<void()> done) { done(); };
}

ScreenNavigator::~ScreenNavigator() = default;

void ScreenNavigator::addScreen(const QString &id, Factory factory)
{
    if (!m_factories.contains(id))
        m_order << id;
    m_factories.insert(id, std::move(factory));
}

void ScreenNavigator::addScreen(const QString &id, std::function<Screen *()> factory)
{
    addScreen(id, Factory([factory = std::move(factory)](const QVariant &) { return factory(); }));
}

Screen *ScreenNavigator::showScreen(const QString &id, const QVariant &parameters)
{
    const auto it = m_factories.constFind(id);
    if (it == m_factories.constEnd()) {
        Debug::print(QStringLiteral("Tela desconhecida: ") + id);
        return nullptr;
    }
    // m_active turns null if the screen was destroyed elsewhere; the id is then built afresh even
    // though m_activeId still names it.
    if (m_active && id == m_activeId)
        return m_active;
    Screen *next = (*it)(parameters);
    if (!next)
        return nullptr;
    next->m_screenID = id;
    next->m_owner = this;
    // Taken before m_active is overwritten; done() finds it null if the old screen has died by
    // then.
    QPointer<Screen> previous = m_active;
    m_active = next;
    m_activeId = id;
    addChild(next);
    m_transition(previous, next, [previous] {
        if (previous)
            previous->removeFromParent(true);
    });
    emit changed();
    return next;
}

void ScreenNavigator::clearScreen()
{
    if (m_active)
        m_active->removeFromParent(true);
    m_active = nullptr;
    m_activeId.clear();
    emit changed();
}

StackScreenNavigatorTransitionManager::StackScreenNavigatorTransitionManager(ScreenNavigator *navigator)
    : QObject(navigator), m_navigator(navigator)
{
    navigator->setTransition([this](Screen *from, Screen *to, std::function<void()> done) { run(from, to, std::move(done)); });
}

void StackScreenNavigatorTransitionManager::run(Screen *from, Screen *to, std::function<void()> done)
{
    // Any run consumes the flag, even a change that would be instant anyway.
    const bool skip = skipNextTransition;
    skipNextTransition = false;
    if (skip || !from || duration <= 0) {
        if (to)
            to->setPos(0, to->pos().y());
        done();
        return;
    }
    const double w = Global::WIDTH > 0 ? Global::WIDTH : (m_navigator ? m_navigator->width() : 0);
    // Both screens move together; the old one goes when the new one has arrived (or
    // when either dies first: the tweens belong to the screens).
    Juggler::instance()->removeTweens(from);
    Juggler::instance()->removeTweens(to);
    to->setPos(w, to->pos().y());
    auto *in = new Tween(to, duration, ease);
    in->animate("x", 0);
    auto shared = std::make_shared<std::function<void()>>(std::move(done));
    in->setOnComplete([shared] { (*shared)(); });
    auto *out = new Tween(from, duration, ease);
    out->animate("x", -w);
    QPointer<Screen> fromGuard(from);
    // With `from` as context the connection ends with it; if `to` dies mid-slide, its tween cannot
    // complete, so this removes the old screen instead.
    QObject::connect(to, &QObject::destroyed, from, [shared, fromGuard] {
        if (fromGuard)
            (*shared)();
    });
    Juggler::instance()->add(out);
    Juggler::instance()->add(in);
}
