// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/form/formbuilder.h"

#include "app/resources.h"
#include "controls/chart/graphcanvas.h"
#include "controls/form/formfonts.h"
#include "controls/form/formtabpanel.h"
#include "controls/kinds/bevelbutton.h"
#include "controls/kinds/drawncontrol.h"
#include "controls/kinds/formcanvas.h"
#include "controls/kinds/formlabel.h"
#include "controls/kinds/formlistbox.h"
#include "controls/kinds/formradiobutton.h"
#include "controls/kinds/formrectangle.h"
#include "controls/kinds/formseparator.h"
#include "controls/kinds/progresswheel.h"
#include "controls/kinds/tickerfield.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabBar>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <climits>
#include <map>
#include <tuple>
#include <stdexcept>

namespace {

// The table fields are plain C strings and may be null. A null gives a null QString, for which
// isEmpty() holds, so callers need no null test of their own.
QString str(const char* s)
{
    return s ? QString::fromUtf8(s) : QString();
}

// The key under which a control is filed in mByName. Lower case makes names match in any spelling.
// A negative index means the control is in no set, so "Scale" with -1 gives "scale" and with 2
// gives "scale(2)". Form::find and the builder must go through the same form of key.
QString keyOf(const QString& name, int index)
{
    return index < 0 ? name.toLower() : QStringLiteral("%1(%2)").arg(name.toLower()).arg(index);
}

// Stops the construction with an exception that names the row at fault. It never returns, which is
// why makeObject() can end its switch with it and give no value there.
[[noreturn]] void fail(const FormRow& row, const QString& why)
{
    throw std::runtime_error(QStringLiteral("form row %1: %2").arg(str(row.name), why).toStdString());
}

// "key=value;key=value"
QString extraValue(const FormRow& row, const QString& key)
{
    // For "period=500;mode=single" and the key "Mode" this gives "single": keys match in any case,
    // the first match wins, and the value runs from the first "=" so it may hold further ones. An
    // absent key gives a null string, which callers test with isEmpty() or let toInt() turn into
    // 0.
    const QStringList parts = str(row.look.extra).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& p : parts) {
        const int eq = p.indexOf(QLatin1Char('='));
        if (eq > 0 && p.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return p.mid(eq + 1).trimmed();
    }
    return {};
}

// A row's alignment covers the horizontal part only, so the caller supplies the vertical flag.
// Whatever is neither centre nor right counts as left.
Qt::Alignment qtAlign(FormAlign a, Qt::Alignment vertical)
{
    switch (a) {
    case FormAlign::Centre: return Qt::AlignHCenter | vertical;
    case FormAlign::Right: return Qt::AlignRight | vertical;
    default: return Qt::AlignLeft | vertical;
    }
}

// Rests on the order of the FormKind values: the visual kinds must all stand before HttpSocket. A
// visual kind added after it would be offered to the host as a member and never reach the switch
// that makes widgets.
bool isVisual(FormKind k)
{
    return k < FormKind::HttpSocket;
}

// A text field's input mask, read for what it allows: its length, letter case and the
// characters real tickers hold (letters, digits, ".", ":", "-"; see design notes on tickers).
void applyMask(QLineEdit* field, const QString& mask)
{
    // The forms' one masked field is the ticker field, which follows the rule of every ticker field.
    if (mask == QLatin1String(">aaaaCaa")) {
        tickerfield::SetUp(field);
        return;
    }
    int places = 0;
    bool upper = false, lower = false;
    // The case mark applies to the whole field and the last one wins; characters that are neither
    // a case mark nor a place are passed over. So ">AAA" gives three places in upper case.
    for (QChar c : mask) {
        if (c == QLatin1Char('>'))
            upper = true, lower = false;
        else if (c == QLatin1Char('<'))
            lower = true, upper = false;
        else if (QStringLiteral("aAC&9#0L?").contains(c))
            ++places;
    }
    field->setMaxLength(places);
    // The field is the validator's parent, so the two are deleted together. The lower bound of 0
    // lets the user empty the field.
    auto* v = new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[A-Za-z0-9.:\\-]{0,%1}").arg(places)), field);
    field->setValidator(v);
    // textEdited is emitted for typing but not for setText(), so the setText() inside does not
    // call this again, and text set by the program keeps its case. setText() moves the cursor to
    // the end, hence the saved position; without it, typing in the middle of the text would throw
    // the cursor to the end.
    if (upper || lower)
        QObject::connect(field, &QLineEdit::textEdited, field, [field, upper](const QString& t) {
            const QString folded = upper ? t.toUpper() : t.toLower();
            if (folded != t) {
                const int at = field->cursorPosition();
                field->setText(folded);
                field->setCursorPosition(at);
            }
        });
}

QFont fontFor(const FormLook& look)
{
    QFont f = FormFont(look.fontName, look.fontSize);
    f.setBold(look.bold);
    f.setItalic(look.italic);
    f.setUnderline(look.underline);
    return f;
}

// Reads a colour as 0xRRGGBB, so 0xFF8000 gives 255, 128, 0. A negative "no colour" has to be
// caught before the call: -1 would come out as white.
QColor rgb(int c)
{
    return QColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
}

}  // namespace

// ---------------------------------------------------------------------------------------------

void FormHandlerTable::add(const QString& method, Handler handler)
{
    // Filed in lower case because has() and invoke() look names up that way, so a table and its
    // host may spell a method differently.
    mHandlers.insert(method.toLower(), std::move(handler));
}

bool FormHandlerTable::has(const QString& method) const
{
    return mHandlers.contains(method.toLower());
}

// False means either that no usable handler is filed or that the handler itself returned false. A
// caller that must tell these apart asks has() first.
bool FormHandlerTable::invoke(const QString& method, QObject* control, FormEvent& event)
{
    const auto it = mHandlers.constFind(method.toLower());
    return it != mHandlers.constEnd() && *it ? (*it)(control, event) : false;
}

QPixmap FormPicture(const QString& fileName)
{
    // Holds functions instead of pixmaps, so a picture is fetched only when a form asks for it.
    // The keys must be in lower case, since the file name is lowered before the search.
    static const std::map<QString, QPixmap (*)()> pictures = {
        {QStringLiteral("coreport.jpg"), &COreportPicture},
        {QStringLiteral("graphpage.jpg"), &GraphPagePicture},
        {QStringLiteral("analysispage.jpg"), &AnalysisPagePicture},
        {QStringLiteral("pertpage.jpg"), &PertPagePicture},
        {QStringLiteral("plus_off.png"), &PlusOffPicture},
        {QStringLiteral("plus_on.png"), &PlusOnPicture},
        {QStringLiteral("plus_ghost.png"), &PlusGhostPicture},
        {QStringLiteral("minus_off.png"), &MinusOffPicture},
        {QStringLiteral("minus_on.png"), &MinusOnPicture},
        {QStringLiteral("minus_ghost.png"), &MinusGhostPicture},
        {QStringLiteral("closewidget.png"), &CloseWidgetPicture},
        {QStringLiteral("closewidget_hover.png"), &CloseWidgetHoverPicture},
        {QStringLiteral("closewidget_clicked.png"), &CloseWidgetClickedPicture},
        {QStringLiteral("orangearrow.png"), &OrangeArrowPicture},
        {QStringLiteral("orangearrow_pressed.png"), &OrangeArrowPressedPicture},
    };
    const auto it = pictures.find(fileName.toLower());
    // An unknown name gives a null pixmap and no error.
    return it == pictures.end() ? QPixmap() : it->second();
}

