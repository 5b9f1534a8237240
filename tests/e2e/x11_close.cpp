// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// x11_close WINDOW-ID: asks an X11 window to close, as a window manager does
// when the user clicks the title bar's close button: a WM_DELETE_WINDOW
// client message. The end-to-end tests run without a window manager, and
// xdotool's own windowclose destroys the window behind the program's back
// instead of asking it.
//
// Exit status: 0 sent; 1 the window does not take WM_DELETE_WINDOW; 2 usage
// or no display.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s WINDOW-ID\n", argv[0]);
    return 2;
  }
  char* end = nullptr;
  const unsigned long id = std::strtoul(argv[1], &end, 0);
  if (end == argv[1] || *end != '\0' || id == 0) {
    std::fprintf(stderr, "x11_close: bad window id '%s'\n", argv[1]);
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "x11_close: cannot open display\n");
    return 2;
  }
  const Window window = id;
  const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
  const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);

  // Only a window that lists WM_DELETE_WINDOW in its WM_PROTOCOLS expects it.
  bool takesDelete = false;
  Atom* listed = nullptr;
  int count = 0;
  if (XGetWMProtocols(display, window, &listed, &count) != 0) {
    for (int i = 0; i < count; ++i) takesDelete = takesDelete || listed[i] == deleteWindow;
    XFree(listed);
  }
  if (!takesDelete) {
    std::fprintf(stderr, "x11_close: window 0x%lx does not take WM_DELETE_WINDOW\n", id);
    XCloseDisplay(display);
    return 1;
  }

  XEvent event;
  std::memset(&event, 0, sizeof event);
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = protocols;
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(deleteWindow);
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XSync(display, False);
  XCloseDisplay(display);
  return 0;
}
