// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/updatewindow.h"

#include "app/app.h"
#include "engine/core/numtext.h"
#include "platform/dialogs.h"
#include "platform/endpoints.h"
#include "platform/urlopener.h"
#include "platform/webclient.h"
#include "web/newsmenu.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QUrl>
#include <cmath>

namespace {
// Runs an update check from the request for the update document to the finished download.
// UpdateWindowInstance creates the window and sends the request; onReply sorts out failures and
// hands a usable document to hp_PageReceived, which compares versions and may go on to askUpgrade,
// download and StartDownload. The check and the download share one request key, so a single abort
// stops whichever is running. Closing is the common way out: closeEvent aborts, emits closed to
// release ShowModal, and the window is then deleted, which empties g_open. The automaticCheck flag
// decides in several of these steps whether the user is told anything.
QPointer<updateWindow> g_open;

const QString kSocket = QStringLiteral("updateWindow.hp");
// The update document is a few lines; a download of the program well under this.
constexpr qint64 kDocumentCap = 64 * 1024;
constexpr qint64 kDownloadCap = 512LL * 1024 * 1024;

// Needs a living App, as the pointer is not tested. The destructor therefore makes its own check
// instead of calling this.
Services& services() { return App::instance()->services(); }
}  // namespace

// Returns a reference to one static function object, so assigning to the result replaces the
// opener for the whole process until it is assigned again.
std::function<bool(const QString&)>& updateWindow::OpenFileHook()
{
    static std::function<bool(const QString&)> hook = [](const QString& file) {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(file));
    };
    return hook;
}

updateWindow* updateWindow::UpdateWindowInstance()
{
    if (!g_open) {
        // The request starts while automaticCheck still has its default of false. The flag is read
        // only when a reply or an error is handled, so a caller sets it on the returned window
        // before that.
        g_open = new updateWindow();
        g_open->Event_Open();
    }
    return g_open;
}

updateWindow::updateWindow() : QWidget(nullptr, Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("updateWindow"));
    setWindowTitle(QStringLiteral("Update"));
    // Replaces the flags given to the base constructor. Changing window flags hides a visible
    // widget, so this belongs before the first show.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint);
    resize(300, 120);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);

    m_StaticText1 = new QLabel(QStringLiteral("Checking for updates..."), this);
    m_StaticText1->setObjectName(QStringLiteral("StaticText1"));
    m_StaticText1->setGeometry(20, 19, 266, 20);

    m_ProgressBar1 = new QProgressBar(this);
    m_ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    m_ProgressBar1->setGeometry(20, 46, 260, 12);
    m_ProgressBar1->setRange(0, 100);
    m_ProgressBar1->setValue(0);
    m_ProgressBar1->setTextVisible(false);

    m_PushButton1 = new QPushButton(QStringLiteral("Cancel"), this);
    m_PushButton1->setObjectName(QStringLiteral("PushButton1"));
    m_PushButton1->setGeometry(208, 80, 72, 20);
    m_PushButton1->setDefault(true);
    connect(m_PushButton1, &QPushButton::clicked, this, &updateWindow::PushButton1_Action);
}

updateWindow::~updateWindow()
{
    // Covers a window destroyed without a close event; after a normal close, closeEvent has
    // already aborted the request.
    if (App* app = App::instance(); app && app->services().web)
        app->services().web->abort(kSocket);
}

void updateWindow::ShowModal()
{
    QPointer<updateWindow> self(this);
    // Modality has to be set before show(), since Qt does not apply a change to a window that is
    // already visible.
    setWindowModality(Qt::ApplicationModal);
    show();
    // If the window was closed or deleted during show(), closed has already been emitted and the
    // loop below would never be told to quit. The pointer is tested first so that m_closing is not
    // read from a deleted object.
    if (!self || m_closing)
        return;
    QEventLoop loop;
    connect(this, &updateWindow::closed, &loop, &QEventLoop::quit);
    // A second way out of the loop, for a window destroyed without being closed. Nothing after
    // exec() may touch a member, because the window can be gone by then.
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec();
}

void updateWindow::Event_Open()
{
    // With minimum and maximum both 0 the bar shows a busy indicator, as there is no amount to
    // measure yet.
    m_ProgressBar1->setMaximum(0);
    WebRequest request(SiteURL(*services().endpoints, QStringLiteral("UpdateDocument"), QStringLiteral("/updates/update3.xml")));
    request.maxBytes = kDocumentCap;
    request.timeoutMs = 30000;   // the window must not wait for ever
    services().web->send(kSocket, request, this, [this](const WebReply& reply) { onReply(reply); });
}

