// Texts written to several files as one result, such as an index pair and
// its map: a reader must never find some files of one run beside some of
// another. Each file is written as a fileReplacement; the new files take
// their names only once all of them are complete and on the disk, and on
// any failure every new file is removed and every earlier file kept.
#pragma once

#include <functional>
#include <ostream>
#include <vector>

namespace tessel::homology {

struct outputText {
  const char* name;
  std::function<void(std::ostream&)> write;
};

// Writes each text to its file, all or none, and tells for each file
// whether its writing failed. Files that can only be written in place
// cannot be taken back, so they are written last, after every new file is
// complete and before those take their names, and only while nothing has
// failed. Where a failed step leaves one untouched, it is not named.
std::vector<bool> writeAllOrNone(const std::vector<outputText>& outputs);

}  // namespace tessel::homology
