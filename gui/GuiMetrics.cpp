#include "gui/GuiMetrics.h"

#include <QStringList>

#include <cmath>

namespace {

// Faces of the original dialogs and what stands in for them here.
constexpr const char* kSansFace = "Liberation Sans";
constexpr const char* kMappedFaces[] = {"MS Sans Serif", "MS Shell Dlg", "MS Shell Dlg 2", "Microsoft Sans Serif"};

// The share of a sans face's cell that its characters take (the rest is internal leading), as
// the dialog font of 13-pixel cells with 11-pixel characters has it.
constexpr double kCharacterShareOfCell = 11.0 / 13.0;

int MulDiv(int value, int numerator, int denominator)
{
    return int(std::lround(double(value) * numerator / denominator));
}

QString Face(const std::string& face)
{
    return face.empty() ? QString::fromLatin1(kSansFace) : QString::fromStdString(face);
}

} // namespace

int GuiMetrics::X(int dialogUnits)
{
    return MulDiv(dialogUnits, kBaseWidth, 4);
}

int GuiMetrics::Y(int dialogUnits)
{
    return MulDiv(dialogUnits, kBaseHeight, 8);
}

QRect GuiMetrics::ToPixels(const Rect& rect, int originX, int originY)
{
    int left = X(originX + rect.x), top = Y(originY + rect.y);
    return QRect(left - X(originX), top - Y(originY), X(originX + rect.x + rect.w) - left,
        Y(originY + rect.y + rect.h) - top);
}

void GuiMetrics::InstallFontSubstitutions()
{
    for (const char* face : kMappedFaces)
        QFont::insertSubstitutions(
            QString::fromLatin1(face), {QString::fromLatin1(kSansFace), QStringLiteral("Sans Serif")});
}

QFont GuiMetrics::DialogFont(const char* face, int points)
{
    QFont font(Face(face ? face : ""));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(MulDiv(points > 0 ? points : 8, 96, 72));
    return font;
}

QFont GuiMetrics::ModelFont(const Font& model)
{
    QFont font(Face(model.face));
    font.setStyleHint(QFont::SansSerif);
    int pixels = model.height > 0 ? int(std::lround(model.height * kCharacterShareOfCell))
                 : model.height < 0 ? -model.height
                                    : 11;
    font.setPixelSize(std::max(pixels, 1));
    font.setWeight(model.weight >= kFontWeightBold ? QFont::Bold : QFont::Normal);
    return font;
}
