// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Fetch SSG": the stock record of the ticker field, from the StockCentral data feed (the record
// request plus the company profile page) or from the folder of ".ssg" record files.
//
// The window calls the binding once, with its other handlers:
//   BindFetchSsgHandlers(*this, [this](const std::function<void(FetchSsgContext&)>& run) {
//       FetchSsgContext g{*m_view};
//       g.window = this;
//       g.send = [this](const QString& s, const WebRequest& r, const QString& e) { sendOnSocket(s, r, e); };
//       g.FillPlot = [this] { FillPlot(*ThePlot, *m_view); };
//       g.OpenFile = [this](const QString& text) { OpenFile(text); };   // loads a record text
//       run(g);
//   });
// The record reply comes back as HttpStockData's "PageReceived", the profile page as
// HTTPDescription's "ContentReceived"; the account, data service and folder are App's settings.
#include <QString>
#include <functional>

class FormHandlerTable;
class FormView;
class QObject;
class QUrl;
class QWidget;
struct WebRequest;

struct FetchSsgContext {
    FormView& form;
    QWidget* window = nullptr;   // parent of the message boxes
    QObject* button = nullptr;   // pbFetchSSG: gives up the default-button role (set by the binding)

    // Sends a request on a window socket; its answer raises `event` of that socket.
    std::function<void(const QString& socket, const WebRequest& request, const QString& event)> send;
    // Other parts of the window; each may be empty.
    std::function<void()> FillPlot;
    // Loads a record text into the window.
    std::function<void(const QString& recordText)> OpenFile;
    // Before the record shown is replaced: asks about its unsaved edits; false keeps it.
    std::function<bool()> MayReplaceRecord;
};

// Messages of the fetch.
QString AccountMissingText();    // "You must enter your Data Service account information in Preferences"
QString TickerMissingText();     // "Enter stock ticker symbol before fetching SSG data"
QString FileNotFoundText();      // "File Not Found"
// The feed address is neither https nor on this machine: the password is not sent.
QString InsecureFeedText();
// What to do where the data service chosen (`service`, the setting's value) sends no record
// to this button; empty for StockCentral and the folder.
QString ServiceNotServedText(const QString& service);


// A key of the services file (Endpoints), or its default when no application runs.
QString ServiceKey(const QString& name);
// The feed's client key and the agent text of its request.
QString FeedClientKey();
QByteArray FeedUserAgent();

// The two requests of the StockCentral road for `ticker`, from the Endpoints of the App.
WebRequest StockCentralRecordRequest(const QString& user, const QString& password, const QString& ticker);
WebRequest ProfilePageRequest(const QString& ticker);
// Whether an address may carry the account's password: https, or a host of this machine.
bool MayCarrySecret(const QUrl& url);

// The record file of `ticker` directly inside `folder`; empty when the ticker could name a
// file elsewhere ("/", "\\", "..", control characters) or is empty.
QString RecordFileInFolder(const QString& folder, const QString& ticker);

// The button's action.
void pbFetchSSG_Action(FetchSsgContext& g);

// The record request got no answer (no connection, a stall, a cut or endless answer, one over
// the size cap): says so and stops the wheel.
void HttpStockData_Error(FetchSsgContext& g);

// Adds pbFetchSSG_Action and HttpStockData_Error to `host`.
using FetchSsgRunner = std::function<void(const std::function<void(FetchSsgContext&)>&)>;
void BindFetchSsgHandlers(FormHandlerTable& host, FetchSsgRunner withContext);
