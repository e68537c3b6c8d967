#include <gtest/gtest.h>
#include <mpfr.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <cfenv>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "cell_text.h"
#include "graphics/kernel/exit_status.h"
#include "graphics/kernel/frames.h"
#include "graphics/kernel/frstring.h"
#include "graphics/kernel/graphics_opening.h"
#include "graphics/kernel/status_panel.h"
#include "graphics/kernel/text_output.h"
#include "graphics/kernel/values_panel.h"
#include "recording_primitives.h"
#include "warning_run.h"

namespace {

namespace rf = rigo::fenra;
using lines = std::vector<std::string>;

std::string box_of(const rf::Frame* f) { return kernel_test::box_of(*f); }

// The text drawn at the cell (row, col) of a frame, with the 13 by 22 cell
// and margins 11 and 6, in the colours 1 on 0 that open_graphics leaves.
std::string at(const rf::Frame* f, int row, int col, const std::string& text) {
  return kernel_test::text_in_cell(f->x0, f->y0, row, col, text, " c1 b0");
}

// The four sides of a frame's border.
lines border_of(const rf::Frame* f) {
  const std::string x0 = std::to_string(f->x0), y0 = std::to_string(f->y0), x1 = std::to_string(f->x1),
                    y1 = std::to_string(f->y1);
  return {"line " + x0 + " " + y0 + " " + x0 + " " + y1 + " c1", "line " + x0 + " " + y1 + " " + x1 + " " + y1 + " c1",
          "line " + x1 + " " + y1 + " " + x1 + " " + y0 + " c1", "line " + x1 + " " + y0 + " " + x0 + " " + y0 + " c1"};
}

// The middle of a frame's box, where the mouse rests on it.
rf::mouse_point middle_of(const rf::Frame* f) { return {(f->y0 + f->y1) / 2, (f->x0 + f->x1) / 2}; }

void release(rf::Frame*& frame) {
  delete frame;
  frame = nullptr;
}

// A 640 by 480 window with the 13 by 22 cell and the status panel at
// (80, 0, 100, 50) of it; the mouse away from the panel.
class PanelTest : public kernel_test::KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    toggle_ = rf::exit_toggle;
    rf::exit_toggle = 0;
    rec.cell = [](int) { return rf::char_cell{13, 22}; };
    rf::open_graphics(640, 480, 0, 1, 0, 0);
    rf::make_status_panel(80, 0, 100, 50);
    rec.calls.clear();
    rec.mouse = away;
  }
  void TearDown() override {
    for (rf::Frame** f : {&rf::status_panel, &rf::status_area, &rf::pause_area, &rf::prompt_area, &rf::exit_area,
                          &rf::values_panel, &rf::break_area, &rf::values_area}) {
      release(*f);
    }
    rf::exit_toggle = toggle_;
    std::fesetround(FE_TONEAREST);
    KernelTest::TearDown();
  }
  // Runs the action once the wait has spun for so many rounds.
  void after_rounds(int rounds, std::function<void()> action) {
    rec.on_yield = [this, rounds, action, count = 0]() mutable {
      if (++count == rounds) {
        action();
        rec.on_yield = nullptr;
      }
    };
  }
  const rf::mouse_point away{10, 10};

 private:
  int toggle_ = 0;
};

TEST_F(PanelTest, OpenGraphicsSetsUpTheRootFrameForTheFontChosen) {
  rec.calls.clear();
  rec.may_open = true;
  rec.cell = [](int size) { return rf::char_cell{size, size + 4}; };  // size 10 is the first 14 high
  rf::open_graphics(640, 480, 4, 5, 10, 20);
  EXPECT_EQ(rec.calls, (lines{"open 640 480 4 10 20", "box 0 0 640 480 1 c4 b4"}));
  const rf::Frame& root = rf::root_frame;
  EXPECT_EQ(box_of(&root), "0 0 640 480");
  EXPECT_EQ(root.margin_x, 7);
  EXPECT_EQ(root.margin_y, 5);
  EXPECT_EQ(root.last_col, (640 - 14) / 10 - 1);
  EXPECT_EQ(root.last_row, (480 - 10) / 14 - 1);
  EXPECT_EQ(root.background, 4);
  EXPECT_EQ(root.foreground, 5);
  EXPECT_EQ(rf::status_frame, &rf::root_frame);
  EXPECT_EQ(rf::current_frame, &rf::root_frame);
}

