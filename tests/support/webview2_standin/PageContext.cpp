#include "PageContext.h"

#include "CodePageText.h"
#include "duktape.h"

namespace korvex::standin {

namespace {

std::string Utf8(const std::wstring& text) { return Encoded(text, CP_UTF8); }
std::wstring Wide(const char* text, duk_size_t size) { return Decoded({text, size}, CP_UTF8); }

void PushText(duk_context* context, const std::wstring& text) {
    const std::string utf8 = Utf8(text);
    duk_push_lstring(context, utf8.data(), utf8.size());
}

constexpr const char* kContextKey = "korvexContext";
constexpr const char* kDispatchSubmitKey = "korvexDispatchSubmit";

// The page's objects, made once per document. `post` is the native side of
// postMessage; the function returned dispatches a submit event and stays in
// the stash, out of the page's reach.
constexpr const char* kDocumentWorld = R"JS((function (global, post) {
  var listeners = [];
  global.window = global;
  global.self = global;
  global.top = global;
  global.HTMLFormElement = function HTMLFormElement() {};
  document.addEventListener = function (type, listener) {
    if (typeof listener === 'function') listeners.push({type: String(type), listener: listener});
  };
  global.chrome = {webview: {postMessage: function (message) {
    post(JSON.stringify(message) || 'null', typeof message === 'string' ? message : undefined);
  }}};
  return function (names, values) {
    var form = new HTMLFormElement();
    form.elements = {namedItem: function (name) {
      for (var i = 0; i < names.length; ++i) {
        if (names[i] === name) return {name: name, value: values[i]};
      }
      return null;
    }};
    var event = {type: 'submit', target: form, defaultPrevented: false,
                 preventDefault: function () { this.defaultPrevented = true; }};
    var submitListeners = listeners.filter(function (entry) { return entry.type === 'submit'; });
    submitListeners.forEach(function (entry) {
      try { entry.listener.call(document, event); } catch (error) {}
    });
    return event.defaultPrevented;
  };
}))JS";

}  // namespace

// The native functions' way to the context they were made for.
struct PageContextAccess {
    static PageContext& Of(duk_context* context) {
        duk_push_global_stash(context);
        duk_get_prop_string(context, -1, kContextKey);
        auto* page = static_cast<PageContext*>(duk_get_pointer(context, -1));
        duk_pop_2(context);
        return *page;
    }

    static duk_ret_t ReadBody(duk_context* context) {
        PushText(context, Of(context).document_.body);
        return 1;
    }

    static duk_ret_t WriteBody(duk_context* context) {
        duk_size_t size = 0;
        const char* text = duk_to_lstring(context, 0, &size);
        Of(context).document_.body = SerialisedLikeABrowser(Wide(text, size));
        return 0;
    }

    static duk_ret_t PostMessage(duk_context* context) {
        duk_size_t size = 0;
        const char* json = duk_to_lstring(context, 0, &size);
        WebMessage message{Wide(json, size), std::nullopt};
        if (duk_is_string(context, 1)) {
            const char* text = duk_get_lstring(context, 1, &size);
            message.text = Wide(text, size);
        }
        PageContext& page = Of(context);
        if (page.posted_) page.posted_(message);
        return 0;
    }
};

PageContext::PageContext(PageDocument document, MessagePosted posted)
    : document_(std::move(document)), posted_(std::move(posted)), heap_(duk_create_heap_default()) {
    if (heap_ == nullptr) return;
    duk_context* context = heap_;
    duk_push_global_stash(context);
    duk_push_pointer(context, this);
    duk_put_prop_string(context, -2, kContextKey);
    duk_pop(context);

    duk_push_global_object(context);
    duk_push_object(context);  // location
    PushText(context, document_.address);
    duk_put_prop_string(context, -2, "href");
    duk_put_prop_string(context, -2, "location");
    duk_push_object(context);  // document
    duk_push_object(context);  // document.body
    duk_push_string(context, "innerHTML");
    duk_push_c_function(context, PageContextAccess::ReadBody, 0);
    duk_push_c_function(context, PageContextAccess::WriteBody, 1);
    duk_def_prop(context, -4, DUK_DEFPROP_HAVE_GETTER | DUK_DEFPROP_HAVE_SETTER | DUK_DEFPROP_SET_ENUMERABLE);
    duk_put_prop_string(context, -2, "body");
    duk_put_prop_string(context, -2, "document");
    duk_pop(context);

    // The rest of the world in script; its dispatcher into the stash.
    if (duk_peval_string(context, kDocumentWorld) == 0) {
        duk_push_global_object(context);
        duk_push_c_function(context, PageContextAccess::PostMessage, 2);
        if (duk_pcall(context, 2) == 0) {
            duk_push_global_stash(context);
            duk_dup(context, -2);
            duk_put_prop_string(context, -2, kDispatchSubmitKey);
        }
    }
    duk_set_top(context, 0);
}

PageContext::~PageContext() {
    if (heap_ != nullptr) duk_destroy_heap(heap_);
}

ScriptResult PageContext::run(const std::wstring& script) {
    if (heap_ == nullptr) return {E_OUTOFMEMORY, L"null"};
    duk_context* context = heap_;
    ScriptResult result{E_FAIL, L"null"};
    const std::string source = Utf8(script);
    if (duk_peval_lstring(context, source.data(), source.size()) == 0) {
        // JSON.stringify(value), protected: a value that cannot be written
        // fails as a throw would.
        duk_get_global_string(context, "JSON");
        duk_get_prop_string(context, -1, "stringify");
        duk_dup(context, -3);
        if (duk_pcall(context, 1) == 0) {
            result.result = S_OK;
            if (!duk_is_undefined(context, -1)) {
                duk_size_t size = 0;
                const char* json = duk_get_lstring(context, -1, &size);
                result.json = Wide(json, size);
            }
        }
    }
    duk_set_top(context, 0);
    return result;
}

bool PageContext::dispatchSubmit(const std::vector<FormField>& fields) {
    if (heap_ == nullptr) return false;
    duk_context* context = heap_;
    duk_push_global_stash(context);
    duk_get_prop_string(context, -1, kDispatchSubmitKey);
    const duk_idx_t names = duk_push_array(context);
    const duk_idx_t values = duk_push_array(context);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        PushText(context, fields[i].name);
        duk_put_prop_index(context, names, static_cast<duk_uarridx_t>(i));
        PushText(context, fields[i].value);
        duk_put_prop_index(context, values, static_cast<duk_uarridx_t>(i));
    }
    const bool prevented = duk_pcall(context, 2) == 0 && duk_to_boolean(context, -1);
    duk_set_top(context, 0);
    return prevented;
}

}  // namespace korvex::standin
