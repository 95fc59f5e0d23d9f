// The IUnknown and IDispatch plumbing of the stand-in's objects: reference
// counted, each holding the server process up (CoAddRefServerProcess) from
// its making to its last Release, answering IDispatch by a table of names
// and dispatch ids. No type information: clients bind late, as Korvex does.
#pragma once

#include <oaidl.h>
#include <windows.h>

#include <atomic>
#include <utility>
#include <vector>

namespace korvex::omnirig_standin {

struct Member {
    const wchar_t* name;
    DISPID id;
};

class DispatchObject : public IDispatch {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* parameters,
                                     VARIANT* result, EXCEPINFO*, UINT*) override;

protected:
    explicit DispatchObject(std::vector<Member> members);
    virtual ~DispatchObject();
    // The value of the property `id` (one of the members), or a failure.
    virtual HRESULT Get(DISPID id, VARIANT& result) = 0;

private:
    std::vector<Member> members_;
    std::atomic<ULONG> references_{1};
};

// Ends the server's message loop once no object is left.
void ServerObjectGone();

}  // namespace korvex::omnirig_standin
