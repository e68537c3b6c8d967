// The console entry: the program's main on copies of the arguments; its
// result is the exit status.
#include <string>
#include <vector>

#include "app/program.h"

int main(int argc, char** argv) {
  std::vector<std::string> copies(argv, argv + argc);
  std::vector<char*> pointers;
  for (std::string& s : copies) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return programMain(argc, pointers.data());
}
