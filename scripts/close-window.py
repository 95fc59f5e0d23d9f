#!/usr/bin/python3
"""Asks an X11 window to close, as a window manager's close button does: a
WM_DELETE_WINDOW client message (ICCCM), so the program runs its normal close.

    scripts/close-window.py WINDOW_ID      (e.g. 0x400007; DISPLAY must be set)

Exits 1 when there is no such window or it does not take part in the
WM_DELETE_WINDOW protocol.
"""
import sys

from Xlib import X, display, error, protocol


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    screen = display.Display()
    window = screen.create_resource_object("window", int(sys.argv[1], 0))
    delete = screen.intern_atom("WM_DELETE_WINDOW")
    try:
        protocols = window.get_wm_protocols() or []
    except error.BadWindow:
        print(f"close-window: no window {sys.argv[1]}", file=sys.stderr)
        return 1
    if delete not in protocols:
        print(f"close-window: {sys.argv[1]} does not accept WM_DELETE_WINDOW", file=sys.stderr)
        return 1
    message = protocol.event.ClientMessage(
        window=window,
        client_type=screen.intern_atom("WM_PROTOCOLS"),
        data=(32, [delete, X.CurrentTime, 0, 0, 0]),
    )
    window.send_event(message, event_mask=X.NoEventMask)
    screen.flush()
    screen.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
