#pragma once

#include "screens/EntryScreen.h"

#include "net/services/PortalReply.h"

#include <QRegularExpression>

// Creates a portal account ("singIn"): full name, e-mail and password, tested here
// before the portal is asked; a created account is logged in as after a login. The
// terms line opens the portal's terms and privacy pages in the browser.
class SignInScreen : public EntryScreen
{
    Q_OBJECT
public:
    // Runs of white space and word characters (A-Z, a-z, 0-9, "_"; no accented letter).
    static const QRegularExpression &REGREX_WITHOUT_SPECIAL_CHARACTERS();
    static inline const QString SPECIAL_CHARACTERS_ERROR = QStringLiteral("O nome não deve conter caracteres especiais.");
    static inline const QString PAGE_ERROR = QStringLiteral(
        "Não foi possivel conectar com o servedor, verifique sua conexão e tente novamente.");

    explicit SignInScreen(QGraphicsItem *parent = nullptr);

    QString backScreenName = QStringLiteral("login");

    LumpavetaTextInput *nameField() const { return m_name; }
    LumpavetaTextInput *emailField() const { return m_email; }
    LumpavetaTextInput *passwordField() const { return m_password; }
    Button *createButton() const { return m_create; }
    LumpavetaTextField *termsLink() const { return m_terms; }
    LumpavetaTextField *privacyLink() const { return m_privacy; }
    bool isRequestOut() const { return m_requestOut; }

    // The first failing local test's message, or an empty text when the form passes.
    static QString validateForm(const QString &name, const QString &email, const QString &password);
    // Removes every match of validCharacters, then of invalidCharacters, from text;
    // true as soon as something is left after a pattern that was given.
    static bool hasInvalidInformation(const QString &text, const QRegularExpression *validCharacters,
                                      const QRegularExpression *invalidCharacters);

    // The create button, or "go" in the password field.
    void create();
    void showTerms();
    void showPrivacyPolicy();

protected:
    void buildContent() override;
    void layoutContent() override;
    QPair<qreal, qreal> bandFractions() const override;
    void onBack() override;

private:
    void createAccountCallBack(const PortalReply &reply, const QString &password);
    void openPage(const QString &page);

    QPointer<LumpavetaTextField> m_heading;
    QPointer<LumpavetaTextInput> m_name;
    QPointer<LumpavetaTextInput> m_email;
    QPointer<LumpavetaTextInput> m_password;
    QPointer<Button> m_create;
    QPointer<LumpavetaTextField> m_bottom1;
    QPointer<LumpavetaTextField> m_terms;
    QPointer<LumpavetaTextField> m_bottom3;
    QPointer<LumpavetaTextField> m_privacy;
    bool m_requestOut = false;
};
