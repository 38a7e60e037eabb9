#pragma once
// How many times longer a test waits for an app it started: more than once in a cross build,
// whose app runs under an emulator and starts and draws many times slower.
#include <chrono>

#ifndef VX_TEST_TIME_FACTOR
#define VX_TEST_TIME_FACTOR 1
#endif

namespace testtime {

inline constexpr int kFactor = VX_TEST_TIME_FACTOR;

template <class Rep, class Period>
constexpr std::chrono::duration<Rep, Period> Stretched(std::chrono::duration<Rep, Period> limit) {
  return limit * kFactor;
}

}  // namespace testtime
