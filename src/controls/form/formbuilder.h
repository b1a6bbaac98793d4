// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Builds a form from its tables of FormRow (formrow.h) and binds its handlers.
//
//   FormHandlerTable host;                          // or a window implementing FormHost
//   host.add("efTickerSymbol_LostFocus", [&](QObject* c, FormEvent& e) { ...; return false; });
//   Form* form = BuildForm(window, {companyDataTabRows(), graphTabRows()}, host);
//   form->find("rbProjection", 2);                  // names match without regard to case
//   form->runOpenHandlers();                        // when the window is ready for them
//
// Steps: every row is made, registered under its name and given all its settings in table
// order; then keyboard order and radio groups follow the logical parents; only then are the
// handlers bound, so no handler runs while the form is built. Open handlers run only when the
// owner calls runOpenHandlers(). A row that names an unknown parent, a name used twice or an
// unknown kind of picture ends the build with std::runtime_error.
//
// Events wired natively: Action (buttons), TextChange (fields, areas), Change (pop-up menus,
// tab panel, list selection), KeyDown/KeyUp (true: the key is taken), GotFocus, LostFocus,
// MouseDown/MouseUp/MouseMove/MouseEnter/MouseExit/DoubleClick, Paint (canvases, charts),
// FormatValue/FormatXvalue (charts; the handler puts the text into event.result), and on list
// boxes CellClick, CellAction, CellKeyDown, CellTextChange, CellBackgroundPaint, CellTextPaint,
// SortColumn. Any other event is still bound and the window raises it with Form::raise.
#include "controls/form/formrow.h"

#include <QHash>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <vector>

class QPainter;
class QPixmap;
class QWidget;
class FormTabPanel;

struct FormEvent {
    QString event;                 // "KeyDown", "CellAction", ...
    int row = -1, column = -1;     // list-box cell events
    QPoint pos;                    // mouse events (in the control; in the cell for CellClick)
    int key = 0;                   // KeyDown/KeyUp: Qt::Key
    QString keyText;               // KeyDown/KeyUp: the typed text
    int modifiers = 0;
    QPainter* painter = nullptr;   // Paint events
    QRect rect;                    // Paint events: the area (a cell is at 0,0 with its size)
    QVariant value;                // Change: the new index; FormatValue: the value; flag in `flag`
    bool flag = false;
    QVariant result;               // FormatValue: the text to show
    int status = 0;                // a socket's PageReceived: the HTTP status of the answer
};

class FormHost {
public:
    FormHost() = default;
    FormHost(const FormHost&) = delete;
    FormHost& operator=(const FormHost&) = delete;
    // Once the host is gone no handler is called, not even by the focus changes of a window
    // whose controls are deleted after its host part (derive from FormHost after the window
    // class, so this runs before the widgets go).
    virtual ~FormHost() { *mAlive = false; }
    // Runs the window method `method` for `control`; returns the handler's Boolean, false when
    // the window has no such method.
    virtual bool invoke(const QString& method, QObject* control, FormEvent& event) = 0;
    // Whether the host has the method; a host that cannot tell says yes.
    virtual bool handles(const QString& /*method*/) const { return true; }
    // Makes a non-visual member; nullptr lets the builder make a placeholder (QTimer for a timer).
    virtual QObject* makeMember(const FormRow&, QObject* /*window*/) { return nullptr; }

private:
    friend class Form;
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};

// A FormHost from a table of functions; method names match without regard to case.
class FormHandlerTable : public FormHost {
public:
    using Handler = std::function<bool(QObject* control, FormEvent& event)>;
    void add(const QString& method, Handler handler);
    bool has(const QString& method) const;
    bool handles(const QString& method) const override { return has(method); }
    bool invoke(const QString& method, QObject* control, FormEvent& event) override;

private:
    QHash<QString, Handler> mHandlers;
};

struct FormBinding {
    QObject* control;
    QString event;
    QString method;
};

