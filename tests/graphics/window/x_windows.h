// The tests' own connection to the X server, beside the toolkit's: it finds
// the kernel's window by its title, takes a picture of it as the server
// holds it, and counts the bells that the server rings.
#pragma once

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>
#include <vector>

namespace xtest {

// The window of that title below w, searched depth first.
inline bool find_named_window(Display* display, Window w, const char* title, Window& found,
                              XWindowAttributes& attributes) {
  char* name = nullptr;
  if (XFetchName(display, w, &name) && name) {
    const bool match = std::strcmp(name, title) == 0;
    XFree(name);
    if (match && XGetWindowAttributes(display, w, &attributes)) {
      found = w;
      return true;
    }
  }
  Window root, parent, *children = nullptr;
  unsigned count = 0;
  bool hit = false;
  if (XQueryTree(display, w, &root, &parent, &children, &count)) {
    for (unsigned i = 0; i < count && !hit; ++i)
      hit = find_named_window(display, children[i], title, found, attributes);
    if (children) XFree(children);
  }
  return hit;
}

// Pixels as 8-bit red, green, blue, row by row.
struct ServerPicture {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;
};

class Connection {
 public:
  Connection() : display_(XOpenDisplay(nullptr)) {
    int opcode, error, major = XkbMajorVersion, minor = XkbMinorVersion;
    if (display_ && XkbQueryExtension(display_, &opcode, &xkbEvent_, &error, &major, &minor))
      XkbSelectEvents(display_, XkbUseCoreKbd, XkbBellNotifyMask, XkbBellNotifyMask);
    else
      xkbEvent_ = -1;
  }
  ~Connection() {
    if (display_) XCloseDisplay(display_);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  bool ok() const { return display_ != nullptr && xkbEvent_ >= 0; }
  Display* display() const { return display_; }

  // Bells rung since the connection was opened.
  int bells() {
    XSync(display_, False);
    while (XPending(display_)) {
      XEvent e;
      XNextEvent(display_, &e);
      if (e.type == xkbEvent_ && reinterpret_cast<XkbEvent&>(e).any.xkb_type == XkbBellNotify) ++bells_;
    }
    return bells_;
  }

  // The window of that title as the server shows it; empty when it is not
  // there.
  ServerPicture picture(const char* title) {
    ServerPicture p;
    Window w;
    XWindowAttributes a;
    if (!find_named_window(display_, DefaultRootWindow(display_), title, w, a)) return p;
    XImage* image = XGetImage(display_, w, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
    if (!image) return p;
    p.width = a.width;
    p.height = a.height;
    p.rgb.reserve(3u * a.width * a.height);
    for (int y = 0; y < a.height; ++y) {
      for (int x = 0; x < a.width; ++x) {
        const unsigned long v = XGetPixel(image, x, y);
        p.rgb.push_back(static_cast<unsigned char>((v & image->red_mask) >> shift(image->red_mask)));
        p.rgb.push_back(static_cast<unsigned char>((v & image->green_mask) >> shift(image->green_mask)));
        p.rgb.push_back(static_cast<unsigned char>((v & image->blue_mask) >> shift(image->blue_mask)));
      }
    }
    XDestroyImage(image);
    return p;
  }

 private:
  static int shift(unsigned long mask) {
    int s = 0;
    while (mask && !(mask & 1)) {
      mask >>= 1;
      ++s;
    }
    return s;
  }

  Display* display_;
  int xkbEvent_ = -1;
  int bells_ = 0;
};

}  // namespace xtest
