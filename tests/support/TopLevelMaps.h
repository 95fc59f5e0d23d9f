// How often a process's top-level windows are mapped, as the X server sees
// it: a connection of its own watches the root window's children and counts
// the maps of the windows of one process (by their _NET_WM_PID, then by
// their X client), leaving out override-redirect helpers and windows below
// 100 x 100. A window that is made anew after it was shown (a child that
// draws with another surface type joining it) is mapped twice.
#pragma once

#include <xcb/xcb.h>

#include <sys/types.h>
#include <cstdint>
#include <cstdlib>
#include <set>

namespace korvex::testing {

class TopLevelMaps {
public:
    TopLevelMaps() : connection_(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(connection_)) return;
        const xcb_setup_t* setup = xcb_get_setup(connection_);
        clientMask_ = ~setup->resource_id_mask;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(setup).data;
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, screen->root, XCB_CW_EVENT_MASK, &mask);
        xcb_intern_atom_reply_t* atom =
            xcb_intern_atom_reply(connection_, xcb_intern_atom(connection_, 0, 11, "_NET_WM_PID"), nullptr);
        if (atom == nullptr) return;
        pidAtom_ = atom->atom;
        std::free(atom);
        Sync();
        ok_ = true;
    }
    ~TopLevelMaps() { xcb_disconnect(connection_); }
    TopLevelMaps(const TopLevelMaps&) = delete;
    TopLevelMaps& operator=(const TopLevelMaps&) = delete;

    bool ok() const { return ok_; }
    int fd() const { return xcb_get_file_descriptor(connection_); }

    // Counts from now on the maps of `pid`'s windows.
    void Watch(pid_t pid) {
        Take();
        pid_ = pid;
        client_ = 0;
        windows_.clear();
        maps_ = 0;
    }
    // Takes the notifications that have come.
    void Take() {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            const int type = event->response_type & 0x7f;
            if (type == XCB_CREATE_NOTIFY) {
                const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event);
                if (!created->override_redirect && created->width >= 100 && created->height >= 100)
                    windows_.insert(created->window);
            } else if (type == XCB_MAP_NOTIFY) {
                const xcb_window_t window = reinterpret_cast<xcb_map_notify_event_t*>(event)->window;
                if (windows_.count(window) != 0 && IsWatched(window)) ++maps_;
            }
            std::free(event);
        }
    }
    // The maps so far: the server has sent the notifications of everything
    // it did before it answers this connection's request.
    int Count() {
        Sync();
        return maps_;
    }

private:
    void Sync() {
        std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
        Take();
    }

    // The window is the watched process's: its client is, or its
    // _NET_WM_PID says so (then its client is noted).
    bool IsWatched(xcb_window_t window) {
        if (client_ != 0) return (window & clientMask_) == client_;
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            connection_, xcb_get_property(connection_, 0, window, pidAtom_, XCB_ATOM_CARDINAL, 0, 1),
            nullptr);
        bool watched = false;
        if (reply != nullptr && xcb_get_property_value_length(reply) == 4)
            watched = *static_cast<const std::uint32_t*>(xcb_get_property_value(reply)) ==
                      static_cast<std::uint32_t>(pid_);
        std::free(reply);
        if (watched) client_ = window & clientMask_;
        return watched;
    }

    xcb_connection_t* connection_;
    bool ok_ = false;
    std::uint32_t clientMask_ = 0;
    xcb_atom_t pidAtom_ = XCB_ATOM_NONE;
    pid_t pid_ = 0;
    std::uint32_t client_ = 0;
    std::set<xcb_window_t> windows_;
    int maps_ = 0;
};

}  // namespace korvex::testing