class Form : public QObject {
    Q_OBJECT
public:
    // Finds a control by name, a set member by name and index; names ignore case.
    QObject* find(const QString& name, int index = -1) const;
    template <typename T> T* find(const QString& name, int index = -1) const
    {
        return qobject_cast<T*>(find(name, index));
    }
    // Members of a control set in the order they were made.
    std::vector<QObject*> members(const QString& setName) const;
    // Every control in construction order.
    const std::vector<QObject*>& controls() const { return mControls; }
    const FormRow* rowOf(const QObject* control) const;
    FormTabPanel* tabPanel() const { return mTabPanel; }
    // Page widget for page 1..9, the window for page 0.
    QWidget* page(int page) const;
    QWidget* window() const { return mWindow; }
    // The controls in keyboard order (tab stops and others that take the focus).
    const std::vector<QWidget*>& keyboardOrder() const { return mKeyboardOrder; }
    const std::vector<FormBinding>& bindings() const { return mBindings; }
    // The bound methods the host has no handler for: an event of theirs runs nothing, so a
    // typo in a handler's name is among them. Once the host has bound its handlers, a test
    // expects none.
    QStringList unhandledMethods() const;
    // The window method bound to an event of a control, empty when none.
    QString methodFor(const QObject* control, const QString& event) const;
    // Raises an event of a control: calls its bound method. False when none is bound.
    bool raise(QObject* control, const QString& event, FormEvent& e) const;
    bool raise(QObject* control, const QString& event) const;
    // Runs the Open handler of each control that has one, in construction order.
    void runOpenHandlers();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class FormBuilderImpl;
    // A form without its host yet (a prepared one) calls no handler.
    explicit Form(QWidget* window, FormHost* host);
    void takeHost(FormHost& host);
    bool call(QObject* control, const QString& method, FormEvent& e) const;

    QWidget* mWindow;
    FormHost* mHost;
    std::shared_ptr<bool> mHostAlive;
    FormTabPanel* mTabPanel = nullptr;
    std::vector<QObject*> mControls;
    std::vector<const FormRow*> mRows;
    QHash<QString, QObject*> mByName;      // lower-case "name" or "name(index)"
    QHash<QString, QString> mSetSpelling;  // lower-case set name -> first spelling
    std::vector<QWidget*> mKeyboardOrder;
    std::vector<FormBinding> mBindings;
    QHash<const QObject*, std::vector<size_t>> mBindingsOf;   // indexes into mBindings, in order
    // Events delivered through the event filter: watched object -> (control, event -> method).
    struct Filtered {
        QObject* control;
        QHash<QString, QString> methods;
    };
    QHash<QObject*, Filtered> mFiltered;
};

// Builds the tables, in order, into `window` (a window's content area). The form is a child of
// the window and goes with it. The rows must outlive the form (they are static tables).
Form* BuildForm(QWidget* window, std::initializer_list<std::span<const FormRow>> tables, FormHost& host);
Form* BuildForm(QWidget* window, std::span<const std::span<const FormRow>> tables, FormHost& host);

// A form made before its window is: every visual control in a hidden holder of its own, none
// bound. The members a host makes and the handlers wait for the window, which takes the form
// with the BuildForm below and gets what building it there would have given. Made and taken
// on the GUI thread, and let go before the application.
class PreparedForm {
public:
    PreparedForm(const PreparedForm&) = delete;
    PreparedForm& operator=(const PreparedForm&) = delete;
    ~PreparedForm();

private:
    friend class FormBuilderImpl;
    PreparedForm() = default;
    std::unique_ptr<QWidget> mHolder;
    Form* mForm = nullptr;
    std::span<const std::span<const FormRow>> mTables;
};
// The tables must outlive the prepared form and the form (they are static tables).
std::unique_ptr<PreparedForm> PrepareForm(std::span<const std::span<const FormRow>> tables);
// Moves a prepared form into `window` and finishes it for `host`.
Form* BuildForm(QWidget* window, std::unique_ptr<PreparedForm> prepared, FormHost& host);

// A delivered picture by its file name ("OrangeArrow.png", case ignored); null when the name is
// not one of the catalogue's or the picture did not load.
QPixmap FormPicture(const QString& fileName);

// The method bound to each event of a row: "<name>_<Event>", or the method after "Event=".
std::vector<std::pair<QString, QString>> FormHandlersOf(const FormRow& row, const QString& setSpelling = {});