// A window that could not be opened still leaves the root frame as the
// status frame, but a fatal error or a warning ends with its message on the
// standard error stream instead of in a window nobody sees, waiting for a
// key that cannot come.
TEST_F(PanelTest, MessagesGoToStderrWhenTheWindowDoesNotOpen) {
  rf::status_frame = nullptr;
  rec.window = false;
  rec.may_open = true;
  rec.opens = false;
  rf::open_graphics(640, 480, 0, 1, 0, 0);
  EXPECT_EQ(rf::status_frame, &rf::root_frame);
  EXPECT_EQ(box_of(&rf::root_frame), "0 0 640 480");
  EXPECT_EXIT(rf::fatal_error("Stop %d", 3), testing::ExitedWithCode(rf::fatalExitStatus), "^Stop 3\n$");
  EXPECT_EXIT(
      {
        rf::warning_message("Low %s", "memory");
        std::_Exit(0);
      },
      testing::ExitedWithCode(0), "^Low memory\n$");
}

// Without a window: the default primitives, as a computation runs that
// never gets one, or the stand-in whose window does not open.
class NoWindowTest : public kernel_test::KernelTest {
 protected:
  // Opens graphics where no window comes and makes both panels over the
  // status frame.
  void open_without_window(bool default_primitives) {
    if (default_primitives) {
      rf::install_primitives(nullptr);
    } else {
      rec.window = false;
      rec.opens = false;
    }
    rf::open_graphics(640, 480, 0, 1, 0, 0);
    rf::make_status_panel(80, 0, 100, 50);
    rf::make_values_panel(0, 50, 50, 100);
  }
};

// The panels are made over the root frame and draw nothing; the
// computation's checks, the mouse resting on "PAUSE" or on "EXIT", go on at
// once, as no press can come.
TEST_F(NoWindowTest, PanelsAreMadeAndTheComputationRunsOn) {
  for (bool default_primitives : {true, false}) {
    SCOPED_TRACE(default_primitives ? "default primitives" : "stand-in");
    EXPECT_EXIT(
        {
          open_without_window(default_primitives);
          const bool made = rf::status_frame == &rf::root_frame && box_of(rf::status_panel) == "512 0 640 240" &&
                            box_of(rf::exit_area) == "512 192 640 240" && box_of(rf::values_area) == "0 288 320 480";
          for (int i = 0; i < 3; ++i) {
            rec.mouse = middle_of(i == 1 ? rf::pause_area : rf::exit_area);
            rf::check_exit();
            rf::show_value(i, 0.5 * i);
            rf::wait_if_paused();
          }
          rec.mouse = {};
          rf::show_break(1);
          const lines drawn = default_primitives ? lines{} : lines{"open 640 480 0 0 0"};
          std::fprintf(stderr, "made %d, drew nothing %d\n", made, rec.calls == drawn);
          std::_Exit(0);
        },
        testing::ExitedWithCode(0), "^made 1, drew nothing 1\n$");
  }
}

