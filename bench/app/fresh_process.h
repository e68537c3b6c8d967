// Whole runs measured as the program runs them: each in a child process of
// its own, which starts from the state the program starts in (no point
// numbered in the process-wide registry, no image computed). The child
// times the run and sends the seconds, and a count of its choice, through a
// pipe; the parent hands the seconds to the benchmark as the iteration's
// time (the benchmark uses manual time), so the fork itself is not counted.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <exception>
#include <fstream>
#include <string>

namespace benchrun {

struct RunMeasure {
  double seconds = 0;
  double count = 0;  // what the run's counter function gave
};

// Runs run() in a fresh child, then count() (untimed); false when the child
// failed, and the benchmark is told so.
template <class Run, class Count>
bool timeInFreshProcess(benchmark::State& state, Run run, Count count, RunMeasure& result) {
  int fds[2];
  if (pipe(fds) != 0) {
    state.SkipWithError("no pipe");
    return false;
  }
  const pid_t child = fork();
  if (child < 0) {
    close(fds[0]);
    close(fds[1]);
    state.SkipWithError("no fork");
    return false;
  }
  if (child == 0) {
    close(fds[0]);
    RunMeasure m;
    int status = 0;
    try {
      const auto start = std::chrono::steady_clock::now();
      run();
      m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      m.count = count();
    } catch (...) {
      status = 1;
    }
    if (write(fds[1], &m, sizeof m) != static_cast<ssize_t>(sizeof m)) status = 1;
    _exit(status);
  }
  close(fds[1]);
  const bool received = read(fds[0], &result, sizeof result) == static_cast<ssize_t>(sizeof result);
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!received || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    state.SkipWithError("the run failed");
    return false;
  }
  state.SetIterationTime(result.seconds);
  return true;
}

// The number of image cubes in a map file: every cube after " -> " on each
// line (a cube opens with '(').
inline double imageCubeCount(const std::string& name) {
  std::ifstream in(name);
  double n = 0;
  for (std::string line; std::getline(in, line);) {
    const std::size_t arrow = line.find(" -> ");
    if (arrow == std::string::npos) continue;
    for (std::size_t i = arrow; i < line.size(); ++i) n += line[i] == '(';
  }
  return n;
}

// The benchmark's iterations, each the run in a fresh process; the
// counters "image cubes" (of the map file the run writes) and "us per image
// cube" (over all iterations).
template <class Run>
void timeRunsInFreshProcesses(benchmark::State& state, Run run, const std::string& mapFile) {
  RunMeasure m;
  double total = 0, cubes = 0;
  for (auto _ : state) {
    if (!timeInFreshProcess(state, run, [&] { return imageCubeCount(mapFile); }, m)) return;
    total += m.seconds;
    cubes += m.count;
  }
  state.counters["image cubes"] = m.count;
  if (cubes > 0) state.counters["us per image cube"] = 1e6 * total / cubes;
}

}  // namespace benchrun
