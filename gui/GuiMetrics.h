#pragma once

#include "platform/window/Font.h"
#include "platform/window/Window.h"

#include <QFont>
#include <QRect>

// How the window model's measures become pixels: dialog units on fixed base units of 6 × 13
// pixels (a dialog unit is a quarter of the base width and an eighth of the base height), and
// the dialog fonts mapped onto installed, metric-compatible faces.
class GuiMetrics {
public:
    static constexpr int kBaseWidth = 6;
    static constexpr int kBaseHeight = 13;

    static int X(int dialogUnits);
    static int Y(int dialogUnits);
    // `rect` is relative to a parent whose top left sits at (originX, originY) of its top-level
    // window, all in dialog units. The edges are rounded where they fall in the window, so a
    // child that fills its parent fills it to the pixel.
    static QRect ToPixels(const Rect& rect, int originX = 0, int originY = 0);

    // Registers the face substitutions; call once after the application object exists.
    static void InstallFontSubstitutions();
    // The font of a dialog template: face and size in points, at 96 pixels per inch.
    static QFont DialogFont(const char* face, int points);
    // A font the program made: a positive height is the cell height, a negative one the
    // character height, both in pixels.
    static QFont ModelFont(const Font& font);
};
