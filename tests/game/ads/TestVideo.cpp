/*
 * Encodes a synthetic clip into the container that the file name asks for, so tests need no stored
 * media. WriteTestVideo opens the video encoder and, if wanted, the sound encoder, gives each a
 * stream, writes the header, then feeds frames in and passes the resulting packets through Drain
 * to the muxer. The order matters: streams must exist before the header, the header before the
 * packets, and the trailer comes after both encoders are flushed. Closer releases the FFmpeg
 * objects on early returns as well.
 */
#include "tests/game/ads/TestVideo.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
}

#include <cmath>
#include <memory>

namespace {

// One deleter for the four FFmpeg types held in unique_ptr; the pointer type picks the overload.
struct Closer {
    void operator()(AVFormatContext* f) const {
        // Freeing the context does not close its file, so that is done first. Formats flagged
        // NOFILE have no file opened here. If the function returned before avio_open, pb is still
        // null and closing it does nothing.
        if (f && !(f->oformat->flags & AVFMT_NOFILE))
            avio_closep(&f->pb);
        avformat_free_context(f);
    }
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
    void operator()(AVFrame* f) const { av_frame_free(&f); }
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};

// Moves the packets the encoder has ready into the container, and must be called after each frame
// sent. The packet is reused between rounds because the interleaved write takes over its contents
// and leaves it blank.
bool Drain(AVFormatContext* out, AVCodecContext* codec, AVStream* stream, AVPacket* packet) {
    for (;;) {
        const int rc = avcodec_receive_packet(codec, packet);
        // Neither code is an error: EAGAIN means the encoder wants another frame, EOF that a flush
        // has delivered its last packet.
        if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF)
            return true;
        if (rc < 0)
            return false;
        // Each picture lasts one frame: MP4's edit list would otherwise cut the last one.
        if (packet->duration <= 0 && codec->codec_type == AVMEDIA_TYPE_VIDEO)
            packet->duration = 1;
        // The muxer may replace the stream's time base when the header is written, so times are
        // converted here. With an encoder base of 1/10 and a stream base of 1/10240, frame 3 gets
        // the time 3072.
        av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
        packet->stream_index = stream->index;
        if (av_interleaved_write_frame(out, packet) < 0)
            return false;
    }
}

} // namespace

