// Writes the small sound and movie fixtures of the platform tests. Run once through
// make_media_fixtures.sh; the outputs are committed, so the tests never link a codec encoder.
//   sounds/tone_mono_22050.ogg   0.2 s, mono, 22050 Hz, a 441 Hz sine at half of full scale
//   sounds/tone_stereo_44100.ogg 0.2 s, stereo, 44100 Hz, 441 Hz at half scale left, an eighth right
//   movies/colours.avi           64 x 48, 10 frames per second, 8 solid colours (MPEG-4 with B-frames,
//                                so a decoder must be drained to give the last frames)
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
}
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Ends the program at once with status 1, so callers need no error path of their own after it.
// Nothing is released or removed: an output already begun stays on disk half written.
[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "make_media_fixtures: %s\n", what.c_str());
    std::exit(1);
}

// channels x frames of floats in -1..1, written as Ogg Vorbis.
void writeOgg(const std::string& path, int rate, const std::vector<std::vector<float>>& channels) {
    // Every channel must be as long as the first, whose length drives the loop below, and at least
    // one channel must be given.
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) fail("cannot write " + path);
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, static_cast<long>(channels.size()), rate, 0.4f) != 0) fail("encoder");
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    // The serial number is stored in every Ogg page, so a constant keeps it from varying between
    // runs.
    ogg_stream_init(&stream, 20240);
    ogg_packet header, commentPacket, codePacket;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentPacket, &codePacket);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentPacket);
    ogg_stream_packetin(&stream, &codePacket);
    ogg_page page;
    // Flushing forces the three header packets out even though they do not fill a page. The sound
    // then starts on a page of its own, as Vorbis in Ogg requires.
    while (ogg_stream_flush(&stream, &page)) {
        std::fwrite(page.header, 1, page.header_len, out);
        std::fwrite(page.body, 1, page.body_len, out);
    }
    const size_t frames = channels[0].size();
    size_t done = 0;
    bool eos = false;
    // The loop ends on the end-of-stream page, not on the last sample, because the encoder still
    // holds sound back then. For 4410 frames it submits four blocks of 1024, one of 314, and then
    // a block of 0.
    while (!eos) {
        size_t n = std::min<size_t>(1024, frames - done);
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            for (size_t c = 0; c < channels.size(); ++c)
                for (size_t i = 0; i < n; ++i)
                    buffer[c][i] = channels[c][done + i];
        }
        // A count of 0 tells the encoder that the input is over. It then marks its last packet,
        // whose page sets eos; without this call the loop would never finish.
        vorbis_analysis_wrote(&dsp, static_cast<int>(n));
        done += n;
        // One submission may give no block, or several, so each stage is drained before more
        // samples go in: blocks to packets, packets to pages, pages to the file.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page)) {
                    std::fwrite(page.header, 1, page.header_len, out);
                    std::fwrite(page.body, 1, page.body_len, out);
                    if (ogg_page_eos(&page)) eos = true;
                }
            }
        }
    }
    // Cleared in the reverse order of setting up, since the block refers to the dsp state and that
    // state to the info.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    std::fclose(out);
}

// The length is cut to whole samples: 22050 Hz for 0.2 s gives 4410. At 441 Hz one wave then takes
// exactly 50 samples, or 100 at 44100 Hz.
std::vector<float> sine(int rate, double seconds, double hz, double amplitude) {
    std::vector<float> s(static_cast<size_t>(rate * seconds));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<float>(amplitude * std::sin(2.0 * M_PI * hz * static_cast<double>(i) / rate));
    return s;
}

// Sends one frame and writes whatever packets are ready. With B-frames that may be none, as the
// encoder waits for later pictures; a null frame makes it give up all it still holds.
void encodeAndWrite(AVCodecContext* codec, AVFrame* frame, AVFormatContext* format, AVStream* stream) {
    if (avcodec_send_frame(codec, frame) < 0) fail("send frame");
    AVPacket* packet = av_packet_alloc();
    while (avcodec_receive_packet(codec, packet) == 0) {
        // Timestamps leave the encoder in tenths of a second, but the muxer may have chosen
        // another unit for the stream when it wrote the header.
        av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
        packet->stream_index = stream->index;
        if (av_interleaved_write_frame(format, packet) < 0) fail("write packet");
    }
    av_packet_free(&packet);
}

