// The main window and the drawing primitives on a real display. The tests
// run as the computation of the window front end: main hands them to
// run_front_end, the first one opens the window through the kernel, and
// every check of the window runs on the main thread, as the toolkit wants.
// Pictures are read back from the backing store, from the window, from the
// X server and from saved files, and compared with pixels computed here.
#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/socket.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/kernel/graphics_opening.h"
#include "graphics/kernel/hset_drawing.h"
#include "graphics/kernel/primitives.h"
#include "graphics/kernel/status_panel.h"
#include "graphics/window/display_options.h"
#include "graphics/window/front_end.h"
#include "graphics/window/key_queue.h"
#include "graphics/window/pattern_brushes.h"
#include "graphics/window/window_request.h"
#include "window_test_support.h"
#include "x_windows.h"

namespace {

using namespace window_test;
namespace fs = std::filesystem;

constexpr int width = 320;
constexpr int height = 240;
constexpr int white = 0;  // palette index of the background
const RGB whiteRGB{255, 255, 255};

ScriptedDialogs dialogs;

// The fill patterns, rows from the top in XBM order (bit 0 leftmost).
const char* const pattern_rows[17] = {
    "00 00 00 00 00 00 00 00", "FF FF FF FF FF FF FF FF", "00 FF 00 FF 00 FF 00 FF", "55 55 55 55 55 55 55 55",
    "00 00 FF FF 00 00 FF FF", "33 33 33 33 33 33 33 33", "AA 55 AA 55 AA 55 AA 55", "CC CC 33 33 CC CC 33 33",
    "88 00 00 00 88 00 00 00", "00 00 0C 0C 00 00 00 00", "88 11 22 44 88 11 22 44", "11 88 44 22 11 88 44 22",
    "EE 00 00 00 77 00 00 00", "F0 F0 00 00 00 00 00 00", "FF 55 FF 55 FF 55 FF 55", "FF FF 33 33 FF FF 33 33",
    "EE 11 11 11 EE 11 11 11"};

bool pattern_bit(int pattern, int x, int y) {
  const unsigned row = std::stoul(std::string(pattern_rows[pattern] + 3 * (y % 8), 2), nullptr, 16);
  return row >> (x % 8) & 1;
}

void wait_for_drawings() { on_main([] {}); }

wxSize client_size() {
  return on_window([](ww::FenraFrame& w) { return w.GetClientSize(); });
}

// Sets the client size and waits until the window has taken it.
bool resize_client(int w, int h) {
  on_window([&](ww::FenraFrame& f) { f.SetClientSize(w, h); });
  return wait_until([&] {
    ww::FenraFrame* f = ww::fenra_frame();
    return f && f->drawableSize() == wxSize(w, h) && f->GetClientSize() == wxSize(w, h);
  });
}

// Waits until the window shows the colour at the point: a window that has
// grown shows its new parts once the toolkit has painted them.
bool window_shows(int x, int y, const RGB& c) {
  return wait_until([&] {
    const wxImage image = ww::fenra_frame()->windowImage();
    return x < image.GetWidth() && y < image.GetHeight() &&
           RGB{image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)} == c;
  });
}

void fill(int x0, int y0, int x1, int y1, int pattern, int colour) {
  rf::fill_box(rf::pixel_box{y0, x0, y1, x1}, pattern, colour);
}

// Every pixel of the rectangle has the colour; at most a few are reported.
void expect_area(const Picture& p, int x0, int y0, int x1, int y1, const RGB& colour, const char* what) {
  int wrong = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      if (p.at(x, y) != colour && ++wrong <= 3)
        ADD_FAILURE() << what << " at " << x << "," << y << ": " << p.at(x, y) << " not " << colour;
    }
  }
  EXPECT_EQ(wrong, 0) << what;
}

class Window : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!have_display() || rf::main_frame.load()) return;
    rf::open_graphics(width, height, white, 1, 0, 0);
  }

  void SetUp() override {
    REQUIRE_DISPLAY();
    ASSERT_TRUE(rf::main_frame.load()) << "the window did not open";
    on_main([] {
      dialogs = ScriptedDialogs();
      rf::key_queue.clear();
    });
    rf::set_foreground(1);
    rf::set_background(white);
  }

  void TearDown() override {
    if (!rf::main_frame.load()) return;
    // Back to the window as it was opened: size, options, empty picture.
    on_window([](ww::FenraFrame& w) {
      w.SetSizeHints(-1, -1, -1, -1);
      w.GetMenuBar()->Check(ww::lockSizeItem, false);
      if (rf::info_option) w.ProcessCommand(ww::mouseKeyInfoItem);
      if (!w.GetMenuBar()->IsChecked(ww::refreshItem)) w.ProcessCommand(ww::refreshItem);
    });
    EXPECT_TRUE(resize_client(width, height));
    choose_menu(ww::clearContentsItem);
  }
};

std::string status_text() {
  return on_window([](ww::FenraFrame& w) { return w.GetStatusBar()->GetStatusText(0).ToStdString(); });
}

// The socket layer started with the toolkit, before the window was made.
TEST_F(Window, TheToolkitStartedItsSocketLayer) {
  EXPECT_TRUE(on_main([] { return wxSocketBase::IsInitialized(); }));
}

// The window's primitives made the fill patterns' brushes before the window.
TEST_F(Window, OpeningTheWindowMadeThePatternBrushes) {
  for (int p = 0; p < rf::pattern_count; ++p) EXPECT_NE(rf::fill_patterns[p], nullptr) << p;
}

