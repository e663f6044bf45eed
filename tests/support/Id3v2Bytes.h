#pragma once

#include <QByteArray>
#include <QList>

// MP3 files built byte by byte: ID3v2 tags of version 3 or 4 from their frames, and MPEG audio.

inline QByteArray Synchsafe(int number)
{
    QByteArray bytes(4, '\0');
    for (int at = 3; at >= 0; --at, number >>= 7)
        bytes[at] = static_cast<char>(number & 0x7F);
    return bytes;
}

inline QByteArray BigEndian(int number)
{
    QByteArray bytes(4, '\0');
    for (int at = 3; at >= 0; --at, number >>= 8)
        bytes[at] = static_cast<char>(number & 0xFF);
    return bytes;
}

inline QByteArray Id3Frame(int version, const char* id, const QByteArray& data)
{
    return QByteArray(id) + (version == 4 ? Synchsafe(int(data.size())) : BigEndian(int(data.size())))
        + QByteArray(2, '\0') + data;
}

// Encoding byte 0: ISO-8859-1.
inline QByteArray Id3Text(int version, const char* id, const QByteArray& latin1)
{
    return Id3Frame(version, id, '\0' + latin1);
}

inline QByteArray Id3Comment(int version, const QByteArray& description, const QByteArray& text)
{
    return Id3Frame(version, "COMM", QByteArray("\0eng", 4) + description + '\0' + text);
}

// A picture frame: a PNG signature and 600 bytes that hold every byte value.
inline QByteArray Id3Picture(int version)
{
    QByteArray image("\x89PNG\r\n\x1a\n");
    for (int i = 0; i < 600; ++i)
        image += static_cast<char>(i % 256);
    return Id3Frame(version, "APIC", QByteArray("\0image/png\0\x03" "cover\0", 18) + image);
}

inline QByteArray Id3Tag(int version, const QByteArrayList& frames, int padding, char flags = 0)
{
    const QByteArray body = frames.join();
    return "ID3" + QByteArray(1, static_cast<char>(version)) + QByteArray(1, '\0') + QByteArray(1, flags)
        + Synchsafe(int(body.size()) + padding) + body + QByteArray(padding, '\0');
}

// MPEG-1 layer III frames of 128 kbit/s at 44.1 kHz, 417 bytes each, whose contents differ from
// frame to frame, so that any byte moved or lost shows.
inline QByteArray MpegAudio(int frames)
{
    QByteArray audio;
    for (int frame = 0; frame < frames; ++frame) {
        audio += QByteArray("\xFF\xFB\x90\x00", 4);
        for (int i = 0; i < 413; ++i)
            audio += static_cast<char>((frame * 31 + i) % 251);
    }
    return audio;
}

// An ID3v1 block whose title and artist are given, the other fields empty, genre 17.
inline QByteArray Id3v1Block(const QByteArray& title, const QByteArray& artist)
{
    return "TAG" + title.leftJustified(30, '\0', true) + artist.leftJustified(30, '\0', true)
        + QByteArray(30 + 4 + 30, '\0') + QByteArray(1, 17);
}
