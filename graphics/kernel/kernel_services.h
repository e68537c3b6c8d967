// Small services of the graphics kernel: the bell, an orderly end, elapsed
// times, a busy delay, a probe of free memory and a byte copy.
#pragma once

#include <cstddef>
#include <functional>

namespace rigo::fenra {

// Rings the bell (the kernel's tone 400 for 100 ms; the bell takes neither).
void beep_tone();
// Rings the bell, ends graphics and ends the process with status 0.
[[noreturn]] void end_program();

// The time since the previous call, or since the start for the first, in
// seconds and in ticks of 32 ms; the value of the clock at the previous
// call (0 before the first).
double elapsed_seconds();
int elapsed_ticks();
extern double last_seconds;
extern int last_ticks;

// Spins, giving the window its time slice, until s seconds have passed.
void delay_seconds(double s);

// Tries to obtain a block of that many bytes and releases it at once; true
// when it could be had.
using block_probe = std::function<bool(std::size_t bytes)>;
// The largest block in bytes up to 100,000,000 that the probe grants, to
// within 100,000 below it (0 when none is granted), by bisection from
// 50,000,000 on; without a probe the C allocator's.
int largest_block();
int largest_block(const block_probe& obtain);

// Copies n bytes from the last to the first, so that a destination
// overlapping the source from above is copied correctly; nothing for
// n <= 0.
void copy_bytes(const void* source, void* destination, long n);

}  // namespace rigo::fenra
