// A file dropped onto the window: SDL's drop event becomes one dropped-file path in Input for
// that frame, its name freed by the translator (under ASan a double or missing free shows);
// dragged text is let go.
#include <SDL.h>
#include <gtest/gtest.h>

#include "backends/sdl_gl/SdlEventTranslator.h"

namespace {

SDL_Event Drop(Uint32 type, const char* text) {
  SDL_Event e;
  SDL_memset(&e, 0, sizeof e);
  e.type = type;
  e.drop.file = text ? SDL_strdup(text) : nullptr;
  return e;
}

TEST(SdlDropFile, ADroppedFileIsOnePathForThatFrame) {
  backends::SdlEventTranslator translator;
  engine::Input input;
  const glm::vec2 window{800.0f, 600.0f};
  EXPECT_TRUE(translator.Apply(Drop(SDL_DROPBEGIN, nullptr), input, window));
  EXPECT_TRUE(translator.Apply(Drop(SDL_DROPFILE, "/home/me/my skin.png"), input, window));
  EXPECT_TRUE(translator.Apply(Drop(SDL_DROPTEXT, "some text"), input, window));
  EXPECT_TRUE(translator.Apply(Drop(SDL_DROPCOMPLETE, nullptr), input, window));
  EXPECT_EQ(input.droppedFiles(), std::vector<std::string>{"/home/me/my skin.png"});
  input.BeginFrame();
  EXPECT_TRUE(input.droppedFiles().empty()) << "gone with its frame";
}

}  // namespace
