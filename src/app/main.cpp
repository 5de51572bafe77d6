#include "app/CommandLine.h"
#include "app/GameApp.h"

int main(int argc, char** argv) {
    const tarvokan::app::CommandLine commandLine = tarvokan::app::ParseCommandLine(argc, argv);
    if (!commandLine.options) return commandLine.exitCode;
    if (commandLine.options->notifications) return tarvokan::app::PrintPendingNotifications(*commandLine.options);
    return tarvokan::app::RunGame(*commandLine.options);
}
