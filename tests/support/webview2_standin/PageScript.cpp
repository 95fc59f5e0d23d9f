#include "PageScript.h"

#include <memory>

#include "duktape.h"

namespace korvex::standin {

namespace {

std::string Utf8(const std::wstring& text) {
    if (text.empty()) return {};
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string out(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), length, nullptr,
                        nullptr);
    return out;
}

std::wstring Wide(const char* text, duk_size_t size) {
    if (size == 0) return {};
    const int length = MultiByteToWideChar(CP_UTF8, 0, text, static_cast<int>(size), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text, static_cast<int>(size), out.data(), length);
    return out;
}

constexpr const char* kDocumentKey = "korvexDocument";

PageDocument& DocumentOf(duk_context* context) {
    duk_push_global_stash(context);
    duk_get_prop_string(context, -1, kDocumentKey);
    auto* document = static_cast<PageDocument*>(duk_get_pointer(context, -1));
    duk_pop_2(context);
    return *document;
}

duk_ret_t ReadBody(duk_context* context) {
    const std::string body = Utf8(DocumentOf(context).body);
    duk_push_lstring(context, body.data(), body.size());
    return 1;
}

duk_ret_t WriteBody(duk_context* context) {
    duk_size_t size = 0;
    const char* text = duk_to_lstring(context, 0, &size);
    DocumentOf(context).body = SerialisedLikeABrowser(Wide(text, size));
    return 0;
}

// window, location.href and document.body with its innerHTML.
void DefineDocument(duk_context* context, PageDocument& document) {
    duk_push_global_stash(context);
    duk_push_pointer(context, &document);
    duk_put_prop_string(context, -2, kDocumentKey);
    duk_pop(context);

    duk_push_global_object(context);
    duk_push_global_object(context);
    duk_put_prop_string(context, -2, "window");

    duk_push_object(context);
    const std::string address = Utf8(document.address);
    duk_push_lstring(context, address.data(), address.size());
    duk_put_prop_string(context, -2, "href");
    duk_put_prop_string(context, -2, "location");

    duk_push_object(context);  // document
    duk_push_object(context);  // document.body
    duk_push_string(context, "innerHTML");
    duk_push_c_function(context, ReadBody, 0);
    duk_push_c_function(context, WriteBody, 1);
    duk_def_prop(context, -4, DUK_DEFPROP_HAVE_GETTER | DUK_DEFPROP_HAVE_SETTER | DUK_DEFPROP_SET_ENUMERABLE);
    duk_put_prop_string(context, -2, "body");
    duk_put_prop_string(context, -2, "document");
    duk_pop(context);
}

struct HeapDestroyer {
    void operator()(duk_context* context) const { duk_destroy_heap(context); }
};

}  // namespace

ScriptResult RunPageScript(PageDocument& document, const std::wstring& script) {
    const std::unique_ptr<duk_context, HeapDestroyer> heap(duk_create_heap_default());
    duk_context* context = heap.get();
    if (context == nullptr) return {E_OUTOFMEMORY, L"null"};
    DefineDocument(context, document);

    const std::string source = Utf8(script);
    if (duk_peval_lstring(context, source.data(), source.size()) != 0) return {E_FAIL, L"null"};
    // JSON.stringify(value), protected: a value that cannot be written fails
    // as a throw would.
    duk_get_global_string(context, "JSON");
    duk_get_prop_string(context, -1, "stringify");
    duk_dup(context, -3);
    if (duk_pcall(context, 1) != 0) return {E_FAIL, L"null"};
    if (duk_is_undefined(context, -1)) return {S_OK, L"null"};
    duk_size_t size = 0;
    const char* json = duk_get_lstring(context, -1, &size);
    return {S_OK, Wide(json, size)};
}

}  // namespace korvex::standin
