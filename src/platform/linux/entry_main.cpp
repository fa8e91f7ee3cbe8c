// The Linux program takes the same switches as the Windows one: the arguments are joined
// back into the command-line text that Windows would pass.
#include <string>

#include "host/command_line.h"
#include "host/launcher.h"

int main(int argc, char** argv) {
    const std::string commandLine = veltarion::joinCommandLine(argc, argv);
    return veltarion::runLauncher(commandLine.c_str(), nullptr, 0);
}
