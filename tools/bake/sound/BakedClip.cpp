#include "tools/bake/sound/BakedClip.hpp"

#include <cstdint>
#include <system_error>

#include "tools/bake/common/Address.hpp"
#include "tools/bake/common/BakeError.hpp"
#include "tools/bake/common/Files.hpp"
#include "tools/bake/sound/OggVorbis.hpp"

namespace slime::bake {

namespace fs = std::filesystem;

namespace {

// Music is heard for minutes over good speakers; effects and voices are short, with sharp
// attacks that want a little more.
constexpr float kMusicQuality = 0.4f;
constexpr float kOtherQuality = 0.7f;

// The stream's serial number from the address, so that a bake gives the same bytes every time.
std::uint32_t SerialOf(const std::string& address) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : address) h = (h ^ c) * 16777619u;
    return h;
}

}  // namespace

fs::path WriteBakedClip(const fs::path& outDir, const std::string& address, const AudioClip& clip, ClipKind kind) {
    const fs::path wav = AddressPath(outDir, address, ".wav");
    const fs::path ogg = AddressPath(outDir, address, ".ogg");
    const std::vector<std::uint8_t> encoded =
        EncodeOggVorbis(clip, kind == ClipKind::Music ? kMusicQuality : kOtherQuality, SerialOf(address));
    const std::vector<std::uint8_t> plain = SerializeWav(clip);
    const bool useOgg = kind == ClipKind::Music || encoded.size() * 2 <= plain.size();
    const std::vector<std::uint8_t>& bytes = useOgg ? encoded : plain;
    const fs::path& path = useOgg ? ogg : wav;
    WriteFileAtomically(path, bytes.data(), bytes.size());
    std::error_code ignored;
    fs::remove(useOgg ? wav : ogg, ignored);
    return path;
}

fs::path FindBakedClip(const fs::path& dir, const std::string& address) {
    for (const char* extension : {".ogg", ".wav"}) {
        const fs::path p = AddressPath(dir, address, extension);
        if (fs::exists(p)) return p;
    }
    return {};
}

bool IsBakedClipFile(const fs::path& path) { return path.extension() == ".ogg" || path.extension() == ".wav"; }

AudioClip ReadBakedClip(const fs::path& path) {
    if (path.extension() == ".ogg") return DecodeOggVorbis(ReadBinaryFile(path), path.string());
    return ReadWav(path);
}

}  // namespace slime::bake
