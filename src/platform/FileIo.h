#pragma once
// Whole-file reads and writes for everything the app stores (skins, settings, cache). Writes
// are atomic so that a crash, a full disk or a kill mid-save leaves either the old file or the
// new one, never half of one; they go through the engine's one atomic-write routine, which the
// engine's own screenshot writer shares (the engine may not link platform/).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/AtomicFile.h"
#include "engine/Status.h"

namespace platform {

// Writes `bytes` to a new file beside `target`, syncs it to disk, then renames it over
// `target`. On failure the temporary file is removed and `target` is untouched. An existing
// target's permission bits are kept. The folder must exist. (engine/AtomicFile.h)
using engine::WriteFileAtomic;

// Reads a whole regular file into `out`. Refuses (without reading) files larger than
// `maxBytes` and anything that is not a regular file, so a FIFO or device cannot hang or flood
// the caller. `out` is only changed on success.
engine::Status ReadFile(const std::filesystem::path& file, std::vector<std::uint8_t>& out,
                        std::size_t maxBytes);

}  // namespace platform
