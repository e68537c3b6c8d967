// The colour table of the graphics kernel: 16 fixed colours and seven
// ramps, 216 entries, named by a small integer index.
#pragma once

#include <array>

namespace rigo::fenra {

constexpr int palette_entries = 216;

// Components in 0..1; entry i is (red[i], green[i], blue[i]).
struct colour_table {
  float red[palette_entries];
  float green[palette_entries];
  float blue[palette_entries];
};

// The lengths of the seven ramps that follow the 16 fixed colours.
constexpr std::array<int, 7> ramp_lengths{40, 45, 15, 15, 30, 30, 25};

extern colour_table palette;
// Entries filled: 216 after make_palette.
extern int palette_size;

// Fills the palette, whatever rounding direction is in force.
void make_palette();

// 4 (x - 1/2)^3 + 1/2: maps 0, 1/2 and 1 onto themselves.
double s_curve(double x);

// The entry that a colour index names: the index taken modulo 256, and the
// remainders that the palette does not reach (216..255) taken modulo 216,
// so that any int names an entry.
int palette_entry(int colour);

// A colour as the window draws it: each component times 255, truncated.
struct rgb_bytes {
  unsigned char red;
  unsigned char green;
  unsigned char blue;
};
// The bytes of the entry of a colour index (all zero before make_palette).
rgb_bytes palette_colour(int colour);

}  // namespace rigo::fenra
