/*
 * Default waiting for back ends; WaitEvents goes through the virtual Sleep, so overriding Sleep
 * changes both.
 */
#include "engine/Backend.h"

#include <chrono>
#include <thread>

namespace engine {

bool Backend::WaitEvents(double seconds) {
  Sleep(seconds);
  return false;
}

void Backend::Sleep(double seconds) {
  if (seconds > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

}  // namespace engine
