// The cubical library throws its messages as plain texts.
#pragma once

#include <string>

namespace tessel::homology {

// The text thrown by f, or "" when it throws nothing.
template <class F>
std::string thrownText(F f) {
  try {
    f();
  } catch (const char* msg) {
    return msg;
  }
  return "";
}

}  // namespace tessel::homology
