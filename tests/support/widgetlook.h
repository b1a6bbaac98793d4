// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A window's widgets as a user meets them, line by line, for tests that show two windows made
// by different roads to be the same.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QString>
#include <QStringList>
#include <QStyle>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

inline QString widgetFlags(const QWidget* w)
{
    return QStringLiteral("hidden=%1 explicit=%2 enabled=%3 focus=%4 autofill=%5 tracking=%6")
        .arg(w->isHidden())
        .arg(w->testAttribute(Qt::WA_WState_ExplicitShowHide))
        .arg(w->isEnabled())
        .arg(int(w->focusPolicy()))
        .arg(w->autoFillBackground())
        .arg(w->hasMouseTracking());
}

inline QString widgetLooks(const QWidget* w)
{
    const QPalette& p = w->palette();
    QString colours;
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Window, QPalette::Base, QPalette::Text,
                                     QPalette::Button, QPalette::ButtonText, QPalette::Highlight})
        colours += p.color(role).name() + QLatin1Char(' ');
    return QStringLiteral("font=%1/%2 palette=%3/%4 sheet=%5 style=%6")
        .arg(w->font().toString())
        .arg(w->font().resolveMask())
        .arg(colours)
        .arg(p.resolveMask())
        .arg(w->styleSheet(), QString::fromLatin1(w->style()->metaObject()->className()));
}

// Every widget of the window in stacking order, with what a user sees or meets of it.
inline QStringList widgetsOf(QWidget* window)
{
    QStringList out;
    std::function<void(QWidget*, const QString&)> walk = [&](QWidget* w, const QString& path) {
        const QString id = path + QLatin1Char('/') + QString::fromLatin1(w->metaObject()->className())
                           + QLatin1Char(':') + w->objectName();
        const QRect g = w->geometry();
        out << id + QStringLiteral(" at %1,%2 %3x%4 ").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height())
                   + widgetFlags(w) + QLatin1Char(' ') + widgetLooks(w) + QStringLiteral(" name=") + w->accessibleName()
                   + QStringLiteral(" tip=") + w->toolTip();
        for (QObject* c : w->children())
            if (auto* child = qobject_cast<QWidget*>(c))
                walk(child, id);
    };
    walk(window, QString());
    return out;
}

// Every named control as a user reads it, one line each: its text (a list's cells), whether it
// shows, its text colour and a button's check. For tests that compare two windows control by
// control, whatever road filled them.
inline QStringList namedControlsOf(const std::vector<QObject*>& controls)
{
    QStringList out;
    for (QObject* c : controls) {
        auto* w = qobject_cast<QWidget*>(c);
        if (!w || w->objectName().isEmpty())
            continue;
        QString text;
        QColor colour = w->palette().color(QPalette::WindowText);
        if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            text = edit->text();
            colour = edit->palette().color(QPalette::Text);
        } else if (auto* area = qobject_cast<QPlainTextEdit*>(w)) {
            text = area->toPlainText();
            colour = area->palette().color(QPalette::Text);
        } else if (auto* label = qobject_cast<QLabel*>(w)) {
            text = label->text();
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            text = button->text() + (button->isChecked() ? QStringLiteral(" [on]") : QString());
            colour = button->palette().color(QPalette::ButtonText);
        } else if (auto* menu = qobject_cast<QComboBox*>(w)) {
            text = menu->currentText();
        } else if (auto* view = qobject_cast<QAbstractItemView*>(w); view && view->model()) {
            const QAbstractItemModel* m = view->model();
            for (int r = 0; r < m->rowCount(); ++r)
                for (int k = 0; k < m->columnCount(); ++k)
                    text += m->index(r, k).data().toString() + (k + 1 < m->columnCount() ? u'|' : u'/');
        }
        out << QStringLiteral("%1 shown=%2 colour=%3 text=%4")
                   .arg(w->objectName())
                   .arg(!w->isHidden())
                   .arg(colour.name(), text);
    }
    return out;
}

// The first lines that differ, readable.
inline void expectSameLines(const QStringList& taken, const QStringList& own, const char* what)
{
    EXPECT_EQ(taken.size(), own.size()) << what;
    int told = 0;
    for (qsizetype i = 0; i < std::min(taken.size(), own.size()) && told < 5; ++i)
        if (taken[i] != own[i]) {
            ++told;
            ADD_FAILURE() << what << " line " << i << "\n  taken: " << taken[i].toStdString()
                          << "\n  own:   " << own[i].toStdString();
        }
}