TEST_F(Window, MenusCarryTheirIdsLabelsHelpTextsAndChecks) {
  struct Item {
    int id;
    const char* label;
    const char* help;
    bool check;
    bool checked;
  };
  const struct {
    const char* title;
    std::vector<Item> items;
  } menus[] = {
      {"&File",
       {{2001, "&Save BMP", "Save the contents of the window to a Windows BMP file", false, false},
        {2002, "Save &PNG", "Save the contents of the window to a PNG bitmap file", false, false},
        {2003, "Save &JPEG", "Save the contents of the window to a JPEG file", false, false},
        {2004, "Save &TIFF", "Save the contents of the window to a TIFF file", false, false},
        {wxID_SEPARATOR, "", "", false, false},
        {2000, "E&xit", "Interrupt the program execution", false, false}}},
      {"&Options",
       {{2006, "&Mouse/key info", "Toggle displaying mouse position and pressed keys in the status bar", true, false},
        {2005, "&Lock size", "Lock the current size of the window", true, false},
        {2009, "&Refresh", "Toggle screen refreshing (don't turn it off!)", true, true}}},
      {"&Window",
       {{2011, "&Clear contents", "Clear the contents of the window", false, false},
        {2010, "&Initial size", "Return to the initial size of the window (does nothing if the size is locked)",
         false, false},
        {2012, "&Misbehave", "Misbehave!", false, false}}},
      {"&Help", {{2013, "&About...", "About... what?", false, false}}},
  };
  on_window([&](ww::FenraFrame& w) {
    wxMenuBar* bar = w.GetMenuBar();
    ASSERT_EQ(bar->GetMenuCount(), 4u);
    for (std::size_t m = 0; m < 4; ++m) {
      SCOPED_TRACE(menus[m].title);
      EXPECT_EQ(bar->GetMenuLabel(m).ToStdString(), menus[m].title);
      const wxMenuItemList& items = bar->GetMenu(m)->GetMenuItems();
      ASSERT_EQ(items.size(), menus[m].items.size());
      std::size_t i = 0;
      for (const wxMenuItem* item : items) {
        const Item& e = menus[m].items[i++];
        SCOPED_TRACE(e.id);
        EXPECT_EQ(item->GetId(), e.id);
        if (e.id == wxID_SEPARATOR) {
          EXPECT_TRUE(item->IsSeparator());
          continue;
        }
        EXPECT_EQ(item->GetItemLabel().ToStdString(), e.label);
        EXPECT_EQ(item->GetHelp().ToStdString(), e.help);
        EXPECT_EQ(item->IsCheckable(), e.check);
        if (e.check) {
          EXPECT_EQ(item->IsChecked(), e.checked);
        }
      }
    }
    EXPECT_EQ(w.GetTitle().ToStdString(), "Fenra in wxWindows");
  });
  // The two commands without an item set their options.
  for (const auto& [id, option] : {std::pair{2007, &rf::option_2007}, {2008, &rf::option_2008}}) {
    send_command(id, true);
    EXPECT_TRUE(*option) << id;
    send_command(id, false);
    EXPECT_FALSE(*option) << id;
  }
}

TEST_F(Window, MessagesAndTheCloseQuestionGoThroughTheDialogs) {
  on_window([](ww::FenraFrame& w) {
    w.ProcessCommand(ww::misbehaveItem);
    w.ProcessCommand(ww::aboutItem);
    dialogs.answer = wxNO;
    // Refused: the window stays, whether closed or left through the menu.
    EXPECT_FALSE(w.Close());
    w.ProcessCommand(ww::exitItem);
  });
  ASSERT_TRUE(rf::main_frame.load());
  const std::vector<ScriptedDialogs::Message> asked = on_main([] { return dialogs.messages; });
  ASSERT_EQ(asked.size(), 4u);
  EXPECT_EQ(asked[0].caption, "Misbehave");
  EXPECT_EQ(asked[1].caption, "About the program");
  EXPECT_NE(asked[1].text.find("June 2004"), std::string::npos) << asked[1].text;
  for (int i : {0, 1}) EXPECT_EQ(asked[i].style, wxOK | wxICON_INFORMATION);
  for (int i : {2, 3}) {
    EXPECT_EQ(asked[i].text, "This will interrupt the program.\nAre you sure you really want this?");
    EXPECT_EQ(asked[i].caption, "Fenra Interrupt");
    EXPECT_EQ(asked[i].style, wxYES_NO | wxNO_DEFAULT | wxICON_EXCLAMATION);
  }
}

