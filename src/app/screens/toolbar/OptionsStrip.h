#pragma once
// Builds an options strip of the command table (Commands::OptionsStrips) into the toolbar: a
// strip named after it with a ringed round button for each mode (named as the table says,
// its label as the tooltip), hidden until `owner`'s tool is on, then laid out by the toolbar's
// layout beside the tool strip. A mode button sets the strip's mode value and rings itself.
// BuildToolbar calls it for each entry that names a strip.
namespace engine {
class World;
}

namespace app {

struct AppServices;
struct CommandInfo;
class MasterCanvas;
struct OptionsStripInfo;

void AddOptionsStrip(engine::World& world, const AppServices* services, MasterCanvas& toolbar,
                     const OptionsStripInfo& strip, const CommandInfo& owner);

}  // namespace app
