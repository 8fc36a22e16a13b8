// Sound fixtures made by the tests: WAV files byte by byte (to reach every parsing edge) and
// small Ogg Vorbis files encoded with libvorbisenc. The Ogg writer also reports how many PCM
// bytes the engine will decode from the file (as 16-bit samples).
#pragma once

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace sqtest {

// Shifting the value writes the low byte first whatever the host's own byte order: 22050, which is
// 0x5622, is appended as 22 56.
inline void PutLE16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
inline void PutLE32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// Copies exactly four characters and no closing zero, so the tag must have at least four; "fmt "
// needs its trailing space.
inline void PutTag(std::vector<uint8_t>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

struct WaveLayout {
    uint16_t formatTag = 1;
    uint16_t channels = 1;
    uint32_t rate = 22050;
    uint16_t bits = 16;
    uint16_t blockAlign = 0;  // 0: channels * bits / 8
    // Both the size written in the chunk and the number of body bytes that follow it.
    uint32_t fmtBodyBytes = 16;
    bool dataFirst = false;
    // Changes the size field alone; the sample bytes stay as given, so a file can claim more or
    // less than it holds.
    int64_t declaredDataBytes = -1;  // -1: the real length
};

// A RIFF WAVE file holding the given sample bytes.
inline std::vector<uint8_t> MakeWave(const std::vector<uint8_t>& samples,
                                     const WaveLayout& layout = {}) {
    std::vector<uint8_t> fmt;
    PutTag(fmt, "fmt ");
    PutLE32(fmt, layout.fmtBodyBytes);
    std::vector<uint8_t> body;
    PutLE16(body, layout.formatTag);
    PutLE16(body, layout.channels);
    PutLE32(body, layout.rate);
    // Integer division: 2 channels of 16 bits give 4, but 1 channel of 4 bits gives 0.
    const uint16_t align = layout.blockAlign != 0
                               ? layout.blockAlign
                               : static_cast<uint16_t>(layout.channels * layout.bits / 8);
    PutLE32(body, layout.rate * align);
    PutLE16(body, align);
    PutLE16(body, layout.bits);
    // The fields above fill 16 bytes. A size of 14 cuts off the bits field, and 18 adds two zero
    // bytes.
    body.resize(layout.fmtBodyBytes, 0);
    fmt.insert(fmt.end(), body.begin(), body.end());

    std::vector<uint8_t> data;
    PutTag(data, "data");
    PutLE32(data, layout.declaredDataBytes < 0 ? static_cast<uint32_t>(samples.size())
                                               : static_cast<uint32_t>(layout.declaredDataBytes));
    data.insert(data.end(), samples.begin(), samples.end());

    std::vector<uint8_t> out;
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field, and the 4 is the "WAVE" tag. With
    // default layout and 100 sample bytes it is 4 + 24 + 108 = 136, in a file of 144 bytes. It
    // counts the real bytes, even when the data chunk declares another length.
    PutLE32(out, static_cast<uint32_t>(4 + fmt.size() + data.size()));
    PutTag(out, "WAVE");
    const auto& a = layout.dataFirst ? data : fmt;
    const auto& b = layout.dataFirst ? fmt : data;
    out.insert(out.end(), a.begin(), a.end());
    out.insert(out.end(), b.begin(), b.end());
    return out;
}

// Interleaved 16-bit samples of a sine tone.
inline std::vector<int16_t> SineSamples(int frames, int channels, double hz, int rate,
                                        double gain = 0.5) {
    std::vector<int16_t> out(static_cast<size_t>(frames) * channels);
    for (int i = 0; i < frames; ++i) {
        // The cast drops the fraction, so the default gain peaks at 16383. A gain above 1 could
        // leave the 16-bit range.
        const double v = std::sin(2.0 * M_PI * hz * i / rate) * gain * 32767.0;
        for (int c = 0; c < channels; ++c)
            out[static_cast<size_t>(i) * channels + c] = static_cast<int16_t>(v);
    }
    return out;
}

// Encodes interleaved 16-bit samples as an Ogg Vorbis file image. Files of different serial
// numbers put one after the other make a chained file.
inline std::vector<uint8_t> EncodeOgg(const std::vector<int16_t>& samples, int channels, int rate,
                                      int serial = 12345) {
    std::vector<uint8_t> out;
    vorbis_info info;
    vorbis_info_init(&info);
    // Settings the encoder refuses give an empty result; at this point info is all there is to
    // clear.
    if (vorbis_encode_init_vbr(&info, channels, rate, 0.4f) != 0) {
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, serial);
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    // The three headers must come first and in this order. The flush below forces them out, so
    // that audio begins on a fresh page.
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    auto emit = [&out](const ogg_page& p) {
        // A page points into the stream's own memory, so its bytes are copied before the next call
        // on the stream.
        out.insert(out.end(), p.header, p.header + p.header_len);
        out.insert(out.end(), p.body, p.body + p.body_len);
    };
    while (ogg_stream_flush(&stream, &page) != 0) emit(page);

    const int frames = static_cast<int>(samples.size() / channels);
    const int chunk = 1024;
    // The turn that finds no frames left ends the input: 2500 frames go in as 1024, 1024 and 452,
    // then a fourth turn signals the end. Empty input does so on the first turn.
    for (int start = 0;; start += chunk) {
        const int n = frames - start < chunk ? frames - start : chunk;
        if (n <= 0) {
            // Writing zero frames tells the encoder that the input is over, so it releases the
            // blocks it still holds and marks the last packet.
            vorbis_analysis_wrote(&dsp, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, n);
            for (int i = 0; i < n; ++i) {
                for (int c = 0; c < channels; ++c) {
                    // Scales to the encoder's float range: -32768 becomes -1.0 and 16384 becomes
                    // 0.5.
                    buffer[c][i] =
                        samples[static_cast<size_t>(start + i) * channels + c] / 32768.0f;
                }
            }
            vorbis_analysis_wrote(&dsp, n);
        }
        // The encoder looks ahead, so one chunk may yield no block or several.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) emit(page);
            }
        }
        // Leaves after the drain above, since the end signal itself releases the last packets.
        if (n <= 0) break;
    }
    while (ogg_stream_flush(&stream, &page) != 0) emit(page);
    // The block and the encoder state go before info, which they were set up from.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

// An Ogg Vorbis tone of the given length.
inline std::vector<uint8_t> MakeOggTone(int frames, int channels, int rate, double hz = 440.0,
                                        int serial = 12345) {
    return EncodeOgg(SineSamples(frames, channels, hz, rate), channels, rate, serial);
}

}  // namespace sqtest