// Turns the row's handler list into pairs of event and method. For a control "pbSave" the text
// "Open Action=DoSave" gives (Open, pbSave_Open) and (Action, DoSave). Members of a control set
// pass the set's spelling, so that the default method names come out the same for the whole set.
std::vector<std::pair<QString, QString>> FormHandlersOf(const FormRow& row, const QString& setSpelling)
{
    std::vector<std::pair<QString, QString>> out;
    const QString owner = setSpelling.isEmpty() ? str(row.name) : setSpelling;
    const QStringList events = str(row.handlers).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& e : events) {
        const int eq = e.indexOf(QLatin1Char('='));
        if (eq > 0)
            out.emplace_back(e.left(eq), e.mid(eq + 1));
        else
            out.emplace_back(e, owner + QLatin1Char('_') + e);
    }
    return out;
}

// ---------------------------------------------------------------------------------------------

Form::Form(QWidget* window, FormHost* host)
    : QObject(window), mWindow(window), mHost(host), mHostAlive(host ? host->mAlive : std::make_shared<bool>(false))
{
}

// The pointer and the flag must change together, as call() and unhandledMethods() read the flag
// before they touch the host. The flag is shared with the host and not copied, so a change the
// host makes later is seen here. A form built without a host has a flag that is false, so its
// calls do nothing.
void Form::takeHost(FormHost& host)
{
    mHost = &host;
    mHostAlive = host.mAlive;
}

// Null for an unknown name, and also for a member whose place a prepared form only keeps. A member
// of a set is found only with its index, because the bare name is a different key.
QObject* Form::find(const QString& name, int index) const
{
    return mByName.value(keyOf(name, index), nullptr);
}

// The result follows the order of the tables, which need not be the order of the indexes. A
// control outside any set is left out even if it has the same name.
std::vector<QObject*> Form::members(const QString& setName) const
{
    std::vector<QObject*> out;
    for (size_t i = 0; i < mControls.size(); ++i)
        if (mRows[i]->index >= 0 && str(mRows[i]->name).compare(setName, Qt::CaseInsensitive) == 0)
            out.push_back(mControls[i]);
    return out;
}

// mControls and mRows run in parallel: slot i of one belongs to slot i of the other. The row is
// not copied, so the pointer leads into the caller's table, which has to outlive the form.
const FormRow* Form::rowOf(const QObject* control) const
{
    for (size_t i = 0; i < mControls.size(); ++i)
        if (mControls[i] == control)
            return mRows[i];
    return nullptr;
}

// Rows count pages from 1 and use 0 for the window itself, while the panel counts from 0: row page
// 1 is panel page 0. Without a tab panel, any page but 0 gives null.
QWidget* Form::page(int page) const
{
    if (page == 0)
        return mWindow;
    return mTabPanel ? mTabPanel->page(page - 1) : nullptr;
}

QString Form::methodFor(const QObject* control, const QString& event) const
{
    // mBindingsOf holds positions in mBindings, not pointers, because that list grows while the
    // form is being bound. If a row names an event twice, the first binding is the one found here.
    const auto it = mBindingsOf.constFind(control);
    if (it == mBindingsOf.constEnd())
        return {};
    for (const size_t i : *it)
        if (mBindings[i].event.compare(event, Qt::CaseInsensitive) == 0)
            return mBindings[i].method;
    return {};
}

// Compares the tables with the host: each method that a row names and the host does not handle,
// listed once. When the host is gone the list is empty, which then says nothing about the tables.
QStringList Form::unhandledMethods() const
{
    QStringList out;
    if (!*mHostAlive)
        return out;
    for (const FormBinding& b : mBindings)
        if (!mHost->handles(b.method) && !out.contains(b.method))
            out << b.method;
    return out;
}

// The one way from the form to a handler: raise(), eventFilter() and the functions that bind()
// connects all end here. The flag is tested first, so a signal that arrives after the host has
// gone returns false without touching mHost.
bool Form::call(QObject* control, const QString& method, FormEvent& e) const
{
    return *mHostAlive && mHost->invoke(method, control, e);
}

// The event is passed by reference, so a caller can fill in its data beforehand and read what the
// handler left in it afterwards. A control with no handler for the event returns false and leaves
// it untouched.
bool Form::raise(QObject* control, const QString& event, FormEvent& e) const
{
    const QString method = methodFor(control, event);
    if (method.isEmpty())
        return false;
    e.event = event;
    return call(control, method, e);
}

bool Form::raise(QObject* control, const QString& event) const
{
    FormEvent e;
    return raise(control, event, e);
}

// Opening is bound to no Qt signal, so the handlers run only when this is called. They run in the
// order of construction and their results are dropped.
void Form::runOpenHandlers()
{
    const QString open = QStringLiteral("Open");
    for (QObject* c : mControls)
        if (mBindingsOf.contains(c))
            raise(c, open);
}

bool Form::eventFilter(QObject* watched, QEvent* event)
{
    // The watched object may be the viewport of a scroll area and not the control itself. The
    // entry in mFiltered leads from it to the control, which is what the handler receives.
    const auto it = mFiltered.constFind(watched);
    if (it == mFiltered.constEnd())
        return false;
    QString name;
    // These names must match the ones filterEvent() was given, in lower case, since the methods
    // are looked up by them.
    switch (event->type()) {
    case QEvent::KeyPress: name = QStringLiteral("keydown"); break;
    case QEvent::KeyRelease: name = QStringLiteral("keyup"); break;
    case QEvent::FocusIn: name = QStringLiteral("gotfocus"); break;
    case QEvent::FocusOut: name = QStringLiteral("lostfocus"); break;
    case QEvent::MouseButtonPress: name = QStringLiteral("mousedown"); break;
    case QEvent::MouseButtonRelease: name = QStringLiteral("mouseup"); break;
    case QEvent::MouseButtonDblClick: name = QStringLiteral("doubleclick"); break;
    case QEvent::MouseMove: name = QStringLiteral("mousemove"); break;
    case QEvent::Enter: name = QStringLiteral("mouseenter"); break;
    case QEvent::Leave: name = QStringLiteral("mouseexit"); break;
    default: return false;
    }
    const QString method = it->methods.value(name);
    if (method.isEmpty())
        return false;
    FormEvent e;
    e.event = name;
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        auto* k = static_cast<QKeyEvent*>(event);
        e.key = k->key();
        e.keyText = k->text();
        e.modifiers = int(k->modifiers());
    } else if (auto* m = dynamic_cast<QMouseEvent*>(event)) {
        // Relative to the watched widget, so for a list or a text area the point is in the
        // coordinates of its viewport.
        e.pos = m->position().toPoint();
        e.modifiers = int(m->modifiers());
    }
    const bool taken = call(it->control, method, e);
    // Only a key or a press that the handler takes stops the event; focus and the rest go on.
    return taken && (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress);
}

// ---------------------------------------------------------------------------------------------

class FormBuilderImpl {
public:
    // The form becomes a child of the window and is deleted with it. The builder lasts only for
    // one call, so what it connects must hold the form and never the builder.
    FormBuilderImpl(QWidget* window, FormHost* host) : mForm(new Form(window, host)) {}
    // Works on a form that exists already, for finish().
    explicit FormBuilderImpl(Form* form) : mForm(form) {}

