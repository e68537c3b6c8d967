// The file a name reaches through its symbolic links. A file written beside
// another and renamed over it must take the place of the file, not of a
// link to it.
#pragma once

#include <filesystem>

namespace tessel::homology {

// The name with its symbolic links followed to the last one's target (a
// relative target counts from the link's folder); the name itself when it
// is no link, and empty after more links than the system follows.
std::filesystem::path followLinks(const std::filesystem::path& name);

}  // namespace tessel::homology
