#pragma once

#include "social/UserProfile.h"

// The profile popup of the edition "T": the statistics of Tranca only.
class UserProfileTranca : public UserProfile
{
    Q_OBJECT
public:
    explicit UserProfileTranca(const QVariant &data, std::shared_ptr<Player> player = nullptr);

protected:
    QStringList gameTypes() const override;
    QSizeF panelDesignSize() const override;
    QString countsGameType() const override;
    void buildStatistics(qreal panelW, qreal panelH) override;
};
