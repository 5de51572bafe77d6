/*
 * Turns the command line into one mode of the program and returns that mode's exit code.
 */
#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "tools/Simulator.h"
#include "tools/SaveTransferCommand.h"
#include "app/SessionTape.h"
#include "app/Signals.h"

int main(int argc, char** argv) {
    tarvokan::app::IgnoreWriteSignals();
    const tarvokan::app::CommandLine commandLine = tarvokan::app::ParseCommandLine(argc, argv);
    // Without options the parser has already settled the exit code, and the lines below could not
    // dereference them.
    if (!commandLine.options) return commandLine.exitCode;
    // The first match wins: with both an export and a replay given, only the export runs.
    if (commandLine.options->simulate) return tarvokan::app::RunSimulateCommand(*commandLine.options->simulate);
    if (commandLine.options->notifications) return tarvokan::app::PrintPendingNotifications(*commandLine.options);
    if (!commandLine.options->exportSave.empty()) return tarvokan::app::ExportSaveFile(*commandLine.options);
    if (!commandLine.options->importSave.empty()) return tarvokan::app::ImportSaveFile(*commandLine.options);
    if (!commandLine.options->replay.empty()) return tarvokan::app::RunReplay(*commandLine.options);
    return tarvokan::app::RunGame(*commandLine.options);
}