TEST_F(Window, ClientSizeIsTheOneAskedForAndInitialSizeReturnsToItUnlessLocked) {
  on_window([](ww::FenraFrame& w) {
    EXPECT_EQ(w.GetClientSize(), wxSize(width, height));
    EXPECT_EQ(w.canvas()->GetSize(), wxSize(width, height));
    EXPECT_EQ(w.drawableSize(), wxSize(width, height));
    EXPECT_EQ(w.recordedSize(), wxSize(width, height));
    // The outer size adds what the menu and status bars take.
    EXPECT_EQ(w.initialFrameSize(), w.GetSize());
  });
  ASSERT_TRUE(resize_client(400, 300));
  choose_menu(ww::initialSizeItem);
  EXPECT_TRUE(wait_until([] { return ww::fenra_frame()->GetClientSize() == wxSize(width, height); }));

  ASSERT_TRUE(resize_client(410, 290));
  choose_menu(ww::lockSizeItem);
  EXPECT_TRUE(menu_checked(ww::lockSizeItem));
  const wxSize locked = on_window([](ww::FenraFrame& w) {
    w.SetSize(600, 500);
    return w.GetSize();
  });
  choose_menu(ww::initialSizeItem);
  settle();
  EXPECT_EQ(client_size(), wxSize(410, 290));
  EXPECT_EQ(on_window([](ww::FenraFrame& w) { return w.GetSize(); }), locked);

  choose_menu(ww::lockSizeItem);
  EXPECT_FALSE(menu_checked(ww::lockSizeItem));
  choose_menu(ww::initialSizeItem);
  EXPECT_TRUE(wait_until([] { return ww::fenra_frame()->GetClientSize() == wxSize(width, height); }));
}

// The window grows and shrinks; the backing store keeps the picture, paints
// what it did not have in the background colour, and is never smaller
// than the size the window was made with.
TEST_F(Window, BackingStoreFollowsGrowAndShrink) {
  fill(0, 0, width, height, 1, 3);
  ASSERT_TRUE(resize_client(400, 300));
  EXPECT_TRUE(window_shows(399, 299, whiteRGB));
  for (const Picture& p : {backing_picture(), window_picture()}) {
    ASSERT_EQ(p.width, 400);
    ASSERT_EQ(p.height, 300);
    expect_area(p, 0, 0, width, height, palette_rgb(3), "old picture");
    expect_area(p, width, 0, 400, 300, whiteRGB, "new strip on the right");
    expect_area(p, 0, height, width, 300, whiteRGB, "new strip below");
  }
  // Drawn beyond the recorded size, and kept when the window grows again.
  fill(340, 10, 390, 50, 1, 4);
  ASSERT_TRUE(resize_client(450, 320));
  Picture p = backing_picture();
  ASSERT_EQ(p.width, 450);
  ASSERT_EQ(p.height, 320);
  expect_area(p, 340, 10, 390, 50, palette_rgb(4), "drawing beyond the recorded size");
  expect_area(p, 400, 0, 450, 320, whiteRGB, "second strip on the right");
  expect_area(p, 0, 300, 400, 320, whiteRGB, "second strip below");

  // Narrower than the recorded size, but wider than the menu bar, which
  // GTK does not let the window undercut (about 220 pixels).
  ASSERT_TRUE(resize_client(260, 150));
  p = backing_picture();
  EXPECT_EQ(p.width, width);
  EXPECT_EQ(p.height, height);
  expect_area(p, 0, 0, width, height, palette_rgb(3), "picture after shrinking");
  // Grown back, the window is repainted from the backing store.
  ASSERT_TRUE(resize_client(width, height));
  EXPECT_TRUE(window_shows(width - 1, height - 1, palette_rgb(3)));
  expect_area(window_picture(), 0, 0, width, height, palette_rgb(3), "window repainted");
}

TEST_F(Window, ClearContentsClearsWindowAndBackingStore) {
  fill(10, 10, 300, 200, 6, 2);
  choose_menu(ww::clearContentsItem);
  expect_area(backing_picture(), 0, 0, width, height, whiteRGB, "backing store");
  expect_area(window_picture(), 0, 0, width, height, whiteRGB, "window");
}

TEST_F(Window, StatusBarShowsTheMouseKeysAndRepaintsWhileInfoIsOn) {
  EXPECT_EQ(status_text(), "This application uses Fenra5 and wxWidgets.");
  choose_menu(ww::mouseKeyInfoItem);
  EXPECT_TRUE(rf::info_option);
  auto at = [](int x, int y) {
    return ww::fenra_frame()->canvas()->ClientToScreen(wxPoint(x, y));
  };
  on_main([&] { wxUIActionSimulator().MouseMove(at(30, 40)); });
  EXPECT_TRUE(wait_until([] { return status_text() == "Mouse: 30, 40. Button is up."; })) << status_text();
  on_main([&] { wxUIActionSimulator().MouseDown(); });
  EXPECT_TRUE(wait_until([] { return status_text() == "Mouse: 30, 40. Button pressed."; })) << status_text();
  on_main([&] { wxUIActionSimulator().MouseUp(); });
  EXPECT_TRUE(wait_until([] { return status_text() == "Mouse: 30, 40. Button released."; })) << status_text();
  on_main([&] { wxUIActionSimulator().Char('a'); });
  EXPECT_TRUE(wait_until([] { return status_text() == "Key 97 ('a') pressed."; })) << status_text();
  const int repaints = on_main([] { return ww::repaint_count; });
  on_window([](ww::FenraFrame& w) {
    w.canvas()->Refresh();
    w.canvas()->Update();
  });
  EXPECT_TRUE(wait_until([&] { return ww::repaint_count > repaints; }));
  EXPECT_EQ(status_text(), "Repaint: " + std::to_string(on_main([] { return ww::repaint_count; })));
  choose_menu(ww::mouseKeyInfoItem);
  EXPECT_FALSE(rf::info_option);
  EXPECT_EQ(status_text(), "This application uses Fenra5 and wxWidgets.");
}

