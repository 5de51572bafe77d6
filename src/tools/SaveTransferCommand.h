#pragma once

#include "app/CommandLine.h"

namespace tarvokan::app {

// --export-save FILE: writes the game's table of the save to FILE (see core/SaveTransfer.h). While a
// running game holds the save it says "busy" and writes nothing: the game commits its last changes and
// the time it was left only when it quits, so an export taken beside it would lose them.
// Exit 0, or 2 with one line saying why.
int ExportSaveFile(const Options& options);

// --import-save FILE: checks the whole file, and only then replaces the save's table with it, the save
// as it was kept beside it as save.db.before-import-<time>. A bad file, or a save a running game holds
// ("busy"), changes nothing. Exit 0; 2 with one line saying why; 3 when the new save did not close whole.
int ImportSaveFile(const Options& options);

}  // namespace tarvokan::app
