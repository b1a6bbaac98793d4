// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Finds what a user sees as broken in a built window: a caption, header, cell or button text
// wider or taller than the room its control gives it in the font it is drawn with, and two
// visible controls of one page that lie over each other. Where a window's own geometry lays
// two controls over each other on purpose, the pair is allowed, but their drawn texts still
// may not run into each other (or under an opaque control above).
#include "controls/form/formbuilder.h"
#include "controls/kinds/formlabel.h"
#include "controls/kinds/formlistbox.h"
#include "controls/lists/rowlist.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRegion>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QStyleOptionHeader>
#include <QTabWidget>
#include <QTableView>
#include <QVector>
#include <functional>
#include <optional>

namespace captionfit {

// A control (or a pair of controls, `other` set) allowed to break a rule, with the reason.
struct Allowed {
    const char* control;
    const char* other;   // nullptr: the control's text may be cut
    const char* reason;
};

inline bool allowed(const std::vector<Allowed>& list, const QString& a, const QString& b = {})
{
    for (const Allowed& x : list) {
        const QString c = QString::fromUtf8(x.control), o = QString::fromUtf8(x.other ? x.other : "");
        if (b.isEmpty() ? (o.isEmpty() && c.compare(a, Qt::CaseInsensitive) == 0)
                        : (!o.isEmpty() && ((c.compare(a, Qt::CaseInsensitive) == 0 && o.compare(b, Qt::CaseInsensitive) == 0) ||
                                            (c.compare(b, Qt::CaseInsensitive) == 0 && o.compare(a, Qt::CaseInsensitive) == 0))))
            return true;
    }
    return false;
}

inline QStringList linesOf(const QString& shown)
{
    return shown.split(QLatin1Char('\n'));
}

// Where a label's text is drawn, in the label's coordinates: the ink of every line.
inline QRegion labelInk(const QLabel* l)
{
    const QString shown = l->text();
    if (shown.trimmed().isEmpty())
        return {};
    const QFontMetrics fm(l->font());
    const QRect room = l->contentsRect();
    const int flags = int(l->alignment()) | (l->wordWrap() ? Qt::TextWordWrap : 0);
    const QRect box = fm.boundingRect(room, flags, shown);
    QRegion ink;
    int top = box.top();
    for (const QString& line : linesOf(shown)) {
        const int w = fm.horizontalAdvance(line);
        if (l->wordWrap() && w > room.width()) {
            // A line the label wraps: the box of its wrapped lines.
            const QRect wrapped = fm.boundingRect(QRect(room.left(), top, room.width(), 100000),
                                                  int(l->alignment() & Qt::AlignHorizontal_Mask) | Qt::TextWordWrap, line);
            ink += wrapped;
            top += wrapped.height();
            continue;
        }
        if (!line.trimmed().isEmpty()) {
            const QRect t = fm.tightBoundingRect(line);
            int x = room.left();
            if (l->alignment() & Qt::AlignHCenter)
                x = room.left() + (room.width() - w) / 2;
            else if (l->alignment() & Qt::AlignRight)
                x = room.right() + 1 - w;
            const int baseline = top + fm.ascent();
            ink += QRect(x + t.left(), baseline + t.top(), t.width(), t.height());
        }
        top += fm.lineSpacing();
    }
    return ink;
}

inline QString describe(const QWidget* w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// Texts of `w` that do not fit their room, one line each.
inline QStringList cutTexts(const QWidget* w)
{
    QStringList out;
    const QFontMetrics fm(w->font());
    const QString name = describe(w);
    auto wider = [&](const QString& text, int room, const QString& what) {
        const int need = fm.horizontalAdvance(text);
        if (need > room)
            out << QStringLiteral("%1: %2 \"%3\" needs %4 px, has %5").arg(name, what, text).arg(need).arg(room);
    };
    if (auto* l = qobject_cast<const QLabel*>(w)) {
        if (l->text().trimmed().isEmpty() || !l->pixmap().isNull())
            return out;
        const QRect room = l->contentsRect();
        if (!l->wordWrap())
            for (const QString& line : linesOf(l->text()))
                wider(line, room.width(), QStringLiteral("caption"));
        const QRect ink = labelInk(l).boundingRect();
        if (l->wordWrap() ? ink.height() > room.height() : (ink.top() < room.top() || ink.bottom() > room.bottom()))
            out << QStringLiteral("%1: caption \"%2\" is %3 px high from %4, the label %5 from %6")
                       .arg(name, l->text().left(40)).arg(ink.height()).arg(ink.top()).arg(room.height()).arg(room.top());
    } else if (auto* b = qobject_cast<const QPushButton*>(w)) {
        if (b->text().isEmpty())
            return out;
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        wider(b->text(), b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b).width(), QStringLiteral("button text"));
    } else if (auto* b = qobject_cast<const QAbstractButton*>(w); b && (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w))) {
        if (b->text().isEmpty())
            return out;
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        const bool check = qobject_cast<const QCheckBox*>(w);
        const QRect r = b->style()->subElementRect(check ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &opt, b);
        wider(b->text(), r.width(), QStringLiteral("caption"));
    } else if (auto* g = qobject_cast<const QGroupBox*>(w)) {
        if (!g->title().isEmpty())
            wider(g->title(), g->width() - 8, QStringLiteral("title"));
    } else if (auto* c = qobject_cast<const QComboBox*>(w)) {
        if (c->currentIndex() >= 0 && !c->currentText().isEmpty()) {
            QStyleOptionComboBox opt;
            opt.initFrom(c);
            const QRect r = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
            wider(c->currentText(), r.width(), QStringLiteral("choice"));
        }
    } else if (auto* lb = qobject_cast<const FormListBox*>(w)) {
        QHeaderView* h = lb->horizontalHeader();
        if (lb->hasHeading() && !h->isHidden()) {
            const QFontMetrics hm(h->font());
            const int margin = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
            for (int c = 0; c < lb->columnCount(); ++c) {
                const QString t = lb->heading(c).trimmed();
                const int room = h->sectionSize(c) - 2 * margin;
                if (!t.isEmpty() && !h->isSectionHidden(c) && h->sectionSize(c) > 0 && hm.horizontalAdvance(t) > room)
                    out << QStringLiteral("%1: header %2 \"%3\" needs %4 px, has %5").arg(name).arg(c).arg(t)
                               .arg(hm.horizontalAdvance(t)).arg(room);
            }
        }
        // Cells as the list places them, in the list's font.
        const QFontMetrics cm(lb->font());
        for (int r = 0; r < lb->rowCount(); ++r) {
            if (lb->isRowHidden(r))
                continue;
            for (int c = 0; c < lb->columnCount(); ++c) {
                const QString t = lb->cell(r, c);
                if (t.trimmed().isEmpty() || lb->isColumnHidden(c) || lb->columnWidth(c) <= 0)
                    continue;
                const QRect cell(0, 0, lb->columnWidth(c), lb->rowHeight(r));
                const QRect room = lb->cellTextRect(cell, c);
                const int need = cm.horizontalAdvance(t);
                if (need > room.width())
                    out << QStringLiteral("%1: cell %2,%3 \"%4\" needs %5 px, has %6").arg(name).arg(r).arg(c).arg(t).arg(need).arg(room.width());
                const QRect ink = cm.tightBoundingRect(t);
                if (ink.height() > cell.height())
                    out << QStringLiteral("%1: cell %2,%3 \"%4\" is %5 px high, the row %6").arg(name).arg(r).arg(c).arg(t)
                               .arg(ink.height()).arg(cell.height());
            }
        }
    } else if (auto* rl = qobject_cast<const RowListView*>(w)) {
        // Our lists draw a heading that would not be whole a little smaller: cut is only what
        // does not fit even then.
        QHeaderView* h = rl->horizontalHeader();
        if (!h->isHidden()) {
            const int margin = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
            for (int c = 0; c < rl->columnCount(); ++c) {
                const QString t = rl->heading(c).trimmed();
                const int room = h->sectionSize(c) - 2 * margin;
                if (t.isEmpty() || h->isSectionHidden(c) || h->sectionSize(c) <= 0)
                    continue;
                const QFontMetrics hm(rl->headingFont(c, room));
                if (hm.horizontalAdvance(t) > room)
                    out << QStringLiteral("%1: header %2 \"%3\" needs %4 px, has %5").arg(name).arg(c).arg(t)
                               .arg(hm.horizontalAdvance(t)).arg(room);
            }
        }
    } else if (auto* v = qobject_cast<const QTableView*>(w); v && v->model()) {
        // Lists on a model: their headers.
        QHeaderView* h = v->horizontalHeader();
        if (!h->isHidden()) {
            const QFontMetrics hm(h->font());
            const int margin = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
            for (int c = 0; c < v->model()->columnCount(); ++c) {
                const QString t = v->model()->headerData(c, Qt::Horizontal).toString().trimmed();
                const int room = h->sectionSize(c) - 2 * margin;
                if (!t.isEmpty() && !h->isSectionHidden(c) && h->sectionSize(c) > 0 && hm.horizontalAdvance(t) > room)
                    out << QStringLiteral("%1: header %2 \"%3\" needs %4 px, has %5").arg(name).arg(c).arg(t)
                               .arg(hm.horizontalAdvance(t)).arg(room);
            }
        }
    }
    return out;
}

