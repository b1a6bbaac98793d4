// SPDX-License-Identifier: GPL-3.0-or-later
// The bindings of the evaluation inputs: events to handlers, and what only the widgets do
// (pointers, pictures, painting, the header's sort indicator).
#include "analysis/entry/evalentry.h"

#include "analysis/entry/pehistorygrid.h"
#include "app/resources.h"
#include "controls/form/formbuilder.h"
#include "controls/kinds/formcanvas.h"
#include "controls/kinds/formlistbox.h"

#include <QCursor>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <optional>

namespace {

// The key as the handlers take it; nothing for a modifier pressed alone, which types nothing.
std::optional<QString> keyOf(const FormEvent& e)
{
    // Modifiers must yield nothing because the field handlers count any text that neither commits
    // nor tabs as typing: a lone Shift would mark an average P/E as the user's own. Shift+Tab
    // therefore arrives as two events, first Shift, which is dropped, then Backtab, which becomes
    // "\t".
    switch (e.key) {
    case Qt::Key_Return: return QStringLiteral("\r");
    case Qt::Key_Enter: return QStringLiteral("\x03");
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return QStringLiteral("\t");
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_CapsLock: return std::nullopt;
    // An empty keyText is still returned as a key, not as nullopt, so the handler runs for it too.
    default: return e.keyText;
    }
}

void setPointer(QObject* control, const QCursor& cursor)
{
    // A control that is null or no widget is left alone.
    if (auto* w = qobject_cast<QWidget*>(control))
        w->setCursor(cursor);
}

void setBackdrop(QObject* control, const QPixmap& picture)
{
    if (auto* canvas = qobject_cast<FormCanvas*>(control))
        canvas->setBackdrop(picture);
}

// The check-mark over the year headers of lbSection2, the arrow elsewhere. `at` is in the
// table's own pixels; the header and the rows each show the pointer of their own area.
void pointLbSection2(FormListBox& list, QPoint at)
{
    // Outside the year headers the arrow is used. Over them it is the check-mark, with its hot
    // spot 7 pixels from the left and 15 from the top of the picture, or the pointing hand if the
    // picture is null.
    const QPixmap tick = CheckmarkPicture();
    const QCursor cursor = !lbSection2Clickable(at.x(), at.y(), list.width())
                               ? QCursor(Qt::ArrowCursor)
                               : tick.isNull() ? QCursor(Qt::PointingHandCursor) : QCursor(tick, 7, 15);
    // The viewports are the widgets under the mouse, so the cursor is set on them and not on the
    // list or header themselves.
    list.viewport()->setCursor(cursor);
    list.horizontalHeader()->viewport()->setCursor(cursor);
}

// The header strip is a widget of its own: its moves take the same rule as the rows'.
class HeaderPointer : public QObject {
public:
    // The header is the parent, so Qt deletes this object with it and the code that creates it
    // keeps no pointer.
    explicit HeaderPointer(FormListBox& list) : QObject(list.horizontalHeader()), mList(list)
    {
        QWidget* strip = list.horizontalHeader()->viewport();
        // Without tracking, Qt sends mouse moves only while a button is held, and the pointer
        // would not change on a plain hover.
        strip->setMouseTracking(true);
        strip->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseMove) {
            const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
            // The position is relative to the strip, while the click rule counts from the table's
            // corner. If a frame puts the strip 1 pixel in and 1 down, (10, 5) becomes (11, 6).
            pointLbSection2(mList, mList.horizontalHeader()->viewport()->mapTo(&mList, at));
        }
        // The base class returns false, so the header still receives the move for its own
        // handling.
        return QObject::eventFilter(watched, event);
    }

private:
    FormListBox& mList;
};

} // namespace

