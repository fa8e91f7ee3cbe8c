// The Windows GUI entry. The system passes the command line without the program's name.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "host/launcher.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE /*previousInstance*/, LPSTR commandLine,
                   int showCommand) {
    return veltarion::runLauncher(commandLine, instance, showCommand);
}