void writeMovie(const std::string& path) {
    const int width = 64, height = 48;
    // Red, green, blue, white, black, yellow, cyan, magenta.
    const int colours[8][3] = {{255, 0, 0}, {0, 255, 0},   {0, 0, 255},   {255, 255, 255},
                               {0, 0, 0},   {255, 255, 0}, {0, 255, 255}, {255, 0, 255}};
    AVFormatContext* format = nullptr;
    if (avformat_alloc_output_context2(&format, nullptr, "avi", path.c_str()) < 0) fail("avi muxer");
    const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (!encoder) fail("no MPEG-4 encoder");
    AVStream* stream = avformat_new_stream(format, nullptr);
    AVCodecContext* codec = avcodec_alloc_context3(encoder);
    codec->width = width;
    codec->height = height;
    codec->pix_fmt = AV_PIX_FMT_YUV420P;
    // One tick is one frame, so the loop index serves as the timestamp: picture 3 shows at 0.3 s.
    codec->time_base = AVRational{1, 10};
    codec->framerate = AVRational{10, 1};
    codec->gop_size = 4;
    codec->max_b_frames = 2;
    codec->bit_rate = 200000;
    // Some containers want the codec headers once, outside the packets. The flag only works when
    // set before the encoder is opened.
    if (format->oformat->flags & AVFMT_GLOBALHEADER) codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(codec, encoder, nullptr) < 0) fail("open encoder");
    // Copied after opening, when the encoder has filled in its final settings and extra data.
    avcodec_parameters_from_context(stream->codecpar, codec);
    stream->time_base = codec->time_base;
    if (avio_open(&format->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) fail("cannot write " + path);
    if (avformat_write_header(format, nullptr) < 0) fail("header");

    AVFrame* frame = av_frame_alloc();
    frame->format = codec->pix_fmt;
    frame->width = width;
    frame->height = height;
    if (av_frame_get_buffer(frame, 0) < 0) fail("frame buffer");
    for (int i = 0; i < 8; ++i) {
        // The encoder may still refer to the buffer of an earlier picture. This gives the frame a
        // fresh one in that case; otherwise the new colour would overwrite a picture not yet
        // encoded.
        av_frame_make_writable(frame);
        double r = colours[i][0], g = colours[i][1], b = colours[i][2];
        // RGB to limited-range YUV, the 0.5 rounding to nearest. Red (255, 0, 0) gives y = 82, u =
        // 90, v = 240; white gives y = 235.
        auto y = static_cast<uint8_t>(16 + 0.257 * r + 0.504 * g + 0.098 * b + 0.5);
        auto u = static_cast<uint8_t>(128 - 0.148 * r - 0.291 * g + 0.439 * b + 0.5);
        auto v = static_cast<uint8_t>(128 + 0.439 * r - 0.368 * g - 0.071 * b + 0.5);
        // Rows are linesize bytes apart, which can be more than the width.
        for (int row = 0; row < height; ++row)
            for (int col = 0; col < width; ++col)
                frame->data[0][row * frame->linesize[0] + col] = y;
        // In YUV420P one u and one v value cover 2 x 2 pixels, so these planes are 32 x 24.
        for (int row = 0; row < height / 2; ++row)
            for (int col = 0; col < width / 2; ++col) {
                frame->data[1][row * frame->linesize[1] + col] = u;
                frame->data[2][row * frame->linesize[2] + col] = v;
            }
        frame->pts = i;
        encodeAndWrite(codec, frame, format, stream);
    }
    // Drains the encoder; this must come before the trailer, or the last pictures would be
    // missing.
    encodeAndWrite(codec, nullptr, format, stream);
    // The trailer still writes to the file, so the file is closed only afterwards.
    av_write_trailer(format);
    av_frame_free(&frame);
    avcodec_free_context(&codec);
    avio_closep(&format->pb);
    avformat_free_context(format);
}

} // namespace

// The sounds and movies folders must already exist under the given folder, as nothing here creates
// them.
int main(int argc, char** argv) {
    std::string dir = argc > 1 ? argv[1] : ".";
    writeOgg(dir + "/sounds/tone_mono_22050.ogg", 22050, {sine(22050, 0.2, 441.0, 0.5)});
    writeOgg(dir + "/sounds/tone_stereo_44100.ogg", 44100,
             {sine(44100, 0.2, 441.0, 0.5), sine(44100, 0.2, 441.0, 0.125)});
    writeMovie(dir + "/movies/colours.avi");
    return 0;
}