// Every handler that needs the window's state holds its own copy of withContext, since the
// parameter is gone once this function returns. The handlers outlive the call, so they may capture
// nothing local by reference.
void BindEvalEntryHandlers(FormHandlerTable& host, EvalEntryRunner withContext)
{
    // The first registration of a name wins and a later one is silently dropped, so the order of
    // the calls matters. Capturing host by reference is fine here because this lambda is used only
    // during the binding.
    const auto add = [&host](const QString& method, FormHandlerTable::Handler h) {
        if (!host.has(method))
            host.add(method, std::move(h));
    };
    const auto method = [](const char* name) { return QString::fromLatin1(name); };

    // ---- lbSection2
    add(method("lbSection2_Open"), [](QObject* c, FormEvent&) {
        if (auto* lb = qobject_cast<FormListBox*>(c)) {
            lbSection2_Open(*lb);
            new HeaderPointer(*lb);
        }
        return false;
    });
    add(method("lbSection2_SortColumn"), [withContext](QObject* c, FormEvent& e) {
        // The year is switched and the sections recomputed first, then the sort indicator is
        // suppressed. That happens for every column clicked, also one that is no year.
        withContext([&](EvalEntryContext& g) { lbSection2_SortColumn(g, e.column); });
        if (auto* lb = qobject_cast<FormListBox*>(c))
            SuppressSortColumn(*lb);
        return true;
    });
    // Does nothing but report the click as taken.
    add(method("lbSection2_CellClick"), [](QObject*, FormEvent&) { return true; });
    add(method("lbSection2_CellBackgroundPaint"), [](QObject*, FormEvent& e) {
        // fromRgb ignores the alpha byte, so a plain 0xRRGGBB value gives an opaque colour.
        // Returning false afterwards leaves the cell's text still to be drawn.
        if (e.painter)
            e.painter->fillRect(e.rect, QColor::fromRgb(QRgb(lbSection2_CellBackgroundColor(e.column))));
        return false;
    });
    // The list draws its text in its own colour, so a chosen one is drawn here.
    add(method("lbSection2_CellTextPaint"), [](QObject* c, FormEvent& e) {
        auto* lb = qobject_cast<FormListBox*>(c);
        if (!lb || !e.painter)
            return false;
        const QString text = lb->cell(e.row, e.column);
        const int colour = lbSection2_CellTextColor(e.row, e.column, text);
        // A negative colour means the list's own, so the list draws the text itself. Only a cell
        // drawn below returns true, which keeps its text from being drawn twice.
        if (colour < 0)
            return false;
        lb->drawCellText(*e.painter, e.rect, e.row, e.column, QColor::fromRgb(QRgb(colour)));
        return true;
    });
    add(method("lbSection2_MouseMove"), [](QObject* c, FormEvent& e) {
        // The position is relative to the viewport and is mapped to the table's pixels, so rows
        // and header strip apply the same rule.
        if (auto* lb = qobject_cast<FormListBox*>(c))
            pointLbSection2(*lb, lb->viewport()->mapTo(lb, e.pos));
        return false;
    });

    // ---- Open, LostFocus and TextChange of the fields
    using Step = void (*)(EvalEntryContext&);
    // The steps return nothing and their handlers always report false. A new field handler of this
    // shape needs only a row here, with the name spelled as in the form.
    const std::pair<const char*, Step> steps[] = {
        {"efAveLowPE_Open", &efAveLowPE_Open},
        {"efAveLowPE_LostFocus", &efAveLowPE_LostFocus},
        {"efLowEPS_LostFocus", &efLowEPS_LostFocus},
        {"efLowPrice_Open", &efLowPrice_Open},
        {"efLowPrice_LostFocus", &efLowPrice_LostFocus},
        {"efAveHighPE_LostFocus", &efAveHighPE_LostFocus},
        {"efProjEPS_LostFocus", &efProjEPS_LostFocus},
        {"efHighPrice_Open", &efHighPrice_Open},
        {"efHighPrice_LostFocus", &efHighPrice_LostFocus},
        {"efDividend_TextChange", &efDividend_TextChange},
        {"efDividend_LostFocus", &efDividend_LostFocus},
        {"closewidgetcanvas_MouseUp", &closewidgetcanvas_MouseUp},
    };
    // The table is local, so the lambda copies the function pointer instead of referring to the
    // entry.
    for (const auto& [name, step] : steps)
        add(method(name), [withContext, step](QObject*, FormEvent&) {
            withContext([&](EvalEntryContext& g) { step(g); });
            return false;
        });

    // ---- Keys
    using KeyStep = bool (*)(EvalEntryContext&, const QString&);
    const std::pair<const char*, KeyStep> keys[] = {
        {"efAveLowPE_KeyDown", &efAveLowPE_KeyDown}, {"efLowEPS_KeyDown", &efLowEPS_KeyDown},
        {"efLowPrice_KeyDown", &efLowPrice_KeyDown}, {"efAveHighPE_KeyDown", &efAveHighPE_KeyDown},
        {"efProjEPS_KeyDown", &efProjEPS_KeyDown},   {"efDividend_KeyDown", &efDividend_KeyDown},
        {"efAvePayout_KeyDown", &efAvePayout_KeyDown},
    };
    for (const auto& [name, step] : keys)
        add(method(name), [withContext, step](QObject*, FormEvent& e) {
            const std::optional<QString> key = keyOf(e);
            // Stays false for a modifier alone, and otherwise carries the step's answer back to
            // the form. Tab in efLowPrice returns true because the handler has already moved the
            // focus to efAveHighPE.
            bool taken = false;
            if (key)
                withContext([&](EvalEntryContext& g) { taken = step(g, *key); });
            return taken;
        });

    add(method("RadioButton1_Action"), [withContext](QObject* c, FormEvent&) {
        withContext([&](EvalEntryContext& g) {
            // The five buttons share one method name, so the row of the pressed control tells them
            // apart: index 2 takes efAveLowPrice. Without a form or a row the index is -1; then
            // the text already in efLowPrice is stored as the selected price.
            const FormRow* row = g.widgets ? g.widgets->rowOf(c) : nullptr;
            RadioButton1_Action(g, row ? row->index : -1);
        });
        return false;
    });

    // ---- Pointers: the check-mark over what can be clicked, the text cursor once pressed
    for (const char* control : {"efAveLowPE", "efLowEPS", "efLowPrice", "efAveHighPE", "efProjEPS", "st5YrYield",
                                "bt5yrYield", "btpreparer"}) {
        const QString name = QString::fromLatin1(control);
        add(name + QStringLiteral("_MouseEnter"), [](QObject* c, FormEvent&) {
            setPointer(c, CheckmarkCursor());
            return false;
        });
        add(name + QStringLiteral("_MouseExit"), [](QObject* c, FormEvent&) {
            // Leaving also ends the text cursor set by a press, so the next entry starts with the
            // check-mark again.
            setPointer(c, QCursor(Qt::ArrowCursor));
            return false;
        });
    }
    // efAveLowPE is missing here on purpose: its press must also set lowpechange. Listed here, it
    // would take the name first and the handler below would be dropped.
    for (const char* field : {"efLowEPS", "efLowPrice", "efAveHighPE", "efProjEPS"})
        add(QString::fromLatin1(field) + QStringLiteral("_MouseDown"), [](QObject* c, FormEvent&) {
            setPointer(c, QCursor(Qt::IBeamCursor));
            return false;
        });
    add(method("efAveLowPE_MouseDown"), [withContext](QObject* c, FormEvent&) {
        setPointer(c, QCursor(Qt::IBeamCursor));
        withContext([](EvalEntryContext& g) { efAveLowPE_MouseDown(g); });
        return false;
    });

    // ---- The average-payout box
    add(method("st5YrYield_MouseDown"), [withContext](QObject*, FormEvent&) {
        withContext([](EvalEntryContext& g) { st5YrYield_MouseDown(g); });
        return false;
    });
    // The arrow button beside the yield line is bound with the other arrow buttons.
    // Each picture of the two canvases' states; a press keeps the release on the canvas.
    const struct {
        // The picture is held as a function and fetched when the event comes, not while binding.
        const char* method;
        QPixmap (*picture)();
        bool result;
    } pictures[] = {
        {"closewidgetcanvas_MouseEnter", &CloseWidgetHoverPicture, false},
        {"closewidgetcanvas_MouseExit", &CloseWidgetPicture, false},
        {"closewidgetcanvas_MouseDown", &CloseWidgetClickedPicture, true},
    };
    // The members are copied into the lambda because p refers to a local array. The press returns
    // true so that the release reaches closewidgetcanvas_MouseUp, which closes the box.
    for (const auto& p : pictures)
        add(method(p.method), [picture = p.picture, result = p.result](QObject* c, FormEvent&) {
            setBackdrop(c, picture());
            return result;
        });
}
