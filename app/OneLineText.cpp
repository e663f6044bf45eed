#include "app/OneLineText.h"

#include <QLineEdit>
#include <QValidator>

#include <algorithm>

namespace {

// A validator may change the text it is given; the edit then takes the changed text.
class LineBreakDropper : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int& pos) const override
    {
        const auto isBreak = [](QChar c) { return c == u'\r' || c == u'\n'; };
        pos -= static_cast<int>(std::count_if(input.cbegin(), input.cbegin() + pos, isBreak));
        input.removeIf(isBreak);
        return Acceptable;
    }
};

} // namespace

void KeepOnOneLine(QLineEdit* edit)
{
    edit->setValidator(new LineBreakDropper(edit));
}
