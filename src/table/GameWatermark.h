#pragma once

#include "engine/Sprite.h"

#include <memory>

class GameObjectTO;
class Image;
class TextField;

// The faint logo of the game on the felt with the table's name under it ("Jogo Rápido"
// offline).
class GameWatermark : public Sprite
{
    Q_OBJECT
public:
    explicit GameWatermark(const QString &gameType, QGraphicsItem *parent = nullptr);
    void setGameObject(const std::shared_ptr<GameObjectTO> &gameObject);

    static QString logoOf(const QString &gameType);
    TextField *caption() const { return m_caption; }
    Image *logo() const { return m_logo; }

private:
    Image *m_logo = nullptr;
    TextField *m_caption = nullptr;
};
