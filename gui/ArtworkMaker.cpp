// Writes the program icon as PNG files for installation: ArtworkMaker SIZE FILE [SIZE FILE ...]
// draws the icon for a square of SIZE pixels into each FILE, making its folder.

#include "gui/Artwork.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 3 || argc % 2 == 0) {
        std::fprintf(stderr, "usage: %s SIZE FILE [SIZE FILE ...]\n", argv[0]);
        return 2;
    }
    for (int i = 1; i < argc; i += 2) {
        bool number = false;
        int size = QString::fromLocal8Bit(argv[i]).toInt(&number);
        if (!number || size <= 0) {
            std::fprintf(stderr, "%s: not a size in pixels: %s\n", argv[0], argv[i]);
            return 2;
        }
        QString path = QString::fromLocal8Bit(argv[i + 1]);
        if (!QDir().mkpath(QFileInfo(path).path()) || !Artwork::ProgramIcon(size).save(path, "PNG")) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], qPrintable(path));
            return 1;
        }
    }
    return 0;
}