// A fatal error, or the 101st warning, ends with its message on the
// standard error stream: no window shows the status frame.
TEST_F(NoWindowTest, MessagesEndOnStderr) {
  std::string warnings = "^";
  for (int i = 1; i <= 100; ++i) warnings += "w" + std::to_string(i) + "\n";
  for (bool default_primitives : {true, false}) {
    SCOPED_TRACE(default_primitives ? "default primitives" : "stand-in");
    EXPECT_EXIT(
        {
          open_without_window(default_primitives);
          rf::fatal_error("Stop %d", 3);
        },
        testing::ExitedWithCode(rf::fatalExitStatus), "^Stop 3\n$");
    EXPECT_EXIT(
        {
          open_without_window(default_primitives);
          kernel_test::hundred_and_one_warnings();
        },
        testing::ExitedWithCode(rf::fatalExitStatus), warnings + "last\n$");
  }
}

// Without a window no key or click can come: each wait ends at once, a
// line read ends as it stands and the editing ends as a press ends it.
TEST_F(PanelTest, WaitsEndWithoutAWindow) {
  // Installed anew, the stand-in has opened no window.
  rf::install_primitives(&rec);
  rec.window = false;
  EXPECT_EQ(rf::wait_key(), rf::no_key);
  EXPECT_EQ(rf::wait_key_or_click(), 0);
  rf::wait_click();
  char buffer[8];
  EXPECT_STREQ(rf::read_text(&rf::root_frame, 0, 0, buffer, sizeof buffer), "");
  rf::frstring line("old");
  rf::root_frame.read_text(line);
  EXPECT_STREQ(line.text(), "");
  rf::frstring text("ab\r");
  EXPECT_EQ(rf::root_frame.edit_field(0, 0, 5, text), rf::no_key);
  EXPECT_STREQ(text.text(), "ab\r");
  EXPECT_EQ(rf::root_prompt(0, 0, rf::frstring("Go on?")), 0);
  rec.mouse = middle_of(rf::pause_area);
  rf::check_pause();
  EXPECT_EQ(rf::wait_if_paused(), 0);
  rec.mouse = middle_of(rf::exit_area);
  rf::check_exit();
}

// A window that was opened and has gone ends the process, as the user's
// close does: until then a wait goes on waiting instead of giving the
// computation an answer nobody typed.
TEST_F(PanelTest, WaitsGoOnAfterTheOpenedWindowWent) {
  rec.window = false;
  after_rounds(50, [this] { rec.keys.push_back('y'); });
  EXPECT_EQ(rf::wait_key(), 'y');
  after_rounds(50, [this] { rec.keys.push_back('n'); });
  EXPECT_EQ(rf::wait_key_or_click(), 'n');
}

TEST_F(PanelTest, StatusPanelGeometryAndLabels) {
  EXPECT_EQ(box_of(rf::status_panel), "512 0 640 240");
  EXPECT_EQ(box_of(rf::status_area), "512 0 640 96");
  EXPECT_EQ(box_of(rf::pause_area), "512 96 640 144");
  EXPECT_EQ(box_of(rf::prompt_area), "512 144 640 192");
  EXPECT_EQ(box_of(rf::exit_area), "512 192 640 240");
  EXPECT_EQ(rf::current_frame, rf::exit_area);

  rf::draw_status_labels();
  lines expected;
  for (const rf::Frame* f : {rf::status_area, rf::pause_area, rf::prompt_area, rf::exit_area}) {
    for (const std::string& side : border_of(f)) expected.push_back(side);
  }
  expected.push_back(at(rf::status_area, 0, 0, "STATUS:"));
  expected.push_back(at(rf::pause_area, 0, 0, "PAUSE"));
  expected.push_back(at(rf::exit_area, 0, 0, "EXIT"));
  EXPECT_EQ(rec.calls, expected);
}

