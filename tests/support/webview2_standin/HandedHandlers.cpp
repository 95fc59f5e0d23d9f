#include "HandedHandlers.h"

#include <algorithm>

namespace korvex::standin {

namespace {

// The object's references as they stand (what AddRef and Release report).
ULONG References(IUnknown* object) {
    object->AddRef();
    return object->Release();
}

}  // namespace

void HandedHandlers::keep(IUnknown* handler) {
    if (handler == nullptr) return;
    const auto kept = [handler](const auto& held) { return held.Get() == handler; };
    if (std::none_of(handlers_.begin(), handlers_.end(), kept)) handlers_.emplace_back(handler);
}

LONG HandedHandlers::stillHeld() {
    for (bool letGo = true; letGo;) {
        // Released after the pass: a handler freed may release others.
        std::vector<Microsoft::WRL::ComPtr<IUnknown>> unheld;
        for (auto& handler : handlers_)
            if (References(handler.Get()) == 1) unheld.push_back(std::move(handler));
        std::erase_if(handlers_, [](const auto& handler) { return !handler; });
        letGo = !unheld.empty();
    }
    return static_cast<LONG>(handlers_.size());
}

}  // namespace korvex::standin
