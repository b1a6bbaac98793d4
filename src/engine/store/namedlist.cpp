// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/store/namedlist.h"

#include "engine/core/dialogs.h"

#include <QLocale>

namespace librarystore {

// Turns a long list of names into a warning box: NameAtMost divides the names between the box text
// and the details, and TellNamedList hands both to the dialogs. Counts use English digit grouping
// whatever the user's locale.
QString CountText(qint64 n)
{
    return QLocale(QLocale::English).toString(n);
}

NamedList NameAtMost(const QString& headline, const QStringList& names)
{
    NamedList list;
    const QString lineEnd = QStringLiteral("\r\n");
    if (names.size() <= kNamedAtMost) {
        list.text = names.isEmpty() ? headline : headline + lineEnd + names.join(lineEnd);
        return list;
    }
    // With 25 names the text lists 20 and ends in "and 5 more"; the details repeat all 25.
    list.text = headline + lineEnd + names.mid(0, kNamedAtMost).join(lineEnd) + lineEnd
        + QStringLiteral("and %1 more (Show Details...).").arg(CountText(names.size() - kNamedAtMost));
    list.details = names.join(lineEnd);
    return list;
}

void TellNamedList(Dialogs& dialogs, const NamedList& list, QWidget* parent)
{
    MessageLabels labels;
    labels.details = list.details;
    dialogs.message(list.text, DialogButton::Ok, DialogButton::Ok, MessageIcon::Warning, {}, parent, labels);
}

} // namespace librarystore
