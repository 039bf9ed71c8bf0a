/*
 * Converts the game and edition enums to and from their short text keys, and derives the facts
 * that follow from them, such as deck size. In both namespaces parse() leaves the matching to
 * tryParse() and adds only a log line on failure, so the two accept exactly the same texts.
 * Nothing here keeps state.
 */
#include "core/GameType.h"

#include "core/Debug.h"

#include <QList>

namespace GameTypes {

QString letter(GameType type)
{
    switch (type) {
    case GameType::Buraco:
        return QStringLiteral("B");
    case GameType::BuracoFechado:
        return QStringLiteral("F");
    case GameType::BuracoSTBL:
        return QStringLiteral("S");
    case GameType::Tranca:
        return QStringLiteral("T");
    }
    // Reached only by a value outside the enumerators, such as a cast integer, which then reads as
    // Buraco.
    return QStringLiteral("B");
}

std::optional<GameType> tryParse(const QString &letter)
{
    // The match is exact and case-sensitive: "b", "B " and an empty text all give none.
    if (letter == u"B")
        return GameType::Buraco;
    if (letter == u"F")
        return GameType::BuracoFechado;
    if (letter == u"S")
        return GameType::BuracoSTBL;
    if (letter == u"T")
        return GameType::Tranca;
    return std::nullopt;
}

std::optional<GameType> parse(const QString &letter, const QString &where)
{
    const auto type = tryParse(letter);
    // At most 16 characters of the refused text go into the log line, however long the input is.
    if (!type)
        Debug::print(QStringLiteral("Tipo de jogo desconhecido") + (where.isEmpty() ? QString() : QStringLiteral(" (") + where + QStringLiteral(")"))
                     + QStringLiteral(": \"") + letter.left(16) + QStringLiteral("\""));
    return type;
}

bool hasJokers(GameType type)
{
    return type == GameType::BuracoFechado || type == GameType::BuracoSTBL;
}

int deckSize(GameType type)
{
    // Four jokers on top of two 52-card packs: 2 * 52 + 4 = 108.
    return hasJokers(type) ? 108 : 104;
}

} // namespace GameTypes

namespace Editions {

QString key(Edition edition)
{
    return edition == Edition::T ? QStringLiteral("T") : QStringLiteral("BFS");
}

std::optional<Edition> tryParse(const QString &key)
{
    if (key == u"BFS")
        return Edition::BFS;
    if (key == u"T")
        return Edition::T;
    return std::nullopt;
}

std::optional<Edition> parse(const QString &key, const QString &where)
{
    const auto edition = tryParse(key);
    if (!edition)
        Debug::print(QStringLiteral("Edição desconhecida") + (where.isEmpty() ? QString() : QStringLiteral(" (") + where + QStringLiteral(")"))
                     + QStringLiteral(": \"") + key.left(16) + QStringLiteral("\""));
    return edition;
}

QList<GameType> games(Edition edition)
{
    if (edition == Edition::T)
        return {GameType::Tranca};
    return {GameType::Buraco, GameType::BuracoFechado, GameType::BuracoSTBL};
}

} // namespace Editions
