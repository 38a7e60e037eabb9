#pragma once
// Whole-file reads and writes for everything the app stores (skins, settings, cache). Writes
// are atomic so that a crash, a full disk or a kill mid-save leaves either the old file or the
// new one, never half of one.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

#include "engine/Status.h"

namespace platform {

// Writes `bytes` to a new file beside `target`, syncs it to disk, then renames it over
// `target`. On failure the temporary file is removed and `target` is untouched. An existing
// target's permission bits are kept. The folder must exist.
engine::Status WriteFileAtomic(const std::filesystem::path& target,
                               std::span<const std::uint8_t> bytes);
engine::Status WriteFileAtomic(const std::filesystem::path& target, std::string_view text);

// Reads a whole regular file into `out`. Refuses (without reading) files larger than
// `maxBytes` and anything that is not a regular file, so a FIFO or device cannot hang or flood
// the caller. `out` is only changed on success.
engine::Status ReadFile(const std::filesystem::path& file, std::vector<std::uint8_t>& out,
                        std::size_t maxBytes);

}  // namespace platform