TEST_F(Window, MousePositionAndButtonReachTheKernel) {
  on_main([] { wxUIActionSimulator().MouseMove(ww::fenra_frame()->canvas()->ClientToScreen(wxPoint(57, 33))); });
  EXPECT_TRUE(wait_until([] { return rf::mouse_position().x == 57 && rf::mouse_position().y == 33; }))
      << rf::mouse_position().x << "," << rf::mouse_position().y;
  EXPECT_EQ(rf::mouse_button(), 0);
  on_main([] { wxUIActionSimulator().MouseDown(); });
  EXPECT_TRUE(wait_until([] { return rf::mouse_button() == 1; }));
  on_main([] { wxUIActionSimulator().MouseUp(); });
  EXPECT_TRUE(wait_until([] { return rf::mouse_button() == 0; }));
  EXPECT_EQ(rf::mouse_position().x, 57);
  EXPECT_EQ(rf::mouse_position().y, 33);
}

// Keys typed on the keyboard: the kernel reads them in order; the queue
// holds fifteen, and the sixteenth is dropped with the bell of the server.
TEST_F(Window, KeysComeOutInOrderAndTheSixteenthRingsTheBell) {
  xtest::Connection x;
  ASSERT_TRUE(x.ok()) << "no keyboard extension on the display";
  const int bells = x.bells();
  on_main([] { wxUIActionSimulator().MouseMove(ww::fenra_frame()->canvas()->ClientToScreen(wxPoint(100, 100))); });
  on_main([] {
    ww::fenra_frame()->canvas()->SetFocus();
    wxUIActionSimulator typist;
    for (char c = 'a'; c <= 'p'; ++c) typist.Char(c);
  });
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (x.bells() == bells && std::chrono::steady_clock::now() < end) settle();
  EXPECT_EQ(x.bells(), bells + 1);
  for (char c = 'a'; c <= 'o'; ++c) EXPECT_EQ(rf::pop_key(), c);
  EXPECT_EQ(rf::pop_key(), rf::no_key);

  // The keys of the line editor get the kernel's codes.
  on_main([] {
    wxUIActionSimulator typist;
    for (int k : {WXK_LEFT, WXK_RIGHT, WXK_BACK, WXK_RETURN, WXK_DELETE}) typist.Char(k);
  });
  std::vector<int> got;
  const auto end2 = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (got.size() < 5 && std::chrono::steady_clock::now() < end2) {
    const int k = rf::pop_key();
    if (k == rf::no_key)
      settle();
    else
      got.push_back(k);
  }
  EXPECT_EQ(got, (std::vector<int>{316, 318, 8, 13, 127}));
  EXPECT_EQ(x.bells(), bells + 1);
}

// Each pattern in palette colours on a coloured background; the boxes do
// not start on multiples of 8: the patterns are laid from the window's
// origin.
TEST_F(Window, FillBoxPaintsThePatternsInPaletteColours) {
  const int colours[17] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15, 16, 56, 1, 2};
  const int background = 13;
  rf::set_background(background);
  struct Box {
    int x0, y0, x1, y1;
  };
  std::vector<Box> boxes;
  for (int p = 0; p < 17; ++p) {
    const Box b{3 + 37 * (p % 8), 5 + 33 * (p / 8), 3 + 37 * (p % 8) + 27, 5 + 33 * (p / 8) + 21};
    boxes.push_back(b);
    fill(b.x0, b.y0, b.x1, b.y1, p, colours[p]);
  }
  // A pattern index is taken modulo 17.
  fill(100, 200, 117, 220, 17 + 6, 2);
  wait_for_drawings();
  for (const Picture& pic : {backing_picture(), window_picture()}) {
    for (int p = 0; p < 17; ++p) {
      SCOPED_TRACE(p);
      const Box& b = boxes[p];
      int wrong = 0;
      for (int y = b.y0 - 1; y <= b.y1; ++y) {
        for (int x = b.x0 - 1; x <= b.x1; ++x) {
          const bool inside = x >= b.x0 && x < b.x1 && y >= b.y0 && y < b.y1;
          const RGB expected = !inside                 ? whiteRGB
                               : pattern_bit(p, x, y) ? palette_rgb(colours[p])
                                                       : palette_rgb(background);
          if (pic.at(x, y) != expected && ++wrong <= 3)
            ADD_FAILURE() << x << "," << y << ": " << pic.at(x, y) << " not " << expected;
        }
      }
      EXPECT_EQ(wrong, 0);
    }
    for (int y = 200; y < 220; ++y)
      for (int x = 100; x < 117; ++x)
        ASSERT_EQ(pic.at(x, y), pattern_bit(6, x, y) ? palette_rgb(2) : palette_rgb(background)) << x << "," << y;
  }
}

// Pixels well inside an ellipse (centre of the pixel) and well outside it.
enum class Where { inside, outside, edge };
Where ellipse_place(int x, int y, double cx, double cy, double a, double b) {
  const double u = (x + 0.5 - cx) / a, v = (y + 0.5 - cy) / b;
  const double q = u * u + v * v;
  return q < 0.85 ? Where::inside : q > 1.15 ? Where::outside : Where::edge;
}

