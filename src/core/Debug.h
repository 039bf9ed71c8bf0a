#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <type_traits>

// The app's numbered in-memory log.
//
// Every line goes to the developer trace (qDebug) as "<n> <text>" and is appended,
// with a line feed, to traces(), which the hidden log gesture copies to the clipboard.
// The counter starts at 0. traces() keeps the newest lines within TRACES_BUDGET
// characters: when a line would go beyond it, the oldest lines are dropped, down to
// seven eighths of the budget, so a long session does not grow memory for ever.
//
// Never pass a password or an access token to print(). As a second guard, texts
// registered with addSecret() (the passwords the records hold, access tokens) are
// blanked out of every line as "***" before it is written anywhere.
//
// Cards: core cannot see the card interface of the rule layer, so printCards() takes
// any list of cards that answer getAsString() (objects, raw or smart pointers), or
// the card codes themselves as a QStringList.
class Debug
{
public:
    Debug() = delete;

    // Logs str; sender only names the caller and is not written.
    static void print(const QString &str, const QString &sender = QStringLiteral("default"));

    // Logs the text of at most size characters that write(QChar *out) writes from out
    // on, returning the end of what it wrote: the very line print() of that text
    // logs, written in place into the log's line (no text is made first).
    template <typename Write>
    static void printWritten(qsizetype size, Write &&write)
    {
        using W = std::remove_reference_t<Write>;
        printWritten(size, [](void *w, QChar *out) { return (*static_cast<W *>(w))(out); },
                     const_cast<void *>(static_cast<const void *>(&write)));
    }

    // Logs "Card = " followed by "<code>, " for every card, in order.
    static void printCards(const QStringList &cardCodes);
    template <typename CardList>
        requires(!std::is_convertible_v<const CardList &, QStringList>)
    static void printCards(const CardList &auxCards)
    {
        QStringList codes;
        for (const auto &card : auxCards)
            codes << codeOf(card);
        printCards(codes);
    }

    // Registers a text that must never stand in the log. Texts shorter than
    // MIN_SECRET_LENGTH are ignored, so that a short password does not blank out
    // ordinary words and numbers; at most MAX_SECRETS are kept, the oldest dropped.
    static constexpr int MIN_SECRET_LENGTH = 4;
    static constexpr int MAX_SECRETS = 64;
    static void addSecret(const QString &secret);
    // The same for the user's own secrets (the stored password, access tokens): kept
    // apart, so that however many other records the servers send, these are never the
    // ones dropped (at most MAX_OWN_SECRETS, the oldest dropped).
    static constexpr int MAX_OWN_SECRETS = 16;
    static void addOwnSecret(const QString &secret);
    // Forgets every registered text (tests).
    static void clearSecrets();

    // Hands the log to the copy hook: the ui installs one that shows the "Log" notice
    // and puts the log on the system clipboard. Without a hook it does nothing.
    static void copyTraces();
    // Installs the copy hook (an empty one removes it); returns the previous one.
    using CopyTracesHook = std::function<void(const QString &traces)>;
    static CopyTracesHook setCopyTracesHook(CopyTracesHook hook);

    // 1 MiB of text (two bytes a character).
    static constexpr qsizetype TRACES_BUDGET = 512 * 1024;
    // The kept log: its newest lines, each ending in a line feed.
    static const QString &traces();
    // Lines written so far (the number the next line gets).
    static qint64 lineCount();

private:
    static void printWritten(qsizetype size, QChar *(*write)(void *, QChar *), void *context);

    template <typename C>
    static QString codeOf(const C &card)
    {
        if constexpr (requires { card->getAsString(); })
            return card ? QString(card->getAsString()) : QStringLiteral("null");
        else
            return QString(card.getAsString());
    }
};
