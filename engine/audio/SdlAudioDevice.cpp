#include "engine/audio/SdlAudioDevice.hpp"

#include <SDL.h>

#if defined(__linux__)
#include <dlfcn.h>
#endif

#include <string>

#include "engine/core/Log.hpp"

namespace puddle {

namespace {

class SdlAudioDevice final : public AudioOutputDevice {
 public:
  explicit SdlAudioDevice(std::function<void(float*, int)> render) : render_(std::move(render)) {}
  ~SdlAudioDevice() override {
    if (device_ != 0) SDL_CloseAudioDevice(device_);  // waits for a running callback
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  bool Open(int sampleRate) {
    SDL_AudioSpec want{};
    want.freq = sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;  // about 21 ms: short enough for taps, long enough not to underrun
    want.callback = &SdlAudioDevice::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);  // no changes allowed: SDL converts
    return device_ != 0;                                         // SDL opens it paused
  }

  void SetPaused(bool paused) override {
    if (device_ != 0) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
  }

 private:
  static void Callback(void* user, Uint8* stream, int length) {
    auto* self = static_cast<SdlAudioDevice*>(user);
    self->render_(reinterpret_cast<float*>(stream), length / static_cast<int>(sizeof(float) * 2));
  }

  std::function<void(float*, int)> render_;
  SDL_AudioDeviceID device_ = 0;
};

#if defined(__linux__)
// alsa-lib prints a dozen lines to stderr when there is no sound card; the game says it once, in
// its own warning, so its messages are muted (SDL loads the same libasound, so this reaches it).
extern "C" void QuietAlsaError(const char*, int, const char*, int, const char*, ...) {}

void MuteAlsaMessages() {
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  void* lib = dlopen("libasound.so.2", RTLD_NOW | RTLD_NOLOAD);
  if (!lib) lib = dlopen("libasound.so.2", RTLD_NOW);
  if (!lib) return;
  if (auto set = reinterpret_cast<int (*)(Handler)>(dlsym(lib, "snd_lib_error_set_handler"))) set(&QuietAlsaError);
  // The library stays loaded: SDL keeps using it and the handler must stay valid.
}
#else
void MuteAlsaMessages() {}
#endif

}  // namespace

void ReleaseSdlThreadData() { SDL_TLSCleanup(); }

std::unique_ptr<AudioOutputDevice> OpenSdlAudioDevice(int sampleRate, std::function<void(float*, int)> render) {
  MuteAlsaMessages();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("No audio: the audio subsystem did not start (") + SDL_GetError() + "); the game runs silent.");
    return nullptr;
  }
  auto device = std::make_unique<SdlAudioDevice>(std::move(render));
  if (!device->Open(sampleRate)) {
    Log::Warning(std::string("No audio: no output device could be opened (") + SDL_GetError() + "); the game runs silent.");
    return nullptr;  // the destructor quits the subsystem again
  }
  return device;
}

}  // namespace puddle
