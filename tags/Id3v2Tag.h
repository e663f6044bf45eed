#pragma once

#include "platform/FileAccess.h"

#include <optional>
#include <string>
#include <string_view>

// The ID3v2 tag at the start of an MP3 file, read and changed through TagLib. Texts are UTF-8.
// Like TMP3Tag, one object is pointed at one file after another; the setters change the object,
// Save writes the file.
class TId3v2Tag {
public:
    // Reads the tag at the very start of the file. A file that cannot be read, or whose first bytes
    // are no ID3v2 tag header, has no tag. Forgets the changes of the file before.
    void SetFilename(const std::string& path);

    bool Present() const { return m_present; }
    // Save keeps the tag's version, and ID3v2.3 and 2.4 are the versions it can write.
    bool Writable() const { return m_present && (m_version == 3 || m_version == 4); }

    // A frame of several values shows them joined by " / ".
    const std::string& Title() const { return m_title; }
    const std::string& Artist() const { return m_artist; }
    const std::string& Album() const { return m_album; }
    // The first four characters of the recording time (TYER in a 2.3 tag).
    const std::string& Year() const { return m_year; }
    // A genre given as an ID3v1 code shows as the code's name.
    const std::string& Genre() const { return m_genre; }

    // Each sets the frame that holds the field: TIT2, TPE1, TALB, TYER (2.3) or TDRC (2.4, where
    // a month and day already there are kept), COMM (the comment without description), TCON. An
    // empty text removes the frame.
    void SetTitle(std::string_view title) { m_changes.title = title; }
    void SetArtist(std::string_view artist) { m_changes.artist = artist; }
    void SetAlbum(std::string_view album) { m_changes.album = album; }
    void SetYear(std::string_view year) { m_changes.year = year; }
    void SetComment(std::string_view comment) { m_changes.comment = comment; }
    void SetGenre(std::string_view genre) { m_changes.genre = genre; }

    // Writes the changes into the tag of a Writable file, in its version. Every other frame keeps
    // its bytes, every byte after the tag stays; an extended header or footer goes. (A tag that is
    // unsynchronised, or whose frame sizes do not fit its version, is written as TagLib renders it:
    // every frame TagLib reads is kept.) A new tag that fits the old one's space takes it, padded
    // to the same size, in place; a larger one goes into a copy of the file that takes its place
    // (RewriteFileStart). A failure names the file and leaves it as it was.
    FileStatus Save();

private:
    struct Changes {
        std::optional<std::string> title;
        std::optional<std::string> artist;
        std::optional<std::string> album;
        std::optional<std::string> year;
        std::optional<std::string> comment;
        std::optional<std::string> genre;
    };

    std::string m_filename;
    bool m_present = false;
    unsigned m_version = 0;
    std::string m_title;
    std::string m_artist;
    std::string m_album;
    std::string m_year;
    std::string m_genre;
    Changes m_changes;
};
