// The game's program: the settings the engine needs first, then the
// engine's run function with the game's main function.
#include "platform/app/CommandLine.h"
#include "platform/app/RunEngine.h"
#include "shell/GameMain.h"
#include "shell/GameStartup.h"

int main(int argc, char** argv)
{
    PreInitGame();
    // A second instance is refused unless the command line allows it
    // ("--multiple", "-wnd=").
    RunEngine(JoinCommandLine(argc, argv).CStr(), GameMain, false);
    return 0;
}
