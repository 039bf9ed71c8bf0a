#pragma once

#include "screens/EntryScreen.h"

#include "net/services/PortalReply.h"

// Password recovery ("forgotPassword"): the account's e-mail address, then a success
// panel (the portal mailed the instructions) or a failure panel with "Tentar
// Novamente". The back button shows the previous screen, "login" unless the opener
// named another (the navigator's parameter "previousScreen").
class ForgotPasswordScreen : public EntryScreen
{
    Q_OBJECT
public:
    explicit ForgotPasswordScreen(QGraphicsItem *parent = nullptr);

    static ForgotPasswordScreen *fromParameters(const QVariant &parameters);
    void setPreviousScreen(const QString &screenID) { m_previous = screenID; }
    QString previousScreen() const { return m_previous; }

    LumpavetaTextField *heading() const { return m_heading; }
    LumpavetaTextInput *emailField() const { return m_email; }
    Button *sendButton() const { return m_send; }
    Sprite *successPanel() const { return m_success.root; }
    Sprite *failPanel() const { return m_fail.root; }
    LumpavetaTextField *successText() const { return m_success.text; }
    LumpavetaTextField *failTitle() const { return m_fail.title; }
    Button *retryButton() const { return m_retry; }
    bool isRequestOut() const { return m_requestOut; }

    void send();
    void retry();

protected:
    void buildContent() override;
    void layoutContent() override;
    QPair<qreal, qreal> bandFractions() const override;
    void onBack() override;

private:
    struct Panel {
        QPointer<Sprite> root;
        QPointer<Quad> back;
        QPointer<LumpavetaTextField> title;
        QPointer<LumpavetaTextField> text;
    };
    Panel makePanel(quint32 color, qreal alpha, const QString &title, const QString &body);
    void recoveryPasswordCallback(const PortalReply &reply);
    void showSuccessAlert();
    void showFailAlert();
    void showForm(bool shown);

    QString m_previous;
    QPointer<LumpavetaTextField> m_heading;
    QPointer<LumpavetaTextInput> m_email;
    QPointer<Button> m_send;
    Panel m_success;
    Panel m_fail;
    QPointer<Button> m_retry;
    bool m_requestOut = false;
};
