// The run function's steps, in order.
#include "platform/app/RunEngine.h"

#include "core/base/DebugLog.h"
#include "core/base/SystemHelpers.h"
#include "core/base/TTask.h"
#include "platform/app/CommandLine.h"
#include "platform/app/OptionalModule.h"
#include "platform/host/PortalBridge.h"
#include "platform/app/Settings.h"
#include "platform/host/TDllGameState.h"
#include "platform/host/THostChannel.h"
#include "platform/host/TGameState.h"
#include "platform/app/TPlatform.h"
#include "platform/app/TestQueries.h"
#include "platform/display/DisplayHardware.h"
#include "platform/display/DisplayPresenter.h"
#include "platform/renderer/TRenderer.h"

#include <csignal>
#include <cstdlib>

namespace {

// Runs the game from command line to shutdown. RunEngine loads an optional harness, which may
// replace the command line, builds the platform data, applies the switches, makes window, sound,
// renderer and game-state modules in turn, calls the game's main function and takes everything
// down. The harness lives in file-wide variables: the exports called after TestHook get gHarness
// as their context, and null there means it is closed, which the log forwarder and the idle task
// test before they call.
const char kHarnessFile[] = "vlHarness.so";

using TTestHookFunction = void* (*)(const char** commandLine);
using TTestQuitFunction = void (*)(void* harness);
using TTestHoldsMotionFunction = int (*)(void* harness);
using TTestFrameFunction = void (*)(void* harness, const uint32_t* pixels, int width, int height, int pitchPixels);
using TTestQueriesFunction = void (*)(void* harness, const TTestQueries* queries);
using TTestIdleFunction = void (*)(void* harness);
using TTestLogFunction = void (*)(void* harness, const char* line);

TOptionalModule gHarnessModule;
void* gHarness = nullptr;
bool gMotionHeld = false;
TTestLogFunction gHarnessLog = nullptr;

void ForwardLogLine(const char* line)
{
    if (gHarness && gHarnessLog)
        gHarnessLog(gHarness, line);
}

// The harness's idle turn, on the main thread, as long as the harness is open.
class THarnessIdleTask : public TTask {
public:
    explicit THarnessIdleTask(TTestIdleFunction idle) : mIdle(idle) {}
    bool IsReady(int kind) override { return kind == 0; }
    bool Run() override
    {
        if (!gHarness)
            return false;
        mIdle(gHarness);
        return true;
    }

private:
    TTestIdleFunction mIdle;
};

// "-wnd=" and the host channel's descriptor after it, read as hexadecimal;
// ends the process when it names no host channel.
void EnterEmbeddedMode(TPlatformData* data, const TString& commandLine)
{
    // Reading stops at the first character that is no hexadecimal digit, so "1f -x" gives 31; a
    // value with no digits gives 0, which is refused below.
    long handle = std::strtol(SwitchValue(commandLine, "-wnd=").CStr(), nullptr, 16);
    data->mExternalWindowParent = handle;
    data->mEmbedded = true;
    SetSetting("activex", "1");
    if (handle == 0 || !THostChannel::IsChannelDescriptor(handle))
        TPlatformData::EndProcess(kFatalStartExitCode);
    SetHostChannel(new THostChannel(int(handle)));
}

void StoreStartValues(TPlatformData* data, const TString& commandLine)
{
    SetSetting("installkey", data->mProgramFolder);
    SetSetting("startupdir", data->mStartupFolder);
    if (HasSwitch(commandLine, "--cheat"))
        SetSetting("cheatcode", CheatCode(commandLine));
    // Stored last, so an option with the key cheatcode is set after the value from the switch.
    for (const auto& [key, value] : ParseOptions(commandLine))
        SetSetting(key, value);
}

}  // namespace

unsigned StandardSeed(uint32_t milliseconds)
{
    // The product wraps as unsigned arithmetic does, and the remainder keeps the seed below
    // 104729: 1000 milliseconds give 8627000, and so 39222.
    return (milliseconds * 8627u) % 104729u;
}

TPlatformData* CreatePlatformData(const TString& commandLine, bool allowSecondInstance)
{
    std::srand(StandardSeed(MonotonicMilliseconds()));
    return new TPlatformData(commandLine, allowSecondInstance);
}

