/*
 * Builds the rename option controls for one name part and converts between them and a RenameRules
 * record. The constructor lays out five groups in two columns. Small factories name each control,
 * adding "1" on the Extension tab, and wire its change to rulesChanged. Rules reads every control
 * at call time and SetRules writes a record back into them. The date controls exist only on the
 * File Name tab, so both methods skip them on the Extension tab. MarkInvalidNumbers flags the
 * free-text number fields after a failure.
 */
#include "app/RuleTab.h"

#include "app/ErrorDisplay.h"
#include "app/OneLineText.h"
#include "engine/untGenLib.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

#include <algorithm>

namespace {

// The shared items of the counter and date position lists; index 1, Suffix, is the one
// preselected.
const QStringList kPositions = {QStringLiteral("Prefix"), QStringLiteral("Suffix")};

// The rule record holds UTF-8; toStdString encodes that way.
std::string Utf8(const QString& text)
{
    return text.toStdString();
}

// A combo box's rule value is the text it shows, not its index.
std::string Utf8(const QComboBox* box)
{
    return box->currentText().toStdString();
}

// The group takes over the layout and, with it, the widgets inside.
QGroupBox* Group(const QString& title, QLayout* layout)
{
    auto* group = new QGroupBox(title);
    group->setLayout(layout);
    return group;
}

} // namespace

RuleTab::RuleTab(Part part, QWidget* parent)
    : QWidget(parent)
    , m_part(part)
{
    // The left column holds Add and Replace, the right column Change Case, Remove and Other; each
    // column ends in a stretch so the groups stay at the top.
    auto* left = new QVBoxLayout;
    left->addWidget(BuildAddGroup());
    left->addWidget(BuildReplaceGroup());
    left->addStretch();

    auto* right = new QVBoxLayout;
    right->addWidget(BuildCaseGroup());
    right->addWidget(BuildRemoveGroup());
    right->addWidget(BuildOtherGroup());
    right->addStretch();

    auto* columns = new QHBoxLayout(this);
    columns->setContentsMargins(6, 6, 6, 6);
    // Equal stretch gives each column half the width.
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
}

template <typename Control>
Control* RuleTab::Named(Control* control, const char* name)
{
    // The names are plain ASCII literals, read as Latin-1.
    QString objectName = QString::fromLatin1(name);
    // On the Extension tab every name gets "1", so "cbTextPre" becomes "cbTextPre1" and the
    // controls of the two tabs stay distinct by name.
    if (m_part == Part::Extension)
        objectName += u'1';
    control->setObjectName(objectName);
    return control;
}

void RuleTab::MarkInvalidNumbers(bool error)
{
    // A field is marked only when error is true and its text fails TryParseInt, so passing false
    // clears all three fields.
    for (QLineEdit* field : {m_countStart, m_remFrom, m_remLen})
        MarkInvalid(field, error && !TryParseInt(field->text().toStdString()));
}

QCheckBox* RuleTab::CheckBox(const char* name, const QString& caption)
{
    auto* box = Named(new QCheckBox(caption), name);
    // Every toggle emits rulesChanged, whether the user or SetRules made it.
    connect(box, &QCheckBox::toggled, this, &RuleTab::rulesChanged);
    return box;
}

QLineEdit* RuleTab::Edit(const char* name, const QString& text)
{
    auto* edit = Named(new QLineEdit(text), name);
    // No line break can enter, since no name part can hold one.
    KeepOnOneLine(edit);
    connect(edit, &QLineEdit::textChanged, this, &RuleTab::rulesChanged);
    return edit;
}

// Only the user's own choice refreshes; a choice made by a command does not.
QComboBox* RuleTab::Choice(const char* name, const QStringList& items, int selected)
{
    auto* box = Named(new QComboBox, name);
    box->addItems(items);
    box->setCurrentIndex(selected);
    // SetChoice in SetRules therefore changes a list without emitting; the other controls it sets
    // still emit rulesChanged.
    connect(box, &QComboBox::activated, this, &RuleTab::rulesChanged);
    return box;
}