TEST_F(Window, FillArcGivesTheWholeEllipseWhenStartAndEndAgree) {
  // Box (40, 30)-(140, 90): centre (90, 60), half-axes 50 and 30.
  const struct {
    const char* name;
    int sx, sy, ex, ey;
  } whole[] = {{"same point", 7, 7, 7, 7}, {"same ray", 100, 60, 130, 60}};
  for (const auto& c : whole) {
    SCOPED_TRACE(c.name);
    choose_menu(ww::clearContentsItem);
    rf::fill_arc(40, 30, 140, 90, c.sx, c.sy, c.ex, c.ey, 1, 2);
    const Picture p = backing_picture();
    for (int y = 20; y < 100; ++y) {
      for (int x = 30; x < 150; ++x) {
        const Where w = ellipse_place(x, y, 90, 60, 50, 30);
        if (w != Where::edge) {
          ASSERT_EQ(p.at(x, y), w == Where::inside ? palette_rgb(2) : whiteRGB) << x << "," << y;
        }
      }
    }
  }
  // From the point on the right (0 degrees) to the point above (90): the
  // upper right quarter only.
  choose_menu(ww::clearContentsItem);
  rf::fill_arc(40, 30, 140, 90, 140, 60, 90, 30, 1, 2);
  const Picture p = backing_picture();
  int filled = 0;
  for (int y = 20; y < 100; ++y) {
    for (int x = 30; x < 150; ++x) {
      const Where w = ellipse_place(x, y, 90, 60, 50, 30);
      if (w == Where::outside || (w == Where::inside && (x < 89 || y > 60))) {
        ASSERT_EQ(p.at(x, y), whiteRGB) << x << "," << y;
      }
      if (w == Where::inside && x > 91 && y < 58) {
        ASSERT_EQ(p.at(x, y), palette_rgb(2)) << x << "," << y;
        ++filled;
      }
    }
  }
  EXPECT_GT(filled, 500);
}

TEST_F(Window, ArcOutlineAndCircleLeaveTheirInsideAlone) {
  rf::draw_arc(40, 30, 140, 90, 7, 7, 7, 7, 4);
  rf::set_foreground(2);
  rf::draw_circle(220, 120, 40);
  const Picture p = backing_picture();
  int outline = 0, circle = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const RGB c = p.at(x, y);
      // Away from both outlines nothing is drawn.
      if (ellipse_place(x, y, 90, 60, 50, 30) != Where::edge && ellipse_place(x, y, 220, 120, 40, 40) != Where::edge) {
        ASSERT_EQ(c, whiteRGB) << x << "," << y;
      }
      outline += c == palette_rgb(4);
      circle += c == palette_rgb(2);
    }
  }
  // About the perimeters, one pixel wide.
  EXPECT_GT(outline, 200);
  EXPECT_LT(outline, 500);
  EXPECT_GT(circle, 200);
  EXPECT_LT(circle, 400);
}

// Ellipses without width or height draw nothing, and the window draws on
// afterwards (a degenerate ellipse can break the device contexts for good).
TEST_F(Window, FlatEllipsesDrawNothingAndSpoilNothing) {
  rf::fill_arc(10, 10, 60, 10, 0, 0, 0, 0, 1, 2);
  rf::fill_arc(10, 10, 10, 60, 10, 12, 10, 40, 1, 2);
  rf::draw_arc(10, 10, 60, 10, 60, 10, 10, 10, 2);
  rf::draw_circle(30, 30, 0);
  expect_area(backing_picture(), 0, 0, width, height, whiteRGB, "nothing drawn");
  fill(5, 5, 25, 25, 1, 4);
  fill(60, 50, 40, 35, 1, 3);  // corners in the other order
  for (const Picture& p : {backing_picture(), window_picture()}) {
    expect_area(p, 5, 5, 25, 25, palette_rgb(4), "box after the flat ellipses");
    expect_area(p, 40, 35, 60, 50, palette_rgb(3), "box of reversed corners");
  }
}

// The crossing number of the point with the polygon's edges, and its
// distance from the nearest edge.
bool odd_even_inside(double px, double py, const std::vector<int>& pts) {
  bool inside = false;
  const std::size_t n = pts.size() / 2;
  for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
    const double xi = pts[2 * i], yi = pts[2 * i + 1], xj = pts[2 * j], yj = pts[2 * j + 1];
    if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) inside = !inside;
  }
  return inside;
}

double edge_distance(double px, double py, const std::vector<int>& pts) {
  double best = 1e9;
  const std::size_t n = pts.size() / 2;
  for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
    const double ax = pts[2 * j], ay = pts[2 * j + 1], bx = pts[2 * i], by = pts[2 * i + 1];
    const double dx = bx - ax, dy = by - ay;
    const double t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    best = std::min(best, std::hypot(px - ax - t * dx, py - ay - t * dy));
  }
  return best;
}

