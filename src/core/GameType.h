#pragma once

#include <QString>
#include <optional>

// The four games and the two editions, as types. Their letters and keys come in as text
// (the local store, the remote configuration, the wire, the lobby's stored options) and
// are parsed once, where they come in; an unknown text is refused there with a log line.
enum class GameType {
    Buraco,        // "B"
    BuracoFechado, // "F"
    BuracoSTBL,    // "S"
    Tranca,        // "T"
};

enum class Edition {
    BFS, // "BFS": Buraco, Buraco Fechado and Buraco STBL
    T,   // "T": Tranca
};

namespace GameTypes {

// The game's letter: "B", "F", "S" or "T".
QString letter(GameType type);
// The letter's game; none (and a log line naming `where`) for any other text.
std::optional<GameType> parse(const QString &letter, const QString &where = QString());
// As parse, without the log line (for callers that only test a text).
std::optional<GameType> tryParse(const QString &letter);
// The 108-card deck with jokers ("F", "S") or the 104-card deck ("B", "T").
bool hasJokers(GameType type);
int deckSize(GameType type);

} // namespace GameTypes

namespace Editions {

// "BFS" or "T".
QString key(Edition edition);
std::optional<Edition> parse(const QString &key, const QString &where = QString());
std::optional<Edition> tryParse(const QString &key);
// The games an edition plays, in the lobby's order.
QList<GameType> games(Edition edition);

} // namespace Editions
