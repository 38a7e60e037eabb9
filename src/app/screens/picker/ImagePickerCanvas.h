#pragma once
// The in-app image list, for desktops without a file chooser: Character::LoadSkinGallery shows
// it in the chooser's place. It lists the PNG images of the pictures folder and its album
// (PictureFiles.h), a page at a time, each a button, and has a path field for any other file.
// Choosing a file, or Open with a typed path, hands that path to the pick's callback, and
// Cancel hands none, just as the chooser's answer would; each first plays the click sound and
// closes the screen, so a dialog the load shows stands over the editor.
#include <string>
#include <vector>

#include "app/core/ImageChooser.h"
#include "app/core/SceneElement.h"
#include "app/screens/picker/PictureFiles.h"
#include "platform/Gallery.h"

namespace engine::ui {
class Button;
class InputField;
class Text;
}  // namespace engine::ui

namespace app {

class RootController;

class ImagePickerCanvas : public SceneElement, public ImageChooser {
 public:
  static constexpr std::size_t kMaxFiles = 50;
  static constexpr int kRows = 5;  // entries on one page

  // Set by the scene data.
  std::vector<engine::ui::Button*> rows;
  engine::ui::Text* pageLabel = nullptr;
  // Hidden while there is nothing to list, so that the line saying so has the row to itself.
  engine::ui::Button *previousPage = nullptr, *nextPage = nullptr;
  engine::ui::InputField* pathField = nullptr;

  // Lists the files afresh and opens the screen; `done` gets the answer. While one pick is
  // open, another is answered at once with none, as the desktop's chooser does.
  void Show(const std::string& album, platform::PickCallback done) override;
  void ClickPickFile(int row);  // a row of the page shown
  // The path field's text; a relative path is taken inside the pictures folder. Nothing
  // happens while the field is empty.
  void ClickOpenButton();
  void ClickCancelButton();
  void ClickPreviousPage();
  void ClickNextPage();

  const std::vector<PictureFile>& files() const { return files_; }
  int page() const { return page_; }

 protected:
  void OnCreate() override;

 private:
  void ShowPage(int page);
  void Finish(std::optional<std::string> path);

  RootController* ctrl = nullptr;
  std::vector<PictureFile> files_;
  int page_ = 0;
  platform::PickCallback done_;
};

}  // namespace app
