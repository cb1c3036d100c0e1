/*
 * Decodes a video file with FFmpeg into RGBA pictures delivered one at a time, and its sound track
 * into one float buffer. Open prepares the container, the decoder and the pixel converter in that
 * order, each step depending on the one before, and then decodes the sound in full through a
 * second, separate opening of the file. NextFrame afterwards pulls pictures on demand, reading
 * packets only when the decoder has run dry. The FFmpeg objects are held by unique_ptr with
 * matching deleters, so an early return releases whatever was already acquired.
 */
#include "game/ads/HouseAdVideo.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <utility>

namespace {

// Closes the input file as well as freeing the context. FFmpeg's function wants the address of a
// pointer so that it can null it; here that is only the deleter's own parameter.
struct FormatCloser {
    void operator()(AVFormatContext* c) const { avformat_close_input(&c); }
};
struct CodecCloser {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameCloser {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketCloser {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct SwsCloser {
    void operator()(SwsContext* s) const { sws_freeContext(s); }
};
struct SwrCloser {
    void operator()(SwrContext* s) const { swr_free(&s); }
};

using Format = std::unique_ptr<AVFormatContext, FormatCloser>;
using Codec = std::unique_ptr<AVCodecContext, CodecCloser>;
using Frame = std::unique_ptr<AVFrame, FrameCloser>;
using Packet = std::unique_ptr<AVPacket, PacketCloser>;

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// Returns null with `error` filled when the file cannot be opened or its streams cannot be probed.
// A failed avformat_open_input frees the context itself, so ownership is taken only after it
// succeeds.
Format OpenFormat(const std::filesystem::path& file, std::string& error) {
    AVFormatContext* raw = nullptr;
    int rc = avformat_open_input(&raw, file.string().c_str(), nullptr, nullptr);
    if (rc < 0) {
        error = "cannot open " + file.filename().string() + ": " + AvError(rc);
        return nullptr;
    }
    Format format(raw);
    rc = avformat_find_stream_info(format.get(), nullptr);
    if (rc < 0) {
        error = "no streams in " + file.filename().string() + ": " + AvError(rc);
        return nullptr;
    }
    return format;
}

// `stream` receives the index of the chosen stream, which callers compare with each packet's
// stream_index; it is negative when there is no such stream.
Codec OpenCodec(AVFormatContext* format, AVMediaType type, int& stream, std::string& error) {
    const AVCodec* decoder = nullptr;
    stream = av_find_best_stream(format, type, -1, -1, &decoder, 0);
    if (stream < 0 || !decoder) {
        error = type == AVMEDIA_TYPE_VIDEO ? "no video stream" : "no sound stream";
        return nullptr;
    }
    Codec codec(avcodec_alloc_context3(decoder));
    // The decoder needs the stream's parameters, such as picture size or sample format, before it
    // is opened.
    if (!codec || avcodec_parameters_to_context(codec.get(), format->streams[stream]->codecpar) < 0) {
        error = "cannot set the decoder up";
        return nullptr;
    }
    const int rc = avcodec_open2(codec.get(), decoder, nullptr);
    if (rc < 0) {
        error = std::string("cannot open the decoder: ") + AvError(rc);
        return nullptr;
    }
    return codec;
}

// Decodes the whole sound track as interleaved float stereo at `rate` (at most `maxSeconds`).
std::vector<float> DecodeSound(const std::filesystem::path& file, int rate, double maxSeconds) {
    std::vector<float> out;
    // Stays local: a missing or unreadable sound track gives an empty result, and the video still
    // opens.
    std::string error;
    Format format = OpenFormat(file, error);
    if (!format)
        return out;
    int stream = -1;
    Codec codec = OpenCodec(format.get(), AVMEDIA_TYPE_AUDIO, stream, error);
    if (!codec)
        return out;
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    SwrContext* rawSwr = nullptr;
    if (swr_alloc_set_opts2(&rawSwr, &stereo, AV_SAMPLE_FMT_FLT, rate, &codec->ch_layout, codec->sample_fmt,
                            codec->sample_rate, 0, nullptr) < 0)
        return out;
    std::unique_ptr<SwrContext, SwrCloser> swr(rawSwr);
    if (swr_init(swr.get()) < 0)
        return out;
    // Counts floats, not sample frames, hence the factor of two for stereo: 10 seconds at 48000 Hz
    // would be 960000.
    const std::size_t limit = static_cast<std::size_t>(maxSeconds * rate) * 2;
    Packet packet(av_packet_alloc());
    Frame frame(av_frame_alloc());
    const auto drain = [&] {
        while (avcodec_receive_frame(codec.get(), frame.get()) == 0) {
            // An upper bound that includes samples the resampler still holds, so the buffer is
            // grown to it first and cut back to the converted count afterwards. With room 1100 and
            // got 1024, 2048 floats stay.
            const int room = swr_get_out_samples(swr.get(), frame->nb_samples);
            if (room <= 0)
                continue;
            const std::size_t at = out.size();
            out.resize(at + static_cast<std::size_t>(room) * 2);
            // Taken after the resize, which may have moved the buffer.
            auto* dst = reinterpret_cast<std::uint8_t*>(out.data() + at);
            const int got =
                swr_convert(swr.get(), &dst, room, const_cast<const std::uint8_t**>(frame->extended_data),
                            frame->nb_samples);
            out.resize(at + static_cast<std::size_t>(got > 0 ? got : 0) * 2);
        }
    };
    // The limit is checked between packets, so the last one can overshoot it; the resize at the
    // end trims the excess.
    while (out.size() < limit && av_read_frame(format.get(), packet.get()) >= 0) {
        if (packet->stream_index == stream && avcodec_send_packet(codec.get(), packet.get()) >= 0)
            drain();
        av_packet_unref(packet.get());
    }
    // A null packet marks the end of input and makes the decoder release the frames it still
    // buffers.
    avcodec_send_packet(codec.get(), nullptr);
    drain();
    if (out.size() > limit)
        out.resize(limit);
    return out;
}

} // namespace

// Members are destroyed in reverse order, so the decoder goes before the container it was set up
// from.
struct HouseAdVideo::Impl {
    Format format;
    Codec codec;
    int stream = -1;
    double timeBase = 0;
    std::unique_ptr<SwsContext, SwsCloser> sws;
    Packet packet{av_packet_alloc()};
    Frame frame{av_frame_alloc()};
    // Set once the decoder has been sent the end of input.
    bool flushed = false;
};

HouseAdVideo::HouseAdVideo(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because unique_ptr can delete Impl only where the type is complete.
HouseAdVideo::~HouseAdVideo() = default;

std::unique_ptr<HouseAdVideo> HouseAdVideo::Open(const std::filesystem::path& file, int sampleRate,
                                                 std::string* error) {
    // Damaged creatives are reported through `error`, not FFmpeg's own chatter on stderr.
    av_log_set_level(AV_LOG_QUIET);
    // Holds the reason of the step that failed. Later steps are skipped then, so a null converter
    // further down stands for a failure anywhere in the chain.
    std::string why;
    auto impl = std::make_unique<Impl>();
    impl->format = OpenFormat(file, why);
    if (impl->format)
        impl->codec = OpenCodec(impl->format.get(), AVMEDIA_TYPE_VIDEO, impl->stream, why);
    if (impl->codec) {
        const AVCodecContext& c = *impl->codec;
        // Checked before the converter is built, which also bounds the width * height * 4 bytes
        // that NextFrame allocates.
        if (c.width <= 0 || c.height <= 0 || c.width > MaxSide || c.height > MaxSide ||
            c.pix_fmt == AV_PIX_FMT_NONE)
            why = "the video is " + std::to_string(c.width) + "x" + std::to_string(c.height) + " pixels";
        else
            impl->sws.reset(sws_getContext(c.width, c.height, c.pix_fmt, c.width, c.height, AV_PIX_FMT_RGBA,
                                           SWS_BILINEAR, nullptr, nullptr, nullptr));
        if (why.empty() && !impl->sws)
            why = "cannot convert the video's pixels";
    }
    if (!impl->sws || !impl->packet || !impl->frame) {
        if (error)
            *error = why.empty() ? "cannot read the video" : why;
        return nullptr;
    }
    // Seconds per timestamp unit: with a time base of 1/90000, timestamp 180000 is 2.0 seconds.
    impl->timeBase = av_q2d(impl->format->streams[impl->stream]->time_base);
    std::unique_ptr<HouseAdVideo> video(new HouseAdVideo(std::move(impl)));
    // A rate of zero or less skips the sound. Decoding from its own opening of the file leaves the
    // video's read position at the start.
    if (sampleRate > 0)
        video->sound_ = DecodeSound(file, sampleRate, MaxSeconds);
    return video;
}

int HouseAdVideo::Width() const {
    return impl_->codec->width;
}

int HouseAdVideo::Height() const {
    return impl_->codec->height;
}

double HouseAdVideo::Duration() const {
    const AVFormatContext& f = *impl_->format;
    // FFmpeg counts this in microseconds, so 2500000 gives 2.5. An unknown duration is negative
    // there and becomes 0.
    return f.duration > 0 ? static_cast<double>(f.duration) / AV_TIME_BASE : 0.0;
}

// Asks the decoder first and feeds it only when it has nothing ready, since one packet need not
// yield exactly one frame. False means the end of the video or an error.
bool HouseAdVideo::NextFrame(VideoFrame& out) {
    Impl& v = *impl_;
    for (;;) {
        const int got = avcodec_receive_frame(v.codec.get(), v.frame.get());
        if (got == 0) {
            // A stream that changes size mid-way is not converted with the wrong sizes.
            if (v.frame->width != v.codec->width || v.frame->height != v.codec->height ||
                v.frame->format != v.codec->pix_fmt)
                return false;
            out.Width = v.frame->width;
            out.Height = v.frame->height;
            const std::int64_t pts = v.frame->best_effort_timestamp;
            // A frame without a timestamp leaves Time untouched, so a caller that passes the same
            // VideoFrame each time keeps the previous frame's time.
            out.Time = pts == AV_NOPTS_VALUE ? out.Time : static_cast<double>(pts) * v.timeBase;
            out.Rgba.resize(static_cast<std::size_t>(out.Width) * static_cast<std::size_t>(out.Height) * 4);
            std::uint8_t* dst[4] = {out.Rgba.data(), nullptr, nullptr, nullptr};
            // Rows are packed without padding, matching the size of Rgba: a width of 640 gives
            // 2560 bytes a row.
            int stride[4] = {out.Width * 4, 0, 0, 0};
            sws_scale(v.sws.get(), v.frame->data, v.frame->linesize, 0, out.Height, dst, stride);
            return true;
        }
        // After the flush no more input will come, so a decoder still asking for some also ends
        // the video instead of looping forever.
        if (got == AVERROR_EOF || (v.flushed && got == AVERROR(EAGAIN)))
            return false;
        // Feed the decoder the next packet of the video stream (or the end).
        for (;;) {
            // A read error is treated like the end of the file: the frames already in the decoder
            // are still delivered.
            if (av_read_frame(v.format.get(), v.packet.get()) < 0) {
                avcodec_send_packet(v.codec.get(), nullptr);
                v.flushed = true;
                break;
            }
            // Packets of other streams, such as sound, are released and skipped until one for this
            // decoder has been sent.
            const bool ours = v.packet->stream_index == v.stream;
            const int sent = ours ? avcodec_send_packet(v.codec.get(), v.packet.get()) : 0;
            av_packet_unref(v.packet.get());
            if (ours && sent < 0 && sent != AVERROR(EAGAIN))
                return false;
            if (ours)
                break;
        }
    }
}
