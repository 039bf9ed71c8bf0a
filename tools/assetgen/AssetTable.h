#pragma once

// The one table of every picture and sound the app asks for by name. The generator
// draws from it, and the asset test checks the generated folders against it.

#include <QList>
#include <QString>
#include <QStringList>

namespace assetgen {

// How a picture is drawn (see Painter.cpp).
enum class Kind {
    CardFace, CardBack, Felt, FeltThumb, GameBackground, AnimatedBackground,
    Button,       // labelled nine-slice button: arg colour, state
    IconButton,   // picture button: arg glyph, state
    Toggle,       // toggle track / thumb
    Icon,         // small symbol: arg glyph
    Panel,        // nine-slice panel: arg look
    Logo,         // arg text
    Avatar,       // arg look
    Ball,         // arg colour
    Band,         // canasta band / box / score plates: arg look
    Frame,        // frame-sequence pictures: arg sequence, index
    Theme,        // theme skin: arg look
};

struct Picture {
    QString name;
    QString atlas;      // atlas file (without .png); empty: its own file
    int w = 0, h = 0;   // size at 1x in pixels
    Kind kind = Kind::Icon;
    QString arg;        // drawing parameter
};

// Every picture of the image folders (sizes at 1x; 2x is double).
QList<Picture> pictures();
// The pictures of the theme atlas (one density).
QList<Picture> themePictures();
// Every sound of the sound folder (file name without ".wav").
QStringList soundNames();

} // namespace assetgen
