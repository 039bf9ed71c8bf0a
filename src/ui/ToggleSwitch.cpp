/*
 * Builds the switch from two buttons made by replaceable factories and puts the thumb at one end
 * of the track or the other. The constructor only sets the factories; no part exists until
 * rebuildParts() runs. A flip goes from onTouch() to setSelected(), whose validate() call measures
 * the parts and places them again.
 */
#include "ui/ToggleSwitch.h"

#include "ui/Button.h"
#include "ui/StyleNames.h"

#include <QFontMetricsF>
#include <QPainter>

ToggleSwitch::ToggleSwitch(QGraphicsItem *parent) : UiControl(parent)
{
    auto make = [](const QString &role) {
        auto *b = new Button;
        b->addStyleName(role);
        return b;
    };
    thumbFactory = [make] { return make(StyleNames::TOGGLE_SWITCH_THUMB_ROLE); };
    trackFactory = [make] { return make(StyleNames::TOGGLE_SWITCH_TRACK_ROLE); };
}

void ToggleSwitch::rebuildParts()
{
    if (m_track)
        m_track->dispose();
    if (m_thumb)
        m_thumb->dispose();
    // An empty factory leaves its part null, and measuring and layout then skip that part.
    m_track = trackFactory ? trackFactory() : nullptr;
    m_thumb = thumbFactory ? thumbFactory() : nullptr;
    // The track is added first so that the thumb lies above it.
    for (Button *b : {m_track.data(), m_thumb.data()}) {
        if (!b)
            continue;
        addChild(b);
        // Taps on the parts flip the switch (handled here as they bubble up).
        b->setPivot(0, 0);
    }
    invalidate();
    validate();
}

void ToggleSwitch::setSelected(bool s)
{
    if (m_selected == s)
        return;
    // Set before validate(), because layoutContent() reads it; changed() comes last, so listeners
    // find the thumb already moved.
    m_selected = s;
    invalidate();
    validate();
    update();
    emit changed();
}

QSizeF ToggleSwitch::measure()
{
    QSizeF s;
    if (m_track)
        s = m_track->size();
    if (m_thumb)
        s = s.expandedTo(m_thumb->size());
    return s;
}

void ToggleSwitch::layoutContent()
{
    if (m_track) {
        m_track->setPos(0, 0);
        if (m_track->width() != width() || m_track->height() != height())
            m_track->setSize(width(), height());
    }
    if (m_thumb) {
        // With a width of 60 and a thumb of 26, on gives x = 34 and off gives 0.
        const qreal x = m_selected ? width() - m_thumb->width() : 0;
        m_thumb->setPos(x, (height() - m_thumb->height()) / 2);
    }
}

void ToggleSwitch::onTouch(TouchEvent &e)
{
    if (e.phase == TouchEvent::Ended && isEnabled() && e.isOver(this))
        setSelected(!m_selected);
}

void ToggleSwitch::paint(QPainter *p, const QStyleOptionGraphicsItem *o, QWidget *w)
{
    UiControl::paint(p, o, w);
}
