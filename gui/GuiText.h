#pragma once

#include <QString>

#include <string>

// The model's texts are single-byte (Latin-1) strings; Qt's are Unicode. File names are the
// exception: they go between the two in the system's own encoding.
class GuiText {
public:
    static QString FromModel(const std::string& text) { return QString::fromLatin1(text); }
    static std::string ToModel(const QString& text) { return text.toLatin1().toStdString(); }
    static QString PathFromModel(const std::string& path) { return QString::fromLocal8Bit(path); }
    static std::string PathToModel(const QString& path) { return path.toLocal8Bit().toStdString(); }

    // A label's text as shown: "&&" stands for "&", a single "&" only marks a mnemonic.
    static QString WithoutMnemonics(const QString& text);
};