// Lines of the cells of `columns` of one of our lists that are wider than their column: `font`
// gives the font a row's cell is drawn in and `inset` the room the drawing leaves on both sides
// together. A cell of several lines (CR between them) is measured line by line.
inline QStringList cutCells(const RowListView& list, const std::vector<int>& columns,
                            const std::function<QFont(int row, int column)>& font, int inset)
{
    QStringList out;
    for (int c : columns) {
        if (list.isColumnHidden(c))
            continue;
        const int room = list.columnWidth(c) - inset;
        for (int r = 0; r < list.rowCount(); ++r) {
            const QFontMetrics fm(font(r, c));
            for (const QString& line : list.cell(r, c).split(QLatin1Char('\r'))) {
                const int need = fm.horizontalAdvance(line);
                if (need > room)
                    out << QStringLiteral("%1: cell %2,%3 \"%4\" needs %5 px, has %6")
                               .arg(describe(&list)).arg(r).arg(c).arg(line).arg(need).arg(room);
            }
        }
    }
    return out;
}

struct Control {
    QWidget* widget;
    QString name;
    bool container;   // rectangles, group boxes, canvases and separators hold or frame others
    bool opaque;
};

inline bool isContainer(const FormRow* row)
{
    if (!row)
        return false;
    switch (row->kind) {
    case FormKind::Rectangle: case FormKind::RoundRectangle: case FormKind::GroupBox: case FormKind::Canvas:
    case FormKind::Separator: case FormKind::TabPanel:
        return true;
    default:
        return false;
    }
}

