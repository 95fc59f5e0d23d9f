// The tests' stand-in for OmniRig: an out-of-process COM server of OmniRigX,
// as OmniRig 1 or 2, that COM starts from the LocalServer32 key the test
// registers. Never shipped.
//
//   korvex-omnirig-standin.exe --version 1|2 --state C:\path\state.ini [-Embedding]
//   korvex-omnirig-standin.exe --fail          (ends at once: a server that fails to start)
//
// It serves its class (REGCLS_MULTIPLEUSE) on a single-threaded apartment
// and ends when the last of its objects is released. Each property read
// reads the state file (RigState.h).
#include <objbase.h>
#include <windows.h>

#include <string>

#include "EngineObject.h"
#include "rig/OmniRigInterface.h"

namespace korvex::omnirig_standin {

namespace omnirig = korvex::rig::omnirig;

namespace {

DWORD serverThread = 0;

class EngineFactory : public IClassFactory {
public:
    EngineFactory(omnirig::Version version, std::wstring stateFile)
        : version_(version), stateFile_(std::move(stateFile)) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        if (object == nullptr) return E_POINTER;
        if (id != IID_IUnknown && id != IID_IClassFactory) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        *object = static_cast<IClassFactory*>(this);
        return S_OK;
    }
    // Lives as long as the process: COM's references do not count.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID id, void** object) override {
        if (object == nullptr) return E_POINTER;
        *object = nullptr;
        if (outer != nullptr) return CLASS_E_NOAGGREGATION;
        auto* engine = new EngineObject(version_, stateFile_);
        const HRESULT result = engine->QueryInterface(id, object);
        engine->Release();
        return result;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
        if (lock) {
            CoAddRefServerProcess();
        } else {
            ServerObjectGone();
        }
        return S_OK;
    }

private:
    omnirig::Version version_;
    std::wstring stateFile_;
};

}  // namespace

void ServerObjectGone() {
    // At 0 COM has suspended the class already: no new object can come.
    if (CoReleaseServerProcess() == 0) PostThreadMessageW(serverThread, WM_QUIT, 0, 0);
}

}  // namespace korvex::omnirig_standin

int wmain(int argc, wchar_t** argv) {
    using namespace korvex::omnirig_standin;
    omnirig::Version version = omnirig::Version::One;
    std::wstring stateFile;
    for (int index = 1; index < argc; ++index) {
        const std::wstring argument = argv[index];
        if (argument == L"--fail") return 3;
        if (argument == L"--version" && index + 1 < argc) {
            version = std::wstring(argv[++index]) == L"2" ? omnirig::Version::Two : omnirig::Version::One;
        } else if (argument == L"--state" && index + 1 < argc) {
            stateFile = argv[++index];
        }
    }
    if (stateFile.empty()) return 2;
    serverThread = GetCurrentThreadId();
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 1;
    CLSID clsid{};
    CLSIDFromString(const_cast<LPOLESTR>(version == omnirig::Version::Two ? omnirig::kOmniRig2Clsid
                                                                          : omnirig::kOmniRig1Clsid),
                    &clsid);
    static EngineFactory factory(version, stateFile);
    DWORD cookie = 0;
    if (FAILED(CoRegisterClassObject(clsid, &factory, CLSCTX_LOCAL_SERVER,
                                     REGCLS_MULTIPLEUSE | REGCLS_SUSPENDED, &cookie)) ||
        FAILED(CoResumeClassObjects())) {
        CoUninitialize();
        return 1;
    }
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
    CoRevokeClassObject(cookie);
    CoUninitialize();
    return 0;
}
