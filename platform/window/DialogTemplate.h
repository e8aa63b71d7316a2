#pragma once

#include <cstdint>
#include <span>

// Dialog templates as data: every window of the program is built from one of these. Positions
// and sizes are in dialog units; texts are the system's own.

enum class ControlKind : uint8_t {
    Static,      // a text label
    Picture,     // a static showing a bitmap resource (text holds nothing; resourceId names it)
    Icon,        // a static showing an icon resource
    GroupBox,
    PushButton,  // the Default flag makes it the default push button
    CheckBox,
    RadioButton,
    Edit,
    ComboBox,    // a drop-down list
    ProgressBar,
    Animation,   // an animation control (also used as a placeholder for controls made at run time)
};

namespace ControlFlag {
constexpr uint32_t kDefault = 1u << 0;   // default push button
constexpr uint32_t kDisabled = 1u << 1;  // created disabled (greyed)
constexpr uint32_t kNumeric = 1u << 2;   // edit: digits only
constexpr uint32_t kReadOnly = 1u << 3;  // edit: read-only
constexpr uint32_t kSorted = 1u << 4;    // combo box: items kept sorted
constexpr uint32_t kAutoCheck = 1u << 5; // check box / radio: toggles itself
constexpr uint32_t kGroup = 1u << 6;     // starts a group (radio groups, tab groups)
constexpr uint32_t kHidden = 1u << 7;    // created invisible
constexpr uint32_t kRight = 1u << 8;     // static: right-aligned text
constexpr uint32_t kCenter = 1u << 9;    // static: centred text
constexpr uint32_t kTabStop = 1u << 10;
constexpr uint32_t kPassword = 1u << 11; // edit: shows placeholders instead of the text
constexpr uint32_t kBorder = 1u << 12;   // static or edit with a sunken border
}

namespace DialogStyle {
constexpr uint32_t kChild = 1u << 0;      // a page: child window of the frame
constexpr uint32_t kPopup = 1u << 1;      // a top-level window owned by the frame
constexpr uint32_t kCaption = 1u << 2;
constexpr uint32_t kSysMenu = 1u << 3;
constexpr uint32_t kMinimizeBox = 1u << 4;
constexpr uint32_t kModalFrame = 1u << 5;
constexpr uint32_t kCentered = 1u << 6;
constexpr uint32_t kVisible = 1u << 7;
constexpr uint32_t kClientEdge = 1u << 8;
constexpr uint32_t kStaticEdge = 1u << 9;
}

// The id of labels that the code never addresses.
constexpr int kStaticId = -1;

struct ControlTemplate {
    int id;
    ControlKind kind;
    const char* text;
    int x, y, w, h;
    uint32_t flags = 0;
    int resourceId = 0; // Picture / Icon: the bitmap or icon shown
    int maxLength = 0;  // Edit: length limit, 0 for none
};

struct DialogTemplate {
    int id;
    const char* caption; // "" for pages
    int x, y, w, h;
    uint32_t style;
    const char* fontName;
    int fontSize;
    std::span<const ControlTemplate> controls;
};

// The Alt key of a button or choice, by the control's text: the texts stay as they are and a
// desktop that has access keys shows the letter underlined where the text holds it (else the key
// works unshown). Scripts and transcripts see the text alone.
struct Mnemonic {
    const char* text;
    char key;
};
