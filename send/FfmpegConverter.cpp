// SPDX-License-Identifier: MIT
// The converter module: FFmpeg's libraries decode and resample, LAME (through libavcodec) encodes, TagLib
// writes the tag.
#include "AudioConverter.h"

#include <QObject>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <taglib/attachedpictureframe.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/tpropertymap.h>

#include <memory>

namespace {

// Measures a track's audio and converts it to an MP3 with an ID3v2.3 tag. In convert() packets
// from the input are decoded, the frames resampled into a FIFO of samples, and pieces of the
// encoder's frame size taken from it, encoded and written. At the end of the input the stages are
// emptied in that same order, the file is closed, and only then does writeTag() open it with
// TagLib. FFmpeg's objects belong to unique_ptr owners, so an early return frees them.
QString ffmpegError(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}

// Owners of FFmpeg's objects, each freed its own way.
struct InputDeleter
{
    // Closes the file that avformat_open_input() opened as well as freeing the context; the null
    // it stores goes to this parameter, not to the unique_ptr.
    void operator()(AVFormatContext *context) const { avformat_close_input(&context); }
};
struct OutputDeleter
{
    void operator()(AVFormatContext *context) const
    {
        // Freeing the context does not close its file, so that comes first. `pb` is null if the
        // file was not opened yet or convert() has closed it already.
        if (context->pb)
            avio_closep(&context->pb);
        avformat_free_context(context);
    }
};
struct CodecDeleter
{
    void operator()(AVCodecContext *context) const { avcodec_free_context(&context); }
};
struct FrameDeleter
{
    void operator()(AVFrame *frame) const { av_frame_free(&frame); }
};
struct PacketDeleter
{
    void operator()(AVPacket *packet) const { av_packet_free(&packet); }
};
struct ResamplerDeleter
{
    void operator()(SwrContext *context) const { swr_free(&context); }
};
struct FifoDeleter
{
    void operator()(AVAudioFifo *fifo) const { av_audio_fifo_free(fifo); }
};
using Input = std::unique_ptr<AVFormatContext, InputDeleter>;
using Output = std::unique_ptr<AVFormatContext, OutputDeleter>;
using Codec = std::unique_ptr<AVCodecContext, CodecDeleter>;
using Frame = std::unique_ptr<AVFrame, FrameDeleter>;
using Packet = std::unique_ptr<AVPacket, PacketDeleter>;
using Resampler = std::unique_ptr<SwrContext, ResamplerDeleter>;
using Fifo = std::unique_ptr<AVAudioFifo, FifoDeleter>;

// The file opened and its best audio stream found; -1 with the reason where there is none.
int openInput(const QByteArray &path, Input *input, QString *errorText)
{
    AVFormatContext *context = nullptr;
    // On failure the call frees the context itself and leaves null, so the owner takes it only
    // after the test.
    int code = avformat_open_input(&context, path.constData(), nullptr, nullptr);
    if (code < 0) {
        *errorText = ffmpegError(code);
        return -1;
    }
    input->reset(context);
    // Some formats tell their streams' parameters only in the packets, so a few are read ahead
    // here.
    if ((code = avformat_find_stream_info(context, nullptr)) < 0) {
        *errorText = ffmpegError(code);
        return -1;
    }
    // No stream is preferred (-1, -1). Where there is no audio the result is FFmpeg's negative
    // code, not necessarily -1, so callers test for below 0.
    const int stream = av_find_best_stream(context, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (stream < 0)
        *errorText = QObject::tr("it holds no audio");
    return stream;
}

// The rate the encoder takes nearest to `rate`, never above it where one below exists.
int encoderRate(const AVCodec *encoder, int rate)
{
    int best = 0;
    // The list ends with a 0 and may be missing; it need not be sorted. With 48000, 44100 and
    // 32000 on offer, 96000 gives 48000 and 37800 gives 32000. A rate below all of them leaves
    // `best` at 0 and falls back to 44100.
    for (const int *r = encoder->supported_samplerates; r && *r; ++r) {
        if (*r <= rate && *r > best)
            best = *r;
    }
    return best > 0 ? best : 44100;
}

// The tag of `input` (its own, then its audio stream's, as Ogg keeps them) as TagLib's properties, and
// its cover, written to `target` as ID3v2.3.
bool writeTag(const AVFormatContext *input, int stream, const QByteArray &target, QString *errorText)
{
    static const std::pair<const char *, const char *> keys[] = {
        {"title", "TITLE"},       {"artist", "ARTIST"},   {"album", "ALBUM"}, {"album_artist", "ALBUMARTIST"},
        {"track", "TRACKNUMBER"}, {"disc", "DISCNUMBER"}, {"date", "DATE"},   {"genre", "GENRE"}};
    TagLib::PropertyMap properties;
    // The file's own tag is read first and a key already present is not replaced, so the stream's
    // tag fills only the gaps.
    for (const AVDictionary *metadata : {input->metadata, input->streams[stream]->metadata}) {
        for (const auto &[ffmpeg, taglib] : keys) {
            const AVDictionaryEntry *entry = av_dict_get(metadata, ffmpeg, nullptr, 0);
            if (entry && !properties.contains(taglib))
                properties.insert(taglib, TagLib::String(entry->value, TagLib::String::UTF8));
        }
    }
    // Without a date, a year.
    if (!properties.contains("DATE")) {
        for (const AVDictionary *metadata : {input->metadata, input->streams[stream]->metadata}) {
            if (const AVDictionaryEntry *entry = av_dict_get(metadata, "year", nullptr, 0)) {
                properties.insert("DATE", TagLib::String(entry->value, TagLib::String::UTF8));
                break;
            }
        }
    }
    // `false` skips reading the audio properties, which are not needed to write a tag.
    TagLib::MPEG::File file(target.constData(), false);
    if (!file.isValid()) {
        *errorText = QObject::tr("the new MP3 cannot be read back");
        return false;
    }
    // `true` makes the tag if the file has none, as is so for a new MP3. The file owns it, so it
    // is not deleted here.
    TagLib::ID3v2::Tag *tag = file.ID3v2Tag(true);
    tag->setProperties(properties);
    // FFmpeg presents a cover as a stream with a picture attached. The first JPEG or PNG is taken
    // and ends the loop; a picture in another format is passed over and the next one tried.
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        const AVStream *picture = input->streams[i];
        if (!(picture->disposition & AV_DISPOSITION_ATTACHED_PIC) || picture->attached_pic.size <= 0)
            continue;
        const AVCodecID codec = picture->codecpar->codec_id;
        if (codec != AV_CODEC_ID_MJPEG && codec != AV_CODEC_ID_PNG)
            continue;
        // The tag owns the frame from addFrame() on and deletes it.
        auto *frame = new TagLib::ID3v2::AttachedPictureFrame;
        frame->setMimeType(codec == AV_CODEC_ID_PNG ? "image/png" : "image/jpeg");
        frame->setType(TagLib::ID3v2::AttachedPictureFrame::FrontCover);
        frame->setPicture(TagLib::ByteVector(reinterpret_cast<const char *>(picture->attached_pic.data),
                                             unsigned(picture->attached_pic.size)));
        tag->addFrame(frame);
        break;
    }
    // StripOthers removes tags of other kinds from the file, and v3 asks for ID3v2.3 where TagLib
    // would write 2.4 by default.
    if (!file.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripOthers, TagLib::ID3v2::v3)) {
        *errorText = QObject::tr("its tag cannot be written");
        return false;
    }
    return true;
}

} // namespace

