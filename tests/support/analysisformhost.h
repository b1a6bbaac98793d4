// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The analysis form built into a plain window with a handler table, as the analysis window
// builds it, for tests of handlers bound without that window. Bind the handlers into `host`,
// then build().
#include "analysis/widgetformview.h"
#include "analysis/form/formtables.h"
#include "controls/form/formbuilder.h"

#include <QApplication>
#include <QWidget>
#include <memory>

struct AnalysisFormHost {
    QWidget window;
    FormHandlerTable host;
    Form* form = nullptr;
    std::unique_ptr<WidgetFormView> view;

    void build(bool activate = true)
    {
        window.resize(800, 700);
        form = buildAnalysisForm(&window, host);
        view = std::make_unique<WidgetFormView>(*form);
        form->runOpenHandlers();
        window.show();
        if (activate)
            QApplication::setActiveWindow(&window);
    }
};
