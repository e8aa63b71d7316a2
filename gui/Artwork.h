#pragma once

#include <QIcon>
#include <QImage>

// The program's own pictures, drawn by code: the frame's picture (bitmap 134) and the program
// icon (icon 129). No text in them, so they need no fonts and look the same everywhere.
class Artwork {
public:
    static constexpr int kFramePictureId = 134;
    static constexpr int kProgramIconId = 129;

    // The picture at its native size, 98 × 143 pixels.
    static QImage FramePicture();
    // The icon drawn for a square of `size` pixels (16 and 32 are tuned).
    static QImage ProgramIcon(int size);
    // Both icon sizes together, for windows.
    static QIcon ProgramIconSet();
    // The image for a picture or icon control's resource id; a null image for an unknown id.
    static QImage ForResource(int resourceId, int size);
};