    // The keyboard order needs all controls in place, because it walks from parents to children.
    // Binding comes last so that the texts, check marks and selections set during construction
    // raise no handler.
    Form* build(std::span<const std::span<const FormRow>> tables)
    {
        makeControls(tables);
        keyboardOrder();
        bindAll();
        return mForm;
    }

    // What needs no host: the visual controls, their radio groups and accessible names (which
    // only visual controls have). The members keep their places in the order of construction.
    static std::unique_ptr<PreparedForm> prepare(std::span<const std::span<const FormRow>> tables)
    {
        std::unique_ptr<PreparedForm> prepared(new PreparedForm);
        // A widget that stands in for the window until finish(), since the controls and the form
        // need a parent. If the prepared form is dropped unused, they are deleted with it.
        prepared->mHolder = std::make_unique<QWidget>();
        prepared->mHolder->setObjectName(QStringLiteral("preparedForm"));
        // Only a view is kept. The tables and their rows must stay where they are until finish(),
        // which reads them again, and the rows for as long as the form lives.
        prepared->mTables = tables;
        FormBuilderImpl impl(prepared->mHolder.get(), nullptr);
        // Must be set before makeControls(). There is no host here, and the flag keeps make() from
        // reaching makeObject() with a member row, which would call the host.
        impl.mPreparing = true;
        impl.makeControls(tables);
        prepared->mForm = impl.mForm;
        return prepared;
    }

    // Into its window (children in their order, so the stacking stays), then the members, the
    // keyboard order and the handlers, as build() would have made them.
    static Form* finish(std::unique_ptr<PreparedForm> prepared, QWidget* window, FormHost& host)
    {
        Form* form = prepared->mForm;
        // A copy, because setParent() takes each child out of the holder's own list while the loop
        // runs.
        const QObjectList moved = prepared->mHolder->children();
        // The form is a child of the holder too and moves with the rest, through the second
        // branch. Widgets need the cast because QWidget has a setParent() of its own that is not
        // virtual; through a QObject pointer the wrong one would be called.
        for (QObject* o : moved) {
            if (auto* w = qobject_cast<QWidget*>(o))
                w->setParent(window);
            else
                o->setParent(window);
        }
        form->mWindow = window;
        if (form->mTabPanel)
            form->mTabPanel->followWindow(window);
        // Both the window and the host must be in place before the loop below: makeObject() asks
        // the host for each member and gives it the window as parent.
        form->takeHost(host);
        FormBuilderImpl impl(form);
        impl.mTables = prepared->mTables;
        // A null slot marks a row that make() put off while preparing. The members are made in
        // table order and land in the places kept for them.
        for (size_t i = 0; i < form->mControls.size(); ++i)
            if (!form->mControls[i])
                impl.makeMember(i);
        // Not done in prepare(), because the order must take in members that turn out to be
        // widgets, and Qt links only widgets of the same window.
        impl.keyboardOrder();
        impl.bindAll();
        // The holder is empty by now and goes with the prepared form; the controls belong to the
        // window.
        return form;
    }

private:
    // Every row's control in table order (a member only keeps its place while preparing), the
    // tab bar in front, the radio groups and the accessible names: all that needs no host.
    void makeControls(std::span<const std::span<const FormRow>> tables)
    {
        // Kept before the first row is made, because the tab panel's row makes setPageFonts() read
        // all the tables.
        mTables = tables;
        // The order of the rows is binding: a tab panel must come before the controls on its
        // pages, and a parent before the rows that name it. It also decides the stacking, as a
        // later sibling lies above an earlier one.
        for (const auto& table : tables)
            for (const FormRow& row : table)
                make(row);
        // Controls made after the panel would otherwise lie above its bar.
        if (mForm->mTabPanel)
            mForm->mTabPanel->raiseTabBar();
        radioGroups();
        accessibleNames();
    }

    // The first member of a set fixes the spelling for all of them. With "efRow" at index 0 and
    // "EFRow" at index 1, the second is named "efRow(1)" and its default method for Action is
    // "efRow_Action".
    QString canonical(const FormRow& row)
    {
        if (row.index < 0)
            return str(row.name);
        const QString lower = str(row.name).toLower();
        auto it = mForm->mSetSpelling.find(lower);
        if (it == mForm->mSetSpelling.end())
            it = mForm->mSetSpelling.insert(lower, str(row.name));
        return *it;
    }

    // The Qt parent is the window or a page, never the control in row.parent. That one is a
    // logical parent, used for the keyboard order and the radio groups, so a control placed "in" a
    // group box still has its position measured from the page or window.
    QWidget* qtParentFor(const FormRow& row)
    {
        if (row.page == 0)
            return mForm->mWindow;
        if (!mForm->mTabPanel)
            fail(row, QStringLiteral("a page control before the tab panel"));
        QWidget* page = mForm->page(row.page);
        if (!page)
            fail(row, QStringLiteral("no page %1").arg(row.page));
        return page;
    }

    QObject* makeObject(const FormRow& row)
    {
        if (!isVisual(row.kind)) {
            // The host has the first say on a member. Only if it returns null do the defaults
            // below apply.
            if (QObject* m = mForm->mHost->makeMember(row, mForm->mWindow))
                return m;
            // The timer is not started here. Without a period it keeps Qt's interval of 0, and it
            // repeats unless the mode is exactly "single".
            if (row.kind == FormKind::Timer) {
                auto* t = new QTimer(mForm->mWindow);
                const QString period = extraValue(row, QStringLiteral("period"));
                if (!period.isEmpty())
                    t->setInterval(period.toInt());
                t->setSingleShot(extraValue(row, QStringLiteral("mode")) == QLatin1String("single"));
                return t;
            }
            // A plain object in the member's place, so that the name can be found and its handlers
            // have a control to be raised for.
            return new QObject(mForm->mWindow);
        }
        if (row.kind == FormKind::TabPanel) {
            // Rows address a page by its number alone, which has a meaning only while there is one
            // panel.
            if (mForm->mTabPanel)
                fail(row, QStringLiteral("a second tab panel"));
            // One caption per line: "Data\r\nGraph" gives two.
            const QStringList tabs = str(row.text).split(QStringLiteral("\r\n"));
            auto* panel = new FormTabPanel(mForm->mWindow, tabs);
            mForm->mTabPanel = panel;
            // Must happen before any control is put on a page, so that each one inherits the
            // page's font from the start and apply() finds nothing to change.
            setPageFonts(panel);
            return panel;
        }
        QWidget* parent = qtParentFor(row);
        switch (row.kind) {
        case FormKind::Label: return new FormLabel(parent);
        case FormKind::TextField: return new QLineEdit(parent);
        case FormKind::TextArea: return new QPlainTextEdit(parent);
        case FormKind::ListBox: return new FormListBox(parent, 0);   // its columns come after its font
        case FormKind::Canvas: return new FormCanvas(parent);
        case FormKind::ChartCanvas: return new GraphCanvas(parent);
        case FormKind::PushButton: return new QPushButton(parent);
        case FormKind::BevelButton: return new BevelButton(parent);
        case FormKind::PopupMenu: return new QComboBox(parent);
        case FormKind::RadioButton: return new FormRadioButton(parent);
        case FormKind::CheckBox: return new QCheckBox(parent);
        case FormKind::Rectangle: return new FormRectangle(0, parent);
        case FormKind::RoundRectangle: return new FormRectangle(7, parent);
        case FormKind::GroupBox: return new QGroupBox(parent);
        case FormKind::Separator: return new FormSeparator(parent);
        case FormKind::ProgressWheel: return new ProgressWheel(parent);
        default: fail(row, QStringLiteral("unknown kind"));
        }
    }

