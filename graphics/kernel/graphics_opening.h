// The kernel's entry into graphics: the window, the root frame over it as
// the status frame, and the notice of a lost picture.
#pragma once

namespace rigo::fenra {

// Opens the window (width by height pixels at (x, y), once per process)
// and sets the root frame up over it in the colours given, with half-cell
// margins of the font chosen; the root frame becomes current and the status
// frame, whether the window opened or not. Then clears the root frame in
// the background colour.
void open_graphics(int width, int height, int background, int foreground, int x, int y);

// With a status frame: "WINDOW CONTENTS LOST" at row 20, column 30 for a
// moment, then blanked; without one nothing.
void window_contents_lost();

}  // namespace rigo::fenra
