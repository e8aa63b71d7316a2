#pragma once

#include "link/RouterMessages.h"

class Window;

// What the link and the model tell, shown as the wizard shows every failure: an error box with
// the system's text for the last error, owned by a given window or, without one, by the
// desktop's main window as it is when the box opens.
class MessageBoxes : public RouterMessages {
public:
    MessageBoxes() = default;
    explicit MessageBoxes(Window* owner) : owner(owner), ownerGiven(true) {}

    void Tell(const std::string& text, int lastError) override;

private:
    Window* owner = nullptr; // not owned
    bool ownerGiven = false; // a null owner given stays null (no window yet, or a test)
};
