#pragma once

#include <QRectF>
#include <QString>

class LumpavetaTextInput;
class QGraphicsItem;

// Makes every text field of the app in its one field look. Static only.
class TextInputFactory
{
public:
    TextInputFactory() = delete;

    static inline const QString DEFAULT_TEXT_INPUT_THEME = QStringLiteral("default-text-input-theme");
    static inline const QString FRIENDS_TEXT_INPUT_THEME = QStringLiteral("fiends-text-input-theme");
    static inline const QString NAME_TEXT_INPUT_THEME = QStringLiteral("name-text-input-theme");
    static inline const QString PASSWORD_TEXT_INPUT_THEME = QStringLiteral("password-text-input-theme");

    // A new field in container. width, height and font are pixels; 0 leaves a side
    // unset, font -1 means no fixed font size. Every field takes the default look,
    // whatever textInputTheme names.
    static LumpavetaTextInput *createTextInput(const QString &textInputTheme, QGraphicsItem *container,
                                               const QString &prompt = QString(), bool centralized = true,
                                               bool isPassword = false, qreal width = 0, qreal height = 0,
                                               qreal font = -1);
    static QRectF currentGrid() { return s_grid; }

private:
    static inline QRectF s_grid;
};
