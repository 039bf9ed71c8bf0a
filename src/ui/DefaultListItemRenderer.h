#pragma once

#include "ui/Button.h"

#include <QVariantMap>

// The toolkit's list row: a toggle button that shows one data item (its "label",
// and optionally an "icon" picture name and an "accessory" text), with an accessory
// at the far right.
class DefaultListItemRenderer : public Button
{
    Q_OBJECT
public:
    explicit DefaultListItemRenderer(QGraphicsItem *parent = nullptr);
    QVariantMap data() const { return m_data; }
    virtual void setData(const QVariantMap &d);
    int index = -1;
    QString labelField = QStringLiteral("label");
    QString iconField = QStringLiteral("icon");
    QString accessoryLabelField = QStringLiteral("accessory");
    // An accessory picture drawn at the far right (the drill-down arrow, for example).
    Skin accessorySkin;
    QString accessoryText() const { return m_accessoryText; }
    TextFormat accessoryLabelFormat = TextFormat(QStringLiteral("Arial"), 16, 0xFFFFFF);
    // Picker lists mark the selected row with an icon and keep the place otherwise.
    Skin selectedIcon;
    bool keepIconPlace = false;
    // Makes the icon of a data item (the theme loads them through its image loader).
    std::function<Skin(const QString &)> iconLoader;

protected:
    void paint(QPainter *p, const QStyleOptionGraphicsItem *, QWidget *) override;

private:
    QVariantMap m_data;
    QString m_accessoryText;
};

// A row of a grouped list (its own kind, styled like a list row).
class DefaultGroupedListItemRenderer : public DefaultListItemRenderer
{
    Q_OBJECT
public:
    using DefaultListItemRenderer::DefaultListItemRenderer;
    int groupIndex = -1;
};
