#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace data {

/// A list of subscribers called synchronously in subscription order. Handlers may subscribe or unsubscribe while
/// it is raised; those changes take effect at the next raise.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    int Add(Handler handler) {
        _handlers.emplace_back(++_nextHandle, std::move(handler));
        return _nextHandle;
    }
    void Remove(int handle) {
        std::erase_if(_handlers, [handle](const auto& entry) { return entry.first == handle; });
    }
    void Clear() { _handlers.clear(); }
    bool Empty() const { return _handlers.empty(); }

    void Raise(Args... args) const {
        const auto handlers = _handlers;
        for (const auto& [handle, handler] : handlers) handler(args...);
    }

private:
    std::vector<std::pair<int, Handler>> _handlers;
    int _nextHandle = 0;
};

}  // namespace data
