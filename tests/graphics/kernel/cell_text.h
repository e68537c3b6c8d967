// The call that the recording stand-in logs for a text written at a text
// cell of a frame.
#pragma once

#include <string>

namespace kernel_test {

// The text at the cell (row, col) of a frame whose box starts at (x0, y0),
// with the initial 13 by 22 cell and the kernel's margins 11 and 6, in the
// colours as the stand-in writes them (e.g. " c3 b2").
inline std::string text_in_cell(int x0, int y0, int row, int col, const std::string& text,
                                const std::string& colours) {
  return "text " + std::to_string(x0 + col * 13 + 11) + " " + std::to_string(y0 + row * 22 + 6) + " \"" + text +
         "\"" + colours;
}

}  // namespace kernel_test
