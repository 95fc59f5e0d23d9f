#include "OmniRigMinimalClient.h"

#include <objbase.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <thread>

#include "rig/ComDispatch.h"

namespace korvex::testing {

namespace {

using korvex::rig::ComRef;
using Clock = std::chrono::steady_clock;

std::int32_t Property(IDispatch* object, const wchar_t* name, ComRef<IDispatch>* objectOut = nullptr) {
    DISPID id = DISPID_UNKNOWN;
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    if (FAILED(object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id))) std::exit(2);
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    VARIANT value;
    VariantInit(&value);
    if (FAILED(object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, &value, nullptr,
                              nullptr))) {
        std::exit(2);
    }
    std::int32_t number = value.vt == VT_I4 ? value.lVal : 0;
    if (objectOut != nullptr && value.vt == VT_DISPATCH) {
        value.pdispVal->AddRef();
        *objectOut = ComRef<IDispatch>(value.pdispVal);
    }
    VariantClear(&value);
    return number;
}

}  // namespace

std::vector<double> MinimalOmniRigReadings(int count, const CLSID& server) {
    std::vector<double> times;
    std::thread client([&] {
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        for (int reading = 0; reading < count; ++reading) {
            const auto start = Clock::now();
            ComRef<IDispatch> engine;
            if (FAILED(CoCreateInstance(server, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch,
                                        reinterpret_cast<void**>(engine.Receive())))) {
                std::exit(2);
            }
            ComRef<IDispatch> rig;
            Property(engine.get(), L"Rig1", &rig);
            volatile std::int32_t sum =
                Property(rig.get(), L"Status") + Property(rig.get(), L"Freq") + Property(rig.get(), L"Mode");
            (void)sum;
            rig.Reset();
            engine.Reset();
            times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
        CoUninitialize();
    });
    client.join();
    return times;
}

double MedianOf(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace korvex::testing
