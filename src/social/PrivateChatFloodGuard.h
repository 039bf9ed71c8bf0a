#pragma once

#include <QString>
#include <QtGlobal>

// Refuses chat messages sent in quick succession: the first three attempts of a
// 5000 ms window pass, a fourth inside the window is refused and locks for 5000 ms.
class PrivateChatFloodGuard
{
public:
    static constexpr qint64 MAX_TIME = 5000;
    static constexpr int MAX_MESSAGES = 3;
    static inline const QString ALERT_MESSAGE =
        QStringLiteral("<b><font color='#FF0000'>NÃO ENVIE MENSAGENS SEGUIDAS NO CHAT</font></b>");

    explicit PrivateChatFloodGuard(qint64 nowMs);
    // Counts one attempt made at nowMs; true when it must be refused.
    bool maxMessagesOnChatReached(qint64 nowMs);

private:
    int totalMessages = 0;
    qint64 initTimeToCheck = 0;
    qint64 lastTimeLocked = 0;
};
