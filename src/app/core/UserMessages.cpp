/*
 * Builds the titles and texts that the dialogs show. The functions keep no state and show nothing
 * themselves: a caller hands the returned UserMessage to the UserMessages service. Some texts are
 * fixed, others take in a reason, a contact or a choice made by the caller.
 */
#include "app/core/UserMessages.h"

#include <utility>

namespace app::messages {

UserMessage LoadingSkinError(std::string text) { return {"Loading Skin Error", std::move(text)}; }

std::string SkinSizeText(std::uint64_t width, std::uint64_t height) {
  return std::to_string(width) + "x" + std::to_string(height);
}

// A random download has no name to get wrong, so its text leaves out that advice.
UserMessage LoadingSkinOnlineError(bool random) {
  return {"Can't download skin", random ? "Please try again."
                                        : "1. Check Internet connection.\n"
                                          "2. Check if the name is correct."};
}

UserMessage CantFindMCPESkinError() {
  return {"Can't Locate MCPE Skin", "Please import from Gallery instead."};
}

UserMessage CantSaveMCPESkinError() {
  return {"Can't Save MCPE Skin", "Please export to Gallery instead."};
}

UserMessage CantSaveGallerySkinError() { return {"Error", "Can't save skin to gallery."}; }

UserMessage CantShareSkinError() { return {"Error", "Can't share skin."}; }

UserMessage CantLoadAutoSaveError() { return {"Attention", "Can't load autosaved skin."}; }

UserMessage AutoSaveElsewhereError() {
  return {"Attention", "Another window is editing; this one will not autosave."};
}

// `why` comes by value because its first letter is changed in place. Just an ASCII a to z is
// raised, by 32: 'c' (99) becomes 'C' (67), while an empty reason, a digit or a capital stays as
// it is.
UserMessage CantAutoSaveError(std::string why) {
  // "cannot write ...": a sentence of its own.
  if (!why.empty() && why[0] >= 'a' && why[0] <= 'z') why[0] = static_cast<char>(why[0] - 32);
  return {"Attention", "Can't autosave skin.\n" + why};
}

UserMessage AboutUsInfo(const std::string& contact) {
  return {"Vexelbrush 7.1", "Contact us: " + contact};
}

UserMessage MCPEExportSuccessInfo() { return {"Success!", "Please restart MCPE :D"}; }

// The blank after the full stop is part of the text.
UserMessage GalleryExportSuccessInfo() { return {"Success!", "Skin is saved to gallery. "}; }

UserMessage RenderSavedInfo() { return {"Success!", "Picture is saved to gallery."}; }

UserMessage LoadingSkinOnlineWaiting() { return {"Downloading Skin", "Please wait . . ."}; }

}  // namespace app::messages
