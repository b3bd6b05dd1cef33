// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>
#include <QtPlugin>

#include <functional>

// What FFmpeg's libraries do for a send: tell a track's length and make an MP3 of it. They live in a
// module of their own (with LAME behind them), loaded only when a send converts, so that a run, a plain
// copy and --version load none of them.
class AudioConverter
{
public:
    virtual ~AudioConverter() = default;
    // The length in milliseconds of the audio in the file at `path`; -1, with the reason, when it holds
    // none that can be decoded.
    virtual qint64 duration(const QByteArray &path, QString *errorText) = 0;
    // Decodes the file at `source` and writes it to the new file `target` as MP3 (LAME, VBR `quality`
    // 0..9, as lame -V), with an ID3v2.3 tag of the source's title, artist, album, album artist, track
    // and disc numbers, year, genre and front cover. False with the reason and, where the system gave
    // one, its error (ENOSPC); `stop` is asked between pieces.
    virtual bool convert(const QByteArray &source, const QByteArray &target, int quality,
                         const std::function<bool()> &stop, QString *errorText, int *systemError) = 0;
};

#define TRACKWRIGHT_AUDIO_CONVERTER_IID "org.trackwright.AudioConverter/1"
Q_DECLARE_INTERFACE(AudioConverter, TRACKWRIGHT_AUDIO_CONVERTER_IID)
