/*
 * Fills the start-up configuration from a reply through one table that ties each reply key to a
 * setter of the record. The constructor lays down the built-in texts first and then runs the
 * table's fill over them, so a reply value replaces a default. The same table carries the getters
 * and two extra handlers for flags that start out true.
 */
#include "core/data/AppServerConfigParameters.h"

#include "core/Settings.h"

#include <limits>

AppServerConfigParameters::AppServerConfigParameters(const QVariant &data)
{
    // These four have to be set before the fill; set after it, they would overwrite what the reply
    // brought.
    _chatServer = Settings::chatServer();
    _analyticsID = Settings::analyticsId();
    _adWordsId = Settings::adWordsId();
    _adWordsLabel = Settings::adWordsLabel();
    fields().fill(*this, data);
}

const EntityFields<AppServerConfigParameters> &AppServerConfigParameters::fields()
{
    // Built on the first call and shared by all records afterwards. It holds member pointers and
    // no record, which is why the handlers below take the record as a parameter.
    static const EntityFields<AppServerConfigParameters> table = [] {
        EntityFields<AppServerConfigParameters> t;
        t.set(QStringLiteral("adTest"), &AppServerConfigParameters::setAdTest);
        t.set(QStringLiteral("canViewAds"), &AppServerConfigParameters::setCanViewAds);
        t.set(QStringLiteral("canSendAnalytics"), &AppServerConfigParameters::setCanSendAnalytics);
        t.set(QStringLiteral("chatServer"), &AppServerConfigParameters::setChatServer);
        t.set(QStringLiteral("analyticsID"), &AppServerConfigParameters::setAnalyticsID);
        t.set(QStringLiteral("adWordsId"), &AppServerConfigParameters::setAdWordsId);
        t.set(QStringLiteral("adWordsLabel"), &AppServerConfigParameters::setAdWordsLabel);
        t.set(QStringLiteral("adWordsValue"), &AppServerConfigParameters::setAdWordsValue);
        t.set(QStringLiteral("adWordsTrackAndroid"), &AppServerConfigParameters::setAdWordsTrackAndroid);
        t.set(QStringLiteral("adWordsTrackIOS"), &AppServerConfigParameters::setAdWordsTrackIOS);
        t.set(QStringLiteral("crossPromotionAvailable"), &AppServerConfigParameters::setCrossPromotionAvailable);
        t.set(QStringLiteral("crossPromotionImage"), &AppServerConfigParameters::setCrossPromotionImage);
        t.set(QStringLiteral("crossPromotionImageLink"), &AppServerConfigParameters::setCrossPromotionImageLink);
        t.set(QStringLiteral("crossPromotionCount"), &AppServerConfigParameters::setCrossPromotionCount);
        // Getters are entered for the eight text and count fields; the six flags have a setter
        // only.
        t.get(QStringLiteral("chatServer"), &AppServerConfigParameters::getChatServer);
        t.get(QStringLiteral("analyticsID"), &AppServerConfigParameters::getAnalyticsID);
        t.get(QStringLiteral("adWordsId"), &AppServerConfigParameters::getAdWordsId);
        t.get(QStringLiteral("adWordsLabel"), &AppServerConfigParameters::getAdWordsLabel);
        t.get(QStringLiteral("adWordsValue"), &AppServerConfigParameters::getAdWordsValue);
        t.get(QStringLiteral("crossPromotionImage"), &AppServerConfigParameters::getCrossPromotionImage);
        t.get(QStringLiteral("crossPromotionImageLink"), &AppServerConfigParameters::getCrossPromotionImageLink);
        t.get(QStringLiteral("crossPromotionCount"), &AppServerConfigParameters::getCrossPromotionCount);
        // Accepts a real boolean false or exactly the text "false". A number 0, the text "False"
        // or an invalid value does not count, so a missing or odd value leaves the flag as it was.
        const auto explicitFalse = [](const QVariant &v) {
            return (v.typeId() == QMetaType::Bool && !v.toBool())
                || (v.typeId() == QMetaType::QString && v.toString() == QLatin1String("false"));
        };
        // This comes on top of the setter entered above for the same key, and it never sets the
        // flag to true. The test is captured by value because the handler outlives the function
        // that builds the table.
        t.member(QStringLiteral("canViewAds"), [explicitFalse](AppServerConfigParameters &r, const QVariant &v) {
            if (explicitFalse(v))
                r.setCanViewAds(false);
        });
        t.member(QStringLiteral("canSendAnalytics"), [explicitFalse](AppServerConfigParameters &r, const QVariant &v) {
            if (explicitFalse(v))
                r.setCanSendAnalytics(false);
        });
        return t;
    }();
    return table;
}