// The old panel's five frames are erased and released before the new ones
// are made (the sanitizer build checks the release).
TEST_F(PanelTest, RemakingThePanelReleasesTheOldOneFirst) {
  rf::make_status_panel(0, 50, 20, 100);
  const lines erased(rec.calls.begin(), rec.calls.begin() + 5);
  EXPECT_EQ(erased, (lines{"box 512 0 640 240 0 c0 b0", "box 512 0 640 96 0 c0 b0", "box 512 96 640 144 0 c0 b0",
                           "box 512 144 640 192 0 c0 b0", "box 512 192 640 240 0 c0 b0"}));
  EXPECT_EQ(box_of(rf::status_panel), "0 240 128 480");
  EXPECT_EQ(box_of(rf::exit_area), "0 432 128 480");
  EXPECT_EQ(rec.only("line").size(), 16u);
  EXPECT_EQ(rec.only("text"), (lines{at(rf::status_area, 0, 0, "STATUS:"), at(rf::pause_area, 0, 0, "PAUSE"),
                                     at(rf::exit_area, 0, 0, "EXIT")}));
}

TEST_F(PanelTest, PanelsNeedAStatusFrame) {
  rf::status_frame = nullptr;
  EXPECT_EXIT(rf::make_status_panel(80, 0, 100, 50), testing::ExitedWithCode(rf::fatalExitStatus),
              "Parent not defined!");
  EXPECT_EXIT(rf::make_values_panel(0, 50, 50, 100), testing::ExitedWithCode(rf::fatalExitStatus),
              "Parent not defined!");
}

// The box holds its left and top edges, not its right and bottom ones; a
// null frame holds no mouse.
TEST_F(PanelTest, MouseInFrame) {
  struct point {
    int x, y, inside;
  };
  for (const point& p : {point{512, 96, 1}, point{639, 143, 1}, point{600, 120, 1}, point{640, 120, 0},
                         point{511, 120, 0}, point{600, 144, 0}, point{600, 95, 0}}) {
    rec.mouse = {p.y, p.x};
    EXPECT_EQ(rf::mouse_in_frame(rf::pause_area), p.inside) << p.x << ", " << p.y;
    EXPECT_EQ(rf::mouse_in_frame(nullptr), 0);
  }
  // Without a panel nothing pauses.
  rf::Frame* pause = rf::pause_area;
  rf::pause_area = nullptr;
  rec.mouse = {120, 600};
  rf::check_pause();
  EXPECT_EQ(rf::wait_if_paused(), 0);
  EXPECT_TRUE(rec.calls.empty());
  rf::pause_area = pause;
}

// The mark after "EXIT": nothing on the first call (the NUL), a backslash
// on the second. A key other than 'E' is taken and lost.
TEST_F(PanelTest, CheckExitFlipsItsToggle) {
  rec.keys = {'q'};
  rf::check_exit();
  rf::check_exit();
  rf::check_exit();
  EXPECT_EQ(rec.calls,
            (lines{at(rf::exit_area, 0, 4, ""), at(rf::exit_area, 0, 4, "\\"), at(rf::exit_area, 0, 4, "")}));
  EXPECT_TRUE(rec.keys.empty());
  EXPECT_EQ(rf::exit_toggle, 1);
}

// 'E' with the mouse elsewhere only flashes "Exit?"; with the mouse on
// "EXIT" the offer stays until a key or until the mouse leaves.
TEST_F(PanelTest, CheckExitOffersToEnd) {
  rec.keys = {'E'};
  rf::check_exit();
  const lines offered{at(rf::exit_area, 0, 4, ""), at(rf::exit_area, 0, 0, "Exit?"), at(rf::exit_area, 0, 0, "EXIT ")};
  EXPECT_EQ(rec.calls, offered);

  rf::exit_toggle = 0;
  rec.calls.clear();
  rec.mouse = middle_of(rf::exit_area);
  after_rounds(30, [this] { rec.keys = {'k', 'l'}; });
  rf::check_exit();
  EXPECT_EQ(rec.calls, offered);
  EXPECT_EQ(rec.keys.size(), 1u);  // one key ends the offer

  rf::exit_toggle = 0;
  rec.calls.clear();
  rec.keys.clear();
  after_rounds(30, [this] { rec.mouse = away; });
  rf::check_exit();
  EXPECT_EQ(rec.calls, offered);
  EXPECT_EQ(rec.mouse.x, away.x);

  // With the mouse on "EXIT" no key is taken before the offer: the first
  // key waiting ends it.
  rf::exit_toggle = 0;
  rec.calls.clear();
  rec.mouse = middle_of(rf::exit_area);
  rec.keys = {'k', 'l'};
  rf::check_exit();
  EXPECT_EQ(rec.calls, offered);
  EXPECT_EQ(rec.keys, (std::deque<int>{'l'}));
}

