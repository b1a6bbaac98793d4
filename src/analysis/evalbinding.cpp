// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis window's bindings of the Graph and Analysis tabs' inputs: the projection
// buttons, the growth-rate fields, the plot canvas, the scale buttons and menu items, the
// legends and the evaluation's change reactions and recomputations.
#include "analysis/sswindow.h"
#include "analysis/windowparts.h"

#include "analysis/graph/graphdata.h"
#include "analysis/graph/graphinteraction.h"
#include "analysis/graph/growthentry.h"
#include "analysis/graph/scalecommands.h"
#include "app/menus.h"
#include "app/resources.h"
#include "controls/kinds/drawncontrol.h"
#include "controls/kinds/formcanvas.h"

#include <QCursor>
#include <QPixmap>
#include <algorithm>

void ssWindow::bindEvaluationHandlers()
{
    // The graph's own handlers come first; the loop below leaves bound methods alone.
    add(QStringLiteral("rbprojection_Action"), [this](QObject* c, FormEvent&) {
        const std::vector<QObject*> set = m_form->members(QStringLiteral("rbprojection"));
        const auto it = std::find(set.begin(), set.end(), c);
        if (it != set.end()) {
            GraphContext cx = graphContext();
            // The figures follow the basis chosen once the click is done (ssWindow::invoke).
            rbprojection_Action(cx, int(it - set.begin()));
        }
        return false;
    });
    // Return, Enter and Tab as the growth-rate fields take them.
    const auto keyText = [](const FormEvent& e) {
        if (e.key == Qt::Key_Enter)
            return QStringLiteral("\x03");
        if (e.key == Qt::Key_Return)
            return QStringLiteral("\r");
        if (e.key == Qt::Key_Tab)
            return QStringLiteral("\t");
        return e.keyText;
    };
    add(QStringLiteral("EstSalesGrowth_LostFocus"), [this](QObject*, FormEvent&) {
        GraphContext cx = graphContext();
        EstSalesGrowth_LostFocus(cx);
        return false;
    });
    // A key in a growth-rate field goes to its graph handler, which says whether it took it.
    const auto growthKey = [this, keyText](bool (*handler)(GraphContext&, const QString&)) {
        return [this, keyText, handler](QObject*, FormEvent& e) {
            bool taken = false;
            GraphContext cx = graphContext();
            taken = handler(cx, keyText(e));
            return taken;
        };
    };
    add(QStringLiteral("EstSalesGrowth_KeyDown"), growthKey(&EstSalesGrowth_KeyDown));
    // The new rate redraws the graph, then the evaluation follows the projected EPS.
    add(QStringLiteral("EstEPSGrowth_LostFocus"), [this](QObject*, FormEvent&) {
        GraphContext cx = graphContext();
        EstEPSGrowth_LostFocus(cx);
        d->eval->recompute(QStringLiteral("EstEPSGrowth"));
        return false;
    });
    add(QStringLiteral("EstEPSGrowth_KeyDown"), growthKey(&EstEPSGrowth_KeyDown));
    // Leaving the canvas takes back the check-mark pointer of a year label.
    add(QStringLiteral("plotCanv_MouseExit"), [](QObject* c, FormEvent&) {
        if (auto* canvas = qobject_cast<QWidget*>(c))
            canvas->setCursor(Qt::ArrowCursor);
        return false;
    });
    add(QStringLiteral("Data_Open"), [this](QObject*, FormEvent&) {
        Data_Open(d->ssgdata, *m_view);
        return false;
    });
    add(QStringLiteral("plotCanv_MouseMove"), [this](QObject* c, FormEvent& e) {
        auto* canvas = qobject_cast<QWidget*>(c);
        const GraphPointer pointer = plotCanv_MouseMove(state(), e.pos.x(), e.pos.y());
        if (canvas && pointer == GraphPointer::Checkmark) {
            // The check-mark picture, hot spot at the tip of the tick.
            const QPixmap tick = CheckmarkPicture();
            canvas->setCursor(tick.isNull() ? QCursor(Qt::PointingHandCursor) : QCursor(tick, 7, 15));
        }
        else if (canvas && pointer == GraphPointer::Arrow)
            canvas->setCursor(Qt::ArrowCursor);
        return false;
    });
    for (ScaleItem item : {ScaleItem::ViewExpandChart, ScaleItem::ViewContractChart, ScaleItem::ViewScalePretaxUp,
                           ScaleItem::ViewScalePretaxDown, ScaleItem::ViewScaleSalesUp, ScaleItem::ViewScaleSalesDown,
                           ScaleItem::ViewScaleCashFlowUp, ScaleItem::ViewScaleCashFlowDown})
        m_menus->bind(scaleItemName(item), [this, item] {
            runAsChange([&] {
                GraphContext cx = graphContext();
                scaleMenuAction(cx, item);
            });
            return true;
        });
    // "Graph Adjustment": the press shows the pressed picture (and the partner its normal one)
    // and keeps the release on the same canvas; the release refreshes the graph and shows
    // the button's limit picture when it can go no further.
    const auto showPicture = [this](ScaleButton b, ButtonPicture p) {
        if (auto* canvas = control<FormCanvas>(scaleButtonName(b)))
            canvas->setBackdrop(FormPicture(scaleButtonPicture(b, p)));
    };
    for (ScaleButton b : {ScaleButton::GraphMinus, ScaleButton::GraphPlus, ScaleButton::SalesMinus,
                          ScaleButton::SalesPlus, ScaleButton::PretaxMinus, ScaleButton::PretaxPlus,
                          ScaleButton::CashMinus, ScaleButton::CashPlus}) {
        const QString name = scaleButtonName(b);
        add(name + QStringLiteral("_MouseDown"), [this, b, showPicture](QObject*, FormEvent&) {
            ScalePress press;
            press = scaleButtonDown(b, state());
            if (press.pictures) {
                showPicture(b, ButtonPicture::Pressed);
                showPicture(scaleButtonPartner(b), ButtonPicture::Normal);
            }
            return true;
        });
        add(name + QStringLiteral("_MouseUp"), [this, b, showPicture](QObject*, FormEvent&) {
            ButtonPicture picture = ButtonPicture::Normal;
            GraphContext cx = graphContext();
            picture = scaleButtonUp(cx, b);
            showPicture(b, picture);
            return false;
        });
    }
    add(QStringLiteral("stEPSlegend_Open"), [this](QObject*, FormEvent&) {
        stEPSlegend_Open(*m_view, d->graphSettings);
        return false;
    });
    add(QStringLiteral("stSaleslegend_Open"), [this](QObject*, FormEvent&) {
        stSaleslegend_Open(*m_view, d->graphSettings);
        return false;
    });
    const std::pair<const char*, bool (Evaluation::*)()> projections[] = {
        {"ProjectionEPS", &Evaluation::_ProjectionEPS_Action},
        {"ProjectionQTR", &Evaluation::_ProjectionQTR_Action},
        {"ProjectionTrend", &Evaluation::_ProjectionTrend_Action},
    };
    for (const auto& [item, action] : projections)
        m_menus->bind(QString::fromLatin1(item), [this, action] {
            runAsChange([&] { (d->eval.get()->*action)(); });
            return true;
        });

    for (QObject* c : m_form->controls()) {
        const FormRow* row = m_form->rowOf(c);
        if (!row || !row->name)
            continue;
        const QString name = QString::fromUtf8(row->name);
        for (const auto& [event, method] : FormHandlersOf(*row, QString())) {
            if (has(method))
                continue;
            // The price fields also write their record lines, before the evaluation follows.
            const bool price = name == QLatin1String("efCurrentPrice") || name == QLatin1String("efYearHigh")
                               || name == QLatin1String("efYearLow");
            if (event == QLatin1String("TextChange")) {
                add(method, [this, name, price](QObject*, FormEvent&) {
                    if (price)
                        companyPriceChange(name, false);
                    d->eval->TextChange(name);
                    return false;
                });
            } else if ((event == QLatin1String("LostFocus") || event == QLatin1String("Action")
                        || event == QLatin1String("CellTextChange"))
                       && Evaluation::recomputeFor(name) != Evaluation::Recompute::None) {
                add(method, [this, name, price, event](QObject*, FormEvent&) {
                    if (price && event == QLatin1String("LostFocus"))
                        companyPriceChange(name, true);
                    d->eval->recompute(name);
                    return false;
                });
            }
        }
    }
    for (const char* item : {"DataZoning", "WeightedEPS"}) {
        const QString name = QString::fromLatin1(item);
        m_menus->bind(name, [this, name] {
            runAsChange([&] { d->eval->recompute(name); });
            return true;
        });
    }

    // The canvas's backdrop picture, which the graph refresh draws into.
    add(QStringLiteral("plotCanv_Open"), [this](QObject* c, FormEvent&) {
        if (auto* canvas = qobject_cast<FormCanvas*>(c)) {
            d->plotBackdrop = QImage(canvas->size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
            d->plotBackdrop.fill(Qt::white);
            canvas->setBackdrop(QPixmap::fromImage(d->plotBackdrop));
            // A screen reader finds the year labels a click leaves out or takes back as check boxes.
            SetDrawnPicture(canvas, QAccessible::Chart);
            SetDrawnParts(canvas, [this] {
                std::vector<DrawnPart> parts;
                for (const YearLabelZone& z : YearLabelZones(state(), *d->ThePlot))
                    parts.push_back({z.at, z.year, QAccessible::CheckBox, z.plotted ? Qt::Checked : Qt::Unchecked});
                return parts;
            });
        }
        return false;
    });
    add(QStringLiteral("plotCanv_Paint"), [this](QObject*, FormEvent& e) {
        if (!e.painter)
            return false;
        GraphContext cx = graphContext();
        plotCanv_Paint(*e.painter, cx);
        return false;
    });
    add(QStringLiteral("plotCanv_MouseDown"), [this](QObject*, FormEvent& e) {
        GraphContext cx = graphContext();
        plotCanv_MouseDown(cx, e.pos.x(), e.pos.y());
        return false;
    });
}
