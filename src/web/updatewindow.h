// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The update window: asks the maker's site for its update document, compares the published
// version with the running one and either says the program is current or offers the published
// version (download it to the Desktop, go to the maker's site, or cancel).
//
// A downloaded file is never run: when the user asks to open it, it is handed to the system
// only when it is a zip archive (checked by its signature), which opens in the archive viewer.
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
struct WebReply;

class updateWindow : public QWidget {
    Q_OBJECT
public:
    ~updateWindow() override;

    // The open update window, or a new one whose request is already on its way.
    static updateWindow* UpdateWindowInstance();
    // Shows the window application-modal and returns when it has closed.
    void ShowModal();

    // A check the user did not ask for: the window stays hidden, only a newer version is
    // offered, and the window shows only once the user chooses to download it; anything else
    // closes it without a word.
    bool automaticCheck = false;

    // ---- The document and the version ----
    static QString startTag(const QString& tag) { return QLatin1Char('<') + tag + QLatin1Char('>'); }
    static QString endTag(const QString& tag) { return QStringLiteral("</") + tag + QLatin1Char('>'); }
    // The text between the first opening marker and the next closing one (letter case ignored);
    // empty when either marker is missing.
    static QString returnValue(const QString& content, const QString& tag);
    // The last "/"-separated field of a URL.
    static QString getFilename(const QString& url);
    // Field by field equality with the running version; missing fields count as 0, a fourth
    // field is ignored.
    static bool IsRunningVersion(const QString& published, int major, int minor, int bug);
    // Whether the published version is later than the running one, field by field.
    static bool IsNewerVersion(const QString& published, int major, int minor, int bug);
    // Whether a reply holds the update document's version element.
    static bool IsUpdateDocument(const QString& content);
    static QString OfferText(const QString& version, const QString& running, bool isFree);
    static QString ProgressText(qint64 bytesReceived);
    // The Desktop file a download of that URL goes to: its file name made safe, never an
    // existing file ("Setup.zip", then "Setup (2).zip", ...).
    static QString DownloadTarget(const QString& url);
    static bool IsZipArchive(const QString& file);

    // What hands a checked archive to the system; tests record it.
    static std::function<bool(const QString& file)>& OpenFileHook();

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The tests reach the controls and the handlers through this one door
    // (tests/support/smallwindowsaccess.h).
    friend struct updateWindowTestAccess;

    updateWindow();

    QLabel* StaticText1() const { return m_StaticText1; }
    QProgressBar* ProgressBar1() const { return m_ProgressBar1; }
    QPushButton* PushButton1() const { return m_PushButton1; }

    // ---- Handlers ----
    void Event_Open();
    void hp_PageReceived(const QString& content);
    void hp_Error(int code);
    void hp_ReceiveProgress(qint64 bytesReceived, qint64 totalBytes);
    void hp_DownloadComplete(const QString& url, const QString& file);
    void PushButton1_Action();
    void askUpgrade(const QString& version, const QString& description, const QString& downloadUrl, bool isFree);
    void download(const QString& url);
    // The transfer itself, once the address has passed the https check.
    void StartDownload(const QString& url);

    void onReply(const WebReply& reply);

    QLabel* m_StaticText1 = nullptr;
    QProgressBar* m_ProgressBar1 = nullptr;
    QPushButton* m_PushButton1 = nullptr;
    bool m_closing = false;
};
