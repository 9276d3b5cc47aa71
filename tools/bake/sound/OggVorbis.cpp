/*
 * Turns clips into Ogg Vorbis bytes and back, wholly in memory. Encoding feeds samples in chunks
 * to libvorbis, which hands back blocks; these become packets, the Ogg stream gathers packets into
 * pages, and AppendPage copies the pages out. Encoder owns the library state for one such run and
 * releases it however the run ends. Decoding goes the other way: libvorbisfile pulls bytes through
 * the three MemoryReader callbacks, and its per-channel floats are interleaved into a clip. Both
 * directions accept one or two channels and throw BakeError otherwise.
 */
#include "tools/bake/sound/OggVorbis.hpp"

#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "tools/bake/common/BakeError.hpp"

namespace slime::bake {

namespace {

// Header and body are separate buffers that belong to the Ogg stream, so they are copied out
// before the next call on it.
void AppendPage(std::vector<std::uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

// The states start zeroed because the destructor also runs when setup stops early, before some of
// them were initialised.
struct Encoder {
    vorbis_info info{};
    vorbis_comment comment{};
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    ogg_stream_state stream{};
    // Stays false if the encoder setup is refused, so that the destructor leaves the block and dsp
    // alone.
    bool dspReady = false;

    // Goes from dependent to dependency: the block refers to the dsp and the dsp to the info, so
    // the info is cleared last.
    ~Encoder() {
        ogg_stream_clear(&stream);
        if (dspReady) {
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }

    // Hands every finished block to the stream and its full pages to `out`.
    void Drain(std::vector<std::uint8_t>& out) {
        ogg_packet packet;
        ogg_page page;
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            // No packet is taken here: the block goes through the bitrate manager, and the packets
            // are fetched from that in the loop below.
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page)) AppendPage(out, page);
            }
        }
    }
};

// Borrows the bytes, which must outlive it. pos stays within 0 .. size, and ReadMemory's
// subtraction relies on that.
struct MemoryReader {
    const std::vector<std::uint8_t>* bytes;
    size_t pos = 0;
};

// Behaves like fread: a read past the end is cut to what is left, and 0 tells libvorbisfile that
// the data is over.
size_t ReadMemory(void* dst, size_t size, size_t count, void* user) {
    auto* r = static_cast<MemoryReader*>(user);
    if (size == 0) return 0;
    const size_t n = std::min(size * count, r->bytes->size() - r->pos);
    std::memcpy(dst, r->bytes->data() + r->pos, n);
    r->pos += n;
    return n / size;
}

// The end itself is a valid target, since libvorbisfile seeks there and asks TellMemory for the
// position to learn the length. A target outside the data returns -1 and leaves pos as it was.
int SeekMemory(void* user, ogg_int64_t offset, int whence) {
    auto* r = static_cast<MemoryReader*>(user);
    const ogg_int64_t base = whence == SEEK_SET   ? 0
                             : whence == SEEK_CUR ? static_cast<ogg_int64_t>(r->pos)
                                                  : static_cast<ogg_int64_t>(r->bytes->size());
    const ogg_int64_t target = base + offset;
    if (target < 0 || target > static_cast<ogg_int64_t>(r->bytes->size())) return -1;
    r->pos = static_cast<size_t>(target);
    return 0;
}

long TellMemory(void* user) { return static_cast<long>(static_cast<MemoryReader*>(user)->pos); }

}  // namespace

std::vector<std::uint8_t> EncodeOggVorbis(const AudioClip& clip, float quality, std::uint32_t serial) {
    if (clip.channels < 1 || clip.channels > 2 || clip.Frames() == 0)
        throw BakeError("only non-empty mono or stereo clips are encoded");
    Encoder e;
    vorbis_info_init(&e.info);
    if (vorbis_encode_init_vbr(&e.info, clip.channels, clip.sampleRate, quality) != 0) {
        throw BakeError("libvorbisenc refuses " + std::to_string(clip.channels) + " channel(s) at " +
                        std::to_string(clip.sampleRate) + " Hz");
    }
    vorbis_comment_init(&e.comment);
    vorbis_comment_add_tag(&e.comment, "ENCODER", "slime-bake");
    vorbis_analysis_init(&e.dsp, &e.info);
    vorbis_block_init(&e.dsp, &e.block);
    e.dspReady = true;
    // The mask keeps the serial non-negative as an int; serials that differ only in the top bit
    // become the same.
    ogg_stream_init(&e.stream, static_cast<int>(serial & 0x7fffffff));

    std::vector<std::uint8_t> out;
    ogg_packet id, comments, books;
    vorbis_analysis_headerout(&e.dsp, &e.comment, &id, &comments, &books);
    // Vorbis requires these three headers in this order, ahead of any audio.
    ogg_stream_packetin(&e.stream, &id);
    ogg_stream_packetin(&e.stream, &comments);
    ogg_stream_packetin(&e.stream, &books);
    ogg_page page;
    while (ogg_stream_flush(&e.stream, &page)) AppendPage(out, page);  // audio starts on a page of its own

    constexpr size_t kChunk = 4096;
    const size_t frames = clip.Frames();
    for (size_t start = 0; start < frames; start += kChunk) {
        const size_t n = std::min(kChunk, frames - start);
        float** buffer = vorbis_analysis_buffer(&e.dsp, static_cast<int>(n));
        for (size_t i = 0; i < n; ++i) {
            // The clip is interleaved, while libvorbis wants one array per channel: stereo frame 5
            // comes from samples 10 and 11.
            for (int c = 0; c < clip.channels; ++c) buffer[c][i] = clip.samples[(start + i) * clip.channels + c];
        }
        vorbis_analysis_wrote(&e.dsp, static_cast<int>(n));
        e.Drain(out);
    }
    vorbis_analysis_wrote(&e.dsp, 0);  // end of stream
    // The end mark releases the last blocks; the flush after it then writes the page that was not
    // yet full.
    e.Drain(out);
    while (ogg_stream_flush(&e.stream, &page)) AppendPage(out, page);
    return out;
}

AudioClip DecodeOggVorbis(const std::vector<std::uint8_t>& bytes, const std::string& origin) {
    // The open file keeps a pointer to this reader, so it has to live as long as `file`.
    MemoryReader reader{&bytes};
    OggVorbis_File file;
    if (ov_open_callbacks(&reader, &file, nullptr, 0, ov_callbacks{ReadMemory, SeekMemory, nullptr, TellMemory}) < 0) {
        throw BakeError(origin + ": not an Ogg Vorbis stream");
    }
    // Set up only after a successful open, as a failed one leaves nothing to clear; from here each
    // throw closes the file.
    std::unique_ptr<OggVorbis_File, int (*)(OggVorbis_File*)> guard(&file, ov_clear);
    const vorbis_info* info = ov_info(&file, -1);
    if (!info || info->channels < 1 || info->channels > 2) throw BakeError(origin + ": only mono or stereo Vorbis is read");
    AudioClip clip;
    clip.channels = info->channels;
    clip.sampleRate = static_cast<int>(info->rate);
    for (int section = 0;;) {
        float** pcm = nullptr;
        // n counts frames, not samples, and pcm points to the library's own buffers, which the
        // next read reuses.
        const long n = ov_read_float(&file, &pcm, 4096, &section);
        if (n == 0) break;
        if (n < 0) throw BakeError(origin + ": damaged Vorbis data");
        for (long i = 0; i < n; ++i) {
            for (int c = 0; c < clip.channels; ++c) clip.samples.push_back(pcm[c][i]);
        }
    }
    return clip;
}

}  // namespace slime::bake