void updateWindow::onReply(const WebReply& reply)
{
    // The abort calls of this class come from Cancel, closing and destruction, so there is nobody
    // left to inform.
    if (reply.error == WebError::Aborted)
        return;
    if (reply.error != WebError::None) {
        // The number shown to the user is either a WebError value, as here, or the HTTP status, as
        // below.
        hp_Error(int(reply.error));
        return;
    }
    // An error page is not the update document, whatever it holds.
    if (!reply.ok()) {
        hp_Error(reply.status);
        return;
    }
    const QString content = QString::fromUtf8(reply.body);
    // An empty reply is let through on purpose: hp_PageReceived closes the window for it without a
    // message.
    if (!content.isEmpty() && !IsUpdateDocument(content)) {
        if (automaticCheck) {
            close();
            return;
        }
        App::instance()->dialogs().message(
            QStringLiteral("The update information from the website could not be read. Please try again later."),
            DialogButton::Ok, DialogButton::Ok, MessageIcon::Warning, {}, this);
        close();
        return;
    }
    hp_PageReceived(content);
}

bool updateWindow::IsUpdateDocument(const QString& content)
{
    // Looks only for the two version markers, not for well-formed XML. Other elements may be
    // missing; returnValue then gives empty text for them.
    return content.contains(startTag(QStringLiteral("CurrentVersion")), Qt::CaseInsensitive) &&
           content.contains(endTag(QStringLiteral("CurrentVersion")), Qt::CaseInsensitive);
}

bool updateWindow::IsNewerVersion(const QString& published, int major, int minor, int bug)
{
    const QStringList fields = published.split(QLatin1Char('.'));
    const int running[3] = {major, minor, bug};
    for (int i = 0; i < 3; ++i) {
        // Compared as numbers, so a field too large for an integer is simply larger.
        const double value = i < fields.size() ? numtext::num(fields.at(i)) : 0.0;
        // The first field that differs decides, and later ones no longer count. Against a running
        // 5.1.9, "5.1.10" is newer because 10 > 9, "5.2" is newer at the second field, and
        // "5.0.12" is older because 0 < 1.
        if (value != double(running[i]))
            return value > double(running[i]);
    }
    return false;
}

QString updateWindow::returnValue(const QString& content, const QString& tag)
{
    const QString open = startTag(tag);
    const qsizetype p = content.indexOf(open, 0, Qt::CaseInsensitive);
    if (p < 0)
        return {};
    const qsizetype s = p + open.size();
    // The search for the closing marker starts behind the opening one, so an earlier stray one is
    // not matched. For "<Free>Yes</Free>" s is 6 and q is 9, which gives the 3 characters "Yes".
    // The text is not trimmed.
    const qsizetype q = content.indexOf(endTag(tag), s, Qt::CaseInsensitive);
    return q < 0 ? QString() : content.mid(s, q - s);
}

QString updateWindow::getFilename(const QString& url)
{
    // Keeps a query, unlike DownloadTarget: "a/b.zip?v=2" gives "b.zip?v=2". A URL ending in "/"
    // gives empty text.
    return url.section(QLatin1Char('/'), -1);
}

bool updateWindow::IsRunningVersion(const QString& published, int major, int minor, int bug)
{
    const QStringList fields = published.split(QLatin1Char('.'));
    const int running[3] = {major, minor, bug};
    for (int i = 0; i < 3; ++i) {
        // Compared as figures: a huge version part is no running version and no overflow.
        const double value = i < fields.size() ? std::trunc(numtext::num(fields.at(i))) : 0.0;
        // "5.1" equals a running 5.1.0, since the missing third field counts as 0. A false result
        // says only that the versions differ, not which one is later.
        if (value != double(running[i]))
            return false;
    }
    return true;
}

QString updateWindow::OfferText(const QString& version, const QString& running, bool isFree)
{
    QString text = QStringLiteral("Version ") + version + QStringLiteral(" is now available. ") +
                   QStringLiteral("(You are using version ") + running + QStringLiteral(".) ");
    if (isFree)
        text += QStringLiteral("This is a free upgrade. Would you like to automatically download this update?");
    else
        text += QStringLiteral("This is a paid upgrade. Would you like to automatically download the trial version?");
    return text;
}

