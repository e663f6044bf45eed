#include "batch/TagPass.h"

#include "platform/FileAccess.h"
#include "platform/PassProgress.h"
#include "tags/Id3v2Tag.h"
#include "tags/MP3Tag.h"

#include <optional>
#include <stdexcept>
#include <utility>

namespace {

// Points the tag at the file and reads it; the reason when the file cannot be opened (gone
// meanwhile, a FIFO, unreadable).
std::optional<std::string> OpenFailure(TMP3Tag& tag, const std::string& path)
{
    try {
        tag.SetFilename(path);
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return std::nullopt;
}

constexpr std::size_t kId3v1BlockSize = 128;

void AssignFields(TMP3Tag& tag, const TagFields& fields)
{
    if (fields.title)
        tag.SetTitle(*fields.title);
    if (fields.artist)
        tag.SetArtist(*fields.artist);
    if (fields.album)
        tag.SetAlbum(*fields.album);
    if (fields.year)
        tag.SetYear(*fields.year);
    if (fields.genreId)
        tag.SetGenreID(*fields.genreId);
    if (fields.comment)
        tag.SetComment(*fields.comment);
}

// The ID3v2 frames get the texts as typed, which they hold at any length; the year and the genre
// as the ID3v1 block stores them.
void AssignFields(TId3v2Tag& v2, const TagFields& fields, const TMP3Tag& tag)
{
    if (fields.title)
        v2.SetTitle(*fields.title);
    if (fields.artist)
        v2.SetArtist(*fields.artist);
    if (fields.album)
        v2.SetAlbum(*fields.album);
    if (fields.year)
        v2.SetYear(tag.Year());
    if (fields.genreId)
        v2.SetGenre(tag.Genre());
    if (fields.comment)
        v2.SetComment(*fields.comment);
}

// Write permission that a read-only file gets for the writes of both tags, and has taken back
// afterwards, as TMP3Tag does for its own. Where it cannot be lent, TMP3Tag's save fails.
class LentWrite {
public:
    explicit LentWrite(const std::string& path)
        : m_path(path)
        , m_info(ReadFileInfo(path))
        , m_lent(m_info.status.ok && (m_info.permissions & kOwnerWritePermission) == 0
                 && SetFileMode(path, m_info.permissions | kOwnerWritePermission).ok)
    {
    }
    LentWrite(const LentWrite&) = delete;
    LentWrite& operator=(const LentWrite&) = delete;
    ~LentWrite()
    {
        if (m_lent)
            SetFileMode(m_path, m_info.permissions);
    }

    void TakeBack()
    {
        if (!std::exchange(m_lent, false))
            return;
        const FileStatus restored = SetFileMode(m_path, m_info.permissions);
        if (!restored.ok)
            throw std::runtime_error("Cannot restore the permissions of file \"" + m_path + "\". " + restored.error);
    }

private:
    const std::string m_path;
    const FileInfo m_info;
    bool m_lent;
};

// Writes the ID3v1 block, then the ID3v2 frames. When the second write fails, the block is put
// back as it was, so that the file is left as it was. Returns the reason of a failure.
std::optional<std::string> SaveBoth(TMP3Tag& tag, TId3v2Tag& v2, const std::string& path)
{
    LentWrite lent(path);
    const FileTail before = ReadFileTail(path, kId3v1BlockSize);
    if (!before.status.ok)
        return "Cannot open file \"" + path + "\". " + before.status.error;
    tag.Save();
    if (!tag.Saved())
        return tag.Error();
    const FileStatus written = v2.Save();
    if (!written.ok) {
        const auto blockOffset = static_cast<std::int64_t>(before.size - kId3v1BlockSize);
        const FileStatus undone =
            tag.Valid() ? WriteFileAt(path, blockOffset, before.bytes) : CutFile(path, before.size);
        return undone.ok ? written.error : written.error + " The ID3v1 tag could not be put back: " + undone.error;
    }
    lent.TakeBack();
    return std::nullopt;
}

std::optional<std::string> SaveId3v1(TMP3Tag& tag)
{
    tag.Save();
    return tag.Saved() ? std::nullopt : std::optional<std::string>(tag.Error());
}

// The columns of the fields switched on, from the tag as read back after a save that succeeded:
// what the file now holds, cut to the field widths and to Latin-1, not the text as typed. A row
// that shows a file's ID3v2 tag, for want of an ID3v1 tag, shows what its frames hold.
template <typename Tag>
void ShowSaved(RenameItem& row, const TagFields& fields, const Tag& tag, const std::string& genre)
{
    if (fields.title)
        row[RenameItem::Title] = tag.Title();
    if (fields.artist)
        row[RenameItem::Artist] = tag.Artist();
    if (fields.album)
        row[RenameItem::Album] = tag.Album();
    if (fields.year)
        row[RenameItem::Year] = tag.Year();
    if (fields.genreId)
        row[RenameItem::Genre] = genre;
}

} // namespace

void WriteTags(std::vector<RenameItem>& rows, const TagFields& fields, TMP3Tag& tag,
               PassProgress& progress, TagPassResult& result)
{
    result = {};
    TId3v2Tag v2;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!progress.Continue())
            break;
        RenameItem& row = rows[i];
        const std::string path = CurrentPath(row);
        const std::string_view name = std::string_view(path).substr(row[RenameItem::Path].size());
        // A file that cannot be opened is a failure like a tag that cannot be saved: the pass
        // goes on with the next row.
        if (const std::optional<std::string> failure = OpenFailure(tag, path)) {
            ++result.handled;
            result.failures.Note(name, *failure);
            progress.Advance(i);
            continue;
        }
        v2.SetFilename(path);
        const bool showsV2 = !tag.Valid() && v2.Writable();
        AssignFields(tag, fields);
        if (v2.Writable())
            AssignFields(v2, fields, tag);
        const std::optional<std::string> failure = v2.Writable() ? SaveBoth(tag, v2, path) : SaveId3v1(tag);
        ++result.handled;
        if (failure) {
            result.failures.Note(name, *failure);
        } else if (!OpenFailure(tag, path)) {
            if (showsV2) {
                v2.SetFilename(path);
                ShowSaved(row, fields, v2, v2.Genre());
            } else {
                ShowSaved(row, fields, tag, fields.genreName);
            }
        }
        progress.Advance(i);
    }
}
