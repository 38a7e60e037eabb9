/*
 * Runs one pick at a time over a list of files read when the screen opens. Show stores the
 * callback and the list, ShowPage puts a slice of that list on the row buttons, and the click
 * handlers that choose or cancel end the pick through Finish. The stored callback doubles as the
 * sign that a pick is open. Row clicks are resolved with the same page number and list that
 * ShowPage drew from, so a change to either needs a redraw.
 */
#include "app/screens/picker/ImagePickerCanvas.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "app/core/RootController.h"
#include "app/core/Scene.h"
#include "app/services/SoundController.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace app {

namespace fs = std::filesystem;

void ImagePickerCanvas::OnCreate() { ctrl = scene().controller; }

void ImagePickerCanvas::Show(const std::string& album, platform::PickCallback done) {
  if (done_) {
    done(std::nullopt);
    return;
  }
  done_ = std::move(done);
  files_ = ListPictureFiles(scene().services().folders.pictures, album, kMaxFiles);
  if (pathField) pathField->SetTextWithoutNotify("");
  ShowPage(0);
  scene().screens().Open(gameObject());
}

void ImagePickerCanvas::ShowPage(int page) {
  const int count = static_cast<int>(files_.size());
  // Rounds up: 12 files at 5 rows give (12 + 4) / 5 = 3 pages. An empty list still counts as one
  // page, which keeps the upper bound of the clamp below from dropping under 0.
  const int pages = std::max(1, (count + kRows - 1) / kRows);
  page_ = std::clamp(page, 0, pages - 1);
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    const int index = page_ * kRows + i;
    engine::GameObject& row = rows[i]->gameObject();
    row.SetActive(index < count);
    if (index >= count) continue;
    const auto labels = row.GetComponentsInChildren<engine::ui::Text>(true);
    if (!labels.empty()) labels.front()->text = files_[index].name;
  }
  for (engine::ui::Button* turn : {previousPage, nextPage})
    if (turn) turn->gameObject().SetActive(count > 0);
  if (!pageLabel) return;
  if (count == 0) {
    pageLabel->text = "No PNG images in your pictures";
  } else {
    const int first = page_ * kRows + 1, last = std::min(count, first + kRows - 1);
    pageLabel->text =
        std::to_string(first) + "\u2013" + std::to_string(last) + " of " + std::to_string(count);
  }
}

void ImagePickerCanvas::Finish(std::optional<std::string> path) {
  if (ctrl && ctrl->sound) ctrl->sound->PlayClickSound();
  if (pathField) pathField->DeactivateInputField();
  scene().screens().Close(gameObject());
  // The member is emptied before the call, so a callback that opens the list again is not turned
  // away by Show as a second pick. A moved-from callback need not test as empty, hence the
  // explicit null.
  platform::PickCallback done = std::move(done_);
  done_ = nullptr;
  if (done) done(std::move(path));
}

void ImagePickerCanvas::ClickPickFile(int row) {
  const std::size_t index = static_cast<std::size_t>(page_ * kRows + row);
  // The row is tested by itself because the index alone can hide a negative one: on page 1, row -1
  // gives 1 * 5 - 1 = 4, a valid file of the page before.
  if (row < 0 || index >= files_.size()) return;
  Finish(files_[index].path.string());
}

void ImagePickerCanvas::ClickOpenButton() {
  if (!pathField || pathField->text().empty()) return;
  fs::path path(pathField->text());
  const fs::path& pictures = scene().services().folders.pictures;
  if (path.is_relative() && !pictures.empty()) path = pictures / path;
  Finish(path.string());
}

void ImagePickerCanvas::ClickCancelButton() { Finish(std::nullopt); }

void ImagePickerCanvas::ClickPreviousPage() { ShowPage(page_ - 1); }

void ImagePickerCanvas::ClickNextPage() { ShowPage(page_ + 1); }

}  // namespace app
