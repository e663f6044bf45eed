#include "batch/TagPass.h"

#include "platform/PassProgress.h"
#include "tags/MP3Tag.h"

void WriteTags(std::vector<RenameItem>& rows, const TagFields& fields, TMP3Tag& tag,
               PassProgress& progress, TagPassResult& result)
{
    result = {};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!progress.Continue())
            break;
        RenameItem& row = rows[i];
        const std::string path = CurrentPath(row);
        tag.SetFilename(path);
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
            result.failures.Note(std::string_view(path).substr(row[RenameItem::Path].size()), tag.Error());
        progress.Advance(i);
    }
}