void LoadTestHarness(const char** commandLine)
{
    TString folder = GetProgramFolder();
    TString path = folder + kHarnessFile;
    // Open logs a refusal for a file it cannot find; asking first lets a run without a harness
    // pass with no log line.
    if (!IsFileInFolder(path, folder) || !gHarnessModule.Open(path, folder))
        return;
    auto hook = reinterpret_cast<TTestHookFunction>(gHarnessModule.Symbol("TestHook"));
    if (!hook)
        return;
    // The hook gets the address of RunEngine's pointer and can point it at another text. A null
    // result leaves the harness closed, and the steps below then do nothing with it.
    gHarness = hook(commandLine);
    auto holds = reinterpret_cast<TTestHoldsMotionFunction>(gHarnessModule.Symbol("TestHoldsMotion"));
    gMotionHeld = gHarness && holds && holds(gHarness) != 0;
    auto frame = reinterpret_cast<TTestFrameFunction>(gHarnessModule.Symbol("TestFrame"));
    // The listener keeps its own copy of the frame function but reads gHarness at each call, so
    // CloseTestHarness removes it before clearing that variable.
    if (gHarness && frame)
        DisplayHardware::Current()->SetFrameListener([frame](const PresentedFrame& presented) {
            frame(gHarness, presented.pixels, presented.width, presented.height, presented.pitchPixels);
        });
    auto queries = reinterpret_cast<TTestQueriesFunction>(gHarnessModule.Symbol("TestQueries"));
    if (gHarness && queries)
        queries(gHarness, GetTestQueries());
    gHarnessLog = reinterpret_cast<TTestLogFunction>(gHarnessModule.Symbol("TestLog"));
    if (gHarness && gHarnessLog)
        SetDebugLogListener(ForwardLogLine);
}

void StartTestHarnessIdle(TPlatform* platform)
{
    // Kept apart from LoadTestHarness because the task needs a platform, which is made only later.
    auto idle = reinterpret_cast<TTestIdleFunction>(gHarnessModule.Symbol("TestIdle"));
    if (gHarness && idle)
        platform->AddTask(new THarnessIdleTask(idle));
}

bool IsAmbientMotionHeld()
{
    return gMotionHeld;
}

void CloseTestHarness()
{
    gMotionHeld = false;
    // Both listeners go before TestQuit is called, so no frame or log line reaches a harness that
    // is shutting down. The module itself stays loaded, as only the variables are reset.
    if (gHarness)
        DisplayHardware::Current()->SetFrameListener(nullptr);
    if (gHarnessLog)
        SetDebugLogListener(nullptr);
    gHarnessLog = nullptr;
    auto quit = reinterpret_cast<TTestQuitFunction>(gHarnessModule.Symbol("TestQuit"));
    if (gHarness && quit)
        quit(gHarness);
    gHarness = nullptr;
}

void CallGameMain(TPlatform* platform, TGameMainFunction gameMain)
{
    gameMain(platform, platform);
}

void DeletePlatform(TPlatform* platform)
{
    delete platform;
}

void RunEngine(const char* givenCommandLine, TGameMainFunction gameMain, bool allowSecondInstance)
{
    // A write to a socket or pipe whose reader has gone (the first instance,
    // a host, the window system) fails with EPIPE, which every writer
    // handles, instead of ending the game.
    std::signal(SIGPIPE, SIG_IGN);
    // Null becomes an empty text, so the hook is given a valid string.
    const char* commandLinePointer = givenCommandLine ? givenCommandLine : "";
    LoadTestHarness(&commandLinePointer);
    // Built only after LoadTestHarness, which may have moved the pointer.
    const TString commandLine = commandLinePointer;

    // Decided before the platform data is made, since its constructor takes the flag.
    if (HasSwitch(commandLine, "-wnd=") || HasSwitch(commandLine, "--multiple"))
        allowSecondInstance = true;
    TPlatformData* data = CreatePlatformData(commandLine, allowSecondInstance);
    if (HasSwitch(commandLine, "-wnd="))
        EnterEmbeddedMode(data, commandLine);
    if (HasSwitch(commandLine, "-kiv"))
        InstallKivHandler();
    if (HasSwitch(commandLine, "-taskel"))
        InstallTaskelHandler();
    if (HasSwitch(commandLine, "--axtest"))
        data->mEmbedded = data->mTestMode = true;
    data->SetWorkingFolders(data->GetGameName());
    // The -wnd= and --axtest switches must be handled before this, as both set mEmbedded. An
    // embedded run sets up the log only when it is a hosted page.
    if (!data->mEmbedded || data->IsHostedPage())
        ConfigureDebugLog(data->mUserDataFolder.CStr());
    data->ReportUserDataFolder();

    auto* platform = new TPlatform(data);
    StartTestHarnessIdle(platform);
    platform->CreateWindow();
    if (data->mTestMode)
        SetSetting("activex", "1");
    platform->CreateSoundManager();
    // Called for its effect: it builds the renderer around the main window, so it has to follow
    // CreateWindow.
    TRenderer::GetInstance();
    StoreStartValues(data, commandLine);
    if (data->IsHostedPage())
        InstallKivHandler();
    // Handlers are registered before the first SetState calls below.
    LoadGameStateModules(data->mAssetsFolder);

    TGameState* state = TGameState::GetInstance();
    state->SetState("cmdline", commandLine);
    state->SetState("commondatadir", data->mCommonDataFolder);
    state->SetState("userdatadir", data->mUserDataFolder);

    CallGameMain(platform, gameMain);
    // The harness closes first, so TestQuit runs while the platform still exists.
    CloseTestHarness();
    DeletePlatform(platform);
}