QString updateWindow::ProgressText(qint64 bytesReceived)
{
    const qint64 kb = bytesReceived / 1024;
    // Whole kilobytes, rounded down: 1,536,000 bytes are 1500 KB. Below 1024 bytes the figure is
    // left out and only the words remain.
    return QStringLiteral("Downloading: ") + (kb > 0 ? numtext::fmt(double(kb), QStringLiteral("###,###")) : QString()) +
           QStringLiteral("KB downloaded...");
}

void updateWindow::hp_PageReceived(const QString& content)
{
    if (content.isEmpty()) {
        close();
        return;
    }
    const QString version = returnValue(content, QStringLiteral("CurrentVersion"));
    const QString description = returnValue(content, QStringLiteral("Description"));
    // Only the exact word "Yes", in any letter case, makes the upgrade free; a missing element or
    // surrounding blanks make it a paid one.
    const bool isFree = returnValue(content, QStringLiteral("Free")).compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0;
    const QString downloadUrl = returnValue(content, QStringLiteral("DownloadURLwin"));
    // The wait is over, so the busy bar goes; hp_ReceiveProgress brings it back if a download
    // follows.
    m_ProgressBar1->setVisible(false);

    App* app = App::instance();
    if (IsRunningVersion(version, app->MajorVersion, app->MinorVersion, app->BugVersion)) {
        m_StaticText1->setText(QStringLiteral("This version is current."));
        // Paints the new text at once, before the message below waits for the user or the window
        // closes.
        m_StaticText1->repaint();
        if (!automaticCheck)
            app->dialogs().message(QStringLiteral("You are using the current version. No update is available."),
                                   DialogButton::Ok, DialogButton::Ok, MessageIcon::Information, {}, this);
        close();
        return;
    }
    // The check the user did not ask for tells only of a newer version.
    if (automaticCheck && !IsNewerVersion(version, app->MajorVersion, app->MinorVersion, app->BugVersion)) {
        close();
        return;
    }
    askUpgrade(version, description, downloadUrl, isFree);
}

void updateWindow::askUpgrade(const QString& version, const QString& description, const QString& downloadUrl, bool isFree)
{
    App* app = App::instance();
    MessageLabels labels;
    labels.title = QStringLiteral("New version available!");
    labels.yes = QStringLiteral("Download");
    labels.no = QStringLiteral("Go to Website");
    // The "No" button carries the label "Go to Website", so only Cancel means declining. A hidden
    // window is not used as the parent of the message. The free or paid state changes the wording
    // only; the same address is downloaded either way.
    const DialogButton answer =
        app->dialogs().message(OfferText(version, app->ShortVersion, isFree),
                               DialogButton::Yes | DialogButton::No | DialogButton::Cancel, DialogButton::Yes,
                               MessageIcon::Question, description, isVisible() ? this : nullptr, labels);
    switch (answer) {
    case DialogButton::Yes:
        // The download shows its progress here, also after a check nobody asked for.
        if (!isVisible())
            show();
        download(downloadUrl);
        break;
    case DialogButton::No:
        services().urls->open(services().endpoints->url(QStringLiteral("MakerWebsite")));
        // A window the user never saw has nothing left to show.
        if (!isVisible())
            close();
        break;
    default:
        close();
        break;
    }
}

QString updateWindow::DownloadTarget(const QString& url)
{
    // The name without query or fragment, and never a path of its own.
    QString name = QUrl(url).fileName();
    name.remove(QLatin1Char('\\'));
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.startsWith(QLatin1Char('.')))
        name = QStringLiteral("KVR update.zip");
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    QDir().mkpath(desktop);
    const QFileInfo base(name);
    QString candidate = QDir(desktop).filePath(name);
    for (int n = 2; QFileInfo::exists(candidate); ++n) {
        // The number goes before the first dot, so that a compound suffix stays whole:
        // "Setup.tar.gz" becomes "Setup (2).tar.gz", then "Setup (3).tar.gz". A name without a
        // suffix becomes "Setup (2)".
        const QString suffix = base.completeSuffix().isEmpty() ? QString() : QLatin1Char('.') + base.completeSuffix();
        candidate = QDir(desktop).filePath(base.baseName() + QStringLiteral(" (%1)").arg(n) + suffix);
    }
    return candidate;
}

void updateWindow::download(const QString& url)
{
    // Also ends the offer when the document had no DownloadURLwin, because an empty address fails
    // this test. The window closes without a message.
    if (!url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)) {
        close();
        return;
    }
    StartDownload(url);
}

