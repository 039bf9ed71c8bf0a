/*
 * Holds the application configuration as private fields, each with a plain getter and setter. The
 * setters are the way in for a reply: the constructor hands its data to the table of fields(),
 * which calls them by key. describe() goes through the same table, so filling and describing the
 * record share one list of keys.
 */
#pragma once

#include "core/data/Entity.h"

// The remote application configuration of the start-up configuration page. Built with
// its defaults (the built-in addresses and identifiers come from Settings) and filled
// from the reply by the record fill. The fill alone could never turn a true default
// off, so an explicit false (or "false") for canViewAds or canSendAnalytics turns
// that flag off.
class AppServerConfigParameters : public Entity
{
public:
    // Explicit, so a QVariant never turns into a configuration unnoticed; without an argument an
    // invalid QVariant goes to the fill.
    explicit AppServerConfigParameters(const QVariant &data = QVariant());

    bool isAdTest() const { return _adTest; }
    // The setters store what they are given without any check. fields() enters them by pointer, so
    // a renamed setter has to be changed there too.
    void setAdTest(bool value) { _adTest = value; }
    bool isCanViewAds() const { return _canViewAds; }
    void setCanViewAds(bool value) { _canViewAds = value; }
    bool isCanSendAnalytics() const { return _canSendAnalytics; }
    void setCanSendAnalytics(bool value) { _canSendAnalytics = value; }
    QString getChatServer() const { return _chatServer; }
    void setChatServer(const QString &value) { _chatServer = value; }
    QString getAnalyticsID() const { return _analyticsID; }
    void setAnalyticsID(const QString &value) { _analyticsID = value; }
    QString getAdWordsId() const { return _adWordsId; }
    void setAdWordsId(const QString &value) { _adWordsId = value; }
    QString getAdWordsLabel() const { return _adWordsLabel; }
    void setAdWordsLabel(const QString &value) { _adWordsLabel = value; }
    QString getAdWordsValue() const { return _adWordsValue; }
    void setAdWordsValue(const QString &value) { _adWordsValue = value; }
    bool isAdWordsTrackAndroid() const { return _adWordsTrackAndroid; }
    void setAdWordsTrackAndroid(bool value) { _adWordsTrackAndroid = value; }
    bool isAdWordsTrackIOS() const { return _adWordsTrackIOS; }
    void setAdWordsTrackIOS(bool value) { _adWordsTrackIOS = value; }
    bool isCrossPromotionAvailable() const { return _crossPromotionAvailable; }
    void setCrossPromotionAvailable(bool value) { _crossPromotionAvailable = value; }
    QString getCrossPromotionImage() const { return _crossPromotionImage; }
    void setCrossPromotionImage(const QString &value) { _crossPromotionImage = value; }
    QString getCrossPromotionImageLink() const { return _crossPromotionImageLink; }
    void setCrossPromotionImageLink(const QString &value) { _crossPromotionImageLink = value; }
    qint32 getCrossPromotionCount() const { return _crossPromotionCount; }
    void setCrossPromotionCount(qint32 value) { _crossPromotionCount = value; }

    QString className() const override { return QStringLiteral("AppServerConfigParameters"); }
    // One table for all records, returned by reference. A new setting needs its entry there
    // besides its field and accessors.
    static const EntityFields<AppServerConfigParameters> &fields();

protected:
    QList<QPair<QString, QString>> describe() const override { return fields().describe(*this); }

private:
    bool _adTest = false;
    // True until told otherwise: this flag and the next have a handler in fields() that reacts to
    // an explicit false.
    bool _canViewAds = true;
    bool _canSendAnalytics = true;
    // This text and the next three are null only until the constructor body copies them from
    // Settings.
    QString _chatServer;
    QString _analyticsID;
    QString _adWordsId;
    QString _adWordsLabel;
    QString _adWordsValue = QStringLiteral("1.000000");
    bool _adWordsTrackAndroid = false;
    bool _adWordsTrackIOS = true;
    bool _crossPromotionAvailable = false;
    // Empty but not null, so isNull() is false here even before a reply has been read.
    QString _crossPromotionImage = QStringLiteral("");
    QString _crossPromotionImageLink = QStringLiteral("");
    qint32 _crossPromotionCount = 0;
};
