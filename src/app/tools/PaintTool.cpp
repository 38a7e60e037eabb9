#include "app/tools/PaintTool.h"

#include <algorithm>

#include "app/core/RootController.h"
#include "app/core/Scene.h"
#include "app/history/UndoRedoController.h"
#include "app/tools/CellSurface.h"
#include "app/tools/ToolBox.h"
#include "app/tools/ToolPointer.h"
#include "engine/Camera.h"
#include "engine/World.h"

namespace app {

namespace {
const NoSymmetry kNoSymmetry;
}

PaintTool::PaintTool(std::unique_ptr<Stroke> stroke, std::unique_ptr<Ink> ink)
    : stroke_(std::move(stroke)), ink_(std::move(ink)), symmetry_(&kNoSymmetry) {}

void PaintTool::SetSymmetry(const Symmetry* symmetry) {
  symmetry_ = symmetry ? symmetry : &kNoSymmetry;
}

void PaintTool::OnStart() {
  Scene& s = scene();
  root = s.controller;
  loop_.SetColors(&s.colors());
}

bool PaintTool::IsPointerOverUIObject() { return PointerOverInterface(world()); }

void PaintTool::OnUpdate() {
  const engine::Input& input = world().input();
  UndoRedoController* history = root && ink_->ChangesCells() ? root->undoRedo : nullptr;
  if (input.GetMouseButtonDown()) {
    pressed_ = true;
    loop_.Begin();
    stroke_->Begin();
    ink_->Begin(loop_);
    if (history) {
      history->Begin();
      recording_ = true;
    }
  }
  Step();
  // The stroke ends with the release, or when the button is found up (a release this tool
  // did not see, while it was off).
  if (pressed_ && (input.GetMouseButtonUp() || !input.GetMouseButton())) {
    pressed_ = false;
    ink_->End(loop_);
    if (recording_ && history) history->Commit();
    if (loop_.paintedColor()) scene().recentColors().Add(*loop_.paintedColor());
    recording_ = false;
  }
}

void PaintTool::Step() {
  const engine::Input& input = world().input();
  HoverCell* hover = root && root->tools ? &root->tools->hover() : nullptr;
  const glm::vec2 at = input.pointerPosition();
  const bool flat = surface_ && surface_->Covers(at);
  if (!flat && IsPointerOverUIObject()) {
    if (hover) hover->Set(nullptr);
    if (input.GetMouseButtonUp()) stroke_->Release();
    return;
  }
  const engine::Ray ray = flat ? engine::Ray{} : CellRay(world(), at);
  const bool allowed = root && root->AllowAction();
  Pixel* hit = flat ? surface_->CellUnder(at) : CastForCell(world(), ray);
  if (hover) hover->Set(allowed && scene().screens().empty() ? hit : nullptr);
  if (input.GetMouseButtonUp() && stroke_->Release()) return;
  if (!input.GetMouseButton() || !allowed) return;
  if (hit) {
    // A step that something else closed in the middle of the stroke (a load) goes on as a
    // new one.
    if (recording_ && root->undoRedo && !root->undoRedo->Open()) root->undoRedo->Begin();
    InkHit(*hit);
  }
}

void PaintTool::InkHit(Pixel& hit) {
  cells_.clear();
  stroke_->Hit(hit, cells_);
  sources_.assign(cells_.size(), nullptr);
  // Partners are asked for the stroke's own cells only, not for partners of partners, and
  // only by an ink that changes cells: a picked colour is the hit cell's, not its mirror's.
  const std::size_t own = ink_->ChangesCells() ? cells_.size() : 0;
  // A partner already in the frame's list (a cell on the mirror's axis, or a fill's cell whose
  // image is on the same face) is inked once. A short list (a pencil's run) is searched; a
  // long one (a fill of the whole skin) is kept in a set, so the frame stays linear.
  constexpr std::size_t kSearched = 64;
  const bool large = own > kSearched;
  if (large) {
    inFrame_.clear();
    inFrame_.insert(cells_.begin(), cells_.end());
  }
  for (std::size_t k = 0; k < own; ++k) {
    const std::size_t before = cells_.size();
    symmetry_->AddPartners(*cells_[k], cells_);
    for (std::size_t p = before; p < cells_.size();) {
      const auto at = cells_.begin() + static_cast<std::ptrdiff_t>(p);
      const bool again =
          !*at || (large ? !inFrame_.insert(*at).second : std::find(cells_.begin(), at, *at) != at);
      if (again)
        cells_.erase(at);
      else
        ++p;
    }
    sources_.resize(cells_.size(), cells_[k]);
  }
  for (std::size_t k = 0; k < cells_.size(); ++k) {
    if (sources_[k])
      ink_->ApplyMirrored(*cells_[k], *sources_[k], loop_);
    else
      ink_->Apply(*cells_[k], loop_);
  }
}

}  // namespace app
