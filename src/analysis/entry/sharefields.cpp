// SPDX-License-Identifier: GPL-3.0-or-later
// The share-count fields and the first fill of the last-quarter list.
#include "analysis/entry/sharefields.h"

#include "engine/evaluation/formview.h"
#include "engine/record/ssgrecord.h"
#include "controls/form/formbuilder.h"
#include "controls/kinds/formlistbox.h"

namespace {

using R = SSGRecord;

struct ShareField {
    const char* field;
    int line;
    // Stored when the field is left, and then the title is marked; else on every change.
    bool onLeaving;
};
constexpr ShareField kShares[] = {
    {"efPrefAuth", R::PrefAuth, true},
    {"efPrefIssued", R::PrefIssued, false},
    {"efCommonAuth", R::CommonAuth, true},
    {"efCommonIssued", R::CommonIssued, false},
    {"efDiluted", R::Diluted, false},
    {"efPrefDiv", R::PrefDiv, true},
};

} // namespace

bool ShareFieldStore(ShareFieldsContext& c, const QString& field)
{
    for (const ShareField& f : kShares) {
        if (field.compare(QLatin1String(f.field), Qt::CaseInsensitive) != 0)
            continue;
        c.ssgdata.setLine(f.line, c.form.text(field));
        c.state.TextHasChanged = true;
        if (f.onLeaving && c.ChangeTitle)
            c.ChangeTitle();
        return true;
    }
    return false;
}

void lbLastQuarter_Open(ShareFieldsContext& c)
{
    const QString from = QStringLiteral("lbQTRdata"), to = QStringLiteral("lbLastQuarter");
    constexpr int latest = 4, yearAgo = 0, sales = 1, earnings = 2;
    c.form.setCell(to, 0, 0, c.form.cell(from, latest, earnings));
    c.form.setCell(to, 1, 0, c.form.cell(from, yearAgo, earnings));
    c.form.setCell(to, 0, 1, c.form.cell(from, latest, sales));
    c.form.setCell(to, 1, 1, c.form.cell(from, yearAgo, sales));
    if (auto* list = c.controls ? c.controls->find<FormListBox>(to) : nullptr)
        for (int column : {0, 1}) {
            list->setColumnType(column, FormListBox::CellType::Plain);
            list->setColumnAlignment(column, FormAlign::Default);
        }
}

void BindShareFieldHandlers(FormHandlerTable& host, ShareFieldsRunner withContext)
{
    for (const ShareField& f : kShares) {
        const QString field = QString::fromLatin1(f.field);
        host.add(field + (f.onLeaving ? QStringLiteral("_LostFocus") : QStringLiteral("_TextChange")),
                 [withContext, field](QObject*, FormEvent&) {
                     withContext([&](ShareFieldsContext& c) { ShareFieldStore(c, field); });
                     return false;
                 });
    }
    host.add(QStringLiteral("lbLastQuarter_Open"), [withContext](QObject*, FormEvent&) {
        withContext([](ShareFieldsContext& c) { lbLastQuarter_Open(c); });
        return false;
    });
}
