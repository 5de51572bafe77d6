#pragma once

namespace tarvokan::app {

// A reader gone from a pipe (`tarvokan --list-widgets | head`) or a file-size limit makes a write fail,
// to be reported like a full disk, rather than kill the game before its quit save. From main on, for
// every command.
void IgnoreWriteSignals();

// Interrupts, terminations and a closed terminal set one flag that the frame loop reads, so the game
// quits the normal way and saves instead of being killed.
void InstallStopHandlers();
bool StopRequested();

}  // namespace tarvokan::app
