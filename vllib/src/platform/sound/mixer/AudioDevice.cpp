// The mixer device.
#include "platform/sound/mixer/AudioDevice.h"

#include "platform/sound/mixer/AudioBuffer.h"
#include "platform/sound/mixer/AudioHardware.h"
#include "platform/sound/mixer/AudioOutput.h"
#include "platform/sound/mixer/Mixer.h"

namespace {

bool IsPlayableFormat(const AudioFormat& format)
{
    return format.bits == 16 && (format.channels == 1 || format.channels == 2) && format.rate >= kMinBufferRate &&
           format.rate <= kMaxBufferRate;
}

}  // namespace

AudioDevice::AudioDevice(std::shared_ptr<AudioHardware> hardware)
    : mHardware(std::move(hardware)), mMixer(std::make_shared<Mixer>())
{
    // The mixer must exist before the output starts, which the member order ensures: mMixer is
    // initialized ahead of this body.
    mOutput = mHardware->StartOutput(mMixer);
}

AudioDevice::~AudioDevice()
{
    // Buffers share ownership of the mixer, so it can outlive the device; the output is told to
    // stop with it here.
    mOutput->Stop(mMixer.get());
}

MixerResult AudioDevice::Create(std::shared_ptr<AudioDevice>* device, std::shared_ptr<AudioHardware> hardware)
{
    if (!device)
        return kErrMixerInvalidParam;
    if (!hardware)
        hardware = AudioHardware::Current();
    // Taken before construction, so on a fault no output is started and the caller's pointer is
    // unchanged.
    if (MixerResult fault = hardware->Faults().Take(MixerCall::kCreateDevice))
        return fault;
    // The constructor is private, which rules out make_shared.
    device->reset(new AudioDevice(std::move(hardware)));
    return kMixerOk;
}

MixerResult AudioDevice::SetCooperativeLevel(const void*, int level)
{
    if (MixerResult fault = mHardware->Faults().Take(MixerCall::kSetCooperativeLevel))
        return fault;
    return level == kCoopNormal || level == kCoopPriority ? kMixerOk : kErrMixerInvalidParam;
}

MixerResult AudioDevice::CreateBuffer(const AudioBufferDesc& desc, std::shared_ptr<AudioBuffer>* buffer)
{
    if (!buffer)
        return kErrMixerInvalidParam;
    const bool primary = (desc.flags & kBufferPrimary) != 0;
    // A primary buffer passes two fault checks, this one first and then the general one below.
    if (primary)
        if (MixerResult fault = mHardware->Faults().Take(MixerCall::kCreatePrimary))
            return fault;
    if (MixerResult fault = mHardware->Faults().Take(MixerCall::kCreateBuffer))
        return fault;
    if (primary && desc.bytes != 0)
        return kErrMixerInvalidParam;
    if (!primary) {
        if (!IsPlayableFormat(desc.format))
            return kErrMixerBadFormat;
        // Stereo needs a multiple of 4 bytes, so 1002 is refused. The limits also guarantee at
        // least one frame, which AudioBuffer relies on when it takes positions modulo the frame
        // count.
        if (desc.bytes < kMinBufferBytes || desc.bytes > kMaxBufferBytes || desc.bytes % desc.format.BlockAlign() != 0)
            return kErrMixerInvalidParam;
    }
    AudioBufferDesc made = desc;
    // Whatever format the caller passed is replaced by the default mix format.
    if (primary)
        made.format = AudioFormat{};
    *buffer = std::make_shared<AudioBuffer>(mMixer, mHardware, made);
    return kMixerOk;
}

const char* AudioDevice::OutputName() const
{
    return mOutput->Name();
}