// A five-pointed star drawn as one self-crossing polygon: the odd-even rule
// leaves its middle empty. Drawn once open and once closed (the last point
// repeating the first).
TEST_F(Window, PolygonsFollowTheOddEvenRule) {
  auto star = [](int cx, int cy, int r) {
    std::vector<int> pts;
    for (int k = 0; k < 5; ++k) {
      const double a = (90.0 + 144.0 * k) * M_PI / 180.0;
      pts.push_back(static_cast<int>(std::lround(cx + r * std::cos(a))));
      pts.push_back(static_cast<int>(std::lround(cy - r * std::sin(a))));
    }
    return pts;
  };
  const std::vector<int> open = star(80, 120, 70);
  std::vector<int> closed = star(240, 120, 70);
  rf::fill_polygon(open.data(), 5, 1, 10);
  closed.push_back(closed[0]);
  closed.push_back(closed[1]);
  rf::fill_polygon(closed.data(), 6, 1, 10);
  const Picture p = backing_picture();
  int empty_middle = 0;
  const std::vector<int>* stars[] = {&open, &closed};
  for (const std::vector<int>* pts : stars) {
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const double px = x + 0.5, py = y + 0.5;
        if (edge_distance(px, py, *pts) < 1.5) continue;
        const bool inside = odd_even_inside(px, py, *pts);
        // Each star is checked on its own half of the window.
        if ((pts == &open) != (x < 160)) continue;
        ASSERT_EQ(p.at(x, y), inside ? palette_rgb(10) : whiteRGB) << x << "," << y;
        const int cx = pts == &open ? 80 : 240;
        if (!inside && std::hypot(px - cx, py - 120) < 15) ++empty_middle;
      }
    }
  }
  EXPECT_GT(empty_middle, 100);
}

// The cell of the chosen font is at least 14 pixels high, the one of the
// size below is not; text is drawn on a box of the background colour and
// the position moves on by the width drawn.
TEST_F(Window, TextAndTheCharacterCell) {
  const int size = rf::get_font_size();
  EXPECT_GE(size, 8);
  EXPECT_LE(size, 14);
  EXPECT_TRUE(rf::char_height >= 14 || size == 14) << rf::char_height;
  EXPECT_GT(rf::char_width, 0);
  if (size > 8) {
    rf::set_font_size(size - 1);
    EXPECT_LT(rf::char_height, 14);
    rf::set_font_size(size);
  }
  rf::set_foreground(1);
  rf::set_background(7);
  rf::move_to(20, 30);
  EXPECT_EQ(rf::draw_text("MMMM"), 0);
  const int w = rf::current_x - 20;
  EXPECT_EQ(rf::current_y, 30);
  // Four cells of a fixed-pitch font.
  EXPECT_NEAR(w, 4 * rf::char_width, 2);
  const Picture p = backing_picture();
  EXPECT_EQ(p.at(20, 30), palette_rgb(7));
  EXPECT_EQ(p.at(19 + w, 30), palette_rgb(7));
  EXPECT_EQ(p.at(20 + w, 30), whiteRGB);
  EXPECT_EQ(p.at(19, 30), whiteRGB);
  int dark = 0;
  for (int y = 30; y < 30 + rf::char_height; ++y)
    for (int x = 20; x < 20 + w; ++x) dark += p.at(x, y).r < 100;
  EXPECT_GT(dark, 20);
}

fs::path scratch(const std::string& name) {
  const fs::path dir = fs::temp_directory_path() / ("veldra-window-" + std::to_string(getpid()));
  fs::create_directories(dir);
  return dir / name;
}

int handler_count() {
  return on_main([] { return static_cast<int>(wxImage::GetHandlers().GetCount()); });
}

// Four blocks of colour and a checkerboard, saved in every format through
// the File menu and read back by a second decoder: exact for the lossless
// formats, close for JPEG. A handler is registered by the first save of
// its format and by no later one.
TEST_F(Window, SavesThePictureInEveryFormat) {
  fill(0, 0, 160, 120, 1, 2);
  fill(160, 0, 320, 120, 1, 4);
  fill(0, 120, 160, 240, 1, 3);
  fill(160, 120, 320, 240, 1, 56);
  fill(16, 16, 48, 48, 6, 1);  // on the background white
  const std::vector<std::pair<int, int>> points = {{80, 80}, {240, 60}, {80, 200}, {240, 200},
                                                   {16, 16}, {17, 16}, {17, 17}, {47, 47}};
  const std::vector<RGB> expected = {palette_rgb(2), palette_rgb(4), palette_rgb(3), palette_rgb(56),
                                     whiteRGB,       palette_rgb(1), whiteRGB,       whiteRGB};
  const struct {
    int item;
    wxBitmapType type;
    const char* file;
    const char* wildcard;
    bool lossless;
  } formats[] = {
      {2001, wxBITMAP_TYPE_BMP, "p.bmp", "Bitmap files (*.bmp)|*.bmp|All files (*.*)|*.*", true},
      {2002, wxBITMAP_TYPE_PNG, "p.png", "PNG bitmap files (*.png)|*.png|All files (*.*)|*.*", true},
      {2003, wxBITMAP_TYPE_JPEG, "p.jpg", "JPEG bitmap files (*.jpg)|*.jpg|All files (*.*)|*.*", false},
      {2004, wxBITMAP_TYPE_TIF, "p.tif", "TIFF bitmap files (*.tif)|*.tif|All files (*.*)|*.*", true},
  };
  for (const auto& f : formats) {
    SCOPED_TRACE(f.file);
    const fs::path path = scratch(f.file);
    const bool had_handler = on_main([&] { return wxImage::FindHandler(f.type) != nullptr; });
    const int before = handler_count();
    on_main([&] { dialogs.paths = {path.string(), path.string()}; });
    choose_menu(f.item);
    const int after_first = handler_count();
    EXPECT_EQ(after_first, before + (had_handler ? 0 : 1));
    EXPECT_EQ(f.type == wxBITMAP_TYPE_BMP, had_handler);
    choose_menu(f.item);  // over the first file
    EXPECT_EQ(handler_count(), after_first);
    EXPECT_EQ(on_main([] { return dialogs.wildcards; }), (std::vector<std::string>{f.wildcard, f.wildcard}));
    EXPECT_EQ(on_main([] { return dialogs.saveMessages; }), (std::vector<std::string>{"Save bitmap", "Save bitmap"}));
    EXPECT_TRUE(on_main([] { return dialogs.messages.empty(); }));
    on_main([] { dialogs = ScriptedDialogs(); });

    const FilePixels read = read_with_pil(path.string(), points);
    EXPECT_EQ(read.width, width);
    EXPECT_EQ(read.height, height);
    ASSERT_EQ(read.at.size(), points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
      if (f.lossless) {
        EXPECT_EQ(read.at[i], expected[i]) << points[i].first << "," << points[i].second;
      } else if (i < 4) {  // the middles of the blocks
        EXPECT_NEAR(read.at[i].r, expected[i].r, 6) << i;
        EXPECT_NEAR(read.at[i].g, expected[i].g, 6) << i;
        EXPECT_NEAR(read.at[i].b, expected[i].b, 6) << i;
      }
    }
    fs::remove(path);
  }
}

