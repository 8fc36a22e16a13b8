// Ogg Vorbis encoding and decoding for the asset generator, and its whole-file writer.
// Deterministic: no time stamps or random serials go into a stream.
#include "tools/assetgen/audio/vorbis_codec.h"

#include <ogg/ogg.h>
#include <vorbis/codec.h>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace assetgen {
namespace audio {

namespace {

// A page's header and body sit in separate buffers that belong to the ogg stream, so both are
// copied out, header first, before the next call on that stream can reuse them.
void AppendPage(const ogg_page& page, std::vector<uint8_t>& out) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

// Owns every libvorbis object of one encoding run, so each early return cleans up.
struct Encoder {
    vorbis_info info;
    vorbis_comment comment;
    vorbis_dsp_state dsp;
    vorbis_block block;
    ogg_stream_state stream;
    // These flags tell the destructor which parts were set up; dspReady covers both dsp and block.
    bool dspReady = false;
    bool streamReady = false;

    Encoder() {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    ~Encoder() {
        // Teardown runs in reverse order of set-up: the block refers to the dsp state and the dsp
        // state to info, so info goes last.
        if (streamReady) ogg_stream_clear(&stream);
        if (dspReady) {
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }

    // Moves every finished packet into pages; true once the last page is out.
    bool Drain(std::vector<uint8_t>& out) {
        bool ended = false;
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            // No packet is taken here because the bitrate manager collects the block and hands
            // packets out in the loop below.
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                ogg_page page;
                // A page comes out once enough data has gathered or the stream has ended; packets
                // left over stay in the stream for the next Drain.
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    AppendPage(page, out);
                    if (ogg_page_eos(&page)) ended = true;
                }
            }
        }
        return ended;
    }
};

// Borrows the vector, which must outlive the decoder; pos stays between 0 and its size.
struct MemorySource {
    const std::vector<uint8_t>* data;
    size_t pos;
};

// Follows fread: with 10 bytes left and 4096 wanted in items of size 1 it copies 10 and returns
// 10, then 0 at the end.
size_t MemRead(void* dst, size_t size, size_t count, void* src) {
    auto* m = static_cast<MemorySource*>(src);
    const size_t want = size * count;
    const size_t left = m->data->size() - m->pos;
    const size_t n = std::min(want, left);
    if (n > 0) std::memcpy(dst, m->data->data() + m->pos, n);
    m->pos += n;
    return size > 0 ? n / size : 0;
}

// Follows fseek, with base 0 for SEEK_SET. Landing exactly on the end is allowed; a target outside
// the data returns -1 and leaves pos alone.
int MemSeek(void* src, ogg_int64_t offset, int whence) {
    auto* m = static_cast<MemorySource*>(src);
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(m->pos);
    if (whence == SEEK_END) base = static_cast<ogg_int64_t>(m->data->size());
    const ogg_int64_t p = base + offset;
    if (p < 0 || p > static_cast<ogg_int64_t>(m->data->size())) return -1;
    m->pos = static_cast<size_t>(p);
    return 0;
}

long MemTell(void* src) {
    return static_cast<long>(static_cast<MemorySource*>(src)->pos);
}

}  // namespace

// Clears out first; a false result from the last step can still leave bytes in it.
bool EncodeVorbis(const Pcm& pcm, float quality, uint32_t serial, std::vector<uint8_t>& out) {
    out.clear();
    if (pcm.channels < 1 || pcm.channels > 2 || pcm.rate <= 0 || pcm.Frames() == 0) return false;
    Encoder enc;
    if (vorbis_encode_init_vbr(&enc.info, pcm.channels, pcm.rate, quality) != 0) return false;
    vorbis_comment_add_tag(&enc.comment, "ENCODER", "squadlings assetgen");
    if (vorbis_analysis_init(&enc.dsp, &enc.info) != 0) return false;
    vorbis_block_init(&enc.dsp, &enc.block);
    enc.dspReady = true;
    ogg_stream_init(&enc.stream, static_cast<int>(serial));
    enc.streamReady = true;

    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&enc.dsp, &enc.comment, &header, &comments, &codebooks);
    ogg_stream_packetin(&enc.stream, &header);
    ogg_stream_packetin(&enc.stream, &comments);
    ogg_stream_packetin(&enc.stream, &codebooks);
    ogg_page page;
    // The headers stand on pages of their own, as decoders expect.
    while (ogg_stream_flush(&enc.stream, &page) != 0) AppendPage(page, out);

    const size_t frames = pcm.Frames();
    const size_t chunk = 4096;
    for (size_t start = 0; start < frames; start += chunk) {
        const size_t n = std::min(chunk, frames - start);
        float** buf = vorbis_analysis_buffer(&enc.dsp, static_cast<int>(n));
        for (size_t i = 0; i < n; ++i) {
            for (int c = 0; c < pcm.channels; ++c) {
                // The input is interleaved, the encoder's buffer is per channel: in stereo, start
                // 4096, i 1, c 1 reads sample 4097 * 2 + 1 = 8195.
                buf[c][i] = pcm.samples[(start + i) * pcm.channels + c];
            }
        }
        vorbis_analysis_wrote(&enc.dsp, static_cast<int>(n));
        enc.Drain(out);
    }
    // Zero frames marks the end of input, which releases the last blocks and lets the final page
    // carry the end flag that Drain reports.
    vorbis_analysis_wrote(&enc.dsp, 0);
    return enc.Drain(out);
}

bool DecodeVorbis(const std::vector<uint8_t>& data, Pcm& out) {
    out.samples.clear();
    MemorySource src{&data, 0};
    // There is no close callback, since the caller keeps the data.
    ov_callbacks cb{MemRead, MemSeek, nullptr, MemTell};
    OggVorbis_File vf;
    if (ov_open_callbacks(&src, &vf, nullptr, 0, cb) != 0) return false;
    vorbis_info* vi = ov_info(&vf, -1);
    if (!vi) {
        ov_clear(&vf);
        return false;
    }
    out.channels = vi->channels;
    out.rate = static_cast<int>(vi->rate);
    char buf[16384];
    int section = 0;
    for (;;) {
        // Asks for little-endian signed 16-bit samples; the result is a byte count, 0 at the end
        // and negative on an error, which fails the whole decode.
        const long got = ov_read(&vf, buf, sizeof buf, 0, 2, 1, &section);
        if (got <= 0) {
            ov_clear(&vf);
            return got == 0 && !out.samples.empty();
        }
        for (long i = 0; i + 1 < got; i += 2) {
            // Going through uint8_t stops a low byte of 0x80 or more from sign-extending over the
            // high one. Bytes 00 C0 give -16384, so -0.5.
            const int16_t v = static_cast<int16_t>(static_cast<uint8_t>(buf[i]) |
                                                   (static_cast<uint8_t>(buf[i + 1]) << 8));
            out.samples.push_back(v / 32768.0f);
        }
    }
}

// Writes beside the target and renames at the end, so a failed write leaves an existing file at
// path as it was.
bool WriteFileWhole(const std::string& path, const std::vector<uint8_t>& bytes) {
    const std::string temp = path + ".tmp";
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return false;
    const bool wrote =
        bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Closing flushes buffered bytes and can fail itself, so it counts towards success, and it
    // runs even after a short write.
    const bool closed = std::fclose(f) == 0;
    if (!wrote || !closed || std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace audio
}  // namespace assetgen
