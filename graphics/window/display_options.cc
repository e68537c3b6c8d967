#include "graphics/window/display_options.h"

namespace rigo::fenra {

bool refresh_option = true;
bool info_option = false;
bool option_2007 = false;
bool option_2008 = false;

void read_display_options(const char* text) {
  if (!text || *text < '0' || *text > '9') return;
  // Only the four lowest bits matter: the number is reduced modulo 16 as
  // it is read, so no length of digits can overflow.
  unsigned v = 0;
  for (const char* c = text; *c >= '0' && *c <= '9'; ++c) v = (v * 10 + unsigned(*c - '0')) % 16;
  refresh_option = v & 1;
  option_2008 = v & 2;
  option_2007 = v & 4;
  info_option = v & 8;
}

}  // namespace rigo::fenra