TEST_F(Window, ACancelledSaveDoesNothingAndAFailedOneSaysSo) {
  choose_menu(ww::savePngItem);  // no path: cancelled
  EXPECT_EQ(on_main([] { return dialogs.saveMessages.size(); }), 1u);
  EXPECT_TRUE(on_main([] { return dialogs.messages.empty(); }));

  const fs::path nowhere = scratch("missing-folder") / "p.png";
  on_main([&] { dialogs.paths = {nowhere.string()}; });
  choose_menu(ww::savePngItem);
  EXPECT_FALSE(fs::exists(nowhere));
  const auto messages = on_main([] { return dialogs.messages; });
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Unable to save - an error occurred.");
  EXPECT_EQ(messages[0].caption, "Not saved");
  EXPECT_EQ(messages[0].style, wxOK);
  EXPECT_TRUE(on_window([](ww::FenraFrame& w) { return w.hasBackingStore(); }));
}

// Without refreshing there is no backing store; a save copies the window
// into a temporary one, and refreshing again copies the present picture.
TEST_F(Window, WithoutRefreshingSavingCopiesTheWindow) {
  choose_menu(ww::refreshItem);
  EXPECT_FALSE(menu_checked(ww::refreshItem));
  EXPECT_FALSE(on_window([](ww::FenraFrame& w) { return w.hasBackingStore(); }));
  EXPECT_FALSE(backing_picture().valid());
  fill(50, 60, 90, 100, 1, 9);
  const fs::path path = scratch("copy.png");
  on_main([&] { dialogs.paths = {path.string()}; });
  choose_menu(ww::savePngItem);
  EXPECT_FALSE(on_window([](ww::FenraFrame& w) { return w.hasBackingStore(); }));
  const FilePixels read = read_with_pil(path.string(), {{50, 60}, {89, 99}, {49, 60}, {300, 200}});
  ASSERT_EQ(read.at.size(), 4u);
  EXPECT_EQ(read.at[0], palette_rgb(9));
  EXPECT_EQ(read.at[1], palette_rgb(9));
  EXPECT_EQ(read.at[2], whiteRGB);
  EXPECT_EQ(read.at[3], whiteRGB);
  fs::remove(path);

  choose_menu(ww::refreshItem);
  EXPECT_TRUE(menu_checked(ww::refreshItem));
  const Picture p = backing_picture();
  ASSERT_TRUE(p.valid());
  expect_area(p, 50, 60, 90, 100, palette_rgb(9), "copied picture");
  EXPECT_EQ(p.at(100, 60), whiteRGB);
}

// Many drawings of every kind while the window changes its size under
// them: nothing breaks, and a last drawing reaches window and backing store.
TEST_F(Window, TenThousandDrawingsDuringResizes) {
  std::mt19937 random(24);
  auto any = [&](int n) { return static_cast<int>(random() % n); };
  const wxSize sizes[] = {{400, 300}, {250, 180}, {width, height}, {500, 200}};
  for (int i = 0; i < 10000; ++i) {
    if (i % 500 == 0) {
      const wxSize s = sizes[(i / 500) % 4];
      rf::post_to_main_thread([s] {
        if (ww::FenraFrame* w = ww::fenra_frame()) w->SetClientSize(s);
      });
    }
    const int x = any(520) - 10, y = any(320) - 10;
    rf::set_foreground(any(300) - 20);
    switch (i % 8) {
      case 0: rf::draw_dot(x, y); break;
      case 1: rf::move_to(x, y); rf::line_to(any(500), any(300)); break;
      case 2: rf::draw_circle(x, y, any(40)); break;
      case 3: fill(x, y, x + any(60) - 10, y + any(60), any(40), any(300)); break;
      case 4:
        rf::fill_arc(x, y, x + any(80), y + any(60), any(500), any(300), any(500), any(300), any(17), any(216));
        break;
      case 5: rf::draw_arc(x, y, x + any(80), y + any(60), any(500), any(300), any(500), any(300), any(216)); break;
      case 6: {
        const int pts[8] = {x, y, any(500), any(300), any(500), any(300), x, y};
        rf::fill_polygon(pts, 1 + any(4), any(17), any(216));
        break;
      }
      default:
        if (i % 64 == 7) {
          rf::move_to(x, y);
          rf::draw_text("drawn");
        } else {
          rf::draw_dot(y, x);
        }
    }
  }
  ASSERT_TRUE(resize_client(width, height));
  fill(0, 0, width, height, 1, 5);
  EXPECT_TRUE(window_shows(width - 1, height - 1, palette_rgb(5)));
  expect_area(backing_picture(), 0, 0, width, height, palette_rgb(5), "backing store");
  expect_area(window_picture(), 0, 0, width, height, palette_rgb(5), "window");
}

