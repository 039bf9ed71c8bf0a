#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <optional>

// A command message: name, transaction id, command object, further values.
// Received in the AMF0 form (message type 20) or the AMF3 command form (type 17: a
// leading format byte 0, then the same AMF0 values); always sent as AMF0 unless
// amf3Form is set.
struct RtmpCommand
{
    QString name;
    double transactionId = 0;
    QVariant commandObject; // a record or none
    QVariantList args;
    quint32 streamId = 0;
    bool amf3Form = false;

    QByteArray encode() const;
    quint8 messageType() const;
    // Decodes a type 17 / 20 payload; nullopt with *error on bad input.
    static std::optional<RtmpCommand> decode(quint8 messageType, const QByteArray &payload,
                                             QString *error = nullptr, bool keepUndefined = false);
};
