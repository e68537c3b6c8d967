#include "cubes/linkend.h"

#include <system_error>

namespace tessel::homology {

namespace {

// As many links as the system follows in one name before it gives up.
constexpr int maxLinks = 40;

}  // namespace

std::filesystem::path followLinks(const std::filesystem::path& name) {
  std::filesystem::path p = name;
  for (int i = 0; i <= maxLinks; ++i) {
    std::error_code ec;
    if (!std::filesystem::is_symlink(p, ec)) return p;
    const std::filesystem::path target = std::filesystem::read_symlink(p, ec);
    if (ec) return {};
    p = target.is_absolute() ? target : p.parent_path() / target;
  }
  return {};
}

}  // namespace tessel::homology
