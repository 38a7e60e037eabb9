#pragma once
// The command line's pictures: --render draws one skin into one picture, --render-dir every PNG
// skin of a folder into another folder, and the process then ends. main calls it in place of
// the editor, before anything of the editor starts: no window, no display, no settings, no
// autosave, no service, nothing in the user's folders but the pictures asked for.
#include "CommandLine.h"

// The exit code: 0 when every picture was written; 1 when a skin could not be read or drawn
// (each said on stderr; in a folder the others are still written); kUsageExitCode when the
// paths given cannot work (an output that would overwrite its own input).
// `env`: the environment, for the assets folder's variable.
int RunRenderCommand(const app::CommandLineOptions& options, const platform::EnvLookup& env);
