// The movie host and the built-in one without a player.
#include "platform/movie/TMovieControl.h"

namespace {

// A control that reports no player: it exists, but every call fails, so its
// version reads 0 and no movie is ever loaded.
class TNoPlayerControl : public TMovieControl {
public:
    bool Exists() override { return true; }
    bool PutProperty(const std::u16string&, const TMovieValue&) override { return false; }
    bool GetProperty(const std::u16string&, TMovieValue*) override { return false; }
    bool CallMethod(const std::u16string&, const std::vector<std::u16string>&, TMovieValue*) override
    {
        return false;
    }
    void BlockRightButton() override {}
};

class TNoPlayerHost : public TMovieHost {
public:
    std::unique_ptr<TMovieControl> CreateControl(const TString&, const TRect&, bool) override
    {
        return std::make_unique<TNoPlayerControl>();
    }

protected:
    bool Start() override { return true; }
};

TNoPlayerHost gNoPlayerHost;
TMovieHost* gHost = nullptr;

}  // namespace

bool TMovieHost::EnsureStarted()
{
    if (!mTried) {
        mTried = true;
        mStarted = Start();
    }
    return mStarted;
}

TMovieHost& GetMovieHost()
{
    return gHost ? *gHost : gNoPlayerHost;
}

void SetMovieHost(TMovieHost* host)
{
    gHost = host;
}
