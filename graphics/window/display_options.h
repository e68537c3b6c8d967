// The display options of the main window, preset from the environment
// variable WXREFRESH when the front end starts; the window's menu changes
// them later on the main thread.
#pragma once

namespace rigo::fenra {

// The window keeps a backing store and repaints itself from it.
extern bool refresh_option;
// The status bar shows the mouse position and the keys pressed.
extern bool info_option;
// Two further switches of the window's menu; nothing reads them.
extern bool option_2007;
extern bool option_2008;

// Sets the four options from the text of WXREFRESH (null when it is unset).
// Only a text that begins with a decimal digit counts: its leading digits
// are a number v, and bit 0 of v is refresh_option, bit 1 option_2008,
// bit 2 option_2007, bit 3 info_option. Any other text leaves the options
// as they are.
void read_display_options(const char* text);

}  // namespace rigo::fenra