// The client area in the server's picture of the whole window.
Picture client_area(const xtest::ServerPicture& shot, const wxPoint& offset) {
  Picture p;
  p.width = width;
  p.height = height;
  for (int y = 0; y < height; ++y) {
    const auto row = shot.rgb.begin() + 3 * ((static_cast<std::ptrdiff_t>(y) + offset.y) * shot.width + offset.x);
    p.rgb.insert(p.rgb.end(), row, row + 3 * width);
  }
  return p;
}

// A picture of the window as the X server shows it, menu and status bars
// included, kept beside the build as an artefact: the status panel on the
// right, the projection of the unit h-set with a box in its local
// coordinates, a pattern and text. What the server shows is what was
// drawn.
TEST_F(Window, ScreenshotWithTheStatusPanel) {
  rf::make_status_panel(70, 0, 100, 100);
  // World (-2, -2)-(2, 2) over (0, 0)-(220, 240): x goes to 55 (x + 2),
  // y to 60 (2 - y), truncated.
  rf::Frame picture(0, 0, 220, 240, 15, 1, 0, 0);
  rf::set_world_box(&picture, -2, -2, 2, 2);
  rf::clear_frame(&picture, 15);
  using V = rigo::covrel::hSet3D::DVector;
  const rigo::covrel::hSet3D unit(V(0, 0, 0), V(1, 0, 0), V(0, 1, 0), V(0, 0, 1));
  const rigo::covrel::hSet3D::IVector box(rigo::Interval(0, 0.5), rigo::Interval(0, 0.5), rigo::Interval(0, 0));
  rf::projectHSet3D(unit, picture, 0, 1, box, 2);
  rf::set_foreground(1);
  rf::set_background(15);
  fill(10, 195, 100, 230, 10, 4);
  rf::move_to(10, 10);
  rf::draw_text("VELDRA h-set");
  wait_for_drawings();
  settle();
  const wxPoint offset = on_window([](ww::FenraFrame& w) {
    return w.canvas()->GetScreenPosition() - w.GetScreenPosition();
  });
  const wxSize outer = on_window([](ww::FenraFrame& w) { return w.GetSize(); });
  xtest::Connection x;
  const xtest::ServerPicture shot = x.picture("Fenra in wxWindows");
  ASSERT_EQ(shot.width, outer.x);
  ASSERT_EQ(shot.height, outer.y);
  const Picture client = client_area(shot, offset);
  // The box fills (110, 90)-(137, 120) inside its outline; the square's
  // sides stand at 55 and 165 across, 60 and 180 down.
  expect_area(client, 111, 91, 137, 120, palette_rgb(2), "box of the h-set");
  for (const auto& [px, py] : {std::pair{123, 90}, {123, 120}, {110, 105}, {137, 105}, {165, 100}, {55, 100},
                               {100, 60}, {100, 180}})
    EXPECT_EQ(client.at(px, py), palette_rgb(1)) << px << "," << py;
  EXPECT_EQ(client.at(30, 120), palette_rgb(15));
  for (int py = 195; py < 230; ++py)
    for (int px = 10; px < 100; ++px)
      ASSERT_EQ(client.at(px, py), pattern_bit(10, px, py) ? palette_rgb(4) : palette_rgb(15)) << px << "," << py;
  // The panel's areas are framed in the root frame's foreground.
  const int panel_x = rf::status_panel->x0;
  EXPECT_EQ(client.at(panel_x, 120), palette_rgb(1));

  const fs::path ppm = scratch("shot.ppm");
  {
    std::ofstream out(ppm, std::ios::binary);
    out << "P6\n" << shot.width << ' ' << shot.height << "\n255\n";
    out.write(reinterpret_cast<const char*>(shot.rgb.data()), static_cast<std::streamsize>(shot.rgb.size()));
  }
  const std::string png = VELDRA_SCREENSHOT;
  const std::string convert =
      "/usr/bin/python3 -c \"import sys; from PIL import Image; Image.open(sys.argv[1]).save(sys.argv[2])\" '" +
      ppm.string() + "' '" + png + "'";
  EXPECT_EQ(std::system(convert.c_str()), 0);
  fs::remove(ppm);
  const FilePixels kept = read_with_pil(png, {{offset.x + 123, offset.y + 105}});
  EXPECT_EQ(kept.width, outer.x);
  ASSERT_EQ(kept.at.size(), 1u);
  EXPECT_EQ(kept.at[0], palette_rgb(2));
}

void toolkit_assertion(const wxString& file, int line, const wxString& function, const wxString& condition,
                       const wxString& message) {
  ADD_FAILURE() << "toolkit assertion at " << file << ":" << line << " in " << function << ": " << condition << " "
                << message;
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ww::install_window_dialogs(&dialogs);
  wxSetAssertHandler(toolkit_assertion);
  const int status = rf::run_front_end(argc, argv, [](int, char**) { return RUN_ALL_TESTS(); });
  fs::remove_all(scratch("").parent_path());
  return status;
}
