#include "PageContext.h"

#include <shlwapi.h>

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

std::wstring TextAt(duk_context* context, duk_idx_t index) {
    duk_size_t size = 0;
    const char* text = duk_to_lstring(context, index, &size);
    return Wide(text, size);
}

std::vector<std::wstring> TextsAt(duk_context* context, duk_idx_t index) {
    std::vector<std::wstring> texts;
    const auto length = static_cast<duk_uarridx_t>(duk_get_length(context, index));
    for (duk_uarridx_t i = 0; i < length; ++i) {
        duk_get_prop_index(context, index, i);
        texts.push_back(TextAt(context, -1));
        duk_pop(context);
    }
    return texts;
}

const wchar_t* CharacterSetOf(UINT codePage) {
    switch (codePage) {
        case 932:
            return L"Shift_JIS";
        case 20932:
            return L"EUC-JP";
        case 1252:
            return L"windows-1252";
        default:
            return L"UTF-8";
    }
}

constexpr const char* kContextKey = "korvexContext";
constexpr const char* kClickSubmitKey = "korvexClickSubmit";

// The page's objects, made once per document from the natives in `n`. The
// function returned (the operator's click on the submit button) stays in the
// stash, out of the page's reach; the page's own Event makes events whose
// isTrusted is false, as a browser's does.
constexpr const char* kDocumentWorld = R"JS((function (global, n) {
  var CAPTURING = 1, AT_TARGET = 2, BUBBLING = 3;
  function state(event) { return event.korvexState; }
  function listenersOf(target) {
    if (!Object.prototype.hasOwnProperty.call(target, 'korvexListeners'))
      Object.defineProperty(target, 'korvexListeners', {value: []});
    return target.korvexListeners;
  }
  function captureOf(options) { return typeof options === 'boolean' ? options : !!(options && options.capture); }
  function addEventListener(type, listener, options) {
    if (listener === null || listener === undefined) return;
    var list = listenersOf(this), capture = captureOf(options);
    for (var i = 0; i < list.length; ++i) {
      if (list[i].type === String(type) && list[i].listener === listener && list[i].capture === capture) return;
    }
    list.push({type: String(type), listener: listener, capture: capture, once: !!(options && options.once)});
  }
  function removeEventListener(type, listener, options) {
    var list = listenersOf(this), capture = captureOf(options);
    for (var i = 0; i < list.length; ++i) {
      if (list[i].type === String(type) && list[i].listener === listener && list[i].capture === capture) {
        list[i].removed = true;
        list.splice(i, 1);
        return;
      }
    }
  }
  function makeEvent(type, init, trusted) {
    init = init || {};
    var event = Object.create(Event.prototype);
    Object.defineProperty(event, 'korvexState', {value: {type: String(type), bubbles: !!init.bubbles,
      cancelable: !!init.cancelable, canceled: false, stop: false, immediate: false, dispatching: false,
      phase: 0, target: null, currentTarget: null}});
    Object.defineProperty(event, 'isTrusted', {value: trusted, enumerable: true});
    return event;
  }
  function Event(type, init) {
    if (arguments.length < 1) throw new TypeError("Event: 1 argument required");
    return makeEvent(type, init, false);
  }
  function getter(name, read) { Object.defineProperty(Event.prototype, name, {get: function () { return read(state(this)); }}); }
  getter('type', function (s) { return s.type; });
  getter('bubbles', function (s) { return s.bubbles; });
  getter('cancelable', function (s) { return s.cancelable; });
  getter('defaultPrevented', function (s) { return s.canceled; });
  getter('eventPhase', function (s) { return s.phase; });
  getter('target', function (s) { return s.target; });
  getter('currentTarget', function (s) { return s.currentTarget; });
  Event.prototype.preventDefault = function () { if (state(this).cancelable) state(this).canceled = true; };
  Event.prototype.stopPropagation = function () { state(this).stop = true; };
  Event.prototype.stopImmediatePropagation = function () { state(this).stop = true; state(this).immediate = true; };
  Event.NONE = 0; Event.CAPTURING_PHASE = CAPTURING; Event.AT_TARGET = AT_TARGET; Event.BUBBLING_PHASE = BUBBLING;

  function invoke(node, event, phase, capture) {
    var s = state(event);
    s.currentTarget = node;
    s.phase = phase;
    var list = listenersOf(node).slice();
    for (var i = 0; i < list.length && !s.immediate; ++i) {
      var entry = list[i];
      if (entry.removed || entry.type !== s.type || entry.capture !== capture) continue;
      if (entry.once) removeEventListener.call(node, entry.type, entry.listener, entry.capture);
      try {
        if (typeof entry.listener === 'function') entry.listener.call(node, event);
        else if (entry.listener && typeof entry.listener.handleEvent === 'function') entry.listener.handleEvent(event);
      } catch (error) {}
    }
  }
  function dispatch(target, event) {
    var s = state(event);
    if (!s || s.dispatching) throw new Error('InvalidStateError');
    s.dispatching = true;
    s.target = target;
    var path = [];
    for (var node = target; node; node = node.korvexParent) path.push(node);
    for (var i = path.length - 1; i > 0 && !s.stop; --i) invoke(path[i], event, CAPTURING, true);
    if (!s.stop) invoke(target, event, AT_TARGET, true);
    if (!s.stop) invoke(target, event, AT_TARGET, false);
    for (var j = 1; s.bubbles && j < path.length && !s.stop; ++j) invoke(path[j], event, BUBBLING, false);
    s.phase = 0;
    s.currentTarget = null;
    s.dispatching = false;
    return !s.canceled;
  }
  function dispatchEvent(event) {
    if (!event || !event.korvexState) throw new TypeError("dispatchEvent: not an Event");
    return dispatch(this, event);
  }
  function eventTarget(object, parent) {
    object.addEventListener = addEventListener;
    object.removeEventListener = removeEventListener;
    object.dispatchEvent = dispatchEvent;
    if (parent) Object.defineProperty(object, 'korvexParent', {value: parent});
    return object;
  }

  global.window = global;
  global.self = global;
  global.top = global;
  global.Event = Event;
  eventTarget(global, null);
  var document = eventTarget({}, global);
  global.document = document;
  var body = eventTarget({}, document);
  Object.defineProperty(body, 'innerHTML', {get: function () { return n.readBody(); },
    set: function (html) { n.writeBody(String(html)); }, enumerable: true});
  document.body = body;
  document.characterSet = n.characterSet;

  // The first form and its elements, made anew when the body is written.
  function HTMLFormElement() {}
  function HTMLInputElement() {}
  global.HTMLFormElement = HTMLFormElement;
  global.HTMLInputElement = HTMLInputElement;
  var made = {version: -1, form: null, submit: null};
  var sends = 0;
  function current() {
    if (made.version === n.bodyVersion()) return made;
    made = {version: n.bodyVersion(), form: null, submit: null};
    var read = n.form();
    if (!read) return made;
    var values = {};
    var byName = {};
    var form = eventTarget(new HTMLFormElement(), body);
    form.action = read.action;
    form.method = read.post ? 'post' : 'get';
    form.elements = {namedItem: function (name) { return byName.hasOwnProperty(name) ? byName[name] : null; },
                     length: read.names.length};
    read.names.forEach(function (name, i) {
      if (byName.hasOwnProperty(name)) return;
      var element = eventTarget(new HTMLInputElement(), form);
      element.name = name;
      element.form = form;
      Object.defineProperty(element, 'value', {enumerable: true,
        get: function () { return values.hasOwnProperty(name) ? values[name] : read.values[i]; },
        set: function (value) { values[name] = String(value); }});
      byName[name] = element;
      if (!(name in form)) form[name] = element;
    });
    function send() {
      var sentValues = read.names.map(function (name, i) {
        return values.hasOwnProperty(name) ? values[name] : read.values[i];
      });
      ++sends;
      n.send(read.names, sentValues);
    }
    // Whether the form went out: after the event, or by the page's own
    // form.submit() from a listener that prevented it.
    function submitWithEvent() {
      var before = sends;
      var event = makeEvent('submit', {bubbles: true, cancelable: true}, true);
      if (dispatch(form, event)) send();
      return sends > before;
    }
    form.submit = send;
    form.requestSubmit = function () { submitWithEvent(); };
    var button = eventTarget(new HTMLInputElement(), form);
    button.type = 'submit';
    button.form = form;
    button.click = function () { submitWithEvent(); };
    made.form = form;
    made.submit = button;
    made.submitWithEvent = submitWithEvent;
    return made;
  }
  Object.defineProperty(document, 'forms', {get: function () { var f = current().form; return f ? [f] : []; }});
  document.querySelector = function (selector) {
    selector = String(selector);
    var parts = current();
    if (!parts.form) return null;
    if (selector === 'form') return parts.form;
    if (/^(input)?\[type=["']?submit["']?\]$/.test(selector)) return parts.submit;
    var named = /^(input|select|textarea)?\[name=["']?([^"'\]]+)["']?\]$/.exec(selector);
    return named ? parts.form.elements.namedItem(named[2]) : null;
  };

  // The address, following a fragment and the history's entries of the
  // same document.
  function origin(address) { var m = /^([a-z]+:\/\/[^\/?#]*)/i.exec(address); return m ? m[1].toLowerCase() : ''; }
  function sameDocument(address) {
    var resolved = n.resolve(n.address(), String(address));
    if (resolved === null || origin(resolved) !== origin(n.address())) throw new Error('SecurityError');
    n.setAddress(resolved);
  }
  var location = {};
  Object.defineProperty(location, 'href', {enumerable: true, get: function () { return n.address(); },
    set: function (address) {
      var resolved = n.resolve(n.address(), String(address));
      if (resolved !== null && resolved.split('#')[0] === n.address().split('#')[0]) n.setAddress(resolved);
    }});
  Object.defineProperty(location, 'hash', {enumerable: true,
    get: function () { var at = n.address().indexOf('#'); return at < 0 || at === n.address().length - 1 ? '' : n.address().substring(at); },
    set: function (hash) { hash = String(hash); sameDocument('#' + (hash.charAt(0) === '#' ? hash.substring(1) : hash)); }});
  location.toString = function () { return n.address(); };
  global.location = location;
  global.history = {
    pushState: function (data, title, address) { if (address !== undefined && address !== null) sameDocument(address); },
    replaceState: function (data, title, address) { if (address !== undefined && address !== null) sameDocument(address); }
  };

  global.chrome = {webview: {postMessage: function (message) {
    n.post(JSON.stringify(message) || 'null', typeof message === 'string' ? message : undefined);
  }}};
  return function () { var parts = current(); return parts.form ? parts.submitWithEvent() : false; };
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
        PageContext& page = Of(context);
        page.document_.body = SerialisedLikeABrowser(TextAt(context, 0));
        ++page.bodyVersion_;
        return 0;
    }

    static duk_ret_t BodyVersion(duk_context* context) {
        duk_push_int(context, Of(context).bodyVersion_);
        return 1;
    }

    static duk_ret_t Address(duk_context* context) {
        PushText(context, Of(context).document_.address);
        return 1;
    }

    static duk_ret_t SetAddress(duk_context* context) {
        Of(context).document_.address = TextAt(context, 0);
        return 0;
    }

    static duk_ret_t Resolve(duk_context* context) {
        const std::wstring base = TextAt(context, 0);
        const std::wstring relative = TextAt(context, 1);
        wchar_t combined[4096];
        DWORD size = 4096;
        if (FAILED(UrlCombineW(base.c_str(), relative.c_str(), combined, &size, 0))) {
            duk_push_null(context);
        } else {
            PushText(context, std::wstring(combined, size));
        }
        return 1;
    }

    static duk_ret_t Form(duk_context* context) {
        const std::optional<PageForm> form = FirstFormOf(Of(context).document_);
        if (!form) {
            duk_push_null(context);
            return 1;
        }
        duk_push_object(context);
        PushText(context, form->action);
        duk_put_prop_string(context, -2, "action");
        duk_push_boolean(context, form->post);
        duk_put_prop_string(context, -2, "post");
        const duk_idx_t names = duk_push_array(context);
        const duk_idx_t values = duk_push_array(context);
        for (std::size_t i = 0; i < form->fields.size(); ++i) {
            PushText(context, form->fields[i].name);
            duk_put_prop_index(context, names, static_cast<duk_uarridx_t>(i));
            PushText(context, form->fields[i].value);
            duk_put_prop_index(context, values, static_cast<duk_uarridx_t>(i));
        }
        duk_put_prop_string(context, -3, "values");
        duk_put_prop_string(context, -2, "names");
        return 1;
    }

    static duk_ret_t Send(duk_context* context) {
        PageContext& page = Of(context);
        const PageForm form = page.currentForm(TextsAt(context, 0), TextsAt(context, 1));
        if (page.callbacks_.formSent) page.callbacks_.formSent(form);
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
        if (page.callbacks_.posted) page.callbacks_.posted(message);
        return 0;
    }
};

PageContext::PageContext(PageDocument document, PageCallbacks callbacks)
    : document_(std::move(document)), callbacks_(std::move(callbacks)), heap_(duk_create_heap_default()) {
    if (heap_ == nullptr) return;
    duk_context* context = heap_;
    duk_push_global_stash(context);
    duk_push_pointer(context, this);
    duk_put_prop_string(context, -2, kContextKey);
    duk_pop(context);

    // The world in script, over the natives; its click into the stash.
    if (duk_peval_string(context, kDocumentWorld) == 0) {
        duk_push_global_object(context);
        duk_push_object(context);
        const struct {
            const char* name;
            duk_c_function function;
            duk_idx_t arguments;
        } natives[] = {
            {"readBody", PageContextAccess::ReadBody, 0},
            {"writeBody", PageContextAccess::WriteBody, 1},
            {"bodyVersion", PageContextAccess::BodyVersion, 0},
            {"address", PageContextAccess::Address, 0},
            {"setAddress", PageContextAccess::SetAddress, 1},
            {"resolve", PageContextAccess::Resolve, 2},
            {"form", PageContextAccess::Form, 0},
            {"send", PageContextAccess::Send, 2},
            {"post", PageContextAccess::PostMessage, 2},
        };
        for (const auto& native : natives) {
            duk_push_c_function(context, native.function, native.arguments);
            duk_put_prop_string(context, -2, native.name);
        }
        PushText(context, CharacterSetOf(document_.codePage));
        duk_put_prop_string(context, -2, "characterSet");
        if (duk_pcall(context, 2) == 0) {
            duk_push_global_stash(context);
            duk_dup(context, -2);
            duk_put_prop_string(context, -2, kClickSubmitKey);
        }
    }
    duk_set_top(context, 0);
}

PageContext::~PageContext() {
    if (heap_ != nullptr) duk_destroy_heap(heap_);
}

PageForm PageContext::currentForm(const std::vector<std::wstring>& names,
                                  const std::vector<std::wstring>& values) const {
    PageForm form = FirstFormOf(document_).value_or(PageForm{});
    form.fields.clear();
    for (std::size_t i = 0; i < names.size() && i < values.size(); ++i)
        form.fields.push_back({names[i], values[i]});
    return form;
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

bool PageContext::clickSubmit() {
    if (heap_ == nullptr) return false;
    duk_context* context = heap_;
    duk_push_global_stash(context);
    duk_get_prop_string(context, -1, kClickSubmitKey);
    const bool sent = duk_pcall(context, 0) == 0 && duk_to_boolean(context, -1);
    duk_set_top(context, 0);
    return sent;
}

}  // namespace korvex::standin
