#pragma once

#include "ui/Skin.h"

#include "engine/Sprite.h"

#include <QMarginsF>
#include <QStringList>
#include <cmath>

// Base of the toolkit's controls: a display object with style names, an explicit or
// measured size, minimum sizes, a minimum touch area (larger than the drawn control
// where a style asks for it, centred on it), paddings and an enabled flag. The theme
// styles it when it first enters the stage; it validates (measures and lays itself
// out) then and whenever it is asked to. Make controls without a parent and add
// them: a control constructed straight into a container on the stage is not styled.
class UiControl : public Sprite
{
    Q_OBJECT
public:
    explicit UiControl(QGraphicsItem *parent = nullptr);
    ~UiControl() override;

    // Style names (the toolkit's "name list").
    QStringList styleNames;
    void addStyleName(const QString &n) { if (!styleNames.contains(n)) styleNames << n; }
    bool hasStyleName(const QString &n) const { return styleNames.contains(n); }

    // Size: explicit when set, otherwise measured.
    qreal width() const { return m_width; }
    qreal height() const { return m_height; }
    virtual void setWidth(qreal w);
    virtual void setHeight(qreal h);
    void setSize(qreal w, qreal h) { setWidth(w); setHeight(h); }
    qreal explicitWidth() const { return m_explicitWidth; }
    qreal explicitHeight() const { return m_explicitHeight; }
    void clearExplicitSize() { m_explicitWidth = m_explicitHeight = NAN; invalidate(); }
    QSizeF size() const { return {m_width, m_height}; }

    qreal minWidth = 0, minHeight = 0;
    qreal minTouchWidth = 0, minTouchHeight = 0;
    qreal maxWidth = INFINITY, maxHeight = INFINITY;
    QMarginsF padding;
    void setPadding(qreal all) { padding = QMarginsF(all, all, all, all); }
    void setMinimumSize(qreal m) { minWidth = minHeight = m; }
    void setMinTouchSize(qreal m) { minTouchWidth = minTouchHeight = m; }

    bool isEnabled() const { return m_enabled; }
    virtual void setEnabled(bool e);

    void setX(qreal x) { setPos(x, pos().y()); }
    void setY(qreal y) { setPos(pos().x(), y); }

    bool isStyled() const { return m_styled; }
    // Runs the theme's registry rule now (used by tests and by controls made off stage).
    void applyTheme();

    void invalidate();
    // Measures and lays out now.
    void validate();
    bool isInvalid() const { return m_invalid; }

    // Background skin drawn behind the control's content.
    Skin backgroundSkin;

    // The drawn rectangle and the touch rectangle (in local coordinates).
    QRectF drawnRect() const { return QRectF(0, 0, m_width, m_height); }
    QRectF touchRect() const;

    void paint(QPainter *p, const QStyleOptionGraphicsItem *, QWidget *) override;

signals:
    void resized();

protected:
    // Measures the natural size from content and skins (width or height unset).
    virtual QSizeF measure() { return backgroundSkin.naturalSize(); }
    // Places the parts at the current size.
    virtual void layoutContent() {}
    // Styles the control the first time it reaches the stage; subclasses that
    // override it call it first.
    void onAddedToStage() override;
    QRectF contentRect() const override { return drawnRect(); }
    void updateHitArea();
    void setActualSize(qreal w, qreal h);

private:
    qreal m_width = 0, m_height = 0;
    qreal m_explicitWidth = NAN, m_explicitHeight = NAN;
    bool m_enabled = true;
    bool m_styled = false;
    bool m_invalid = true;
    bool m_validating = false;
};
