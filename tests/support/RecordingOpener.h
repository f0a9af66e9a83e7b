// Address openers on PATH ("xdg-open" and the ones a test adds) that record
// what they were given: the opener's name, its argument count and each
// argument in brackets, one per line, in a file that Opened() takes.
#pragma once

#include "TempFolder.h"

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

class TRecordingOpener {
public:
    explicit TRecordingOpener(TempFolder& temp)
        : mTemp(temp),
          mPath("PATH", (temp / "bin") + ":" + std::getenv("PATH")),
          mOut("VL_TEST_OPENER_OUT", temp / "opened.txt")
    {
        Write("xdg-open");
    }

    void Write(const std::string& name)
    {
        mTemp.Write("bin/" + name, "#!/bin/sh\n"
                                   "{ echo " + name + "; echo $#; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done; } "
                                   "> \"$VL_TEST_OPENER_OUT.part\"\n"
                                   "mv \"$VL_TEST_OPENER_OUT.part\" \"$VL_TEST_OPENER_OUT\"\n");
        chmod((mTemp / ("bin/" + name)).c_str(), 0755);
    }

    // What the last opener wrote, once one has; "" when nothing came within
    // the wait.
    std::string Opened(int waitMs = 10000)
    {
        const std::string path = mTemp / "opened.txt";
        for (int waited = 0; waited < waitMs && !std::filesystem::exists(path); waited += 10)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!std::filesystem::exists(path))
            return "";
        std::string text = mTemp.Read("opened.txt");
        std::filesystem::remove(path);
        return text;
    }

private:
    TempFolder& mTemp;
    ScopedEnv mPath;
    ScopedEnv mOut;
};
