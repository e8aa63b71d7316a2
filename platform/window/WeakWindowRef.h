#pragma once

#include "platform/window/Window.h"

#include <memory>

// A reference to a window that turns null once the window is destroyed (or its object deleted),
// so nobody has to remember to forget a pointer.
template <class T = Window>
class WeakWindowRef {
public:
    WeakWindowRef() = default;
    WeakWindowRef(T* window) : life(window ? window->Life() : std::weak_ptr<Window*>()) {}

    T* Get() const
    {
        std::shared_ptr<Window*> alive = life.lock();
        return alive && *alive ? static_cast<T*>(*alive) : nullptr;
    }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }

private:
    std::weak_ptr<Window*> life;
};
