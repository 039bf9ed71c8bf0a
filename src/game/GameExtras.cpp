#include "game/GameExtras.h"

namespace {
GameExtras::Factory &factory()
{
    static GameExtras::Factory f;
    return f;
}
} // namespace

std::unique_ptr<GameExtras> GameExtras::create()
{
    if (factory())
        if (auto made = factory()())
            return made;
    return std::make_unique<GameExtras>();
}

void GameExtras::setFactory(Factory f)
{
    factory() = std::move(f);
}
