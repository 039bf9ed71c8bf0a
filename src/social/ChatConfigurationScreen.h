#pragma once

#include "ui/navigation/Screen.h"

#include <QList>
#include <QVariantMap>

class Button;
class ChatButtonChooseStatus;
class Header;
class LumpavetaTextInput;
class Quad;
class RoundImageLoader;
class ScrollContainer;

// The player's own presence on the chat server: the four statuses to choose from and
// the status phrase.
class ChatConfigurationScreen : public Screen
{
    Q_OBJECT
public:
    explicit ChatConfigurationScreen(QGraphicsItem *parent = nullptr);

    void initialize() override;
    void relayout() override;

    void mySelfArrived(const QVariant &record);
    void chooseStatus(ChatButtonChooseStatus *row);
    // Sends the phrase in the input.
    void enterPhrase();
    RoundImageLoader *photo() const { return m_photo; }

    ChatButtonChooseStatus *_buttonOnline = nullptr;
    ChatButtonChooseStatus *_buttonBusy = nullptr;
    ChatButtonChooseStatus *_buttonAway = nullptr;
    ChatButtonChooseStatus *_buttonOffline = nullptr;
    QList<ChatButtonChooseStatus *> rows() const { return {_buttonOnline, _buttonBusy, _buttonAway, _buttonOffline}; }
    LumpavetaTextInput *phraseInput() const { return m_input; }

protected:
    void onRemovedFromStage() override;

private:
    Quad *m_background = nullptr;
    Header *m_header = nullptr;
    Button *m_back = nullptr;
    Quad *m_band = nullptr;
    RoundImageLoader *m_photo = nullptr;
    LumpavetaTextInput *m_input = nullptr;
    ScrollContainer *m_scroll = nullptr;
    QVariantMap m_record;
    // The phrase the server holds as far as this screen knows (null until known).
    QString m_serverPhrase;
    bool m_phraseKnown = false;
};
