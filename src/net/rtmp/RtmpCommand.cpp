/*
 * Converts a command to and from the AMF0 values of its message body, whose meaning depends on
 * their position: name, transaction id, command object, then arguments. decode() reads the whole
 * list before it checks the parts. The stream id is not in the body, so decode() leaves it at 0.
 */
#include "net/rtmp/RtmpCommand.h"

#include "net/amf/Amf0Reader.h"
#include "net/amf/Amf0Writer.h"
#include "net/rtmp/RtmpMessage.h"

#include <cmath>

QByteArray RtmpCommand::encode() const
{
    Amf0Writer w;
    w.write(name);
    w.writeNumber(transactionId);
    w.write(commandObject);
    for (const QVariant &a : args)
        w.write(a);
    // The AMF3 form differs just by this leading zero byte; the values after it are the same AMF0
    // bytes.
    if (amf3Form)
        return QByteArray(1, '\0') + w.take();
    return w.take();
}

quint8 RtmpCommand::messageType() const
{
    return amf3Form ? RtmpMessage::Amf3Command : RtmpMessage::Amf0Command;
}

std::optional<RtmpCommand> RtmpCommand::decode(quint8 messageType, const QByteArray &payload,
                                               QString *error, bool keepUndefined)
{
    auto bad = [error](const QString &why) -> std::optional<RtmpCommand> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    qsizetype offset = 0;
    RtmpCommand cmd;
    if (messageType == RtmpMessage::Amf3Command) {
        if (payload.isEmpty() || payload[0] != '\0')
            return bad(QStringLiteral("AMF3 command without its leading format byte 0"));
        offset = 1;
        cmd.amf3Form = true;
    } else if (messageType != RtmpMessage::Amf0Command) {
        return bad(QStringLiteral("message type %1 is no command").arg(messageType));
    }
    Amf0Reader r(payload, offset);
    r.setKeepUndefined(keepUndefined);
    QVariantList values;
    if (!r.readAll(values))
        return bad(r.error());
    if (values.isEmpty() || values[0].metaType().id() != QMetaType::QString)
        return bad(QStringLiteral("command without a name"));
    cmd.name = values[0].toString();
    // A name alone is accepted: the id stays 0 and the command object stays invalid.
    if (values.size() > 1) {
        if (values[1].metaType().id() != QMetaType::Double)
            return bad(QStringLiteral("command %1 with a transaction id that is no number").arg(cmd.name));
        cmd.transactionId = values[1].toDouble();
        // NaN, infinities and negative ids are refused here, but a fraction such as 1.5 or a huge
        // value passes, so users of the id must check before converting it to an integer.
        if (!std::isfinite(cmd.transactionId) || cmd.transactionId < 0)
            return bad(QStringLiteral("command %1 with a bad transaction id").arg(cmd.name));
    }
    if (values.size() > 2)
        cmd.commandObject = values[2];
    // With three values or fewer, mid() gives an empty list.
    cmd.args = values.mid(3);
    return cmd;
}
