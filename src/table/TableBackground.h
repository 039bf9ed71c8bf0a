#pragma once

#include "engine/Sprite.h"

#include <QPointer>
#include <QSize>

// The felt (one of five pictures) with a white frame. It keeps the picture number in
// use; the one added to the display most recently is the live one that the settings
// change.
class TableBackground : public Sprite
{
    Q_OBJECT
public:
    static inline QPointer<TableBackground> currentBackground;
    static inline int currentBackgroundID = 1;

    explicit TableBackground(int background, QGraphicsItem *parent = nullptr);
    ~TableBackground() override;

    void changeBackground(int background);
    // Changes the live felt and stores the number under "tableBackground".
    static void setBackground(int background);
    // Reads "tableBackground"; absent or 0 gives 1 (nothing is stored then).
    static void loadShared();

    Sprite *pictureLayer() const { return m_picture; }
    Sprite *frameLayer() const { return m_frame; }

protected:
    void onAddedToStage() override;

private:
    Sprite *m_picture = nullptr;
    Sprite *m_frame = nullptr;
    bool m_claimed = false;
    int m_shown = 0;
    QSize m_shownSize;
};
