// The logo movie played at start-up: a few seconds of drawn frames in an AVI file (MPEG-4 part 2).
#include "Generator.h"
#include "Paint.h"

#include <cairo.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <cmath>

namespace datagen {

namespace {

// 75 frames at 25 per second make a movie of 3 seconds.
constexpr int kWidth = 800, kHeight = 600, kFps = 25, kFrames = 75;

void drawMovieFrame(cairo_t* cr, int index) {
    // Dividing by kFrames - 1 lets t reach both ends: 0 at index 0, exactly 1 at index 74.
    const double t = double(index) / (kFrames - 1);
    cairo_rectangle(cr, 0, 0, kWidth, kHeight);
    verticalGradient(cr, 0, kHeight, Rgb{0.1, 0.05, 0.18}, Rgb{0.3, 0.12, 0.35});
    cairo_fill(cr);
    // A plum that grows in, turns, and settles; rings spread behind it.
    const double grow = std::min(1.0, t * 2.2);
    // The four radii stay 150 apart and wrap at 600, with opacity falling to nothing as a ring
    // nears the wrap, so its jump back to the centre doesn't show. At t = 0.5 they are 300, 450, 0
    // and 150; ellipsePath adds no path for the 0.
    for (int ring = 0; ring < 4; ++ring) {
        const double r = std::fmod(t * 600 + ring * 150, 600);
        ellipsePath(cr, kWidth / 2.0, 260, r, r);
        cairo_set_line_width(cr, 6);
        setColour(cr, Rgb{0.8, 0.5, 0.9}, 0.35 * (1 - r / 600));
        cairo_stroke(cr);
    }
    cairo_save(cr);
    cairo_translate(cr, kWidth / 2.0, 260);
    cairo_rotate(cr, (1 - grow) * 2.5);
    cairo_scale(cr, grow, grow);
    for (int i = 0; i < 5; ++i) {
        ellipsePath(cr, 0, 0, 110 - i * 18, 125 - i * 18);
        setColour(cr, mix(Rgb{0.45, 0.15, 0.5}, Rgb{0.85, 0.55, 0.95}, i / 5.0));
        cairo_fill(cr);
    }
    ellipsePath(cr, 25, -135, 38, 16);
    fillOutline(cr, Rgb{0.3, 0.7, 0.3}, 4);
    cairo_restore(cr);
    if (t > 0.45) {
        const double alpha = std::min(1.0, (t - 0.45) * 4);
        cairo_push_group(cr);
        drawText(cr, "PLUMORA", kWidth / 2.0, 480, 600, 90, kWhite, true, &kInk);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, alpha);
    }
}

// Encodes into a ".part" file beside the output and renames it only after the trailer is written,
// so a failed run never leaves a half-written movie under the final name. On failure `error` is
// filled and false returned.
bool encodeMovie(const fs::path& output, std::string& error) {
    fs::path temporary = output;
    temporary += ".part";
    AVFormatContext* format = nullptr;
    if (avformat_alloc_output_context2(&format, nullptr, "avi", temporary.c_str()) < 0 || !format) {
        error = "no AVI muxer";
        return false;
    }
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (!codec) codec = avcodec_find_encoder(AV_CODEC_ID_MJPEG);
    // Without a codec, stream and encoder stay null; the single check below catches that along
    // with failed allocations, and the common clean-up at the end copes with nulls.
    AVStream* stream = codec ? avformat_new_stream(format, nullptr) : nullptr;
    AVCodecContext* encoder = codec ? avcodec_alloc_context3(codec) : nullptr;
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    SwsContext* scale = nullptr;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    bool ok = codec && stream && encoder && frame && packet;
    if (ok) {
        encoder->width = kWidth;
        encoder->height = kHeight;
        encoder->time_base = AVRational{1, kFps};
        encoder->framerate = AVRational{kFps, 1};
        // MJPEG takes full-range YUV, hence the separate J format.
        encoder->pix_fmt = codec->id == AV_CODEC_ID_MJPEG ? AV_PIX_FMT_YUVJ420P : AV_PIX_FMT_YUV420P;
        encoder->gop_size = 12;
        encoder->bit_rate = 2000000;
        // Must be set before the encoder is opened, since that is when it decides whether its
        // headers go into the extradata. The stream parameters are copied after opening for the
        // same reason.
        if (format->oformat->flags & AVFMT_GLOBALHEADER) encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        ok = avcodec_open2(encoder, codec, nullptr) >= 0 &&
             avcodec_parameters_from_context(stream->codecpar, encoder) >= 0;
        stream->time_base = encoder->time_base;
    }
    if (ok) {
        // Format and size must be known before av_frame_get_buffer can allocate the planes.
        frame->format = encoder->pix_fmt;
        frame->width = kWidth;
        frame->height = kHeight;
        ok = av_frame_get_buffer(frame, 0) >= 0 &&
             avio_open(&format->pb, temporary.c_str(), AVIO_FLAG_WRITE) >= 0 &&
             avformat_write_header(format, nullptr) >= 0;
        // Cairo's ARGB32 is a native-endian 32-bit word, which on a little-endian machine lies in
        // memory as B, G, R, A. The sizes match, so only the pixel format is converted.
        scale = sws_getContext(kWidth, kHeight, AV_PIX_FMT_BGRA, kWidth, kHeight, encoder->pix_fmt,
                               SWS_BILINEAR, nullptr, nullptr, nullptr);
        ok = ok && scale;
    }
    // Hands the encoder one frame, or null to flush it, then writes whatever packets are ready.
    // One frame may yield no packet yet, so a negative receive result merely ends the loop.
    auto drain = [&](bool flushing) {
        if (avcodec_send_frame(encoder, flushing ? nullptr : frame) < 0) return false;
        while (avcodec_receive_packet(encoder, packet) >= 0) {
            // The muxer may choose another time base when the header is written, so timestamps are
            // converted from the encoder's.
            av_packet_rescale_ts(packet, encoder->time_base, stream->time_base);
            packet->stream_index = stream->index;
            if (av_interleaved_write_frame(format, packet) < 0) return false;
        }
        return true;
    };
    for (int i = 0; ok && i < kFrames; ++i) {
        drawMovieFrame(cr, i);
        // Cairo may hold back drawing; the pixels can be read directly only after a flush.
        cairo_surface_flush(surface);
        // The encoder may still hold a reference to the previous picture's buffer, which must not
        // be overwritten.
        ok = av_frame_make_writable(frame) >= 0;
        const uint8_t* source[1] = {cairo_image_surface_get_data(surface)};
        const int stride[1] = {cairo_image_surface_get_stride(surface)};
        sws_scale(scale, source, stride, 0, kHeight, frame->data, frame->linesize);
        // Counted in units of the encoder's time base, 1/25 s: frame 50 is shown at 2 s.
        frame->pts = i;
        ok = ok && drain(false);
    }
    // Packets held inside the encoder have to come out before the trailer closes the file.
    ok = ok && drain(true) && av_write_trailer(format) >= 0;
    // The file is closed before the format context that holds its handle is freed, and before the
    // rename.
    if (format && format->pb) avio_closep(&format->pb);
    sws_freeContext(scale);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&encoder);
    avformat_free_context(format);
    std::error_code ec;
    if (ok) fs::rename(temporary, output, ec);
    if (!ok || ec) {
        fs::remove(temporary, ec);
        error = "cannot encode " + output.string();
        return false;
    }
    return true;
}

} // namespace

// The up-to-date check runs now, the encoding when the job is run. The job holds `context` by
// reference, so the context must outlive the job list; the path is copied.
void addMovieJob(Context& context, JobList& jobs) {
    const fs::path output = context.out / "gfx" / "vlogo.avi";
    if (upToDate(output, context.toolTime)) {
        ++context.skipped;
        return;
    }
    jobs.push_back([&context, output] {
        std::string error;
        if (!prepareFolder(output, context.problems)) return;
        if (encodeMovie(output, error))
            ++context.written;
        else
            context.problems.report(error);
    });
}

} // namespace datagen
