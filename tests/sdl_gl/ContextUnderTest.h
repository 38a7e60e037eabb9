#pragma once
// The GL tests run once on desktop OpenGL and once, with VEXELBRUSH_GL=es in their environment
// (the variable the app reads), on OpenGL ES 3.0; every window they open asks for that run's
// context.
#include <cstdlib>
#include <cstring>

#include "backends/sdl_gl/SdlGlBackend.h"

inline bool EsUnderTest() {
  const char* api = std::getenv("VEXELBRUSH_GL");
  return api != nullptr && std::strcmp(api, "es") == 0;
}

// A hidden window of `size` without vsync, on the run's context, with the test assets' fonts.
inline backends::SdlGlOptions TestWindow(glm::ivec2 size) {
  backends::SdlGlOptions o;
  o.windowSize = size;
  o.vsync = false;
  o.hidden = true;
  o.assetDir = VX_TEST_SRC_DIR "/assets";
  o.es = EsUnderTest();
  return o;
}
