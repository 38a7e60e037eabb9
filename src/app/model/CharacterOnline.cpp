// Character: skins of players, downloaded from the skin service.
//
// The download task, started by Load and resumed once a frame until it ends:
//  1. start a GET of the address (a skin's body cap) and take the scratch image
//     "Skins/internet_tmp";
//  2. wait, frame by frame, for the answer (the web service's own timeouts bound the wait);
//  3. a network failure or an HTTP error status: the user is told the online-load error;
//  4. otherwise decode the body into the scratch image and hand it to HandleTexture, which
//     takes 64x64 and 64x32 and reports any other size; a PNG whose header gives a size too
//     large to decode gets that same size error, unread; a body that is not an image gets the
//     online-load error too;
//  5. in every case the waiting dialog closes, after any error has been shown.
// A later download does not cancel an earlier one: each ends on its own and the last to
// finish leaves its skin.
#include <memory>
#include <string>
#include <utility>

#include "app/core/RootController.h"
#include "app/core/Scene.h"
#include "app/model/Character.h"
#include "app/online/RandomSkinController.h"
#include "app/online/SkinAddress.h"
#include "app/online/SkinDownload.h"
#include "engine/Log.h"
#include "engine/Task.h"
#include "engine/World.h"
#include "engine/image/Image.h"
#include "engine/image/Png.h"
#include "engine/image/Resources.h"

namespace app {

namespace {

// Steps 3 to 5 for one answer.
void Finish(Character& character, const SkinDownload& download,
            const std::shared_ptr<engine::Image>& scratch, bool random) {
  UserMessages& user = character.scene().messages();
  const platform::WebResponse& answer = *download.response();
  const std::string url = engine::log::Escaped(download.url());
  engine::PngSize header;
  std::vector<engine::PngText> texts;  // a PNG of ours keeps its arm shape here
  if (!answer.status) {
    engine::log::Error("Skin download failed: {}: {}", url,
                       engine::log::Escaped(answer.status.message()));
    user.ShowError(messages::LoadingSkinOnlineError(random));
  } else if (engine::ReadPngHeader(answer.body, header) && engine::OverLimits(header)) {
    // A skin of a wrong size (as any other size is), read from its header: too large to decode.
    engine::log::Error("Skin download {}: {}x{} is too large to decode", url, header.width,
                       header.height);
    character.RefuseTextureSize(header.width, header.height);
  } else if (engine::Status decoded = engine::DecodePng(answer.body, *scratch, {}, &texts);
             !decoded) {
    engine::log::Error("Skin download {}: the answer is not an image ({})", url,
                       engine::log::Escaped(decoded.message()));
    user.ShowError(messages::LoadingSkinOnlineError(random));
  } else {
    character.HandleTexture(*scratch, KeptArmShape(texts));
  }
  user.CloseWaiting();
}

engine::Task Download(Character& character, std::string url, bool random) {
  const AppServices& services = character.scene().services();
  const std::shared_ptr<SkinDownload> download = SkinDownload::Start(services.web, url);
  std::shared_ptr<engine::Image> scratch =
      services.resources ? services.resources->LoadImage("Skins/internet_tmp") : nullptr;
  if (!scratch) scratch = std::make_shared<engine::Image>();  // Resources said why
  engine::TaskScheduler& tasks = character.world().tasks();
  while (!download->finished()) co_await tasks.NextFrame();
  Finish(character, *download, scratch, random);
}

}  // namespace

void Character::LoadSkinOnline(const std::string& name) {
  Load(SkinAddress(scene().services().skinService, name), false);
}

void Character::LoadRandomSkinOnline() {
  RandomSkinController* randomSkin = scene().controller->randomSkin;
  if (!randomSkin) engine::log::Error("Random skin: no random-skin controller in the scene");
  Load(SkinAddress(scene().services().skinService, randomSkin ? randomSkin->next() : ""), true);
}

void Character::Load(const std::string& url, bool random) {
  engine::log::Info("Downloading skin: {}", engine::log::Escaped(url));
  world().tasks().Start(Download(*this, url, random));
}

}  // namespace app
