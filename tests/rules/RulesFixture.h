#pragma once

#include "rules/CardFace.h"
#include "rules/ICard.h"
#include "rules/LocalServerCard.h"
#include "rules/MeldRules.h"
#include "rules/RuleClass.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// Cards for the rule tests: a hand owns its cards and exposes them as a CardList.
struct Hand
{
    std::vector<std::unique_ptr<ICard>> owned;
    CardList cards;

    Hand() = default;
    // Codes separated by blanks; display cards read the joker card as "J"/11.
    explicit Hand(const QString &codes, bool display = false)
    {
        for (const QString &c : codes.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            add(c, display);
    }
    ICard *add(const QString &code, bool display = false)
    {
        if (display)
            owned.push_back(std::make_unique<CardFace>(code));
        else
            owned.push_back(std::make_unique<LocalServerCard>(code));
        cards.append(owned.back().get());
        return cards.last();
    }
};

// The rules of a game by its number: 0 Buraco, 1 Fechado, 2 STBL, 3 Tranca.
inline const MeldRules &rulesOf(int game)
{
    switch (game) {
    case 1: return MeldRules::buracoFechado();
    case 2: return MeldRules::buracoSTBL();
    case 3: return MeldRules::tranca();
    default: return MeldRules::buraco();
    }
}

// The same by its letter: "F", "S", "T", else Buraco.
inline const MeldRules &rulesOf(const QString &game)
{
    return rulesOf(game == u"F" ? 1 : game == u"S" ? 2 : game == u"T" ? 3 : 0);
}

inline QString codesOf(const CardList &cards)
{
    QStringList out;
    for (const ICard *c : cards)
        out << c->getAsString();
    return out.join(QLatin1Char(' '));
}

inline QString codesOf(const QList<CardList> &lists)
{
    QStringList out;
    for (const CardList &l : lists)
        out << codesOf(l);
    return out.join(QLatin1String(" | "));
}

// The value of a card code by number (1 and 14 are both the ace).
inline QString valueName(int n)
{
    static const char *names[] = {"", "A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A"};
    return QLatin1String(names[n]);
}

// "3C 4C ... 9C" style ranges are spelled out in full by this helper.
inline QString runOf(const QString &suit, int from, int to)
{
    QStringList out;
    for (int n = from; n <= to; ++n)
        out << valueName(n) + suit;
    return out.join(QLatin1Char(' '));
}

// Codes of two decks and four joker cards.
inline QStringList twoDecks()
{
    QStringList codes;
    for (int copy = 0; copy < 2; ++copy)
        for (const char *s : {"P", "C", "E", "O"})
            for (const char *v : {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"})
                codes << QLatin1String(v) + QLatin1String(s);
    for (int j = 0; j < 4; ++j)
        codes << QStringLiteral("JK");
    return codes;
}
