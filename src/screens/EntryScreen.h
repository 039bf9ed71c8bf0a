#pragma once

#include "engine/Image.h"
#include "engine/MaskSprite.h"
#include "engine/Quad.h"
#include "engine/Scale9Image.h"
#include "ui/Button.h"
#include "ui/LumpavetaTextField.h"
#include "ui/LumpavetaTextInput.h"

#include "ui/navigation/Screen.h"

#include <QPointer>
#include <QVariantMap>


// The frame that the start, login, linking, account and password screens share: the
// app's green behind everything, the animated picture seen through a full-width band,
// the portal's logo centred at the top and, on the forms, a back button at the top
// left. Subclasses build their controls in buildContent() and place them in
// layoutContent(); the frame lays itself out before.
class EntryScreen : public Screen
{
    Q_OBJECT
public:
    static constexpr quint32 BACKGROUND_COLOR = 0x339933;

    explicit EntryScreen(QGraphicsItem *parent = nullptr);

    void initialize() override;
    void relayout() override;

    // Landscape when the stage is at least as wide as it is tall.
    static bool isLandscape();
    // Design units to stage pixels.
    static qreal units(qreal designUnits);
    // A named picture of the loaded atlases (an empty image when none is loaded).
    static Image *picture(const QString &name);
    // The game cards' rounded backgrounds are nine-slice pictures, so that the white rim
    // and its corners keep their shape at any card size (a plain picture stretched to a
    // wide landscape card thickens the sides and flattens the corners). The card's
    // layout sets the picture and the size.
    static Scale9Image *cardBackground(const QString &name);
    static void layoutCardBackground(Scale9Image *background, const QString &name, qreal width, qreal height);
    // The inside of that rim, in the card's coordinates.
    static QPainterPath cardBackgroundInside(const Scale9Image *background, qreal width, qreal height);
    static QString text(const QString &key);
    // The UI kit's alert with one button "OK" and the title of the key WARNING.
    static void warn(const QString &message);

    Button *backButton() const { return m_back; }

    // Moves the screen up while the soft keyboard covers the focused input, so that
    // the input stays in sight above it; back in place when the focus goes.
    void keepAboveKeyboard(UiControl *input);
    void releaseKeyboardSpace();

protected:
    virtual void buildContent() = 0;
    virtual void layoutContent() = 0;
    // The band, as fractions of the stage height (top, height).
    virtual QPair<qreal, qreal> bandFractions() const = 0;
    // Whether the frame has a back button; its press runs onBack().
    virtual bool hasBackButton() const { return true; }
    virtual void onBack() {}

    // The form's column: its left edge and width for the orientation, and the height
    // of one input or button.
    static qreal columnWidth();
    static qreal rowHeight();

    // A form input made by the UI kit's factory.
    LumpavetaTextInput *makeInput(const QString &style, const QString &prompt, bool password, const QString &returnKey);

    QRectF bandRect() const { return m_bandRect; }
    Image *logo() const { return m_logo; }

private:
    QPointer<Quad> m_background;
    QPointer<MaskSprite> m_band;
    QPointer<Image> m_bandPicture;
    QPointer<Image> m_logo;
    QPointer<Button> m_back;
    QRectF m_bandRect;
};
