#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace gui
{

// A list of handlers that a widget calls when something happens to it.
template <class... Args>
class Signal
{
public:
    using Handler = std::function<void(Args...)>;

    // Returns the id to disconnect with; an empty handler is not stored and gets 0.
    unsigned connect(Handler handler)
    {
        if (!handler)
            return 0;
        handlers.emplace_back(++lastId, std::move(handler));
        return lastId;
    }

    // Whether a handler of that id was connected.
    bool disconnect(unsigned id)
    {
        for (auto it = handlers.begin(); it != handlers.end(); ++it)
        {
            if (it->first == id)
            {
                handlers.erase(it);
                return true;
            }
        }
        return false;
    }

    void disconnectAll() { handlers.clear(); }

    bool isConnected() const { return !handlers.empty(); }

    void emit(Args... args) const
    {
        // A handler may destroy the widget that owns this signal, or connect and
        // disconnect handlers: call a copy, never the live list.
        const std::vector<std::pair<unsigned, Handler>> calling = handlers;
        for (const auto& entry : calling)
            entry.second(args...);
    }

private:
    std::vector<std::pair<unsigned, Handler>> handlers;
    unsigned lastId = 0;
};

} // namespace gui
