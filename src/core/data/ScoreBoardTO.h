#pragma once

#include "core/data/Entity.h"
#include "core/data/Player.h"

// One side's score sheet for one hand.
class ScoreBoardTO : public Entity
{
public:
    explicit ScoreBoardTO(const QVariant &data = QVariant());

    // The players of this side (filled by the table at game over). The fill takes the
    // list under "playersName" as it is, even when empty; plain objects become Player
    // records.
    QList<std::shared_ptr<Player>> playersName;

    // playersName as a list of Player records held in QVariants.
    QVariantList playersNameAsList() const;
    // Reads a list of Player records or plain objects; other elements are dropped.
    static QList<std::shared_ptr<Player>> playersFromList(const QVariant &value);

    qint32 getCardPoints() const { return _cardPoints; }
    void setCardPoints(qint32 value) { _cardPoints = value; }
    qint32 getHandPoints() const { return _handPoints; }
    void setHandPoints(qint32 value) { _handPoints = value; }
    qint32 getBeatPoints() const { return _beatPoints; }
    void setBeatPoints(qint32 value) { _beatPoints = value; }
    qint32 getDeadBoughtPoints() const { return _deadBoughtPoints; }
    void setDeadBoughtPoints(qint32 value) { _deadBoughtPoints = value; }
    qint32 getRoyalCanastaPoints() const { return _royalCanastaPoints; }
    void setRoyalCanastaPoints(qint32 value) { _royalCanastaPoints = value; }
    qint32 getHalfRoyalCanastaPoints() const { return _halfRoyalCanastaPoints; }
    void setHalfRoyalCanastaPoints(qint32 value) { _halfRoyalCanastaPoints = value; }
    qint32 getCleanCanastaPoints() const { return _cleanCanastaPoints; }
    void setCleanCanastaPoints(qint32 value) { _cleanCanastaPoints = value; }
    qint32 getCanastaPoints() const { return _canastaPoints; }
    void setCanastaPoints(qint32 value) { _canastaPoints = value; }
    qint32 getRed3Points() const { return _red3Points; }
    void setRed3Points(qint32 value) { _red3Points = value; }
    qint32 getTotalGamePoints() const { return _totalGamePoints; }
    void setTotalGamePoints(qint32 value) { _totalGamePoints = value; }

    // The record as a plain object, under its written keys in WRITTEN_KEYS order.
    QVariantMap getAsObject() const;
    static const QStringList &WRITTEN_KEYS();

    QString className() const override { return QStringLiteral("ScoreBoardTO"); }
    static const EntityFields<ScoreBoardTO> &fields();

protected:
    QList<QPair<QString, QString>> describe() const override { return fields().describe(*this); }

private:
    qint32 _cardPoints = 0;
    qint32 _handPoints = 0;
    qint32 _beatPoints = 0;
    qint32 _deadBoughtPoints = 0;
    qint32 _royalCanastaPoints = 0;
    qint32 _halfRoyalCanastaPoints = 0;
    qint32 _cleanCanastaPoints = 0;
    qint32 _canastaPoints = 0;
    qint32 _red3Points = 0;
    qint32 _totalGamePoints = 0;
};
