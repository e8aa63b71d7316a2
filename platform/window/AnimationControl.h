#pragma once

#include "platform/window/AviClip.h"
#include "platform/window/Control.h"

#include <string>

// An animation control showing a RIFF AVI clip. With the auto-play style a clip plays from the
// moment it is opened.
class AnimationControl : public Control {
public:
    AnimationControl() : Control(ControlKind::Animation) {}
    using Control::Control;

    // Style bits for Create (the control's own, besides visibility).
    static constexpr uint32_t kCenter = 1u << 0;
    static constexpr uint32_t kTransparent = 1u << 1;
    static constexpr uint32_t kAutoPlay = 1u << 2;

    // Creates the control inside `parentWindow` (often a placeholder control of the same id).
    bool Create(Window* parentWindow, int controlId, const Rect& place, uint32_t animationStyle,
        bool initiallyVisible = true);

    // Opens a clip (a path, relative to the working directory); false with the last error set
    // when it cannot be read as a clip. Closes the previous clip first.
    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const { return !clipPath.empty(); }
    const std::string& ClipPath() const { return clipPath; }
    // The open clip (empty when none is open).
    const AviClip& Clip() const { return clip; }

    bool Play();
    void Stop();
    bool IsPlaying() const { return playing; }
    uint32_t AnimationStyle() const { return style; }

private:
    uint32_t style = 0;
    std::string clipPath;
    AviClip clip;
    bool playing = false;
};
