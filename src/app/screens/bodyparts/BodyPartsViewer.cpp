/*
 * Connects the body-parts buttons to the character's parts and mirrors their state on the screen.
 * A part button flips the active flag of one part, plays the click and then calls Refresh, which
 * rereads the flags from the character and repaints the tints, the marks and the arms label. The
 * viewer keeps no shown or hidden state of its own, so a change made elsewhere appears only at the
 * next Refresh. The arm commands end in the same Refresh, while OK hands the closing to the
 * body-parts controller.
 */
#include "app/screens/bodyparts/BodyPartsViewer.h"

#include "app/commands/Commands.h"
#include "app/core/RootController.h"
#include "app/core/RootView.h"
#include "app/core/Scene.h"
#include "app/model/Character.h"
#include "app/screens/toolbar/MasterCanvas.h"
#include "app/services/SoundController.h"
#include "app/visibility/BodyPartsController.h"
#include "engine/GameObject.h"
#include "engine/image/Image.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace app {

namespace {

void Tint(engine::ui::Image* image, const engine::GameObject* part) {
  if (image) image->color = BodyPartsViewer::GetColor(part);
}

// A null part counts as hidden, so it gets the red tint and the cross.
bool Shown(const engine::GameObject* part) { return part && part->activeSelf(); }

}  // namespace

engine::Color BodyPartsViewer::GetColor(const engine::GameObject* part) {
  // The part's own flag: a part counts as shown even while something above it is hidden.
  return Shown(part) ? engine::Color{0, 1, 0, 1} : engine::Color{1, 0, 0, 1};
}

void BodyPartsViewer::Toggle(engine::GameObject* part) {
  if (part) part->SetActive(!part->activeSelf());
}

// Without a character it returns early, and the images, label and marks keep what they last
// showed.
void BodyPartsViewer::Refresh() {
  const Character* c = scene().view->character;
  if (!c) return;
  Tint(head, c->head);
  Tint(body, c->body);
  Tint(leftArm, c->leftArm);
  Tint(rightArm, c->rightArm);
  Tint(leftLeg, c->leftLeg);
  Tint(rightLeg, c->rightLeg);
  if (armsLabel) armsLabel->text = std::string("Arms: ") + ArmShapeName(c->armShape());
  // Same order as `marks`, since the loop pairs the two by index: marks[3] belongs to the right
  // arm. Reordering one without the other would put a mark on the wrong part.
  const engine::GameObject* parts[] = {c->head,     c->body,    c->leftArm,
                                       c->rightArm, c->leftLeg, c->rightLeg};
  for (std::size_t k = 0; k < marks.size(); ++k)
    if (marks[k]) {
      marks[k]->sprite = Shown(parts[k]) ? shownMark : hiddenMark;
      // Without its picture (a missing file, already in the log) a mark would be a white box.
      marks[k]->SetEnabled(marks[k]->sprite != nullptr);
    }
}

namespace {

// A part button: flip the part, click, show the new state.
template <class PartOf>
void TogglePart(BodyPartsViewer& viewer, PartOf partOf) {
  // The scene's view and controller must exist here; only the character and the sound controller
  // may be null. Without a character the click still sounds and nothing flips.
  Scene& s = viewer.scene();
  if (const Character* c = s.view->character) BodyPartsViewer::Toggle(partOf(*c));
  if (SoundController* sound = s.controller->sound) sound->PlayClickSound();
  viewer.Refresh();
}

}  // namespace

void BodyPartsViewer::ToggleHead() {
  TogglePart(*this, [](const Character& c) { return c.head; });
}
void BodyPartsViewer::ToggleBody() {
  TogglePart(*this, [](const Character& c) { return c.body; });
}
void BodyPartsViewer::ToggleLeftArm() {
  TogglePart(*this, [](const Character& c) { return c.leftArm; });
}
void BodyPartsViewer::ToggleRightArm() {
  TogglePart(*this, [](const Character& c) { return c.rightArm; });
}
void BodyPartsViewer::ToggleLeftLeg() {
  TogglePart(*this, [](const Character& c) { return c.leftLeg; });
}
void BodyPartsViewer::ToggleRightLeg() {
  TogglePart(*this, [](const Character& c) { return c.rightLeg; });
}

namespace {

// An id that Commands::Find doesn't know ends here, with no refresh. Otherwise the refresh comes
// after the run, so that it reads the state the command left.
void RunCommand(BodyPartsViewer& viewer, CommandId id) {
  Scene& s = viewer.scene();
  const CommandInfo* command = Commands::Find(id);
  if (!command) return;
  if (MasterCanvas* toolbar = s.view->masterCanvas) {
    toolbar->Run(*command);
  } else {
    // A scene without the toolbar: the command acts on its own, silent.
    CommandContext context;
    context.scene = &s;
    context.controllers = s.controller;
    Commands::Run(*command, context);
  }
  viewer.Refresh();
}

}  // namespace

void BodyPartsViewer::ClickButtonArms() { RunCommand(*this, CommandId::Arms); }
void BodyPartsViewer::ClickButtonConvertArms() { RunCommand(*this, CommandId::ConvertArms); }

void BodyPartsViewer::ClickButtonOk() {
  Scene& s = scene();
  if (SoundController* sound = s.controller->sound) sound->PlayClickSound();
  if (BodyPartsController* parts = s.controller->bodyParts) parts->CloseBodyPartsViewer();
}

}  // namespace app
