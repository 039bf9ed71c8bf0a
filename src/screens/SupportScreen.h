/*
 * Declares a form screen whose parts are created in initialize() and placed in relayout(). The
 * accessors hand out the live controls, or null once a control is gone. A request goes out through
 * sendMail() and its answer comes back to sendMailCallBack(), with m_requestOut marking the time
 * between.
 */
#pragma once

#include "ui/navigation/Screen.h"

#include "engine/Quad.h"
#include "ui/Button.h"
#include "ui/LumpavetaTextField.h"
#include "ui/LumpavetaTextInput.h"
#include "ui/List.h"
#include "ui/PickerList.h"
#include "ui/ScrollContainer.h"

#include <QPointer>

#include "net/services/PortalReply.h"

// The support form ("supportScreen"): a name, a subject from a fixed list and a
// message, sent to the portal as a support ticket. Its back button returns to the
// lobby with the footer tab bar.
class SupportScreen : public Screen
{
    Q_OBJECT
public:
    // These two names are the link between registerPickerStyles(), which registers a look under
    // each, and initialize(), which gives them to the picker's parts. Both sides must use the same
    // constant, or the look is not found.
    static inline const QString PICKER_BUTTON_THEME = QStringLiteral("picker-button-theme");
    static inline const QString PICKER_LIST_THEME = QStringLiteral("picker-list-theme");
    static inline const QString TITLE_WARNING = QStringLiteral("Atenção!");
    static inline const QString NAME_ERROR = QStringLiteral("Favor preencher seu nome.");
    static inline const QString SUBJECT_ERROR = QStringLiteral("Favor escolher um assunto.");
    static inline const QString MESSAGE_ERROR = QStringLiteral("Campo de texto vazio.");
    static inline const QString SENT = QStringLiteral("Enviado com Sucesso.");
    static inline const QString SEND_FAILED = QStringLiteral("Falha de Envio, Tente novamente mais tarde.");
    static inline const QString SUBJECT_PROMPT = QStringLiteral("Selecione o Assunto");
    static QStringList subjects();

    explicit SupportScreen(QGraphicsItem *parent = nullptr);

    void initialize() override;
    void relayout() override;

    LumpavetaTextInput *nameField() const { return m_name; }
    PickerList *subjectPicker() const { return m_picker; }
    LumpavetaTextInput *messageField() const { return m_message; }
    Button *sendButton() const { return m_send; }
    Button *backButton() const { return m_back; }
    LumpavetaTextField *versionText() const { return m_version; }
    ScrollContainer *form() const { return m_form; }
    // True from the moment a request leaves until an answer clears it; sendMail() returns at once
    // during that time.
    bool isRequestOut() const { return m_requestOut; }

    void sendMail();
    void back();

private:
    void registerPickerStyles();
    void sendMailCallBack(const PortalReply &reply);

    // The guarded pointers turn null when a part is deleted elsewhere, which is why the code tests
    // them before use. They do not own the parts.
    QPointer<Quad> m_background;
    QPointer<Quad> m_header;
    QPointer<LumpavetaTextField> m_title;
    QPointer<Button> m_back;
    QPointer<Quad> m_greenBand;
    QPointer<LumpavetaTextField> m_contact;
    QPointer<ScrollContainer> m_form;
    QPointer<LumpavetaTextInput> m_name;
    QPointer<PickerList> m_picker;
    QPointer<LumpavetaTextInput> m_message;
    QPointer<Button> m_send;
    QPointer<LumpavetaTextField> m_version;
    bool m_requestOut = false;
};