// A click while the offer stands ends the process: the user interrupted
// the computation.
TEST_F(PanelTest, ClickOnExitEndsTheProcess) {
  rec.mouse = middle_of(rf::exit_area);
  rec.button_after = 1;
  EXPECT_EXIT(rf::check_exit(), testing::ExitedWithCode(rf::interruptExitStatus), "");
}

// A pause begins with the mouse on "PAUSE" and holds, the mouse moving
// away and the button pressed elsewhere, until a press on "PAUSE" or on
// "Go?"; the release is not awaited.
TEST_F(PanelTest, CheckPauseHoldsUntilAPressOnThePanel) {
  rec.mouse = away;
  rf::check_pause();
  EXPECT_TRUE(rec.calls.empty());

  for (const rf::Frame* go : {rf::prompt_area, rf::pause_area}) {
    rec.calls.clear();
    rec.mouse = middle_of(rf::pause_area);
    rec.button_after = 0;
    int stage = 0;
    // Each stage lasts 40 rounds of the wait, while "Go?" stands.
    rec.on_yield = [&, go, rounds = 0]() mutable {
      if (rec.only("text").size() != 2 || ++rounds % 40 != 0) return;
      switch (++stage) {
        case 1:
          rec.mouse = away;
          break;
        case 2:
          rec.button_after = 1;
          break;
        case 3:
          rec.button_after = 0;
          rec.mouse = middle_of(go);
          break;
        case 4:
          rec.button_after = 1;
          break;
      }
    };
    rf::check_pause();
    EXPECT_EQ(stage, 4);
    EXPECT_EQ(rf::mouse_button(), 1);
    EXPECT_EQ(rec.only("text"), (lines{at(rf::pause_area, 0, 0, "Go&St"), at(rf::prompt_area, 0, 0, "Go?    "),
                                       at(rf::pause_area, 0, 0, "PAUSE"), at(rf::prompt_area, 0, 0, "       ")}));
  }
}

// A press made by another thread, as the window's handlers make it, ends
// the pause.
TEST_F(PanelTest, PauseEndsOnAPressFromAnotherThread) {
  struct threaded_mouse : kernel_test::RecordingPrimitives {
    std::atomic<int> down{0};
    int mouse_button() override { return down.load(); }
    void yield() override {
      ++yields;
      std::this_thread::yield();
    }
  } shared;
  shared.mouse = middle_of(rf::pause_area);
  rf::install_primitives(&shared);
  std::thread presser([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    shared.down = 1;
  });
  rf::check_pause();
  presser.join();
  rf::install_primitives(&rec);
  EXPECT_EQ(shared.only("text").size(), 4u);
  EXPECT_GT(shared.yields, 0);
}

TEST_F(PanelTest, ValuesPanelGeometry) {
  rf::make_values_panel(0, 50, 50, 100);
  EXPECT_EQ(box_of(rf::values_panel), "0 240 320 480");
  EXPECT_EQ(box_of(rf::break_area), "0 240 320 288");
  EXPECT_EQ(box_of(rf::values_area), "0 288 320 480");
  EXPECT_TRUE(rec.calls.empty());
  // A second panel leaves the first one's frames to their holders.
  rf::Frame* first[] = {rf::values_panel, rf::break_area, rf::values_area};
  rf::make_values_panel(50, 50, 100, 100);
  EXPECT_EQ(box_of(rf::values_area), "320 288 640 480");
  EXPECT_EQ(box_of(first[2]), "0 288 320 480");
  EXPECT_TRUE(rec.calls.empty());
  for (rf::Frame*& f : first) release(f);
}

