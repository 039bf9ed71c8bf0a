/*
 * Builds the frame common to a family of form screens and gives them helpers for sizes, card
 * pictures, alerts and inputs. initialize() adds the frame's parts from back to front and then
 * calls buildContent(), so a subclass's controls lie above them. relayout() sizes the frame from
 * the global stage dimensions and records the band before it calls layoutContent(), which can
 * therefore use bandRect(). Inputs made here shift the whole screen when they gain or lose the
 * focus.
 */
#include "screens/EntryScreen.h"

#include "core/Global.h"
#include "core/MultiLanguage.h"
#include "engine/AssetManager.h"
#include "engine/Image.h"
#include "engine/MaskSprite.h"
#include "engine/Quad.h"
#include "ui/AlertPopup.h"
#include "ui/Button.h"
#include "ui/ButtonFactory.h"
#include "ui/LumpavetaTextInput.h"
#include "ui/SoftKeyboard.h"
#include "ui/TextInputFactory.h"

EntryScreen::EntryScreen(QGraphicsItem *parent) : Screen(parent) {}

bool EntryScreen::isLandscape()
{
    return Global::WIDTH >= Global::HEIGHT;
}

qreal EntryScreen::units(qreal designUnits)
{
    return designUnits * Global::SCALEFACTOR;
}

qreal EntryScreen::columnWidth()
{
    // A 480 wide landscape stage gives a column of about 320, a 320 wide portrait stage one of
    // 260.
    return Global::WIDTH * (isLandscape() ? 0.6666 : 0.8125);
}

qreal EntryScreen::rowHeight()
{
    // Both orientations come to about 40 on a stage of 480 by 320 or 320 by 480.
    return Global::HEIGHT * (isLandscape() ? 0.125 : 0.0833);
}

Image *EntryScreen::picture(const QString &name)
{
    return new Image(Global::assetManager ? Global::assetManager->getTexture(name) : Texture());
}

Scale9Image *EntryScreen::cardBackground(const QString &name)
{
    auto *background = new Scale9Image(Texture(), QRect());
    layoutCardBackground(background, name, 1, 1);
    return background;
}

void EntryScreen::layoutCardBackground(Scale9Image *background, const QString &name, qreal width, qreal height)
{
    if (!background)
        return;
    // The texture is looked up at each layout and the grid is derived from its own size, so a
    // picture of another resolution gets matching corners. An empty texture skips the grid, which
    // also avoids a division by zero height.
    const Texture texture = Global::assetManager ? Global::assetManager->getTexture(name) : Texture();
    background->setTexture(texture);
    if (!texture.size().isEmpty()) {
        // The rim's corner is rounded at 1/20 of the picture's width; the slices keep
        // a little more than that, and the picture's height maps to the card's.
        const int corner = std::max(1, int(texture.width() * 0.08));
        // A picture of 200 by 100 has a corner of 16 and a middle of 168 by 68; on a card 50 high
        // its texture scale is 50 / 100 = 0.5. The lower limits of 1 keep the middle from
        // vanishing in a tiny picture.
        background->setGrid(QRect(corner, corner, std::max(1, texture.width() - 2 * corner),
                                  std::max(1, texture.height() - 2 * corner)));
        background->setTextureScale(std::max<qreal>(height, 1) / texture.height());
    }
    background->setScale(1);
    background->setSize(width, height);
}

// k is the picture's full width at the slices' scale. A 200 by 100 picture on a card 50 high gives
// k = 200 * 0.5 = 100, so the path is inset by 1 and rounded at 4.5. Without a texture the card's
// height stands in for k.
QPainterPath EntryScreen::cardBackgroundInside(const Scale9Image *background, qreal width, qreal height)
{
    // The rim is 1/100 of the picture's width thick and rounded at 1/20 of it, both
    // drawn at the slices' scale.
    qreal k = height;
    if (background && !background->texture().size().isEmpty())
        k = background->texture().width() * background->textureScale();
    QPainterPath inside;
    inside.addRoundedRect(QRectF(0, 0, width, height).adjusted(k / 100, k / 100, -k / 100, -k / 100), k * 0.045, k * 0.045);
    return inside;
}

QString EntryScreen::text(const QString &key)
{
    return MultiLanguage::getLanguage(key);
}

