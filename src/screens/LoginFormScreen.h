#pragma once

#include "screens/EntryScreen.h"

// What the login screen and the account-linking screen share: the title "Login
// Lumpaveta", the user and password fields (filled from the stored account), the
// button "Entrar", the recovery link and the translucent side panel of landscape.
// backScreenName is the screen the back button shows.
class LoginFormScreen : public EntryScreen
{
    Q_OBJECT
public:
    explicit LoginFormScreen(QGraphicsItem *parent = nullptr);

    QString backScreenName = QStringLiteral("gameType");
    // Leaves the password field empty even when an account is stored (after a
    // refused automatic login).
    bool emptyPassword = false;

    LumpavetaTextInput *userField() const { return m_user; }
    LumpavetaTextInput *passwordField() const { return m_password; }
    Button *enterButton() const { return m_enter; }
    LumpavetaTextField *recoveryLink() const { return m_recovery; }
    Quad *sidePanel() const { return m_panel; }

    // "Entrar" or "go" in the password field: the two checks, then submit().
    void enter();

protected:
    void buildContent() override;
    void onBack() override;
    // Sends the checked name and password.
    virtual void submit(const QString &user, const QString &password) = 0;
    virtual void openRecovery();
    // Places the form column (title, fields, "Entrar", recovery link) from top, at x.
    void layoutForm(qreal x, qreal top, qreal width, qreal row, qreal gap);
    void styleField(LumpavetaTextInput *field, qreal row);
    // The form's controls only while no linking request is out.
    static void playClick();

private:
    QPointer<Quad> m_panel;
    QPointer<LumpavetaTextField> m_title;
    QPointer<LumpavetaTextInput> m_user;
    QPointer<LumpavetaTextInput> m_password;
    QPointer<Button> m_enter;
    QPointer<LumpavetaTextField> m_recovery;
};