// "V%2d=%11.5lf" to nearest whatever the direction in force, checked
// against MPFR's formatting of the same double.
TEST_F(PanelTest, ShowValue) {
  rf::make_values_panel(0, 0, 50, 100);  // rows 0 to 15 fit
  struct shown {
    int i;
    double v;
    int direction;
  };
  for (const shown& c :
       {shown{3, 2.5, FE_TONEAREST}, shown{3, 2.000004, FE_UPWARD}, shown{12, -1234.56789, FE_DOWNWARD},
        shown{0, 1.0 / 3.0, FE_UPWARD}, shown{7, 1e6 / 7, FE_TOWARDZERO}}) {
    mpfr_t x;
    mpfr_init2(x, 53);
    mpfr_set_d(x, c.v, MPFR_RNDN);
    char value[32];
    mpfr_snprintf(value, sizeof value, "%11.5RNf", x);
    mpfr_clear(x);
    char index[8];
    std::snprintf(index, sizeof index, "%2d", c.i);
    rec.calls.clear();
    std::fesetround(c.direction);
    rf::show_value(c.i, c.v);
    std::fesetround(FE_TONEAREST);
    lines expected = border_of(rf::values_area);
    expected.push_back(at(rf::values_area, 0, 0, "VALUES"));
    expected.push_back(at(rf::values_area, c.i + 1, 0, std::string("V") + index + "=" + value));
    EXPECT_EQ(rec.calls, expected);
  }
  EXPECT_EQ(rec.calls.back(), at(rf::values_area, 8, 0, "V 7=142857.14286"));

  rec.calls.clear();
  rf::show_value_if_paused(1, 1);
  EXPECT_TRUE(rec.calls.empty());
  rec.mouse = middle_of(rf::pause_area);
  rf::show_value_if_paused(1, 1);
  EXPECT_EQ(rec.calls.back(), at(rf::values_area, 2, 0, "V 1=    1.00000"));
}

TEST_F(PanelTest, ShowBreakWaitsForTheUser) {
  rf::make_values_panel(0, 50, 50, 100);
  rec.keys = {'g', 'h'};
  EXPECT_EQ(rf::show_break(7), 0);
  lines expected = border_of(rf::break_area);
  expected.push_back(at(rf::break_area, 0, 0, "Break 7"));
  EXPECT_EQ(rec.calls, expected);
  EXPECT_EQ(rec.keys.size(), 1u);

  rec.mouse = middle_of(rf::pause_area);
  EXPECT_EXIT(rf::show_break(8), testing::ExitedWithCode(rf::interruptExitStatus), "");
}

TEST_F(PanelTest, WaitIfPaused) {
  rec.keys = {'k'};
  EXPECT_EQ(rf::wait_if_paused(), 0);
  EXPECT_EQ(rec.keys.size(), 1u);
  rec.mouse = middle_of(rf::pause_area);
  EXPECT_EQ(rf::wait_if_paused(), 'k');
  rec.buttons = {1, 1, 0};
  EXPECT_EQ(rf::wait_if_paused(), 0);
  EXPECT_TRUE(rec.buttons.empty());
}

TEST_F(PanelTest, WindowContentsLost) {
  rf::init_frame(&rf::root_frame, 0, 0, 1000, 600, 0, 1, 11, 6);  // wide enough for the notice
  rf::window_contents_lost();
  const rf::Frame* root = &rf::root_frame;
  EXPECT_EQ(rec.calls, (lines{at(root, 20, 30, "WINDOW CONTENTS LOST"), at(root, 20, 30, std::string(20, ' '))}));
  EXPECT_GE(rec.yields, 100);

  rec.calls.clear();
  rf::status_frame = nullptr;
  rf::window_contents_lost();
  EXPECT_TRUE(rec.calls.empty());
}

}  // namespace
