#pragma once

#include <QString>
#include <QtGlobal>

// A chat's flood guard: the first three attempts of a window pass; a fourth within
// MAX_TIME of the window's start is refused and locks the chat for MAX_TIME. Time is
// the scheduler's clock.
class TextChatEngine
{
public:
    static constexpr int MAX_MESSAGES = 3;
    static constexpr qint64 MAX_TIME = 5000;
    // The text of the refusal row; chats show it styled only when the guard itself
    // produced it, never because a received text happens to read the same.
    static inline const QString ALERT_MESSAGE =
        QStringLiteral("<b><font color=\"#FF0000\">Aguarde alguns segundos para enviar novas mensagens.</font></b>");
    // Its words without the markup.
    static QString alertText();

    TextChatEngine();
    // Counts one attempt; true when it must be refused.
    bool maxMessagesOnChatReached();

private:
    int totalMessages = 0;
    qint64 initTimeToCheck = 0;
    qint64 lastTimeToCheck = 0;
    qint64 lastTimeLocked = 0;
    bool locked = false;
    void restart(qint64 now);
};