    // The forms use a handful of fonts over hundreds of rows.
    using FontKey = std::tuple<QString, int, bool, bool, bool>;
    // Holds exactly the fields fontFor() reads. A font property added there must be added here
    // too, or two different looks would share one font.
    static FontKey fontKey(const FormLook& l) { return {str(l.fontName), l.fontSize, l.bold, l.italic, l.underline}; }
    // The reference stays good while further fonts are added, because a std::map does not move its
    // entries. It lasts as long as the builder.
    const QFont& fontOf(const FormLook& look)
    {
        auto it = mFonts.find(fontKey(look));
        if (it == mFonts.end())
            it = mFonts.emplace(fontKey(look), fontFor(look)).first;
        return it->second;
    }

    // What a font of its own costs a control, against a label's: a list passes it to a score of
    // inner widgets, a pop-up menu makes its popup list for it, a text area has its scroll area.
    static int fontChangeWeight(FormKind kind)
    {
        switch (kind) {
        case FormKind::ListBox: return 16;
        case FormKind::PopupMenu: return 8;
        case FormKind::TextArea: return 6;
        default: return 1;
        }
    }

    // Each page takes the font most of its controls use (weighed by what a font of their own
    // would cost them), so those inherit it and only the others set a font of their own.
    void setPageFonts(FormTabPanel* panel)
    {
        // For each page, the total weight of every font in use and one look that has it. Ten
        // labels in one font weigh 10 and a single list in another weighs 16, so the page takes
        // the list's font and the ten labels set their own.
        std::vector<std::map<FontKey, std::pair<int, const FormLook*>>> counts(size_t(panel->count()));
        // Rows on a page that does not exist are passed over here; qtParentFor() reports them when
        // their turn comes.
        for (const auto& table : mTables)
            for (const FormRow& row : table)
                if (isVisual(row.kind) && row.kind != FormKind::TabPanel && row.page >= 1 && row.page <= panel->count()) {
                    auto& [n, look] = counts[size_t(row.page - 1)][fontKey(row.look)];
                    n += fontChangeWeight(row.kind);
                    look = &row.look;
                }
        for (int page = 0; page < panel->count(); ++page) {
            const auto& c = counts[size_t(page)];
            const auto most = std::max_element(c.begin(), c.end(), [](const auto& a, const auto& b) { return a.second.first < b.second.first; });
            // A page without controls keeps the font it has. On equal weights the lower key wins,
            // so the choice does not depend on the order of the rows.
            if (most != c.end())
                panel->page(page)->setFont(fontOf(*most->second.second));
        }
    }

    void make(const FormRow& row)
    {
        if (!row.name || !*row.name)
            fail(row, QStringLiteral("no name"));
        // The spelling of the set, not of this row, goes into the object name. The key is the same
        // either way, since it is in lower case.
        const QString name = canonical(row);
        const QString key = keyOf(name, row.index);
        if (mForm->mByName.contains(key))
            fail(row, QStringLiteral("name used twice"));
        // A parent must stand in an earlier row. This also rules out circles among parents, on
        // which the recursion in keyboardOrder() depends. A member of a set is named as a parent
        // with its index, as in "gbScale(1)".
        if (row.parent && !mForm->mByName.contains(str(row.parent).toLower()))
            fail(row, QStringLiteral("unknown parent %1").arg(str(row.parent)));
        // The null entry still counts for the checks on later rows, since contains() looks at the
        // key alone.
        if (mPreparing && !isVisual(row.kind)) {
            // The host makes it when it takes the form; its place is kept.
            mForm->mByName.insert(key, nullptr);
            mForm->mControls.push_back(nullptr);
            mForm->mRows.push_back(&row);
            return;
        }
        QObject* o = makeNamed(row, name);
        mForm->mByName.insert(key, o);
        // The two lists must grow together, as a control is matched to its row by position.
        mForm->mControls.push_back(o);
        mForm->mRows.push_back(&row);
        if (auto* w = qobject_cast<QWidget*>(o))
            apply(row, w);
    }

    // A member whose place a prepared form kept.
    void makeMember(size_t i)
    {
        const FormRow& row = *mForm->mRows[i];
        const QString name = canonical(row);
        QObject* o = makeNamed(row, name);
        mForm->mByName.insert(keyOf(name, row.index), o);
        mForm->mControls[i] = o;
        // A host may supply a widget for a member; it then takes the row's look like any other
        // control.
        if (auto* w = qobject_cast<QWidget*>(o))
            apply(row, w);
    }

    // In lower case the object name equals the control's key in mByName. keyboardOrder() relies on
    // this when it looks up the children of a control by its object name.
    QObject* makeNamed(const FormRow& row, const QString& name)
    {
        QObject* o = makeObject(row);
        o->setObjectName(row.index < 0 ? name : QStringLiteral("%1(%2)").arg(name).arg(row.index));
        if (auto* panel = qobject_cast<FormTabPanel*>(o))
            panel->tabBar()->setObjectName(name + QStringLiteral(".tabBar"));
        return o;
    }

    // Runs when each slot is filled, so in a prepared form only after the members have been made.
    void bindAll()
    {
        for (size_t i = 0; i < mForm->mControls.size(); ++i)
            bind(mForm->mControls[i], *mForm->mRows[i]);
    }

