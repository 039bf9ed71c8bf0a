#pragma once

#include "screens/EntryScreen.h"

#include "net/services/PortalReply.h"

// Replaces a temporary password ("changePassword"): the new password twice; once the
// portal has taken it the account logs in again with it and goes on to the lobby.
class ChangePasswordScreen : public EntryScreen
{
    Q_OBJECT
public:
    static inline const QString CHANGE_REFUSED = QStringLiteral("Não foi possível trocar a senha.");

    explicit ChangePasswordScreen(QGraphicsItem *parent = nullptr);

    LumpavetaTextInput *newPasswordField() const { return m_new; }
    LumpavetaTextInput *confirmationField() const { return m_confirm; }
    Button *changeButton() const { return m_change; }
    bool isRequestOut() const { return m_requestOut; }

    void change();

protected:
    void buildContent() override;
    void layoutContent() override;
    QPair<qreal, qreal> bandFractions() const override;
    void onBack() override;

private:
    void changePasswordCallback(const PortalReply &reply);
    void loginWithLumPavetaSuccess(const PortalReply &reply);

    QPointer<LumpavetaTextInput> m_new;
    QPointer<LumpavetaTextInput> m_confirm;
    QPointer<Button> m_change;
    bool m_requestOut = false;
};
