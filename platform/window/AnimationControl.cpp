/*
 * Keeps one clip with its path and playing flag, where a non-empty path is what counts as open,
 * and reports state changes to observers through NotifyChanged.
 */
#include "platform/window/AnimationControl.h"

#include "platform/window/DesktopObserver.h"

bool AnimationControl::Create(Window* parentWindow, int controlId, const Rect& place, uint32_t animationStyle,
    bool initiallyVisible)
{
    style = animationStyle;
    return Control::Create(parentWindow, controlId, {}, place, initiallyVisible);
}

// A failed load leaves the control closed, as the previous clip is already gone; with kAutoPlay a
// successful one notifies twice, for the clip and for playing.
bool AnimationControl::Open(const std::string& path)
{
    Close();
    AviClip opened;
    if (!AviClip::Load(path, opened))
        return false;
    clip = std::move(opened);
    clipPath = path;
    NotifyChanged(WindowChange::Animation);
    if (style & kAutoPlay)
        Play();
    return true;
}

void AnimationControl::Close()
{
    if (!IsOpen())
        return;
    clip = AviClip();
    clipPath.clear();
    playing = false;
    NotifyChanged(WindowChange::Animation);
}

bool AnimationControl::Play()
{
    if (!IsOpen())
        return false;
    if (!playing) {
        playing = true;
        NotifyChanged(WindowChange::Animation);
    }
    return true;
}

void AnimationControl::Stop()
{
    if (!playing)
        return;
    playing = false;
    NotifyChanged(WindowChange::Animation);
}
