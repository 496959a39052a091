// WAV files built byte by byte for the sound tests: chunks, PCM format headers and silence.
#pragma once

#include <QByteArray>
#include <QtEndian>

inline QByteArray little_endian_32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

inline QByteArray little_endian_16(quint16 value)
{
    QByteArray bytes(2, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

inline QByteArray chunk(const char* id, const QByteArray& body)
{
    return QByteArray(id, 4) + little_endian_32(quint32(body.size())) + body;
}

inline QByteArray format(quint16 tag, quint16 channels, quint16 bits, quint32 rate = 8000)
{
    const quint16 frame = channels * bits / 8;
    return chunk("fmt ", little_endian_16(tag) + little_endian_16(channels) + little_endian_32(rate)
                             + little_endian_32(rate * frame) + little_endian_16(frame)
                             + little_endian_16(bits));
}

inline QByteArray riff(const QByteArray& chunks)
{
    return "RIFF" + little_endian_32(quint32(4 + chunks.size())) + "WAVE" + chunks;
}

inline QByteArray silence(qsizetype bytes)
{
    return QByteArray(bytes, '\0');
}

// A PCM file of one format whose samples are all silent.
inline QByteArray tone(quint16 channels, quint16 bits, quint32 rate, qsizetype bytes)
{
    return riff(format(1, channels, bits, rate) + chunk("data", silence(bytes)));
}

// A tenth of a second of 16-bit silence: a cue that plays and that nobody hears.
inline QByteArray short_cue()
{
    return tone(1, 16, 8000, 1600);
}
