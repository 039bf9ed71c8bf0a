#pragma once

#include "ui/Header.h"
#include "ui/ScrollContainer.h"

#include <QPointer>

// A scroll container with a header on top and a background.
class Panel : public ScrollContainer
{
    Q_OBJECT
public:
    explicit Panel(QGraphicsItem *parent = nullptr);
    Header *header() const { return m_header; }
    void setTitle(const QString &t) { if (m_header) m_header->setTitle(t); }

protected:
    void layoutContent() override;
    QSizeF measure() override;

private:
    QPointer<Header> m_header;
};

