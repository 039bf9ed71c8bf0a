#pragma once

#include "screens/LoginFormScreen.h"

// Ties a social-network login to an existing portal account ("linkAccountScreen"):
// the player logs in with the account's name and password and the portal links the
// two. The portal client shows it with the network's values and the screen to go back
// to, as the navigator's parameters ("networkId", "networkUserId",
// "networkUserEmail", "backScreenName").
class LinkAccountScreen : public LoginFormScreen
{
    Q_OBJECT
public:
    explicit LinkAccountScreen(QGraphicsItem *parent = nullptr);

    // Builds the screen from the navigator's parameters.
    static LinkAccountScreen *fromParameters(const QVariant &parameters);

    void setParameters(int networkId, const QString &networkUserId, const QString &networkUserEmail);
    int networkId() const { return m_networkId; }
    QString networkUserId() const { return m_networkUserId; }
    QString networkUserEmail() const { return m_networkUserEmail; }

    Image *linkPicture() const { return m_linkPicture; }
    LumpavetaTextField *explanation() const { return m_explanation; }

protected:
    void buildContent() override;
    void layoutContent() override;
    QPair<qreal, qreal> bandFractions() const override;
    void submit(const QString &user, const QString &password) override;
    void onBack() override;
    void openRecovery() override;

private:
    int m_networkId = 0;
    QString m_networkUserId;
    QString m_networkUserEmail;
    QPointer<Image> m_linkPicture;
    QPointer<LumpavetaTextField> m_explanation;
};