bool WriteTestVideo(const std::filesystem::path& file, const TestVideoSpec& spec, std::string& error) {
    // This setting holds for the whole process, so FFmpeg stays quiet for later tests too.
    av_log_set_level(AV_LOG_QUIET);
    AVFormatContext* raw = nullptr;
    // The container is guessed from the file extension, so the name must suit the encoders in the
    // spec.
    if (avformat_alloc_output_context2(&raw, nullptr, nullptr, file.string().c_str()) < 0 || !raw) {
        error = "no container for " + file.string();
        return false;
    }
    std::unique_ptr<AVFormatContext, Closer> out(raw);
    const AVCodec* venc = avcodec_find_encoder_by_name(spec.videoEncoder.c_str());
    if (!venc) {
        error = "no encoder " + spec.videoEncoder;
        return false;
    }
    std::unique_ptr<AVCodecContext, Closer> video(avcodec_alloc_context3(venc));
    video->width = spec.width;
    video->height = spec.height;
    video->pix_fmt = AV_PIX_FMT_YUV420P;
    // One tick is one frame, which lets the frame number serve directly as its timestamp.
    video->time_base = AVRational{1, spec.fps};
    video->framerate = AVRational{spec.fps, 1};
    video->gop_size = 5;
    video->bit_rate = 400000;
    // Containers such as MP4 keep the codec headers in their own header instead of in the packets.
    // The encoder has to know this before it is opened.
    if (out->oformat->flags & AVFMT_GLOBALHEADER)
        video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(video.get(), venc, nullptr) < 0) {
        error = "cannot open " + spec.videoEncoder;
        return false;
    }
    AVStream* vstream = avformat_new_stream(out.get(), nullptr);
    // Copied after opening, since opening the encoder is what fills in its header data.
    avcodec_parameters_from_context(vstream->codecpar, video.get());
    vstream->time_base = video->time_base;

    std::unique_ptr<AVCodecContext, Closer> audio;
    AVStream* astream = nullptr;
    if (!spec.audioEncoder.empty()) {
        const AVCodec* aenc = avcodec_find_encoder_by_name(spec.audioEncoder.c_str());
        if (!aenc) {
            error = "no encoder " + spec.audioEncoder;
            return false;
        }
        audio.reset(avcodec_alloc_context3(aenc));
        // The Opus encoder does not accept 44100 Hz, so it gets 48000.
        audio->sample_rate = spec.audioEncoder == "libopus" ? 48000 : 44100;
        // Takes the first format the encoder lists. The sample loop below writes 16-bit
        // interleaved, planar float or interleaved float accordingly.
        audio->sample_fmt = aenc->sample_fmts ? aenc->sample_fmts[0] : AV_SAMPLE_FMT_FLTP;
        AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
        av_channel_layout_copy(&audio->ch_layout, &stereo);
        audio->bit_rate = 96000;
        audio->time_base = AVRational{1, audio->sample_rate};
        if (out->oformat->flags & AVFMT_GLOBALHEADER)
            audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (avcodec_open2(audio.get(), aenc, nullptr) < 0) {
            error = "cannot open " + spec.audioEncoder;
            return false;
        }
        astream = avformat_new_stream(out.get(), nullptr);
        avcodec_parameters_from_context(astream->codecpar, audio.get());
        astream->time_base = audio->time_base;
    }
    if (!(out->oformat->flags & AVFMT_NOFILE) &&
        avio_open(&out->pb, file.string().c_str(), AVIO_FLAG_WRITE) < 0) {
        error = "cannot write " + file.string();
        return false;
    }
    if (avformat_write_header(out.get(), nullptr) < 0) {
        error = "cannot write the header";
        return false;
    }
    std::unique_ptr<AVPacket, Closer> packet(av_packet_alloc());
    std::unique_ptr<AVFrame, Closer> frame(av_frame_alloc());
    frame->format = video->pix_fmt;
    frame->width = spec.width;
    frame->height = spec.height;
    // The buffer is sized from the format, width and height, so those must be set first.
    av_frame_get_buffer(frame.get(), 0);
    for (int i = 0; i < spec.frames; ++i) {
        // The encoder may still hold a reference to the last picture; this gives the frame its own
        // copy before it is painted over.
        av_frame_make_writable(frame.get());
        // With ten frames the luma runs 16, 36, 56 up to 196. For any frame count it stays below
        // 216, inside the usual video range that ends at 235.
        const int luma = 16 + i * 200 / spec.frames;
        for (int y = 0; y < spec.height; ++y)
            for (int x = 0; x < spec.width; ++x)
                frame->data[0][y * frame->linesize[0] + x] = static_cast<std::uint8_t>(luma);
        // The colour planes of YUV420P have half the width and height, and 128 in both means no
        // colour, hence grey.
        for (int y = 0; y < spec.height / 2; ++y)
            for (int x = 0; x < spec.width / 2; ++x) {
                frame->data[1][y * frame->linesize[1] + x] = 128;
                frame->data[2][y * frame->linesize[2] + x] = 128;
            }
        frame->pts = i;
        if (avcodec_send_frame(video.get(), frame.get()) < 0 ||
            !Drain(out.get(), video.get(), vstream, packet.get())) {
            error = "video encoding failed";
            return false;
        }
    }
    // A null frame flushes the encoder; without it, pictures it still holds back would be missing
    // from the file.
    avcodec_send_frame(video.get(), nullptr);
    Drain(out.get(), video.get(), vstream, packet.get());

    if (audio) {
        const int total = audio->sample_rate * spec.frames / spec.fps;
        // A frame size of 0 means the encoder takes chunks of any length, so 1024 is used.
        // Otherwise the chunk must match what the encoder asks for.
        const int size = audio->frame_size > 0 ? audio->frame_size : 1024;
        std::unique_ptr<AVFrame, Closer> chunk(av_frame_alloc());
        chunk->format = audio->sample_fmt;
        chunk->nb_samples = size;
        chunk->sample_rate = audio->sample_rate;
        av_channel_layout_copy(&chunk->ch_layout, &audio->ch_layout);
        av_frame_get_buffer(chunk.get(), 0);
        const bool planar = av_sample_fmt_is_planar(audio->sample_fmt);
        // Only whole chunks are sent, so the sound may run past the total: 44100 samples become
        // 45056 with chunks of 1024.
        for (int at = 0; at < total; at += size) {
            av_frame_make_writable(chunk.get());
            for (int s = 0; s < size; ++s) {
                // The phase is taken from the position in the whole clip, so the tone runs on
                // without clicks from one chunk to the next.
                const float v = 0.5f * std::sin(2.0f * 3.14159265f * 440.0f * static_cast<float>(at + s) /
                                                static_cast<float>(audio->sample_rate));
                for (int c = 0; c < 2; ++c) {
                    if (audio->sample_fmt == AV_SAMPLE_FMT_S16)
                        reinterpret_cast<std::int16_t*>(chunk->data[0])[s * 2 + c] =
                            static_cast<std::int16_t>(v * 32767);
                    else if (planar)
                        reinterpret_cast<float*>(chunk->data[c])[s] = v;
                    else
                        reinterpret_cast<float*>(chunk->data[0])[s * 2 + c] = v;
                }
            }
            // The sound time base is one sample, so the position of the chunk's first sample is
            // its timestamp.
            chunk->pts = at;
            if (avcodec_send_frame(audio.get(), chunk.get()) < 0 ||
                !Drain(out.get(), audio.get(), astream, packet.get())) {
                error = "sound encoding failed";
                return false;
            }
        }
        avcodec_send_frame(audio.get(), nullptr);
        Drain(out.get(), audio.get(), astream, packet.get());
    }
    if (av_write_trailer(out.get()) < 0) {
        error = "cannot finish the file";
        return false;
    }
    return true;
}
