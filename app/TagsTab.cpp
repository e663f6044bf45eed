/*
 * Builds the MP3 tag page: six check boxes, each beside the field it turns on, laid out in a grid.
 * Fields() copies out only the values whose box is checked. AnyFieldOn() tells whether any box is
 * checked at all. The genre list must be filled by FillGenreList before SelectGenre or Fields can
 * pick an entry from it.
 */
#include "app/TagsTab.h"

#include "app/OneLineText.h"
#include "engine/untGenLib.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>

namespace {

template <typename Widget>
Widget* Named(Widget* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Returns nullopt for an unchecked box, so a checked field left empty (an empty string) stays
// distinct from a field that is switched off.
std::optional<std::string> ValueIfOn(const QCheckBox* box, const QLineEdit* edit)
{
    if (!box->isChecked())
        return std::nullopt;
    return edit->text().toStdString();
}

} // namespace

TagsTab::TagsTab(QWidget* parent)
    : QWidget(parent)
{
    m_title = Named(new QCheckBox(QStringLiteral("Title")), "cbTitle");
    m_titleText = Named(new QLineEdit, "edTitle");
    m_artist = Named(new QCheckBox(QStringLiteral("Artist")), "cbArtist");
    m_artistText = Named(new QLineEdit, "edArtist");
    m_album = Named(new QCheckBox(QStringLiteral("Album")), "cbAlbum");
    m_albumText = Named(new QLineEdit, "edAlbum");
    m_year = Named(new QCheckBox(QStringLiteral("Year")), "cbYear");
    m_yearText = Named(new QLineEdit, "edYear");
    m_yearText->setMaximumWidth(80);
    m_genre = Named(new QCheckBox(QStringLiteral("Genre")), "cbGenre");
    m_genreList = Named(new QComboBox, "cboTagGenre");
    m_genreList->setMaxVisibleItems(20);
    m_comment = Named(new QCheckBox(QStringLiteral("Comment")), "cbComment");
    m_commentText = Named(new QLineEdit, "edComment");
    for (QLineEdit* edit : {m_titleText, m_artistText, m_albumText, m_yearText, m_commentText})
        KeepOnOneLine(edit);

    auto* grid = new QGridLayout;
    const std::pair<QCheckBox*, QWidget*> rows[] = {
        {m_title, m_titleText}, {m_artist, m_artistText}, {m_album, m_albumText},
        {m_year, m_yearText}, {m_genre, m_genreList}, {m_comment, m_commentText}};
    int row = 0;
    for (const auto& [box, value] : rows) {
        grid->addWidget(box, row, 0);
        grid->addWidget(value, row, 1, Qt::AlignLeft);
        // The year field starts at 80 pixels, the same as its maximum width, so it never widens;
        // the other value widgets start at 320.
        value->setMinimumWidth(value == m_yearText ? 80 : 320);
        ++row;
    }
    // The empty third column and the row after the last one take all spare space, so the fields
    // stay packed at the top left.
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(row, 1);
    grid->setContentsMargins(12, 12, 12, 12);
    setLayout(grid);
}

// Puts a comma between names but none before the first, e.g. {"Rock", "Pop"} gives "Rock,Pop". The
// list then gets the pieces SplitToList cuts from that text. Items are appended, so a second call
// adds to the entries already there.
void TagsTab::FillGenreList(const std::vector<std::string>& genres)
{
    std::string joined;
    for (const std::string& name : genres) {
        if (!joined.empty())
            joined += ',';
        joined += name;
    }
    std::vector<std::string> names;
    SplitToList(joined, names, ",");
    for (const std::string& name : names)
        m_genreList->addItem(QString::fromStdString(name));
}

void TagsTab::SelectGenre(int code)
{
    // The code is used directly as a position in the list, so it picks the intended genre only
    // when the list order follows the codes.
    m_genreList->setCurrentIndex(code);
}

bool TagsTab::AnyFieldOn() const
{
    for (const QCheckBox* box : {m_title, m_artist, m_album, m_year, m_genre, m_comment}) {
        if (box->isChecked())
            return true;
    }
    return false;
}

TagFields TagsTab::Fields() const
{
    TagFields fields;
    fields.title = ValueIfOn(m_title, m_titleText);
    fields.artist = ValueIfOn(m_artist, m_artistText);
    fields.album = ValueIfOn(m_album, m_albumText);
    fields.year = ValueIfOn(m_year, m_yearText);
    if (m_genre->isChecked()) {
        // The genre goes out both as its list position and as its shown text; with nothing
        // selected these are -1 and an empty string.
        fields.genreId = m_genreList->currentIndex();
        fields.genreName = m_genreList->currentText().toStdString();
    }
    fields.comment = ValueIfOn(m_comment, m_commentText);
    return fields;
}