inline QString formName(const Form& form, const QObject* o)
{
    const FormRow* row = form.rowOf(o);
    if (!row)
        return o->objectName();
    return row->index < 0 ? QString::fromUtf8(row->name) : QStringLiteral("%1(%2)").arg(QString::fromUtf8(row->name)).arg(row->index);
}

// The visible controls of one page of a form, in stacking order.
inline std::vector<Control> pageControls(const Form& form, QWidget* page)
{
    std::vector<Control> out;
    for (QObject* o : form.controls()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->parentWidget() != page || !w->isVisibleTo(form.window()) || w->width() <= 0 || w->height() <= 0)
            continue;
        if (!w->isVisible())
            continue;
        const FormRow* row = form.rowOf(o);
        out.push_back({w, formName(form, o), isContainer(row), w->autoFillBackground()});
    }
    return out;
}

// What a control draws, in its parent's coordinates: a label its text's ink, a check box or
// radio button its mark and caption, anything else its whole rectangle.
inline QRegion drawnArea(const QWidget* w)
{
    if (auto* l = qobject_cast<const QLabel*>(w)) {
        if (!l->pixmap().isNull())
            return l->geometry();
        return labelInk(l).translated(l->pos());
    }
    if (auto* b = qobject_cast<const QAbstractButton*>(w); b && (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w))) {
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        const bool check = qobject_cast<const QCheckBox*>(w);
        QRect r = b->style()->subElementRect(check ? QStyle::SE_CheckBoxIndicator : QStyle::SE_RadioButtonIndicator, &opt, b);
        if (!b->text().isEmpty()) {
            const QRect c = b->style()->subElementRect(check ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &opt, b);
            const QFontMetrics fm(b->font());
            const QRect ink = fm.boundingRect(b->text());
            r |= QRect(c.left(), c.top() + (c.height() - ink.height()) / 2, std::min(c.width(), fm.horizontalAdvance(b->text())), ink.height());
        }
        return r.intersected(b->rect()).translated(b->pos());
    }
    return w->geometry();
}

// Every problem of the visible controls of `page` of `form`: texts that do not fit, and
// controls drawn over each other (or a text hidden under an opaque control above it).
inline QStringList problems(const Form& form, QWidget* page, const std::vector<Allowed>& allow)
{
    QStringList out;
    const std::vector<Control> controls = pageControls(form, page);
    for (const Control& c : controls) {
        if (allowed(allow, c.name))
            continue;
        for (const QString& p : cutTexts(c.widget))
            out << p;
    }
    for (size_t i = 0; i < controls.size(); ++i)
        for (size_t j = i + 1; j < controls.size(); ++j) {
            const Control& a = controls[i];   // below
            const Control& b = controls[j];   // above
            if (a.container || b.container || allowed(allow, a.name, b.name))
                continue;
            const QRegion drawnA = drawnArea(a.widget);
            const QRegion cover = b.opaque ? QRegion(b.widget->geometry()) : drawnArea(b.widget);
            const QRect shared = (drawnA & cover).boundingRect();
            if (shared.isEmpty())
                continue;
            out << QStringLiteral("%1 and %2 are drawn over each other at %3,%4 %5x%6")
                       .arg(a.name, b.name).arg(shared.x()).arg(shared.y()).arg(shared.width()).arg(shared.height());
        }
    return out;
}

// Problems of every visible child widget of a window that is not built from a form: texts cut
// and overlapping siblings.
inline QStringList widgetProblems(QWidget* window, const std::vector<Allowed>& allow)
{
    QStringList out;
    const QList<QWidget*> all = window->findChildren<QWidget*>();
    for (QWidget* w : all)
        if (w->isVisible() && !allowed(allow, describe(w)))
            out << cutTexts(w);
    QList<QWidget*> siblings;
    for (QWidget* w : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->isVisible() && !w->isWindow())
            siblings << w;
    for (int i = 0; i < siblings.size(); ++i)
        for (int j = i + 1; j < siblings.size(); ++j)
            if (drawnArea(siblings[i]).intersects(drawnArea(siblings[j])) &&
                !allowed(allow, describe(siblings[i]), describe(siblings[j])))
                out << QStringLiteral("%1 and %2 overlap").arg(describe(siblings[i]), describe(siblings[j]));
    return out;
}

} // namespace captionfit