    // Gives a control the look of its row: first what all kinds share, then what its kind adds.
    // The font has to be set before the switch, because the tab bar, the list heading and the
    // group box margin are worked out from the widget's font.
    void apply(const FormRow& row, QWidget* w)
    {
        const FormLook& look = row.look;
        const QString text = str(row.text);
        if (look.backdrop) {
            auto* canvas = qobject_cast<FormCanvas*>(w);
            if (!canvas)
                fail(row, QStringLiteral("a backdrop on a control that is no canvas"));
            canvas->setBackdrop(FormPicture(str(look.backdrop)));   // none loaded: no backdrop
        }
        if (pressedDrawing(row))
            // A label a click acts on reads as a link when it looks like one.
            SetDrawnControl(w, row.kind == FormKind::Label && look.underline ? QAccessible::Link : QAccessible::Button);
        // Kept on the widget itself, so code that holds only the widget can read its page and
        // anchors without the row.
        w->setProperty("formPage", row.page);
        w->setProperty("formAnchors", int(look.anchors));
        // A control on a page already shows the page's font by inheritance. Comparing first spares
        // it a font of its own, which is what setPageFonts() is for.
        if (const QFont& f = fontOf(look); w->font() != f)
            w->setFont(f);
        // A text colour of 0 counts as not given and leaves the palette alone, unless there is a
        // back colour: then the text is set to black along with it. A back colour is present from
        // 0 up, so black can be a background.
        if (look.textColor != 0 || look.backColor >= 0) {
            QPalette pal = w->palette();
            const QColor fg = rgb(look.textColor);
            pal.setColor(QPalette::WindowText, fg);
            pal.setColor(QPalette::Text, fg);
            pal.setColor(QPalette::ButtonText, fg);
            if (look.backColor >= 0) {
                pal.setColor(QPalette::Window, rgb(look.backColor));
                pal.setColor(QPalette::Base, rgb(look.backColor));
            }
            w->setPalette(pal);
        }
        if (look.opaque)
            w->setAutoFillBackground(true);
        if (row.tooltip)
            w->setToolTip(str(row.tooltip));
        if (look.noFocusRing)
            w->setAttribute(Qt::WA_MacShowFocusRect, false);
        if (row.kind != FormKind::TabPanel)
            w->setGeometry(row.at.left, row.at.top, row.at.width, row.at.height);

        // The casts below are unchecked. They hold because makeObject() makes exactly the class of
        // each visual kind, so a kind given another class there must be changed here as well.
        switch (row.kind) {
        case FormKind::TabPanel:
            w->setGeometry(row.at.left, row.at.top, row.at.width, row.at.height);
            if (auto* panel = qobject_cast<FormTabPanel*>(w))
                panel->tabBar()->setFont(w->font());
            return;   // its pages keep covering the window
        case FormKind::Label: {
            auto* l = static_cast<FormLabel*>(w);
            l->setMultiline(look.multiline);
            l->setAlignment(qtAlign(look.align, look.valign == FormVAlign::Centre   ? Qt::AlignVCenter
                                                : look.valign == FormVAlign::Bottom ? Qt::AlignBottom
                                                                                    : Qt::AlignTop));
            l->setText(text);
            break;
        }
        case FormKind::TextField: {
            auto* f = static_cast<QLineEdit*>(w);
            f->setFrame(!look.noBorder);
            f->setAlignment(qtAlign(look.align, Qt::AlignVCenter));
            f->setReadOnly(look.readOnly);
            if (look.password)
                f->setEchoMode(QLineEdit::Password);
            if (look.mask)
                applyMask(f, str(look.mask));
            // After the mask, so that a limit given in the row replaces the mask's length, and
            // before the text, because a field cuts its text to the maximum length. A mask's
            // validator stays in force beside the limit.
            if (look.limit > 0)
                f->setMaxLength(look.limit);
            if (!text.isEmpty())   // a new field is empty; setting "" still tells the accessibility layer
                f->setText(text);
            break;
        }
        case FormKind::TextArea: {
            auto* a = static_cast<QPlainTextEdit*>(w);
            if (look.noBorder)
                a->setFrameShape(QFrame::NoFrame);
            a->setReadOnly(look.readOnly);
            // Unless the row asks for typed tabs, Tab leaves the area, so the keyboard order does
            // not end in it.
            a->setTabChangesFocus(!look.tabTypesTab);
            a->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            if (!text.isEmpty())
                a->setPlainText(text);
            break;
        }
        case FormKind::ListBox: {
            auto* lb = static_cast<FormListBox*>(w);
            // The heading stays hidden until the contents are in: a shown heading is measured
            // at every change of columns and rows.
            lb->setHasHeading(false);
            // A row that gives no columns still gets one.
            lb->setColumnCount(std::max(1, look.columns));
            if (look.noBorder)
                lb->setFrameShape(QFrame::NoFrame);
            lb->setGridLines(look.gridH, look.gridV);
            lb->setMultipleSelection(look.multiSelect);
            lb->setVerticalScrollBarPolicy(look.scrollV ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
            lb->setHorizontalScrollBarPolicy(look.scrollH ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
            if (lb->horizontalHeader()->font() != w->font())
                lb->horizontalHeader()->setFont(w->font());
            lb->setDefaultRowHeight(look.rowHeight);
            lb->setHasHeading(!look.noHeader);
            lb->setInitialContents(text);
            // Last, when the columns and their contents exist.
            lb->setColumnWidths(str(look.columnWidths));
            break;
        }
        case FormKind::ChartCanvas: {
            auto* g = static_cast<GraphCanvas*>(w);
            // A key missing from the row gives 0 for the numbers and false for the switch, which
            // must read exactly "true".
            g->tickMarks = extraValue(row, QStringLiteral("tickMarks")).toInt();
            g->yposition = extraValue(row, QStringLiteral("yposition")).toInt();
            g->PRTgrapher = extraValue(row, QStringLiteral("PRTgrapher")) == QLatin1String("true");
            break;
        }
        case FormKind::PushButton: {
            auto* b = static_cast<QPushButton*>(w);
            b->setText(text);
            // In a dialog Qt makes push buttons auto-default, and Enter would then press whichever
            // has the focus. With this off, only the row's default button answers to it.
            b->setAutoDefault(false);
            b->setDefault(look.defaultButton);
            // QPushButton has no cancel role, so the mark is kept as a property under this name.
            b->setProperty("cancelButton", look.cancelButton);
            break;
        }
        case FormKind::BevelButton: {
            auto* b = static_cast<BevelButton*>(w);
            b->setText(text);
            // Made checkable first, because setChecked() does nothing on a button that is not.
            if (look.on)
                b->setCheckable(true), b->setChecked(true);
            break;
        }
        case FormKind::PopupMenu: {
            auto* m = static_cast<QComboBox*>(w);
            if (!text.isEmpty())
                m->addItems(text.split(QStringLiteral("\r\n")));
            // A combo box selects its first item when items are added to an empty one. This takes
            // the selection back, so the menu starts with none.
            m->setCurrentIndex(-1);
            break;
        }
        case FormKind::RadioButton: {
            auto* r = static_cast<QRadioButton*>(w);
            r->setText(text);
            r->setChecked(look.on);
            break;
        }
        case FormKind::CheckBox: {
            auto* c = static_cast<QCheckBox*>(w);
            c->setText(text);
            c->setChecked(look.on);
            break;
        }
        case FormKind::Rectangle:
        case FormKind::RoundRectangle: {
            auto* r = static_cast<FormRectangle*>(w);
            if (look.backColor >= 0)
                r->setFillColor(rgb(look.backColor));
            // Read from the row's extra text, for example "border=2;borderColor=#ff0000". A key
            // that is missing leaves the rectangle's own value.
            const QString border = extraValue(row, QStringLiteral("border"));
            if (!border.isEmpty())
                r->setBorderWidth(border.toInt());
            const QString borderColor = extraValue(row, QStringLiteral("borderColor"));
            if (!borderColor.isEmpty())
                r->setBorderColor(QColor(borderColor));
            break;
        }
        // With a font 16 pixels high the margin comes to 8 pixels.
        case FormKind::GroupBox:
            static_cast<QGroupBox*>(w)->setTitle(text);
            // The title sits on the frame's top line, so the frame starts half a line from the
            // box's top and the captions the forms place just under the title lie inside it.
            w->setStyleSheet(QStringLiteral("QGroupBox { border: 1px solid #a0a0a0; border-radius: 3px; margin-top: %1px; }"
                                            "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left;"
                                            " left: 8px; padding: 0 3px; }")
                                 .arg(QFontMetrics(w->font()).height() / 2));
            break;
        default:
            break;
        }
        // Takes the control out of the Tab order but lets a click focus it; keyboardOrder()
        // collects only widgets with Tab focus. A control that takes no focus is left alone, as
        // this would give it some.
        if (look.noTabStop && w->focusPolicy() != Qt::NoFocus)
            w->setFocusPolicy(Qt::ClickFocus);
        w->setEnabled(!look.disabled);
        if (look.hidden)
            w->hide();
        else if (row.page == 0)
            w->show();   // a page's own visibility decides for its controls
    }

    // The key of the logical parent, shared by the radio groups and the keyboard order. A parent
    // named in the row comes first; otherwise a control on a page belongs to the tab panel, and
    // the panel and the window's own controls get the empty key, the root of the walk.
    QString parentKey(const FormRow& row) const
    {
        if (row.parent)
            return str(row.parent).toLower();
        if (row.kind == FormKind::TabPanel || row.page <= 0)
            return {};
        return mForm->mTabPanel ? mForm->mTabPanel->objectName().toLower() : QString();
    }

    // Radio buttons that share a logical parent form one group in which at most one is on. The
    // members are joined through `toggled` (a QButtonGroup would make the group one Tab stop).
    void radioGroups()
    {
        QHash<QString, std::shared_ptr<std::vector<QRadioButton*>>> groups;
        for (size_t i = 0; i < mForm->mControls.size(); ++i) {
            auto* r = qobject_cast<QRadioButton*>(mForm->mControls[i]);
            if (!r)
                continue;
            // The page is part of the key because controls without a named parent have the panel
            // as parent on all pages alike. With a panel "tpMain" the buttons on pages 1 and 2
            // fall into "tpmain/1" and "tpmain/2" and do not switch each other off.
            const QString key = parentKey(*mForm->mRows[i]) + QLatin1Char('/')
                                + QString::number(mForm->mRows[i]->page);
            auto& group = groups[key];
            if (!group)
                group = std::make_shared<std::vector<QRadioButton*>>();
            group->push_back(r);
            // Each connection shares the list itself, so a button connected early also sees those
            // added later, and the list outlives the builder. The buttons and the form stay the
            // same objects through finish(), so the groups made while preparing go on working.
            QObject::connect(r, &QAbstractButton::toggled, mForm, [r, group](bool on) {
                // Switching another button off emits toggled(false) for it, which ends here. So
                // the chain stops after one step.
                if (!on)
                    return;
                for (QRadioButton* other : *group)
                    if (other != r && other->isChecked())
                        other->setChecked(false);
            });
        }
    }

    // A canvas, a rectangle or a label that a click works as a whole. A drawing painted by its
    // handler takes its clicks on the parts it draws, which it reports itself (SetDrawnParts).
    static bool pressedDrawing(const FormRow& row)
    {
        if (row.kind != FormKind::Canvas && row.kind != FormKind::Rectangle && row.kind != FormKind::Label)
            return false;
        bool click = false, paint = false;
        // Only the event names matter here, so no spelling of a set is needed for the methods.
        for (const auto& [event, method] : FormHandlersOf(row, QString())) {
            click = click || event == QLatin1String("MouseDown");
            paint = paint || event == QLatin1String("Paint");
        }
        return click && !paint;
    }

    // Controls without a caption of their own take the text of the label in front of them (on
    // their line, to the left) or else just above them, so a screen reader and the desktop
    // tests can find them; the last resort is the help tag, then the words of the member's name.
    void accessibleNames()
    {
        auto needsName = [](FormKind k) {
            switch (k) {
            case FormKind::TextField: case FormKind::TextArea: case FormKind::ListBox: case FormKind::Canvas:
            case FormKind::ChartCanvas: case FormKind::PopupMenu: case FormKind::BevelButton:
            case FormKind::PushButton: case FormKind::CheckBox: case FormKind::RadioButton:
                return true;
            default:
                return false;
            }
        };
        // Strips a caption to what is read aloud. A single "&" marks a shortcut letter and goes,
        // while "&&" stands for a real one; the \x01 keeps its place while the single ones are
        // removed. "&Profit && Loss:" becomes "Profit & Loss".
        auto clean = [](QString t) {
            t.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
            t.remove(QLatin1Char('&'));
            t.replace(QStringLiteral("\x01"), QStringLiteral("&"));
            t = t.simplified();
            while (t.endsWith(QLatin1Char(':')))
                t.chop(1);
            return t.trimmed();
        };
        // The controls named after a label, by page, kind and label text, for the pass at the end
        // that tells namesakes apart.
        std::map<std::tuple<int, int, QString>, std::vector<QWidget*>> fromLabel;
        std::vector<size_t> labels;
        std::vector<QString> labelTexts;   // cleaned once: each is read for every unnamed control
        for (size_t i = 0; i < mForm->mControls.size(); ++i)
            if (mForm->mRows[i]->kind == FormKind::Label) {
                // labels and labelTexts run in parallel; labels holds positions in mControls and
                // mRows.
                labels.push_back(i);
                labelTexts.push_back(clean(static_cast<FormLabel*>(mForm->mControls[i])->text()));
            }
        for (size_t i = 0; i < mForm->mControls.size(); ++i) {
            const FormRow& row = *mForm->mRows[i];
            // While a form is being prepared the members' slots are null. The cast gives null for
            // them and they are skipped.
            auto* w = qobject_cast<QWidget*>(mForm->mControls[i]);
            // A label says its own name.
            if (!w || !(needsName(row.kind) || (pressedDrawing(row) && row.kind != FormKind::Label))
                || !w->accessibleName().isEmpty())
                continue;
            // A name in the row overrides the control's own caption, the help tag and any label
            // nearby.
            if (row.accessibleName) {
                w->setAccessibleName(str(row.accessibleName));
                continue;
            }
            if (auto* b = qobject_cast<QAbstractButton*>(w); b && !clean(b->text()).isEmpty())
                continue;
            // A push button without a caption is named for what it does: its help tag or its name.
            if (row.kind == FormKind::PushButton || row.kind == FormKind::BevelButton) {
                const QString tip = clean(w->toolTip());
                w->setAccessibleName(tip.isEmpty() ? wordsOf(str(row.name)) : tip);
                continue;
            }
            const FormRect& at = row.at;
            // A list, a text area or a picture has its caption above it; a field has it in front,
            // on the line of the field's first row; a picture or an uncaptioned box may have it behind.
            const bool captionAbove = row.kind == FormKind::ListBox || row.kind == FormKind::TextArea
                                      || row.kind == FormKind::ChartCanvas || row.kind == FormKind::Canvas;
            const bool captionBehind = row.kind == FormKind::Canvas || row.kind == FormKind::Rectangle
                                       || row.kind == FormKind::RadioButton
                                       || row.kind == FormKind::CheckBox;
            // The band in which a label counts as beside the control, judged by the label's
            // middle. A field at top 100 and 22 high takes 98 to 124; a list 200 high takes 98 to
            // 126, since only its first 24 pixels count.
            const int lineTop = at.top - 2;
            const int lineBottom = at.top + std::min(at.height, 24) + 2;
            QString best;
            int bestRank = INT_MAX;
            for (size_t k = 0; k < labels.size(); ++k) {
                const FormRow& label = *mForm->mRows[labels[k]];
                const QString& text = labelTexts[k];
                if (label.page != row.page || text.isEmpty())
                    continue;
                const FormRect& lt = label.at;
                const int middle = lt.top + lt.height / 2;
                const bool onLine = middle >= lineTop && middle <= lineBottom;
                const bool overlapsAcross = lt.left < at.left + at.width && lt.left + lt.width > at.left;
                // The lowest rank wins, and the added constants keep the three positions in
                // separate bands. For a field, a label in front ranks -6 to 160 and one above 192
                // to 248. For a list, one above ranks -8 to 48 and one in front 394 to 560. A
                // label behind starts at 594. Thus a label 10 pixels in front of a field gets 10
                // and beats one that touches it from above, at 200. The negative gaps allow for a
                // small overlap.
                int rank = INT_MAX;
                if (const int gap = at.left - (lt.left + lt.width); onLine && gap >= -6 && gap <= 160)
                    rank = gap + (captionAbove ? 400 : 0);
                else if (const int above = at.top - (lt.top + lt.height); overlapsAcross && above >= -4 && above <= 24)
                    rank = 2 * above + (captionAbove ? 0 : 200);
                else if (const int behind = lt.left - (at.left + at.width);
                         captionBehind && middle >= at.top && middle <= at.top + std::max(at.height, 24) && behind >= -6
                         && behind <= 120)
                    rank = behind + 600;
                // On equal ranks the label in the earlier row stays. A label in none of the
                // positions keeps INT_MAX and can never win.
                if (rank < bestRank) {
                    bestRank = rank;
                    best = text;
                }
            }
            if (!best.isEmpty()) {
                // Only names taken from a label are collected; those from a help tag or the
                // control's own name are not made distinct later.
                fromLabel[{row.page, int(row.kind), best}].push_back(w);
            } else {
                best = clean(w->toolTip());
                if (best.isEmpty())
                    best = wordsOf(str(row.name));
            }
            w->setAccessibleName(best);
        }
        // Controls of one kind that share one label (a "+" and a "-" beside "Sales Scale") are
        // told apart by the last word of their own names.
        for (const auto& [key, controls] : fromLabel) {
            if (controls.size() < 2)
                continue;
            for (QWidget* w : controls) {
                // For a member of a set the last word is its index: "efSales(2)" splits into
                // "Sales( 2)", the last part "2)" loses its bracket, and the name becomes the
                // label followed by "2". A word the label already contains is not added.
                QString last = wordsOf(w->objectName()).section(QLatin1Char(' '), -1);
                last.removeIf([](QChar c) { return !c.isLetterOrNumber(); });
                const QString& label = std::get<2>(key);
                if (!last.isEmpty() && !label.contains(last, Qt::CaseInsensitive))
                    w->setAccessibleName(label + QLatin1Char(' ') + last);
            }
        }
    }

    // "efPreparer" gives "Preparer", "cbFreeData" "Free Data", "GraphCanvas1" "Graph Canvas 1".
    static QString wordsOf(const QString& name)
    {
        // The small letters in front are taken for a prefix and dropped. A name made only of small
        // letters has no such prefix and is kept whole.
        int start = 0;
        while (start < name.size() && name[start].isLower())
            ++start;
        if (start == name.size())
            start = 0;
        QString out;
        for (int i = start; i < name.size(); ++i) {
            const QChar c = name[i];
            const QChar prev = i > start ? name[i - 1] : QChar();
            // A space goes before a capital after a small letter, before the first digit of a
            // number, and before the last capital of a run when a small letter follows. The last
            // rule turns "HTMLView" into "HTML View".
            const bool boundary = i > start && ((c.isUpper() && prev.isLower()) || (c.isDigit() && !prev.isDigit())
                                                || (c.isUpper() && i + 1 < name.size() && name[i + 1].isLower() && prev.isUpper()));
            if (boundary)
                out += QLatin1Char(' ');
            out += c == QLatin1Char('_') ? QLatin1Char(' ') : c;
        }
        return out.simplified();
    }

    void keyboardOrder()
    {
        // Children per logical parent, by number then by construction (unnumbered last).
        QHash<QString, std::vector<size_t>> children;
        for (size_t i = 0; i < mForm->mControls.size(); ++i)
            if (qobject_cast<QWidget*>(mForm->mControls[i]))
                children[parentKey(*mForm->mRows[i])].push_back(i);
        for (auto& list : children)
            std::stable_sort(list.begin(), list.end(), [this](size_t a, size_t b) {
                const int ta = mForm->mRows[a]->tabOrder < 0 ? INT_MAX : mForm->mRows[a]->tabOrder;
                const int tb = mForm->mRows[b]->tabOrder < 0 ? INT_MAX : mForm->mRows[b]->tabOrder;
                return ta < tb;
            });
        std::vector<QWidget*>& order = mForm->mKeyboardOrder;
        // Goes depth first: a control, then its children, then its next sibling, so the contents
        // of a group follow the group. A control that takes no Tab focus is left out of the order
        // but its children are still visited.
        std::function<void(const QString&)> walk = [&](const QString& parent) {
            for (size_t i : children.value(parent)) {
                QWidget* w = static_cast<QWidget*>(mForm->mControls[i]);
                // The bar is what takes the keyboard focus, not the panel. The children are still
                // looked up under the panel's own name, which is why the recursion below reads
                // mControls again and not w.
                if (auto* panel = qobject_cast<FormTabPanel*>(w))
                    w = panel->tabBar();
                if (w->focusPolicy() & Qt::TabFocus)
                    order.push_back(w);
                walk(mForm->mControls[i]->objectName().toLower());
            }
        };
        // The empty key stands for the window. make() refuses a row without a name, so no control
        // can have this key and start the walk over again.
        walk(QString());
        // Each call links one pair, so the pairs must be set from front to back for the whole
        // chain to hold.
        for (size_t i = 1; i < order.size(); ++i)
            QWidget::setTabOrder(order[i - 1], order[i]);
    }

    // Lets the form see an event of `watched` and report it for `control`. The filter is installed
    // with the first event; later ones for the same object only add a method to its entry, so no
    // event is delivered twice.
    void filterEvent(QObject* watched, QObject* control, const QString& event, const QString& method)
    {
        auto it = mForm->mFiltered.find(watched);
        if (it == mForm->mFiltered.end()) {
            it = mForm->mFiltered.insert(watched, Form::Filtered{control, {}});
            watched->installEventFilter(mForm);
            if (auto* w = qobject_cast<QWidget*>(watched))
                if (event == QLatin1String("mousemove"))
                    w->setMouseTracking(true);
        }
        it->methods.insert(event, method);
        // Without tracking, Qt sends mouse moves only while a button is held down.
        if (event == QLatin1String("mousemove"))
            if (auto* w = qobject_cast<QWidget*>(watched))
                w->setMouseTracking(true);
    }

    void bind(QObject* o, const FormRow& row)
    {
        Form* form = mForm;
        const QString setSpelling = row.index >= 0 ? canonical(row) : QString();
        for (const auto& [event, method] : FormHandlersOf(row, setSpelling)) {
            // Taken before the binding is appended, so the size is the position the new one will
            // have.
            mForm->mBindingsOf[o].push_back(mForm->mBindings.size());
            mForm->mBindings.push_back({o, event, method});
            const QString e = event.toLower();
            // Captures copies and the form, since it is called long after the builder has gone. It
            // takes the event by value, so only the handler's yes or no comes back; a caller that
            // needs the event's result has to call the form itself. The connections below have the
            // form as context and end with it.
            auto fire = [form, o, method, event](FormEvent ev = {}) {
                ev.event = event;
                return form->call(o, method, ev);
            };
            // Where an event does not suit the control's class nothing is connected, but the
            // binding is recorded and can still be raised by name.
            if (e == QLatin1String("action")) {
                if (auto* b = qobject_cast<QAbstractButton*>(o))
                    QObject::connect(b, &QAbstractButton::clicked, form, [fire] { fire(); });
            } else if (e == QLatin1String("textchange")) {
                // textChanged is also emitted when the program sets the text, so the handler runs
                // for both.
                if (auto* f = qobject_cast<QLineEdit*>(o))
                    QObject::connect(f, &QLineEdit::textChanged, form, [fire] { fire(); });
                else if (auto* a = qobject_cast<QPlainTextEdit*>(o))
                    QObject::connect(a, &QPlainTextEdit::textChanged, form, [fire] { fire(); });
            } else if (e == QLatin1String("change")) {
                // The new position travels in ev.value. For a menu that is -1 when the selection
                // is taken away.
                if (auto* m = qobject_cast<QComboBox*>(o))
                    QObject::connect(m, &QComboBox::currentIndexChanged, form, [fire](int i) {
                        FormEvent ev;
                        ev.value = i;
                        fire(ev);
                    });
                else if (auto* p = qobject_cast<FormTabPanel*>(o))
                    QObject::connect(p, &FormTabPanel::changed, form, [fire](int i) {
                        FormEvent ev;
                        ev.value = i;
                        fire(ev);
                    });
                else if (auto* l = qobject_cast<FormListBox*>(o))
                    QObject::connect(l, &QTableWidget::itemSelectionChanged, form, [fire] { fire(); });
            } else if (e == QLatin1String("paint")) {
                // The rectangle is the whole canvas, not just the part that needs painting. The
                // function is stored in the canvas it points to, so it cannot outlast it.
                if (auto* c = qobject_cast<FormCanvas*>(o))
                    c->paintHook = [fire, c](QPainter& p) {
                        FormEvent ev;
                        ev.painter = &p;
                        ev.rect = c->rect();
                        fire(ev);
                    };
                else if (auto* g = qobject_cast<GraphCanvas*>(o))
                    g->Paint = [fire, g](QPainter& p) {
                        FormEvent ev;
                        ev.painter = &p;
                        ev.rect = g->rect();
                        fire(ev);
                    };
            } else if (e == QLatin1String("formatvalue") || e == QLatin1String("formatxvalue")) {
                if (auto* g = qobject_cast<GraphCanvas*>(o)) {
                    // Calls the form directly and not through fire(), because the handler's answer
                    // is the text it leaves in ev.result. Without a host the result stays as it
                    // was made.
                    auto format = [form, o, method, event](double v, bool flag) {
                        FormEvent ev;
                        ev.event = event;
                        ev.value = v;
                        ev.flag = flag;
                        form->call(o, method, ev);
                        return ev.result.toString();
                    };
                    (e == QLatin1String("formatvalue") ? g->FormatValue : g->FormatXvalue) = format;
                }
            } else if (auto* lb = qobject_cast<FormListBox*>(o); lb && e.startsWith(QLatin1String("cell"))) {
                bindCell(lb, e, fire);
            } else if (auto* lb2 = qobject_cast<FormListBox*>(o); lb2 && e == QLatin1String("sortcolumn")) {
                lb2->sortColumn = [fire](int column) {
                    FormEvent ev;
                    ev.column = column;
                    return fire(ev);
                };
            } else if (auto* w = qobject_cast<QWidget*>(o)) {
                // The same names that eventFilter() derives from Qt's events. A new event has to
                // be added in both places, or it is either never watched or never named.
                static const QStringList filtered = {
                    QStringLiteral("keydown"), QStringLiteral("keyup"), QStringLiteral("gotfocus"),
                    QStringLiteral("lostfocus"), QStringLiteral("mousedown"), QStringLiteral("mouseup"),
                    QStringLiteral("mousemove"), QStringLiteral("mouseenter"), QStringLiteral("mouseexit"),
                    QStringLiteral("doubleclick")};
                if (filtered.contains(e)) {
                    const bool mouse = e.startsWith(QLatin1String("mouse")) || e == QLatin1String("doubleclick");
                    // Qt delivers the mouse events of a scroll area to its viewport, while keys
                    // and focus go to the area itself. The filter is put where the event arrives,
                    // and the handler still gets the control.
                    auto* view = qobject_cast<QAbstractScrollArea*>(w);
                    filterEvent(mouse && view ? view->viewport() : w, o, e, method);
                }
            }
            // Open and any other event: raised by the window through Form::raise.
        }
    }

    template <typename Fire> void bindCell(FormListBox* lb, const QString& e, Fire fire)
    {
        // The rectangle starts at 0, 0 and has the size of the cell, so a handler draws in the
        // cell's own coordinates. The result goes back to the list.
        auto paint = [fire](QPainter& p, int row, int column, QSize size) {
            FormEvent ev;
            ev.painter = &p;
            ev.row = row;
            ev.column = column;
            ev.rect = QRect(QPoint(), size);
            return fire(ev);
        };
        if (e == QLatin1String("cellbackgroundpaint")) {
            lb->cellBackgroundPaint = paint;
        } else if (e == QLatin1String("celltextpaint")) {
            lb->cellTextPaint = paint;
        } else if (e == QLatin1String("cellkeydown")) {
            // A function stored in the list, like the paint and click ones, so the list gets the
            // handler's answer. The two events connected further down are signals, whose handlers'
            // answers are dropped.
            lb->cellKeyDown = [fire](int row, int column, QKeyEvent* k) {
                FormEvent ev;
                ev.row = row;
                ev.column = column;
                ev.key = k->key();
                ev.keyText = k->text();
                ev.modifiers = int(k->modifiers());
                return fire(ev);
            };
        } else if (e == QLatin1String("cellclick")) {
            lb->cellClick = [fire](int row, int column, QPoint at) {
                FormEvent ev;
                ev.row = row;
                ev.column = column;
                ev.pos = at;
                return fire(ev);
            };
        } else if (e == QLatin1String("cellaction")) {
            QObject::connect(lb, &FormListBox::cellAction, mForm, [fire](int row, int column) {
                FormEvent ev;
                ev.row = row;
                ev.column = column;
                fire(ev);
            });
        } else if (e == QLatin1String("celltextchange")) {
            QObject::connect(lb, &FormListBox::cellTextChanged, mForm, [fire](int row, int column) {
                FormEvent ev;
                ev.row = row;
                ev.column = column;
                fire(ev);
            });
        }
    }

    // Not owned: the form is a child of its window, or of the holder while it is being prepared.
    Form* mForm;
    // Read only during construction; the form keeps pointers to the rows but none to this list.
    std::span<const std::span<const FormRow>> mTables;
    std::map<FontKey, QFont> mFonts;
    bool mPreparing = false;
};

// Builds in one go, with members and visual controls made in table order. A mistake in the tables
// is thrown as std::runtime_error. The returned form belongs to the window.
Form* BuildForm(QWidget* window, std::span<const std::span<const FormRow>> tables, FormHost& host)
{
    FormBuilderImpl impl(window, &host);
    return impl.build(tables);
}

PreparedForm::~PreparedForm() = default;

// Does the part that needs neither window nor host ahead of time. A mistake in a row shows up here
// for the visual controls; the members are made, and can fail, only in the BuildForm() that takes
// the result.
std::unique_ptr<PreparedForm> PrepareForm(std::span<const std::span<const FormRow>> tables)
{
    return FormBuilderImpl::prepare(tables);
}

// Uses the prepared form up, so each one serves a single window.
Form* BuildForm(QWidget* window, std::unique_ptr<PreparedForm> prepared, FormHost& host)
{
    return FormBuilderImpl::finish(std::move(prepared), window, host);
}

Form* BuildForm(QWidget* window, std::initializer_list<std::span<const FormRow>> tables, FormHost& host)
{
    // The list exists only for the length of this call. That is enough, since the form keeps
    // pointers to the rows and not to the list that names the tables.
    return BuildForm(window, std::span<const std::span<const FormRow>>(tables.begin(), tables.size()), host);
}
