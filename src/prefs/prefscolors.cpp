// SPDX-License-Identifier: GPL-3.0-or-later
// Tabs "Graph" and "Comparisons": series and highlight colours wait in the window for Save;
// the projection line style and the cash-flow plot go into the settings at once.
#include "prefs/prefswindow.h"

#include "controls/kinds/formlabel.h"
#include "controls/kinds/formrectangle.h"
#include "platform/dialogs.h"

#include <QCheckBox>
#include <QRadioButton>

namespace {

// Ties a series to the names of its square and its label and to the working colour behind them, so
// that one index reaches all three.
struct Series {
    const char* square;
    const char* label;
    Color PrefsWorkingCopies::*copy;
};

// The position is the series number, and both palettes below follow it: index 1 is stSales,
// 0x092BD5 by default. Moving a row here means moving its colour in each palette.
const Series kSeries[4] = {
    {"eRectangle", "stearnings", &PrefsWorkingCopies::myEcolor},
    {"sRectangle", "stSales", &PrefsWorkingCopies::myScolor},
    {"pRectangle", "stPretax", &PrefsWorkingCopies::myPcolor},
    {"cRectangle", "stCash", &PrefsWorkingCopies::myCcolor},
};

constexpr Color kDefaultColors[4] = {0x007C00, 0x092BD5, 0xF5781E, 0x7E7E7E};
constexpr Color kVellColors[4] = {0x0000FF, 0x008000, 0xFF00FF, 0x7E7E7E};
constexpr Color kYellow = 0xFFFF88;

QColor qcolor(Color c)
{
    // A Color is packed as 0xRRGGBB, so 0x092BD5 gives red 9, green 43 and blue 213.
    return QColor::fromRgb(QRgb(0xFF000000u | c));
}

// The picker starts on black whatever the square shows; nothing when the user cancels.
std::optional<Color> pickColor(App& app)
{
    const auto picked = app.dialogs().color(Qt::black, QStringLiteral("Select a Color"));
    if (!picked)
        return std::nullopt;
    // rgb() sets the top byte to 0xFF, which a Color does not hold: black arrives as 0xFF000000
    // and is kept as 0.
    return Color(picked->rgb() & 0xFFFFFF);
}

} // namespace

void PrefsWindow::setSeriesColor(int series, Color c)
{
    const Series& s = kSeries[series];
    control<FormRectangle>(QString::fromLatin1(s.square))->setFillColor(qcolor(c));
    auto* label = control<FormLabel>(QString::fromLatin1(s.label));
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, qcolor(c));
    label->setPalette(pal);
    // The square, the label and the working copy change together, so what the user sees is what
    // Save will find.
    this->*s.copy = c;
}

void PrefsWindow::setSeriesColors(const Color (&colors)[4])
{
    for (int i = 0; i < 4; ++i)
        setSeriesColor(i, colors[i]);
}

void PrefsWindow::setHighlight(Color c)
{
    control<FormRectangle>(QStringLiteral("CARrectangle"))->setFillColor(qcolor(c));
    MyCARcolor = c;
}

void PrefsWindow::SeriesColor_MouseDown(const QString& square)
{
    for (int i = 0; i < 4; ++i) {
        if (square.compare(QLatin1String(kSeries[i].square), Qt::CaseInsensitive) != 0)
            continue;
        // This tests whether a colour came back, not its value, so black, which is 0, is accepted.
        // After a cancel the old colour stays.
        if (const auto c = pickColor(m_app))
            setSeriesColor(i, *c);
        return;
    }
}

void PrefsWindow::CARrectangle_MouseDown()
{
    if (const auto c = pickColor(m_app))
        setHighlight(*c);
}

void PrefsWindow::PushButton1_Action()
{
    setSeriesColors(kDefaultColors);
}

void PrefsWindow::PushButton2_Action()
{
    setSeriesColors(kVellColors);
}

void PrefsWindow::PushButton3_Action()
{
    setHighlight(kYellow);
}

void PrefsWindow::rbDotted_Open()
{
    // The member is chosen by the setting, 0 for dotted and 1 for solid, not by the button being
    // opened, so running this for both buttons gives the same result.
    control<QRadioButton>(QStringLiteral("rbDotted"), m_app.UseDottedLine ? 0 : 1)->setChecked(true);
}

void PrefsWindow::rbDotted_Action(int index)
{
    m_app.UseDottedLine = index == 0;
}

void PrefsWindow::cbCashFlow_Open()
{
    control<QCheckBox>(QStringLiteral("cbCashFlow"))->setChecked(m_app.PlotCashFlow);
}

void PrefsWindow::cbCashFlow_Action()
{
    m_app.PlotCashFlow = control<QCheckBox>(QStringLiteral("cbCashFlow"))->isChecked();
}
