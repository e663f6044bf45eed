#pragma once

#include <string>

class QWidget;

// At start-up, for each pass in recordFolder that a crash cut short (not one that another run
// of the program is still carrying out), newest first, one question: which folder, when, how
// many of its steps were made; "Rename Back" puts every item under its old name, "Finish" gives
// the others their new names, "Later" (the default) keeps the record to ask again at the next
// start.
void AskAboutCutShortPasses(const std::string& recordFolder, QWidget* parent = nullptr);