void updateWindow::StartDownload(const QString& url)
{
    // Chosen once and captured below, so that the file written and the file named on completion
    // are the same. A second call could return the next free name.
    const QString target = DownloadTarget(url);
    WebRequest request{QUrl(url)};
    request.maxBytes = kDownloadCap;
    request.followRedirects = true;   // only to http or https
    services().web->download(
        kSocket, request, target, this, [this](qint64 received, qint64 total) { hp_ReceiveProgress(received, total); },
        [this, url, target](const WebReply& reply) {
            if (reply.error == WebError::Aborted)
                return;
            if (reply.error != WebError::None) {
                hp_Error(int(reply.error));
                return;
            }
            // An error page is not the program: nothing was saved.
            if (!reply.ok()) {
                hp_Error(reply.status);
                return;
            }
            hp_DownloadComplete(url, target);
        });
}

void updateWindow::hp_ReceiveProgress(qint64 bytesReceived, qint64 totalBytes)
{
    const qint64 kb = bytesReceived / 1024;
    m_StaticText1->setText(ProgressText(bytesReceived));
    m_ProgressBar1->setVisible(true);
    // Counted in kilobytes to fit the bar's int range. A total of 10,240,000 bytes sets the
    // maximum to 10000, and 2,560,000 received then stand at 2500, a quarter. With an unknown
    // total the maximum stays 0 and the bar stays busy.
    if (totalBytes > 0)
        m_ProgressBar1->setMaximum(int(qMin<qint64>(totalBytes / 1024, INT_MAX)));
    // The value is held to the maximum because QProgressBar ignores a value outside its range.
    m_ProgressBar1->setValue(int(qMin<qint64>(kb, m_ProgressBar1->maximum() > 0 ? m_ProgressBar1->maximum() : kb)));
}

bool updateWindow::IsZipArchive(const QString& file)
{
    QFile f(file);
    // A file that cannot be opened, or is shorter than four bytes, counts as no archive.
    return f.open(QIODevice::ReadOnly) && f.read(4) == QByteArray("PK\x03\x04", 4);
}

void updateWindow::hp_DownloadComplete(const QString& url, const QString& file)
{
    App* app = App::instance();
    // The name on disk comes first, as DownloadTarget may have numbered or replaced the one in the
    // URL.
    const QString name = QFileInfo(file).fileName().isEmpty() ? getFilename(url) : QFileInfo(file).fileName();
    MessageLabels labels;
    labels.title = QStringLiteral("Download Complete!");
    const DialogButton answer = app->dialogs().message(
        QStringLiteral("The file '") + name + QStringLiteral("' is on your Desktop. ") +
            QStringLiteral("Would you like to unzip it now?"),
        DialogButton::Yes | DialogButton::No, DialogButton::Yes, MessageIcon::Question, {}, this, labels);
    if (answer == DialogButton::Yes) {
        // Only an archive goes to the system, which opens it in the archive viewer; nothing is run.
        if (IsZipArchive(file))
            OpenFileHook()(file);
        else
            app->dialogs().message(QStringLiteral("The downloaded file is not a zip archive, so it was not opened. ") +
                                       QStringLiteral("You will find it on your Desktop."),
                                   DialogButton::Ok, DialogButton::Ok, MessageIcon::Warning, {}, this);
    }
    close();
}

void updateWindow::hp_Error(int code)
{
    // Silent only while the window is hidden. Once the user has accepted a download, the window is
    // visible and a failure is reported even after an automatic check.
    if (automaticCheck && !isVisible()) {
        close();
        return;
    }
    QApplication::beep();
    App::instance()->dialogs().message(QStringLiteral("There was a communication error ") + QStringLiteral("with the website. Please try ") +
                                           QStringLiteral("again later. (Code: ") + QString::number(code) + QLatin1Char(')'),
                                       DialogButton::Ok, DialogButton::Ok, MessageIcon::Warning, {}, this);
    close();
}

void updateWindow::PushButton1_Action()
{
    services().web->abort(kSocket);
    close();
}

void updateWindow::closeEvent(QCloseEvent* event)
{
    // Set before closed is emitted, so that ShowModal can tell a window that closed before its
    // loop began.
    m_closing = true;
    // Stops a running check or download, so that no reply handler works on a closed window.
    services().web->abort(kSocket);
    event->accept();
    emit closed();
    QWidget::closeEvent(event);
}

void updateWindow::keyPressEvent(QKeyEvent* event)
{
    // Return, Enter and Escape press "Cancel".
    switch (event->key()) {
    // This is a plain QWidget, without the handling of these keys that QDialog brings, so they are
    // mapped here.
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        PushButton1_Action();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}