void EntryScreen::warn(const QString &message)
{
    AlertPopup::show(message, text(QStringLiteral("WARNING")), {PopupItem{text(QStringLiteral("OK")), {}, nullptr}});
}

LumpavetaTextInput *EntryScreen::makeInput(const QString &style, const QString &prompt, bool password,
                                           const QString &returnKey)
{
    LumpavetaTextInput *input = TextInputFactory::createTextInput(style, this, prompt, false, password,
                                                                  260, 40);
    input->setReturnKeyLabel(returnKey);
    QPointer<EntryScreen> self(this);
    QPointer<LumpavetaTextInput> field(input);
    // Both focus handlers move the screen and not the field, so the rest of the form keeps its
    // place around the input.
    connect(input, &TextInput::focusIn, this, [self, field] {
        if (self && field)
            self->keepAboveKeyboard(field);
    });
    connect(input, &TextInput::focusOut, this, [self] {
        if (self)
            self->releaseKeyboardSpace();
    });
    return input;
}

void EntryScreen::keepAboveKeyboard(UiControl *input)
{
    const qreal keyboard = SoftKeyboard::instance()->keyboardHeight();
    if (!input || keyboard <= 0) {
        releaseKeyboardSpace();
        return;
    }
    // Where the input is with the screen in place.
    const qreal bottom = input->mapRectToScene(input->drawnRect()).bottom() - y();
    // Subtracting y() above undoes a shift that is already in effect, so repeated calls agree.
    // With a stage 480 high, a keyboard of 200, an input ending at 400 and a scale factor of 1,
    // the overlap is 400 + 8 - 280 = 128 and the screen goes to -128. A second call measures 272,
    // adds the 128 back and finds the same overlap.
    const qreal overlap = bottom + units(8) - (Global::HEIGHT - keyboard);
    setY(overlap > 0 ? -overlap : 0);
}

void EntryScreen::releaseKeyboardSpace()
{
    setY(0);
}

// This work cannot move into the constructor: hasBackButton() and buildContent() are virtual and
// would not reach the subclass from there.
void EntryScreen::initialize()
{
    m_background = new Quad(1, 1, QColor(QRgb(BACKGROUND_COLOR)));
    addChild(m_background);
    m_band = new MaskSprite;
    addChild(m_band);
    m_bandPicture = picture(QStringLiteral("game_animated_background"));
    m_band->addChild(m_bandPicture);
    m_logo = picture(QStringLiteral("logo_lumpaveta"));
    addChild(m_logo);
    if (hasBackButton()) {
        // The app's picture of this button already points back (left): not mirrored.
        m_back = ButtonFactory::createButton(ButtonFactory::GRAY_BACK_BUTTON, this, QString(), false, 16, 25);
        QPointer<EntryScreen> self(this);
        connect(m_back, &Button::triggered, this, [self] {
            if (self)
                self->onBack();
        });
    }
    buildContent();
}

void EntryScreen::relayout()
{
    const qreal w = Global::WIDTH;
    const qreal h = Global::HEIGHT;
    if (m_background)
        m_background->setSize(w, h);
    const auto [top, height] = bandFractions();
    // Fractions of 0.25 and 0.5 on a stage 480 high give a band from 120 to 360.
    m_bandRect = QRectF(0, h * top, w, h * height);
    if (m_band)
        m_band->setMaskRect(m_bandRect);
    if (m_bandPicture) {
        // The scale is reset before the size is read, so that one left by an earlier layout does
        // not decide whether the picture covers the screen. If one side falls short both are set,
        // which may change the proportions.
        m_bandPicture->setScale(1);
        // Stretched to the screen when it does not cover it (then the whole band
        // shows the picture).
        if (m_bandPicture->width() < w || m_bandPicture->height() < h) {
            m_bandPicture->setWidth(w);
            m_bandPicture->setHeight(h);
        }
        m_bandPicture->setPos(0, 0);
    }
    if (m_logo) {
        const bool land = isLandscape();
        m_logo->setScale(1);
        m_logo->setWidth(units(land ? 88 : 125));
        m_logo->setHeight(units(land ? 33 : 47.5));
        m_logo->setPos((w - m_logo->width()) / 2, h * (land ? 0.0218 : 0.0562));
    }
    if (m_back) {
        m_back->validate();
        m_back->setPos(units(8), units(8));
    }
    layoutContent();
}
