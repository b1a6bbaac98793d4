// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/scorecardbinding.h"

#include "controls/form/formbuilder.h"
#include "controls/kinds/formlistbox.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

using namespace scorecard;

namespace {
// Without a screen the height is 0, which gives lbKVRscore_Open the small row height of 15.
int mainScreenHeight()
{
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().height() : 0;
}

} // namespace

void lbKVRscore_Open(FormListBox& list, int screenHeight)
{
    list.setDefaultRowHeight(screenHeight < 900 ? 15 : 18);
    list.setColumnType(ValueColumn, FormListBox::CellType::Editable);
    // The list knows no decimal alignment: it places its editor at the right, and the text
    // paint puts the decimal point there.
    list.setColumnAlignment(ValueColumn, FormAlign::Right);
    list.setColumnAlignmentOffset(ValueColumn, -25);
    // Runs over consecutive column numbers with ScoreColumn included, so a column placed between
    // the two is centred as well.
    for (int column = ZeroPointColumn; column <= ScoreColumn; ++column)
        list.setColumnAlignment(column, FormAlign::Centre);
}

// Only the Value column opens an editor. The selection is cleared after every click, whichever
// column was hit.
bool lbKVRscore_CellClick(FormListBox& list, int row, int column)
{
    if (column == ValueColumn) {
        list.setCellType(row, column, FormListBox::CellType::Editable);
        list.editCell(row, column);
    }
    list.setRowSelected(row, false);
    return true;
}

// With style.set the style decides bold, italic and colour. Without it the text is never bold,
// takes its italic from the cell and its colour from the list's palette.
void PaintScoreCellText(const FormListBox& list, QPainter& p, const QRect& cell, int row, int column,
                        const ScoreTextStyle& style)
{
    QFont font = list.font();
    font.setBold(style.set && style.bold);
    font.setItalic(style.set ? style.italic : list.cellItalic(row, column));
    p.setFont(font);
    p.setPen(style.set ? QColor::fromRgb(QRgb(style.textColor)) : list.palette().color(QPalette::Text));
    const QString text = list.cell(row, column);
    const QRect room = list.cellTextRect(cell, column);
    if (column == ValueColumn) {
        // The decimal point at the right edge moved by the offset; a text without one ends there.
        const qsizetype dot = text.indexOf(QLatin1Char('.'));
        const QString whole = dot < 0 ? text : text.left(dot);
        // QRect::right() is the last pixel inside, hence the + 1. For "12.5" only "12" is
        // measured, so the text starts that width left of the edge and the point falls just past
        // it; "12" alone ends at the same place, which lines up whole and decimal numbers.
        const int x = room.right() + 1 - QFontMetrics(font).horizontalAdvance(whole);
        // The rectangle is twice the cell's width because the digits after the point run beyond
        // the cell's text area and would be cut off by a narrower one.
        p.drawText(QRect(x, room.top(), cell.width() * 2, room.height()),
                   int(Qt::AlignLeft | Qt::AlignVCenter) | Qt::TextSingleLine, text);
        return;
    }
    p.drawText(room, int(list.cellTextAlignment(column)) | Qt::TextSingleLine, text);
}

void BindScoreCardHandlers(FormHandlerTable& host, ScoreCardRunner withContext)
{
    host.add(QStringLiteral("lbKVRscore_Open"), [](QObject* c, FormEvent&) {
        if (auto* lb = qobject_cast<FormListBox*>(c))
            lbKVRscore_Open(*lb, mainScreenHeight());
        return false;
    });
    // The list has no per-cell bold, text colour or decimal alignment, so the chosen style is
    // drawn here.
    host.add(QStringLiteral("lbKVRscore_CellTextPaint"), [withContext](QObject* c, FormEvent& e) {
        // The context exists only while the runner's callback runs, so the style is copied out and
        // used afterwards. If the runner does not call back, the default style stays.
        ScoreTextStyle style;
        withContext([&](ScoreCardContext& cx) { style = lbKVRscore_CellTextPaint(cx, e.row, e.column); });
        auto* lb = qobject_cast<FormListBox*>(c);
        if (!lb || !e.painter)
            return false;
        PaintScoreCellText(*lb, *e.painter, e.rect, e.row, e.column, style);
        return true;
    });
    host.add(QStringLiteral("lbKVRscore_CellBackgroundPaint"), [withContext](QObject*, FormEvent& e) {
        ScoreCellFill fill;
        withContext([&](ScoreCardContext& cx) { fill = lbKVRscore_CellBackgroundPaint(cx, e.row, e.column); });
        // False tells the caller that nothing was painted here, either because the scoring chose
        // no fill or because the event has no painter.
        if (!fill.painted || !e.painter)
            return false;
        PaintScoreCellFill(*e.painter, e.rect, fill);
        return true;
    });
    host.add(QStringLiteral("lbKVRscore_CellClick"), [](QObject* c, FormEvent& e) {
        if (auto* lb = qobject_cast<FormListBox*>(c))
            return lbKVRscore_CellClick(*lb, e.row, e.column);
        return true;
    });
}
