#pragma once

#include "ui/UiControl.h"

#include <QPointer>

class Button;

// A value between minimum and maximum chosen by dragging a thumb along two tracks.
class Slider : public UiControl
{
    Q_OBJECT
public:
    enum Direction { Horizontal, Vertical };
    explicit Slider(QGraphicsItem *parent = nullptr);
    Direction direction = Horizontal;
    qreal minimum = 0, maximum = 1, step = 0;
    qreal value() const { return m_value; }
    void setValue(qreal v);
    Button *thumb() const { return m_thumb; }
    Button *minimumTrack() const { return m_minTrack; }
    Button *maximumTrack() const { return m_maxTrack; }
    // The thumb and the tracks follow (a disabled slider looks disabled).
    void setEnabled(bool e) override;

signals:
    void changed();

protected:
    QSizeF measure() override;
    void layoutContent() override;
    void onTouch(TouchEvent &e) override;

private:
    QPointer<Button> m_thumb, m_minTrack, m_maxTrack;
    qreal m_value = 0;
};
