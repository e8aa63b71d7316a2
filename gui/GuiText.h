#pragma once

#include <QString>

#include <string>

// The model's texts are byte strings in UTF-8, the system's encoding, as a script or a file
// gives them; Qt's are Unicode. What the user types reaches the profile and the far end as the
// same bytes headless typing would give. File names go between the two in the locale's encoding.
class GuiText {
public:
    static QString FromModel(const std::string& text) { return QString::fromUtf8(text); }
    static std::string ToModel(const QString& text) { return text.toUtf8().toStdString(); }
    static QString PathFromModel(const std::string& path) { return QString::fromLocal8Bit(path); }
    static std::string PathToModel(const QString& path) { return path.toLocal8Bit().toStdString(); }

    // A label's text as shown: "&&" stands for "&", a single "&" only marks a mnemonic.
    static QString WithoutMnemonics(const QString& text);
};
