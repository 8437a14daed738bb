#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace engine {

/// A multicast callback list for screen elements (button clicks, value changes, end of edit).
/// Listeners added or removed while it is being raised take effect from the next raise.
template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    int AddListener(Listener f) {
        listeners_.emplace_back(nextId_, std::move(f));
        return nextId_++;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    std::size_t listenerCount() const { return listeners_.size(); }

    void Invoke(Args... args) const {
        const auto snapshot = listeners_;  // a listener may destroy the element or add listeners
        for (const auto& [id, f] : snapshot)
            if (f) f(args...);
    }

private:
    std::vector<std::pair<int, Listener>> listeners_;
    int nextId_ = 1;
};

}  // namespace engine
