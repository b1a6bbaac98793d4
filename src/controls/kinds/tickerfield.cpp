// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/kinds/tickerfield.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QValidator>
#include <algorithm>

namespace tickerfield {

namespace {

const QRegularExpression& pattern()
{
    static const QRegularExpression re(QStringLiteral("^[A-Z0-9.:\\-]{0,%1}$").arg(kMaxLength));
    return re;
}

// Turns what is typed or pasted into capitals, and refuses what no ticker holds.
class TickerValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override
    {
        // A ticker pasted with the blanks or line end around it is taken without them.
        input = input.trimmed().toUpper();
        pos = std::min<int>(pos, int(input.size()));
        return pattern().match(input).hasMatch() ? Acceptable : Invalid;
    }
};

} // namespace

bool Takes(const QString& text)
{
    return pattern().match(text.toUpper()).hasMatch();
}

void SetUp(QLineEdit* field)
{
    field->setInputMask(QString());
    field->setMaxLength(kMaxLength);
    field->setValidator(new TickerValidator(field));
}

} // namespace tickerfield
