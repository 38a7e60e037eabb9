#pragma once
// The one routine that writes whole files, for the app, its diagnostics and its tools, and the
// clean-up of what a killed write leaves behind. It lives in the engine, below platform/,
// because the engine's screenshot writer needs it too and the engine may not link platform/.
// Callers: platform::FileIo (settings, skins, cache), the gallery's exports, Runner
// (screenshots), the UI map, tools/make_assets; main removes stale temporaries at start.
//
// A write goes to a new temporary file beside the target, named
//   .<target's name, at most 100 bytes>.tmp-<pid>-<salt>-<counter>
// created with O_EXCL (so a planted file or link of that name is never opened, let alone
// followed), synced, then renamed over the target: a crash, a full disk or a kill mid-save
// leaves the old file or the new one, never half of one.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/Status.h"

namespace engine {

// Writes `bytes` to a new file beside `target`, syncs it to disk, then renames it over
// `target`. On failure the temporary file is removed, `target` is untouched and the message
// names the target, the step and the system's reason. An existing target's permission bits are
// kept. The folder must exist.
Status WriteFileAtomic(const std::filesystem::path& target, std::span<const std::uint8_t> bytes);
Status WriteFileAtomic(const std::filesystem::path& target, std::string_view text);

// Writes `bytes` as above into `folder` under the first free name of `stem` + `extension`,
// `stem` + "-1" + `extension`, `stem` + "-2" + `extension`, ..., and never replaces a file:
// not one that is there before, nor one that another process creates while this one writes
// (the rename itself refuses an existing name). For exports that must keep every copy. On
// success `written` is the path of the new file. The folder must exist.
Status WriteNewFileAtomic(const std::filesystem::path& folder, std::string_view stem,
                          std::string_view extension, std::span<const std::uint8_t> bytes,
                          std::filesystem::path& written);

// The same under the first free name of `prefix` + "1" + `extension`, `prefix` + "2" +
// `extension`, ... ("Render1.png", "Render2.png"): numbered pictures that never replace a file.
Status WriteNumberedFileAtomic(const std::filesystem::path& folder, std::string_view prefix,
                               std::string_view extension, std::span<const std::uint8_t> bytes,
                               std::filesystem::path& written);

// Renames `from` to `to` unless something is there already: 0 when done, EEXIST when `to` is
// taken, another errno when the rename fails. Also for keeping a file aside under a new name.
int RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);

// The parts of a temporary's file name; nullopt for a name that is not exactly of that form.
struct TemporaryName {
  std::string stem;  // the target's name, perhaps cut short
  long pid = 0;      // the writing process
  std::uint32_t salt = 0;
  std::uint32_t counter = 0;
};
std::optional<TemporaryName> ParseTemporaryName(std::string_view fileName);

// The name this process's next write for `target` tries first (tests plant files there).
std::string NextTemporaryName(const std::filesystem::path& target);

// Removes, from `folder` itself (no sub-folders), the temporaries that writes killed before
// their rename left behind. Only regular files (never a link, which is not followed, nor a
// folder) whose name is exactly of the form above, whose writer is gone (no process of that
// pid, or this process's pid with another run's salt) AND that nobody touched for `minAge`:
// the pid alone cannot be trusted where the folder is shared with processes of another pid
// namespace, the age alone not where a writer was stopped or suspended. Logs what it removed
// and what it could not; returns how many it removed.
int RemoveStaleTemporaries(const std::filesystem::path& folder,
                           std::chrono::seconds minAge = std::chrono::minutes(1));

}  // namespace engine
