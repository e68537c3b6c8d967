#include "cubes/outputgroup.h"

#include <algorithm>
#include <memory>

#include "cubes/filereplacement.h"

namespace tessel::homology {

std::vector<bool> writeAllOrNone(const std::vector<outputText>& outputs) {
  const std::size_t n = outputs.size();
  std::vector<std::unique_ptr<fileReplacement>> files;
  std::vector<bool> failed(n, false);
  // Every new file is made before any file is touched.
  for (std::size_t i = 0; i < n; ++i) {
    files.push_back(std::make_unique<fileReplacement>(outputs[i].name));
    failed[i] = !files[i]->prepare();
  }
  // Each new file is written whole, even after another failed, so that
  // every file that cannot be written is named.
  for (std::size_t i = 0; i < n; ++i) {
    if (failed[i] || files[i]->inPlace()) continue;
    outputs[i].write(files[i]->stream());
    failed[i] = !files[i]->complete();
  }
  bool ok = std::find(failed.begin(), failed.end(), true) == failed.end();
  for (std::size_t i = 0; i < n && ok; ++i) {
    if (!files[i]->inPlace()) continue;
    ok = files[i]->open();
    if (ok) {
      outputs[i].write(files[i]->stream());
      ok = files[i]->complete();
    }
    failed[i] = !ok;
  }
  // The new files are removed with their replacements.
  if (!ok) return failed;
  for (std::size_t i = 0; i < n; ++i)
    if (!files[i]->inPlace()) failed[i] = !files[i]->commit();
  return failed;
}

}  // namespace tessel::homology
