/*
 * Fills one colour table in two forms, float components for the exported palette and bytes for
 * palette_colour. make_palette writes both through set_entry, so they change together, and it has
 * to run before a lookup gives real colours. palette_colour reads only the bytes, after
 * palette_entry has brought the index into range.
 */
#include "graphics/kernel/palette.h"

#include <numeric>

#include "numerics/intervals/rounding.h"

namespace rigo::fenra {

colour_table palette{};
int palette_size = 0;

namespace {

struct rgb {
  double red;
  double green;
  double blue;
};

constexpr rgb fixed_colours[16] = {
    {1, 1, 1},     {0, 0, 0},     {1, 0, 0},     {0, 1, 0},   {0, 0, 1},     {1, 1, 0},
    {1, 0, 1},     {0, 1, 1},     {1, 0.7, 0},   {0.6, 0, 0.6}, {0, 0.5, 0}, {0.7, 0.3, 0},
    {0.6, 0.6, 0}, {0, 0, 0.6},   {1, 0.5, 0.5}, {0.5, 1, 0.8}};

// Ramp k runs from stop k towards stop k + 1, never reaching it.
constexpr rgb ramp_stops[8] = {{0.7, 0, 0},     {1, 0.5, 0}, {0.9, 0.9, 0},   {0.4, 1, 0.4},
                               {0, 1, 1},       {0.5, 0.5, 1}, {0, 0, 0.7}, {0.7, 0, 0.7}};
// The ramp whose parameter is the curve 2t - t^2 instead of t.
constexpr int curved_ramp = 1;

// The lengths add up to 200, so the last ramp ends at entry 215; a changed length that breaks the
// sum fails to compile instead of leaving a gap or writing past the arrays.
static_assert(16 + std::accumulate(ramp_lengths.begin(), ramp_lengths.end(), 0) == palette_entries);

rgb_bytes colour_bytes[palette_entries]{};

void set_entry(int i, const rgb& c) {
  palette.red[i] = static_cast<float>(c.red);
  palette.green[i] = static_cast<float>(c.green);
  palette.blue[i] = static_cast<float>(c.blue);
  // Float products, as the window turns a component into a byte.
  colour_bytes[i] = {static_cast<unsigned char>(palette.red[i] * 255.0f),
                     static_cast<unsigned char>(palette.green[i] * 255.0f),
                     static_cast<unsigned char>(palette.blue[i] * 255.0f)};
}

double blend(double a, double b, double p) { return (1 - p) * a + p * b; }

}  // namespace

void make_palette() {
  rigo::rounding::NearestGuard nearest;
  for (int i = 0; i < 16; ++i) set_entry(i, fixed_colours[i]);
  palette_size = 16;
  for (int k = 0; k < static_cast<int>(ramp_lengths.size()); ++k) {
    const int length = ramp_lengths[k];
    const rgb& a = ramp_stops[k];
    const rgb& b = ramp_stops[k + 1];
    for (int i = 0; i < length; ++i) {
      double t = static_cast<double>(i) / length;
      rigo::rounding::barrier(t);
      // Both forms start at 0 and approach 1, but the curve runs ahead: t = 1/2 gives p = 3/4.
      const double p = k == curved_ramp ? 2 * t - t * t : t;
      set_entry(palette_size + i, {blend(a.red, b.red, p), blend(a.green, b.green, p), blend(a.blue, b.blue, p)});
    }
    // The next ramp starts where this one ended: ramp 0 fills 16..55, ramp 1 fills 56..100.
    palette_size += length;
  }
}

double s_curve(double x) {
  const double d = x - 0.5;
  return 4 * d * d * d + 0.5;
}

int palette_entry(int colour) {
  // The remainder takes the sign of colour: -1 stays -1, becomes 255 and then names entry 255 -
  // 216 = 39.
  int entry = colour % 256;
  if (entry < 0) entry += 256;
  return entry < palette_entries ? entry : entry - palette_entries;
}

rgb_bytes palette_colour(int colour) { return colour_bytes[palette_entry(colour)]; }

}  // namespace rigo::fenra
