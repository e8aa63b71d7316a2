// Writes the program icon as PNG files for installation: ArtworkMaker FOLDER writes
// FOLDER/16x16/corvane-wizard.png and FOLDER/32x32/corvane-wizard.png.

#include "gui/Artwork.h"

#include <QDir>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    QString folder = QString::fromLocal8Bit(argv[1]);
    for (int size : {16, 32}) {
        QString dir = QStringLiteral("%1/%2x%2").arg(folder).arg(size);
        QString path = dir + "/corvane-wizard.png";
        if (!QDir().mkpath(dir) || !Artwork::ProgramIcon(size).save(path, "PNG")) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], qPrintable(path));
            return 1;
        }
    }
    return 0;
}
