/*
 * Keeps one shared factory and creates extras from it, falling back to TableExtras when none is
 * installed or it returns null.
 */
#include "game/GameExtras.h"

#include "game/TableExtras.h"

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
    return std::make_unique<TableExtras>();
}

void GameExtras::setFactory(Factory f)
{
    factory() = std::move(f);
}
