// The handlers added to one event of a stand-in object, raised in the order
// they were added. Raising works on a copy of the list: a handler may add or
// remove handlers, or close the object, while it runs.
#pragma once

#include <windows.h>
#include <wrl/client.h>

#include <utility>
#include <vector>

#include "EventToken.h"
#include "StandInState.h"

namespace korvex::standin {

template <class Handler>
class EventHandlers {
public:
    HRESULT add(Handler* handler, EventRegistrationToken* token) {
        if (handler == nullptr || token == nullptr) return E_POINTER;
        KeepHandedHandler(handler);
        token->value = ++lastToken_;
        handlers_.emplace_back(token->value, handler);
        return S_OK;
    }
    HRESULT remove(EventRegistrationToken token) {
        std::erase_if(handlers_, [token](const auto& entry) { return entry.first == token.value; });
        return S_OK;
    }
    void clear() { handlers_.clear(); }

    template <class Sender, class Arguments>
    void raise(Sender* sender, Arguments* arguments) const {
        const auto handlers = handlers_;
        for (const auto& entry : handlers) entry.second->Invoke(sender, arguments);
    }

private:
    std::vector<std::pair<INT64, Microsoft::WRL::ComPtr<Handler>>> handlers_;
    INT64 lastToken_ = 0;
};

}  // namespace korvex::standin
