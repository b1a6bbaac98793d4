// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Messages about many stocks or files: counts as "1,465", and at most the first twenty names in
// the box, the whole list behind its details button, so the box fits any screen.
#include <QString>
#include <QStringList>

class Dialogs;
class QWidget;

namespace librarystore {

// "1,465".
QString CountText(qint64 n);

struct NamedList {
    QString text;
    QString details;   // the whole list; empty when every name is in the text
};
constexpr int kNamedAtMost = 20;
// The headline, then at most kNamedAtMost of `names`, one a line.
NamedList NameAtMost(const QString& headline, const QStringList& names);
// The warning box of the list.
void TellNamedList(Dialogs& dialogs, const NamedList& list, QWidget* parent = nullptr);

} // namespace librarystore