class FfmpegConverter : public QObject, public AudioConverter
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TRACKWRIGHT_AUDIO_CONVERTER_IID)
    Q_INTERFACES(AudioConverter)

public:
    // The log level holds for the whole process: FFmpeg prints nothing, and errors are told
    // through `errorText`.
    FfmpegConverter() { av_log_set_level(AV_LOG_QUIET); }

    qint64 duration(const QByteArray &path, QString *errorText) override
    {
        Input input;
        const int stream = openInput(path, &input, errorText);
        if (stream < 0)
            return -1;
        const AVStream *audio = input->streams[stream];
        // An unknown duration is a negative number in FFmpeg, so the test covers it too. 441000
        // units of 1/44100 s give 10000 ms.
        if (audio->duration > 0)
            return av_rescale_q(audio->duration, audio->time_base, {1, 1000});
        // The container's duration is in microseconds: 2500000 gives 2500 ms. With neither known
        // the result is 0, while -1 tells that the file could not be opened or has no audio.
        return input->duration > 0 ? input->duration / (AV_TIME_BASE / 1000) : 0;
    }

    // `systemError` is set through failed() alone: a source that does not open, a stop and a tag
    // that fails give only a text. A false result can come after `target` was begun, and what was
    // written of it stays on the disk.
    bool convert(const QByteArray &source, const QByteArray &target, int quality,
                 const std::function<bool()> &stop, QString *errorText, int *systemError) override
    {
        *systemError = 0;
        const auto failed = [&](int code) {
            *errorText = ffmpegError(code);
            // System errors are small negated errno values, while FFmpeg's own codes, such as
            // AVERROR_EOF, lie far below -4096. On Linux a full disk arrives as -28 and gives 28
            // (ENOSPC); an end of file leaves 0.
            if (code < 0 && code > -4096 && AVUNERROR(code) > 0)
                *systemError = AVUNERROR(code);
            return false;
        };
        Input input;
        const int stream = openInput(source, &input, errorText);
        if (stream < 0)
            return false;
        const AVStream *audio = input->streams[stream];
        const AVCodec *decoder = avcodec_find_decoder(audio->codecpar->codec_id);
        const AVCodec *encoder = avcodec_find_encoder_by_name("libmp3lame");
        if (!decoder || !encoder) {
            *errorText = decoder ? QObject::tr("no MP3 encoder (LAME) in FFmpeg's libraries")
                                 : QObject::tr("no decoder for its audio");
            return false;
        }
        Codec decoding(avcodec_alloc_context3(decoder));
        int code = avcodec_parameters_to_context(decoding.get(), audio->codecpar);
        if (code < 0 || (code = avcodec_open2(decoding.get(), decoder, nullptr)) < 0)
            return failed(code);

        Codec encoding(avcodec_alloc_context3(encoder));
        encoding->sample_rate = encoderRate(encoder, decoding->sample_rate);
        const AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
        const AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
        // Two or more channels become stereo, so surround sound is mixed down by the resampler; a
        // single channel stays mono.
        av_channel_layout_copy(&encoding->ch_layout, decoding->ch_layout.nb_channels >= 2 ? &stereo : &mono);
        // The encoder's first format is the fallback; the loop below replaces it with planar float
        // where that is offered.
        encoding->sample_fmt = encoder->sample_fmts ? encoder->sample_fmts[0] : AV_SAMPLE_FMT_S16P;
        for (const AVSampleFormat *format = encoder->sample_fmts; format && *format != AV_SAMPLE_FMT_NONE;
             ++format) {
            if (*format == AV_SAMPLE_FMT_FLTP)
                encoding->sample_fmt = *format;
        }
        // VBR at LAME's quality scale, as ffmpeg -q:a does it.
        encoding->flags |= AV_CODEC_FLAG_QSCALE;
        encoding->global_quality = FF_QP2LAMBDA * quality;
        // One unit is one sample, which lets encode() use a plain count of samples as the
        // timestamp.
        encoding->time_base = {1, encoding->sample_rate};
        if ((code = avcodec_open2(encoding.get(), encoder, nullptr)) < 0)
            return failed(code);

        AVFormatContext *outputContext = nullptr;
        if ((code = avformat_alloc_output_context2(&outputContext, nullptr, "mp3", target.constData())) < 0)
            return failed(code);
        Output output(outputContext);
        AVStream *mp3 = avformat_new_stream(output.get(), nullptr);
        // When the stream could not be made, `code` still holds the success of the call before, so
        // the error is named here.
        if (!mp3 || (code = avcodec_parameters_from_context(mp3->codecpar, encoding.get())) < 0)
            return failed(mp3 ? code : AVERROR(ENOMEM));
        mp3->time_base = encoding->time_base;
        if ((code = avio_open(&output->pb, target.constData(), AVIO_FLAG_WRITE)) < 0)
            return failed(code);
        // No tag from FFmpeg (TagLib writes it); the Xing header tells players a VBR track's length.
        AVDictionary *options = nullptr;
        av_dict_set(&options, "id3v2_version", "0", 0);
        av_dict_set(&options, "write_xing", "1", 0);
        // This may change the stream's time base, which is why encode() rescales the packets'
        // times. It also leaves options it did not use in the dictionary, which is freed before
        // the result is tested.
        code = avformat_write_header(output.get(), &options);
        av_dict_free(&options);
        if (code < 0)
            return failed(code);

        SwrContext *resamplerContext = nullptr;
        if ((code = swr_alloc_set_opts2(&resamplerContext, &encoding->ch_layout, encoding->sample_fmt,
                                        encoding->sample_rate, &decoding->ch_layout, decoding->sample_fmt,
                                        decoding->sample_rate, 0, nullptr)) < 0)
            return failed(code);
        Resampler resampler(resamplerContext);
        if ((code = swr_init(resampler.get())) < 0)
            return failed(code);
        const int channels = encoding->ch_layout.nb_channels;
        // Starts with room for one sample; av_audio_fifo_write() enlarges it as needed.
        Fifo fifo(av_audio_fifo_alloc(encoding->sample_fmt, channels, 1));
        Packet packet(av_packet_alloc());
        Packet encoded(av_packet_alloc());
        Frame decoded(av_frame_alloc());
        const int frameSize = encoding->frame_size > 0 ? encoding->frame_size : 1152;
        int64_t pts = 0;

        // Encodes `samples` from the FIFO (none: the encoder's end) and writes what comes out.
        const auto encode = [&](int samples) {
            // Stays null when `samples` is 0, and a null frame tells the encoder that no more will
            // come.
            Frame frame;
            if (samples > 0) {
                frame.reset(av_frame_alloc());
                frame->nb_samples = samples;
                frame->format = encoding->sample_fmt;
                frame->sample_rate = encoding->sample_rate;
                av_channel_layout_copy(&frame->ch_layout, &encoding->ch_layout);
                // Sizes the buffer from the count, format and layout set above, so these must come
                // first.
                if ((code = av_frame_get_buffer(frame.get(), 0)) < 0)
                    return false;
                av_audio_fifo_read(fifo.get(), reinterpret_cast<void **>(frame->data), samples);
                // Times run on by samples: with frames of 1152 they are 0, 1152, 2304.
                frame->pts = pts;
                pts += samples;
            }
            if ((code = avcodec_send_frame(encoding.get(), frame.get())) < 0)
                return false;
            // One frame may yield no packet, as the encoder holds samples back, or several.
            while ((code = avcodec_receive_packet(encoding.get(), encoded.get())) >= 0) {
                av_packet_rescale_ts(encoded.get(), encoding->time_base, mp3->time_base);
                encoded->stream_index = mp3->index;
                if ((code = av_interleaved_write_frame(output.get(), encoded.get())) < 0)
                    return false;
            }
            // Wanting more input and having reached the end are both normal ways out of the loop;
            // another code is a failure.
            code = code == AVERROR(EAGAIN) || code == AVERROR_EOF ? 0 : code;
            return code >= 0;
        };
        // Resamples a decoded frame (none: what the resampler holds) into the FIFO, and encodes each
        // whole frame of it.
        const auto take = [&](const AVFrame *frame) {
            const int in = frame ? frame->nb_samples : 0;
            // An upper limit that includes the samples the resampler still holds from earlier
            // frames.
            const int most = swr_get_out_samples(resampler.get(), in);
            if (most <= 0)
                return true;
            uint8_t **buffer = nullptr;
            if ((code = av_samples_alloc_array_and_samples(&buffer, nullptr, channels, most,
                                                           encoding->sample_fmt, 0)) < 0)
                return false;
            const int got =
                swr_convert(resampler.get(), buffer, most,
                            frame ? const_cast<const uint8_t **>(frame->extended_data) : nullptr, in);
            if (got > 0)
                av_audio_fifo_write(fifo.get(), reinterpret_cast<void **>(buffer), got);
            // The first pointer holds the samples of all channels, the array only points into
            // them, so the samples are freed first. Both go before the result is tested, so that a
            // failure does not leak them.
            av_freep(&buffer[0]);
            av_freep(&buffer);
            if ((code = got) < 0)
                return false;
            // What does not fill a frame waits for the next call: 4096 samples with frames of 1152
            // encode three and leave 640.
            while (av_audio_fifo_size(fifo.get()) >= frameSize) {
                if (!encode(frameSize))
                    return false;
            }
            return true;
        };
        const auto drain = [&] {
            while ((code = avcodec_receive_frame(decoding.get(), decoded.get())) >= 0) {
                const bool taken = take(decoded.get());
                // Released before `taken` is tested, so the frame is empty on either way out.
                av_frame_unref(decoded.get());
                if (!taken)
                    return false;
            }
            code = code == AVERROR(EAGAIN) || code == AVERROR_EOF ? 0 : code;
            return code >= 0;
        };
        while ((code = av_read_frame(input.get(), packet.get())) >= 0) {
            if (stop && stop()) {
                *errorText = QObject::tr("stopped");
                return false;
            }
            bool good = true;
            if (packet->stream_index == stream) {
                code = avcodec_send_packet(decoding.get(), packet.get());
                // All frames are fetched after each packet, so the decoder has room for the next
                // one.
                good = code >= 0 && drain();
            }
            // Packets of other streams, a cover for instance, are dropped here as well.
            av_packet_unref(packet.get());
            if (!good)
                return failed(code);
        }
        // Reading ends with a negative code in any case; only the end of the file is a success.
        if (code != AVERROR_EOF)
            return failed(code);
        // The null packet makes the decoder give up its last frames, and take(nullptr) then
        // empties the resampler. The other way round, the samples of those last frames would come
        // too late.
        if ((code = avcodec_send_packet(decoding.get(), nullptr)) < 0 || !drain() || !take(nullptr))
            return failed(code);
        // The rest is shorter than a frame, which the encoder accepts only as the last one.
        if (av_audio_fifo_size(fifo.get()) > 0 && !encode(av_audio_fifo_size(fifo.get())))
            return failed(code);
        // The encoder's last packets must be in the file before the trailer, which also completes
        // the Xing header.
        if (!encode(0) || (code = av_write_trailer(output.get())) < 0)
            return failed(code);
        // Closed here and not left to the owner, because the last buffered bytes are written now
        // and an error, such as a full disk, would be lost there. It also has to be done before
        // TagLib changes the file.
        if ((code = avio_closep(&output->pb)) < 0)
            return failed(code);
        return writeTag(input.get(), stream, target, errorText);
    }
};

#include "FfmpegConverter.moc"
