#include "batch/TagPass.h"

#include "platform/PassProgress.h"
#include "tags/MP3Tag.h"

#include <optional>
#include <stdexcept>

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

// The columns of the fields switched on, from the tag as read back after a save that succeeded:
// what the file now holds, cut to the field widths and to Latin-1, not the text as typed.
void ShowSaved(RenameItem& row, const TagFields& fields, const TMP3Tag& tag)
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
        row[RenameItem::Genre] = fields.genreName;
}

} // namespace

void WriteTags(std::vector<RenameItem>& rows, const TagFields& fields, TMP3Tag& tag,
               PassProgress& progress, TagPassResult& result)
{
    result = {};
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
        AssignFields(tag, fields);
        tag.Save();
        ++result.handled;
        if (!tag.Saved())
            result.failures.Note(name, tag.Error());
        else if (!OpenFailure(tag, path))
            ShowSaved(row, fields, tag);
        progress.Advance(i);
    }
}
