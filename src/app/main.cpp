#include <csignal>

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "app/Simulator.h"
#include "app/SaveTransferCommand.h"
#include "app/SessionTape.h"

namespace {

// A reader gone from a pipe (`tarvokan --list-widgets | head`) or a file-size limit makes a write fail,
// to be reported like a full disk, rather than kill the game before its quit save.
void IgnoreWriteSignals() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
    sigaction(SIGXFSZ, &ignore, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    IgnoreWriteSignals();
    const tarvokan::app::CommandLine commandLine = tarvokan::app::ParseCommandLine(argc, argv);
    if (!commandLine.options) return commandLine.exitCode;
    if (commandLine.options->simulate) return tarvokan::app::RunSimulateCommand(*commandLine.options->simulate);
    if (commandLine.options->notifications) return tarvokan::app::PrintPendingNotifications(*commandLine.options);
    if (!commandLine.options->exportSave.empty()) return tarvokan::app::ExportSaveFile(*commandLine.options);
    if (!commandLine.options->importSave.empty()) return tarvokan::app::ImportSaveFile(*commandLine.options);
    if (!commandLine.options->replay.empty()) return tarvokan::app::RunReplay(*commandLine.options);
    return tarvokan::app::RunGame(*commandLine.options);
}
