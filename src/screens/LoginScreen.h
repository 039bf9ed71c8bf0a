#pragma once

#include "screens/LoginFormScreen.h"

// The portal login ("login"): user name or e-mail and password, a Facebook login, and
// the ways to account creation and password recovery.
class LoginScreen : public LoginFormScreen
{
    Q_OBJECT
public:
    explicit LoginScreen(QGraphicsItem *parent = nullptr);

    Button *facebookButton() const { return m_facebook; }
    Button *signInButton() const { return m_signIn; }
    LumpavetaTextField *noAccountLabel() const { return m_noAccount; }

protected:
    void buildContent() override;
    void layoutContent() override;
    QPair<qreal, qreal> bandFractions() const override;
    void submit(const QString &user, const QString &password) override;

private:
    QPointer<LumpavetaTextField> m_noAccount;
    QPointer<Button> m_facebook;
    QPointer<Button> m_signIn;
};
