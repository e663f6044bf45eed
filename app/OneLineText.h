#pragma once

class QLineEdit;

// Drops every CR and LF that enters edit, typed, inserted, pasted or set: neither a file name
// nor a value of settings.ini can hold a line break.
void KeepOnOneLine(QLineEdit* edit);