QRadioButton* RuleTab::CaseButton(const char* name, const QString& caption)
{
    auto* button = Named(new QRadioButton(caption), name);
    // A case change toggles both the button turned off and the one turned on, so it emits
    // rulesChanged twice.
    connect(button, &QRadioButton::toggled, this, &RuleTab::rulesChanged);
    return button;
}

QWidget* RuleTab::BuildAddGroup()
{
    m_textPre = CheckBox("cbTextPre", QStringLiteral("Append Text"));
    // The edit and check box factories already wire rulesChanged, so only the spin box below needs
    // its own connection.
    m_text = Edit("edText");
    m_textIns = CheckBox("cbTextIns", QStringLiteral("Insert Text"));
    m_textInsText = Edit("edTextIns");
    m_textInsPos = Edit("edTextInsPos");
    m_textInsPos->setMaximumWidth(50);
    m_countPre = CheckBox("cbCountPre", QStringLiteral("Add Counter"));
    // The spin box holds the length to 1..20, so unlike the text fields it never needs an invalid
    // mark.
    m_countLen = Named(new QSpinBox, "edCountLen");
    m_countLen->setRange(1, 20);
    m_countLen->setValue(1);
    // textChanged fires on each edit of the typed text, not only when the value is committed.
    connect(m_countLen, &QSpinBox::textChanged, this, &RuleTab::rulesChanged);
    m_countStart = Edit("edSFrom", QStringLiteral("1"));
    m_countStart->setMaximumWidth(70);
    if (m_part == Part::FileName)
        m_countStart->setToolTip(QStringLiteral("Start counter from number?"));
    m_countPosition = Choice("cboCountPrefix", kPositions, 1);

    auto* grid = new QGridLayout;
    grid->addWidget(m_textPre, 0, 0);
    grid->addWidget(m_text, 0, 1, 1, 4);
    grid->addWidget(m_textIns, 1, 0);
    grid->addWidget(m_textInsText, 1, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Insert at position")), 1, 3, Qt::AlignRight);
    grid->addWidget(m_textInsPos, 1, 4);

    // The rows shift: the counter sits in row 3 on the File Name tab, below the date row, and in
    // row 2 on the Extension tab.
    int row = 2;
    if (m_part == Part::FileName) {
        m_datePre = CheckBox("cbFDatePre", QStringLiteral("Add Date"));
        // DateKind returns the position of this choice, so reordering these items changes what it
        // reports.
        m_dateType = Choice("cboFileDate",
                            {QStringLiteral("Created Date"), QStringLiteral("Modified Date"),
                             QStringLiteral("Accessed Date"), QStringLiteral("Todays Date")},
                            0);
        m_datePosition = Choice("cboFDatePre", kPositions, 1);
        // Preselects MMDDYYYY at index 1; the rule record carries the pattern text as shown.
        m_dateFormat = Choice("cboDateFormat",
                              {QStringLiteral("DDMMYYYY"), QStringLiteral("MMDDYYYY"), QStringLiteral("YYYYMMDD"),
                               QStringLiteral("YYMMDD"), QStringLiteral("DDMMYY"), QStringLiteral("DDMM"),
                               QStringLiteral("MMDD"), QStringLiteral("MMYYYY"), QStringLiteral("MMYY"),
                               QStringLiteral("YYYY"), QStringLiteral("MM"), QStringLiteral("DD"), QStringLiteral("YY")},
                              1);
        auto* format = new QHBoxLayout;
        format->addWidget(new QLabel(QStringLiteral("Format")));
        format->addWidget(m_dateFormat);
        grid->addWidget(m_datePre, row, 0);
        grid->addWidget(m_dateType, row, 1);
        grid->addWidget(m_datePosition, row, 2);
        grid->addLayout(format, row, 3, 1, 2);
        ++row;
    }

    auto* length = new QHBoxLayout;
    length->addWidget(new QLabel(QStringLiteral("Length")));
    length->addWidget(m_countLen);
    auto* start = new QHBoxLayout;
    start->addWidget(new QLabel(QStringLiteral("start number")));
    start->addWidget(m_countStart);
    grid->addWidget(m_countPre, row, 0);
    grid->addLayout(length, row, 1);
    grid->addLayout(start, row, 2);
    grid->addWidget(m_countPosition, row, 3, 1, 2);
    // Only the two middle columns grow with the group.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    return Named(Group(QStringLiteral("Add"), grid), "gbAdd");
}

QWidget* RuleTab::BuildReplaceGroup()
{
    m_textRep = CheckBox("cbTextRep", QStringLiteral("Replace Text"));
    m_textRepText = Edit("edTextRep");
    m_repCaseSensitive = CheckBox("cbRepTextCS", QStringLiteral("Case Sensitive"));
    m_textRepWith = Edit("edTextRepW");
    m_repAll = CheckBox("cbRepTextAll", QStringLiteral("Replace All"));

    auto* grid = new QGridLayout;
    grid->addWidget(m_textRep, 0, 0);
    grid->addWidget(m_textRepText, 0, 1);
    grid->addWidget(m_repCaseSensitive, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Replace With")), 1, 0);
    grid->addWidget(m_textRepWith, 1, 1);
    grid->addWidget(m_repAll, 1, 2);
    grid->setColumnStretch(1, 1);
    return Named(Group(QStringLiteral("Replace"), grid), "gbReplace");
}

QWidget* RuleTab::BuildCaseGroup()
{
    m_lower = CaseButton("rbLower", QStringLiteral("Lower"));
    m_upper = CaseButton("rbUpper", QStringLiteral("Upper"));
    m_toggle = CaseButton("rbToggle", QStringLiteral("tOGGLEcASE"));
    m_title = CaseButton("rbTitle", QStringLiteral("Title Case"));
    m_none = CaseButton("rbNone", QStringLiteral("None"));
    // None starts checked, so exactly one case button is on from the start.
    m_none->setChecked(true);

    auto* row = new QHBoxLayout;
    for (QRadioButton* button : {m_lower, m_upper, m_toggle, m_title, m_none})
        row->addWidget(button);
    row->addStretch();
    return Named(Group(QStringLiteral("Change Case"), row), "gbCase");
}

QWidget* RuleTab::BuildRemoveGroup()
{
    m_alpha = CheckBox("cbAlpha", QStringLiteral("Alphabets"));
    m_spaces = CheckBox("cbSpaces", QStringLiteral("Spaces"));
    m_spec = CheckBox("cbSpe", QStringLiteral("Special Chars."));
    m_num = CheckBox("cbNum", QStringLiteral("Numbers"));
    m_brackets = CheckBox("cbBrackets", QStringLiteral("Brackets"));
    // All is not made through CheckBox: its toggle goes to ApplyAllRule, which emits rulesChanged
    // itself after it has cleared the five classes.
    m_all = Named(new QCheckBox(QStringLiteral("All")), "cbAll");
    connect(m_all, &QCheckBox::toggled, this, &RuleTab::ApplyAllRule);
    m_remAtPos = CheckBox("cbRemAtPos", QStringLiteral("Remove Text at Position"));
    m_remFrom = Edit("edRemFrom", QStringLiteral("1"));
    // Both remove numbers start at "1", a valid number, so a fresh tab shows no mark.
    m_remLen = Edit("edRemLen", QStringLiteral("1"));
    m_remFrom->setMaximumWidth(60);
    m_remLen->setMaximumWidth(60);
    m_remSpec = CheckBox("cbRemSpec", QStringLiteral("Remove Specific Text"));
    m_specText = Edit("edSpecText");
    m_specText->setMaxLength(255);
    m_remCaseSensitive = CheckBox("cbRemTextCS", QStringLiteral("Case Sensitive"));
    m_remAll = CheckBox("cbRemAll", QStringLiteral("Remove All"));

    auto* grid = new QGridLayout;
    grid->addWidget(m_alpha, 0, 0);
    grid->addWidget(m_spaces, 0, 1);
    grid->addWidget(m_spec, 0, 2);
    grid->addWidget(m_num, 1, 0);
    grid->addWidget(m_brackets, 1, 1);
    grid->addWidget(m_all, 1, 2);

    auto* position = new QHBoxLayout;
    position->addWidget(m_remAtPos);
    position->addWidget(m_remFrom);
    position->addWidget(new QLabel(QStringLiteral("Length")));
    position->addWidget(m_remLen);
    position->addStretch();
    grid->addLayout(position, 2, 0, 1, 3);

    auto* specific = new QHBoxLayout;
    specific->addWidget(m_remSpec);
    specific->addWidget(m_specText, 1);
    grid->addLayout(specific, 3, 0, 1, 3);

    auto* flags = new QHBoxLayout;
    flags->addWidget(m_remCaseSensitive);
    flags->addWidget(m_remAll);
    flags->addStretch();
    grid->addLayout(flags, 4, 0, 1, 3);
    return Named(Group(QStringLiteral("Remove"), grid), "gbRemove");
}

QWidget* RuleTab::BuildOtherGroup()
{
    // The doubled ampersand shows a single "&" instead of making a mnemonic.
    m_remIns = CheckBox("cbRemIns", QStringLiteral("Remove first && then insert"));
    m_remIns->setToolTip(QStringLiteral(
        "Tick this If you wish to remove text from original file name first and then insert the new text "
        "otherwise keep this unticked."));
    auto* row = new QHBoxLayout;
    row->addWidget(m_remIns);
    row->addStretch();
    return Named(Group(QStringLiteral("Other options"), row), "gbOther");
}

// "All" stands for the five classes: they are cleared, and greyed while it is checked.
void RuleTab::ApplyAllRule(bool allChecked)
{
    // Clearing a checked box emits rulesChanged for that box, and the emit below adds one more, so
    // a single All click can emit several times.
    for (QCheckBox* box : {m_alpha, m_num, m_spec, m_spaces, m_brackets}) {
        box->setChecked(false);
        // Checking All greys out the five boxes; unchecking it enables them again, still cleared.
        box->setEnabled(!allChecked);
    }
    emit rulesChanged();
}

RenameRules RuleTab::Rules() const
{
    RenameRules rules;
    rules.textadd = m_textPre->isChecked();
    rules.text = Utf8(m_text->text());
    rules.textins = m_textIns->isChecked();
    rules.textinstext = Utf8(m_textInsText->text());
    // The insert position goes out as raw text; MarkInvalidNumbers checks only the counter start
    // and the two remove numbers.
    rules.textinstextpos = Utf8(m_textInsPos->text());
    // On the Extension tab the date fields keep the values the record was built with, because the
    // date controls are null.
    if (m_part == Part::FileName) {
        rules.fdate = m_datePre->isChecked();
        rules.fdatetype = Utf8(m_dateType);
        rules.fdateprefix = Utf8(m_datePosition);
        rules.dateformat = Utf8(m_dateFormat);
    }
    rules.counter = m_countPre->isChecked();
    // cleanText gives the bare number, such as "3", without any prefix or suffix.
    rules.countlen = Utf8(m_countLen->cleanText());
    rules.countstart = Utf8(m_countStart->text());
    rules.countprefix = Utf8(m_countPosition);

    rules.textrep = m_textRep->isChecked();
    rules.textreptext = Utf8(m_textRepText->text());
    rules.textreptextw = Utf8(m_textRepWith->text());
    rules.textrepcs = m_repCaseSensitive->isChecked();
    rules.textrepall = m_repAll->isChecked();

    rules.lower = m_lower->isChecked();
    rules.upper = m_upper->isChecked();
    rules.toggle = m_toggle->isChecked();
    rules.title = m_title->isChecked();
    rules.none = m_none->isChecked();

    rules.remalpha = m_alpha->isChecked();
    rules.remnum = m_num->isChecked();
    rules.remspec = m_spec->isChecked();
    rules.remspace = m_spaces->isChecked();
    rules.rembracket = m_brackets->isChecked();
    rules.remall = m_all->isChecked();
    rules.rematpos = m_remAtPos->isChecked();
    rules.remfrom = Utf8(m_remFrom->text());
    rules.remlen = Utf8(m_remLen->text());
    rules.remspeci = m_remSpec->isChecked();
    rules.remtext = Utf8(m_specText->text());
    rules.remspeccs = m_remCaseSensitive->isChecked();
    rules.remspecall = m_remAll->isChecked();

    rules.remins = m_remIns->isChecked();
    return rules;
}

int RuleTab::DateKind() const
{
    // Zero on the Extension tab, which has no date choice.
    return m_dateType ? m_dateType->currentIndex() : 0;
}

namespace {

void SetChoice(QComboBox* box, const std::string& text)
{
    // findText returns -1 when no item matches exactly, and -1 clears the choice; for example,
    // "Middle" selects nothing in a position list.
    box->setCurrentIndex(box->findText(QString::fromStdString(text), Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void SetText(QLineEdit* edit, const std::string& text)
{
    // setText emits textChanged, so each field that SetRules changes also emits rulesChanged.
    edit->setText(QString::fromStdString(text));
}

} // namespace

void RuleTab::SetRules(const RenameRules& rules)
{
    m_textPre->setChecked(rules.textadd);
    SetText(m_text, rules.text);
    m_textIns->setChecked(rules.textins);
    SetText(m_textInsText, rules.textinstext);
    SetText(m_textInsPos, rules.textinstextpos);
    if (m_part == Part::FileName) {
        m_datePre->setChecked(rules.fdate);
        // Guarded as in Rules: these controls exist only on the File Name tab.
        SetChoice(m_dateType, rules.fdatetype);
        SetChoice(m_datePosition, rules.fdateprefix);
        SetChoice(m_dateFormat, rules.dateformat);
    }
    m_countPre->setChecked(rules.counter);
    // A parsed value of 0 or below shows as 1 and one above 20 shows as 20; for example, "35"
    // gives 20.
    m_countLen->setValue(std::clamp(ParseIntOrZero(rules.countlen), 1, 20));
    SetText(m_countStart, rules.countstart);
    SetChoice(m_countPosition, rules.countprefix);

    m_textRep->setChecked(rules.textrep);
    SetText(m_textRepText, rules.textreptext);
    SetText(m_textRepWith, rules.textreptextw);
    m_repCaseSensitive->setChecked(rules.textrepcs);
    m_repAll->setChecked(rules.textrepall);

    // The last button whose flag is on wins; with none on, no case button is chosen.
    const std::pair<QRadioButton*, bool> cases[] = {
        {m_lower, rules.lower}, {m_upper, rules.upper}, {m_toggle, rules.toggle}, {m_title, rules.title}, {m_none, rules.none}};
    QRadioButton* chosen = nullptr;
    for (const auto& [button, on] : cases) {
        if (on)
            chosen = button;
    }
    for (const auto& [button, on] : cases) {
        // Auto-exclusivity is off while setting, because an exclusive group will not let its
        // checked button be unchecked, which the no-choice case needs.
        button->setAutoExclusive(false);
        button->setChecked(button == chosen);
        button->setAutoExclusive(true);
    }

    // All is set first, so the ApplyAllRule call it triggers clears the five classes before their
    // own flags are written below, not after.
    if (m_all->isChecked() != rules.remall)
        m_all->setChecked(rules.remall);
    // With All on, these boxes are disabled but still take the record's flags.
    m_alpha->setChecked(rules.remalpha);
    m_num->setChecked(rules.remnum);
    m_spec->setChecked(rules.remspec);
    m_spaces->setChecked(rules.remspace);
    m_brackets->setChecked(rules.rembracket);
    m_remAtPos->setChecked(rules.rematpos);
    SetText(m_remFrom, rules.remfrom);
    SetText(m_remLen, rules.remlen);
    m_remSpec->setChecked(rules.remspeci);
    SetText(m_specText, rules.remtext);
    m_remCaseSensitive->setChecked(rules.remspeccs);
    m_remAll->setChecked(rules.remspecall);

    m_remIns->setChecked(rules.remins);
}
