// Pictures from the command line:
//  1. the paths are checked (an output that would overwrite its input is a usage error);
//  2. an off-screen GL context is opened (EGL, no display) and the character alone is built
//     (PictureScene), with the clothing layer and the arm shape asked for;
//  3. each skin is checked by its PNG header, read, and loaded into the character; the model's
//     quads are synced and drawn framed (DrawModelPicture); the picture is written atomically.
// In a folder a skin that fails is logged and passed over; the run then ends with 1.
#include "RenderCommand.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "app/core/AppServices.h"
#include "app/editor/PictureScene.h"
#include "backends/offscreen/OffscreenGl.h"
#include "backends/sdl_gl/GlDevice.h"
#include "engine/AtomicFile.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/image/Image.h"
#include "engine/image/Png.h"
#include "engine/image/Resources.h"
#include "engine/render/MeshBatcher.h"
#include "engine/render/ModelPicture.h"
#include "platform/Gallery.h"
#include "platform/Paths.h"

namespace {

namespace fs = std::filesystem;
using engine::Status;
using engine::log::Escaped;

// The editor's start view (its scene's camera), for a picture without --view.
constexpr float kStartYaw = 25.0f, kStartPitch = 10.0f;

// Whether two paths name the same file or folder (both must exist for that).
bool SameFile(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  return fs::equivalent(a, b, ec) && !ec;
}

// A name that --render-dir takes: ending ".png" in any case, with something before it.
bool IsPngName(const std::string& name) {
  if (name.size() <= 4) return false;
  std::string end = name.substr(name.size() - 4);
  std::transform(end.begin(), end.end(), end.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return end == ".png";
}

// Everything that draws: the character, its quads and the device.
class Painter {
 public:
  // `model`: the arm shape asked for, or empty for each skin's own.
  Painter(app::PictureScene& scene, engine::GraphicsDevice& device, engine::PictureView view,
          std::string model)
      : scene_(scene), device_(device), view_(view), model_(std::move(model)) {}

  // One skin file to one picture file.
  Status Render(const fs::path& skinPath, const fs::path& picturePath) {
    // The size first, from the header: an image of another size is never decoded.
    std::uint32_t width = 0, height = 0;
    if (Status s = engine::PeekPngSize(skinPath.string(), width, height); !s) return s;
    if (width != 64 || (height != 64 && height != 32))
      return Status::Invalid("the image is " + std::to_string(width) + "x" +
                             std::to_string(height) + ", not a 64x64 or 64x32 skin");
    engine::Image skin;
    std::vector<engine::PngText> texts;
    if (Status s = platform::ReadImageFile(skinPath.string(), skin, nullptr, &texts); !s) return s;
    // --model, else the shape the file kept, else the detected one.
    if (Status s = scene_.LoadSkin(skin, app::ArmShapeFromName(model_), app::KeptArmShape(texts));
        !s)
      return s;
    batcher_.Sync(scene_.world(), device_);
    engine::Image picture;
    if (Status s = engine::DrawModelPicture(batcher_, device_, view_, picture); !s) return s;
    std::vector<std::uint8_t> png;
    if (Status s = engine::EncodePng(picture, png); !s) return s;
    return engine::WriteFileAtomic(picturePath, png);
  }

 private:
  app::PictureScene& scene_;
  engine::GraphicsDevice& device_;
  engine::PictureView view_;
  std::string model_;
  engine::MeshBatcher batcher_;
};

// The skins of --render-dir: regular files directly in the folder (no link, no sub-folder)
// named *.png, in name order.
Status SkinsIn(const fs::path& folder, std::vector<std::string>& names) {
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return Status::Io("cannot read the folder " + folder.string() + ": " + ec.message());
  for (const fs::directory_entry& entry : it) {
    const std::string name = entry.path().filename().string();
    std::error_code typeError;
    if (IsPngName(name) && entry.symlink_status(typeError).type() == fs::file_type::regular)
      names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return Status::Ok();
}

}  // namespace

int RunRenderCommand(const app::CommandLineOptions& o, const platform::EnvLookup& env) {
  const bool folder = !o.renderDir.empty();
  const fs::path in = folder ? o.renderDir : o.renderSkin;
  const fs::path out = folder ? o.renderOutDir : o.renderOut;
  // 1. Paths.
  if (SameFile(in, out)) {
    engine::log::Error("{} would overwrite {}: give another {}", folder ? "--out-dir" : "--out",
                       Escaped(in.string()), folder ? "folder" : "file");
    return app::kUsageExitCode;
  }
  if (folder) {
    std::error_code ec;
    if (!fs::is_directory(in, ec)) {
      engine::log::Error("--render-dir: {} is not a folder", Escaped(in.string()));
      return 1;
    }
    fs::create_directories(out, ec);
    if (ec || !fs::is_directory(out, ec)) {
      engine::log::Error("--out-dir: cannot make the folder {}", Escaped(out.string()));
      return 1;
    }
  }

  // 2. The context and the character.
  std::unique_ptr<backends::OffscreenGl> gl;
  if (Status s = backends::OffscreenGl::Create(o.glEs.value_or(false), gl); !s) {
    engine::log::Error("Cannot draw pictures: {}", Escaped(s.message()));
    return 1;
  }
  app::AppServices services;
  services.assets =
      platform::FindAssetFolder(o.assets, platform::ExecutablePath(), VX_ASSET_DIR, env);
  engine::Resources resources(services.assets);
  services.resources = &resources;
  app::PictureScene scene(services);
  scene.ShowClothing(!o.noClothing);
  engine::PictureView view;
  view.rotation = o.view.empty() ? engine::EulerDegrees(kStartPitch, kStartYaw)
                                 : engine::EulerDegrees(o.viewPitch, o.viewYaw);
  view.size = o.renderSize;
  Painter painter(scene, gl->device(), view, o.model);

  // 3. The skins.
  if (!folder) {
    if (Status s = painter.Render(in, out); !s) {
      engine::log::Error("Cannot draw {}: {}", Escaped(in.string()), Escaped(s.message()));
      return 1;
    }
    return 0;
  }
  std::vector<std::string> names;
  if (Status s = SkinsIn(in, names); !s) {
    engine::log::Error("{}", Escaped(s.message()));
    return 1;
  }
  int failed = 0;
  for (const std::string& name : names) {
    if (Status s = painter.Render(in / name, out / name); !s) {
      engine::log::Error("Cannot draw {}: {}", Escaped((in / name).string()), Escaped(s.message()));
      ++failed;
    }
  }
  if (names.empty()) engine::log::Info("No PNG skins in {}", Escaped(in.string()));
  if (failed > 0) engine::log::Error("{} of {} skins were not drawn", failed, names.size());
  return failed > 0 ? 1 : 0;
}
