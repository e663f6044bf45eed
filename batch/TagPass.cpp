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
        if (fields.title) {
            tag.SetTitle(*fields.title);
            row[RenameItem::Title] = *fields.title;
        }
        if (fields.artist) {
            tag.SetArtist(*fields.artist);
            row[RenameItem::Artist] = *fields.artist;
        }
        if (fields.album) {
            tag.SetAlbum(*fields.album);
            row[RenameItem::Album] = *fields.album;
        }
        if (fields.year) {
            tag.SetYear(*fields.year);
            row[RenameItem::Year] = *fields.year;
        }
        if (fields.genreId) {
            tag.SetGenreID(*fields.genreId);
            row[RenameItem::Genre] = fields.genreName;
        }
        if (fields.comment)
            tag.SetComment(*fields.comment);
        tag.Save();
        ++result.handled;
        if (!tag.Saved())
            result.failures.Note(name, tag.Error());
        progress.Advance(i);
    }
}
