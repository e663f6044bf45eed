/*
 * Reads and writes the 128-byte ID3v1 block at the end of an MP3 file. SetFilename reads the block
 * into fields, and the setters cut texts to their field limits. Save builds a fresh block and
 * either overwrites the block the last read found or, when m_valid is false, appends a new one.
 * onChange fires after a successful read and after each setter. onError fires through Fail. Some
 * failures in Save only call Fail, others both call Fail and throw, and a permission-restore
 * failure only throws.
 */
#include "tags/MP3Tag.h"

#include "engine/Utf8Text.h"
#include "platform/FileAccess.h"

#include <stdexcept>

namespace {

constexpr std::size_t kBlockSize = 128;
constexpr std::size_t kTextLimit = 30;
constexpr std::size_t kYearLimit = 4;
constexpr std::string_view kMarker = "TAG";
constexpr std::size_t kGenreOffset = 127;
// ID3v1.1: a NUL here and a non-zero byte after it hold a track number; the comment is then
// 28 characters at most.
constexpr std::size_t kTrackMarkOffset = 125;
constexpr std::size_t kTrackOffset = 126;
constexpr std::size_t kCommentWithTrackLimit = 28;

struct Field {
    std::size_t offset;
    std::size_t length;
};
// Fixed byte ranges: title 3–32, artist 33–62, album 63–92, year 93–96, comment 97–126. The
// comment range overlaps the track mark at 125 and the track at 126.
constexpr Field kTitleField{3, kTextLimit};
constexpr Field kArtistField{33, kTextLimit};
constexpr Field kAlbumField{63, kTextLimit};
constexpr Field kYearField{93, kYearLimit};
constexpr Field kCommentField{97, kTextLimit};

const std::string kMissingFile = "File doesn`t exist or is not valid !";
const std::string kReadOnly = "Can´t write ID3 tag information !";

std::string FirstChars(std::string_view text, std::size_t count)
{
    // Cuts after count characters as Utf8OffsetOfChar measures them, so a two-byte "é" counts as
    // one of the 30.
    return std::string(text.substr(0, Utf8OffsetOfChar(text, count)));
}

// A field ends at its first NUL; every byte after it, and the spaces before it, are padding.
std::string ReadField(std::string_view block, Field field)
{
    std::string_view bytes = block.substr(field.offset, field.length);
    bytes = bytes.substr(0, bytes.find('\0'));
    // A field of only spaces gives npos, and npos + 1 wraps to 0, so the text becomes empty.
    bytes = bytes.substr(0, bytes.find_last_not_of(' ') + 1);
    std::string text;
    for (const char byte : bytes) {
        const auto code = static_cast<unsigned char>(byte);
        if (code < 0x80) {
            text += byte;
        } else {
            // Bytes from 0x80 up are read as Latin-1 and turned into two UTF-8 bytes. For example,
            // 0xE9 becomes 0xC3 0xA9.
            text += static_cast<char>(0xC0 | (code >> 6));
            text += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return text;
}

// A character outside Latin-1, and a byte that is not valid UTF-8, is written as "?".
// Returns the number of bytes written.
std::size_t WriteField(std::string& block, Field field, std::string_view text)
{
    std::string latin1;
    for (const char32_t key : Utf8CharKeys(text, false))
        latin1 += key <= 0xFF ? static_cast<char>(key) : '?';
    // Copies at most field.length bytes, and the bytes after the text keep the block's space
    // padding. For example, a 29-character comment returns 29.
    return latin1.copy(block.data() + field.offset, field.length);
}

std::runtime_error FileError(std::string_view what, const std::string& path,
                             const std::string& reason)
{
    return std::runtime_error(std::string(what) + " \"" + path + "\". " + reason);
}

} // namespace

void TMP3Tag::SetFilename(const std::string& path)
{
    m_filename = path;
    ReadTag();
}

void TMP3Tag::SetTitle(std::string_view title)
{
    m_title = FirstChars(title, kTextLimit);
    Changed();
}

void TMP3Tag::SetArtist(std::string_view artist)
{
    m_artist = FirstChars(artist, kTextLimit);
    Changed();
}

void TMP3Tag::SetAlbum(std::string_view album)
{
    m_album = FirstChars(album, kTextLimit);
    Changed();
}

void TMP3Tag::SetYear(std::string_view year)
{
    m_year = FirstChars(year, kYearLimit);
    Changed();
}

void TMP3Tag::SetComment(std::string_view comment)
{
    m_comment = FirstChars(comment, kTextLimit);
    Changed();
}

void TMP3Tag::SetGenreID(int code)
{
    StoreGenre(code);
    Changed();
}

const std::vector<std::string>& TMP3Tag::Genres() const
{
    return GenreNames();
}

void TMP3Tag::Save()
{
    // Starts as saved; Fail turns it back to false.
    m_saved = true;
    if (!RegularFileExists(m_filename)) {
        // With no file, the next save appends a block instead of overwriting one.
        m_valid = false;
        Fail(kMissingFile);
        return;
    }

    // The block starts as all spaces, so short fields are space-padded, and ReadField strips that
    // padding again.
    std::string block(kBlockSize, ' ');
    kMarker.copy(block.data(), kMarker.size());
    WriteField(block, kTitleField, m_title);
    WriteField(block, kArtistField, m_artist);
    WriteField(block, kAlbumField, m_album);
    WriteField(block, kYearField, m_year);
    // A longer comment takes the track number's bytes, and the number is lost.
    if (WriteField(block, kCommentField, m_comment) <= kCommentWithTrackLimit && m_track != 0) {
        block[kTrackMarkOffset] = '\0';
        block[kTrackOffset] = static_cast<char>(m_track);
    }
    // StoreGenre keeps m_genreId inside the genre table, so this byte always names a listed genre.
    block[kGenreOffset] = static_cast<char>(m_genreId);

    const FileInfo info = ReadFileInfo(m_filename);
    if (!info.status.ok)
        throw FileError("Cannot write file", m_filename, info.status.error);
    // Write permission is only lent for the write, so a read-only file stays read-only.
    const bool lendWrite = (info.permissions & kOwnerWritePermission) == 0;
    if (lendWrite && !SetFileMode(m_filename, info.permissions | kOwnerWritePermission).ok) {
        Fail(kReadOnly);
        return;
    }
    // A tag block replaces the one the last read found; a file cut below it since then fails.
    const auto tagOffset =
        static_cast<std::int64_t>(info.size) - static_cast<std::int64_t>(kBlockSize);
    const FileStatus written =
        m_valid ? WriteFileAt(m_filename, tagOffset, block) : AppendToFile(m_filename, block);
    // Permissions are restored before the write result is checked, so a failed write still leaves
    // a read-only file read-only.
    const FileStatus restored =
        lendWrite ? SetFileMode(m_filename, info.permissions) : FileStatus{};
    if (!written.ok) {
        const std::runtime_error error = FileError("Cannot write file", m_filename, written.error);
        Fail(error.what());
        throw error;
    }
    // This throws without calling Fail, so m_saved stays true.
    if (!restored.ok)
        throw FileError("Cannot restore the permissions of file", m_filename, restored.error);
}

void TMP3Tag::ReadTag()
{
    const FileTail tail = ReadFileTail(m_filename, kBlockSize);
    if (!tail.status.ok)
        throw FileError("Cannot open file", m_filename, tail.status.error);
    // A file shorter than 128 bytes, or one without "TAG", gets empty fields and no onChange call.
    if (tail.bytes.size() < kBlockSize || !tail.bytes.starts_with(kMarker)) {
        ResetFields();
        return;
    }
    m_title = ReadField(tail.bytes, kTitleField);
    m_artist = ReadField(tail.bytes, kArtistField);
    m_album = ReadField(tail.bytes, kAlbumField);
    m_year = ReadField(tail.bytes, kYearField);
    m_comment = ReadField(tail.bytes, kCommentField);
    // A NUL at 125 followed by a zero byte gives track 0, the same as having no track.
    m_track = tail.bytes[kTrackMarkOffset] == '\0'
        ? static_cast<std::uint8_t>(tail.bytes[kTrackOffset])
        : 0;
    // The byte is read unsigned, so the code is 0–255 before StoreGenre checks the range.
    StoreGenre(static_cast<unsigned char>(tail.bytes[kGenreOffset]));
    m_valid = true;
    Changed();
}

void TMP3Tag::ResetFields()
{
    m_title.clear();
    m_artist.clear();
    m_album.clear();
    m_year.clear();
    m_comment.clear();
    m_track = 0;
    m_genre.clear();
    m_genreId = kDefaultGenre;
    m_valid = false;
}

void TMP3Tag::StoreGenre(int code)
{
    const std::vector<std::string>& names = GenreNames();
    // Any code outside the table, such as -1 from SetGenreID, falls back to kDefaultGenre.
    if (code < 0 || code >= static_cast<int>(names.size()))
        code = kDefaultGenre;
    m_genreId = static_cast<std::uint8_t>(code);
    m_genre = names[m_genreId];
}

void TMP3Tag::Changed()
{
    if (onChange)
        onChange(*this);
}

void TMP3Tag::Fail(const std::string& message)
{
    m_saved = false;
    // The message is stored before onError runs, so the handler can read it from the object.
    m_error = message;
    if (onError)
        onError(*this);
}
