// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/aboutwindow.h"

#include "app/app.h"
#include "app/resources.h"
#include "controls/form/formfonts.h"

#include <QEventLoop>
#include <QLabel>
#include <QPixmap>
#include <QPointer>

namespace {
// Shows one about box at a time and can hold its caller until the box closes. This guarded pointer
// is the shared state: instance() fills it with a new box whose version line comes from the
// application object, and it turns null by itself when the box is deleted. ShowModal depends on
// that deletion, because its local event loop ends on the box's destruction and not on its hiding.
QPointer<AboutWindow> g_open;

QLabel* label(QWidget* parent, const char* name, const QString& text, QRect r, int points, bool bold, bool italic)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(r);
    QFont f = FormFont(nullptr, points);
    f.setBold(bold);
    f.setItalic(italic);
    l->setFont(f);
    l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    l->setStyleSheet(QStringLiteral("color: black;"));
    l->setTextInteractionFlags(Qt::NoTextInteraction);
    return l;
}
}  // namespace

AboutWindow* AboutWindow::instance()
{
    if (!g_open) {
        g_open = new AboutWindow();
        g_open->versionText_Open();
        g_open->Event_Open();
    }
    return g_open;
}

void AboutWindow::ShowModal()
{
    QPointer<AboutWindow> box = instance();
    // Qt applies a change of modality when a window is next shown, so this comes before show().
    box->setWindowModality(Qt::ApplicationModal);
    box->show();
    box->raise();
    QEventLoop loop;
    connect(box, &QObject::destroyed, &loop, &QEventLoop::quit);
    // If the box were already gone, its destroyed signal would have passed and the loop would have
    // nothing left to end it.
    if (box)
        loop.exec();
}

QString AboutWindow::VersionLine(int major, int minor, int bug)
{
    // The numbers are joined without padding: 4, 1 and 12 give "Version 4.1.12".
    return QStringLiteral("Version ") + QString::number(major) + QLatin1Char('.') + QString::number(minor) +
           QLatin1Char('.') + QString::number(bug);
}

AboutWindow::AboutWindow() : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    // Closing must delete the box, not just hide it: ShowModal waits for the destruction, and
    // instance() builds a new box only after it.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("AboutWindow"));
    setWindowTitle(QString());
    setFixedSize(288, 233);

    m_StaticText1 = label(this, "StaticText1", QStringLiteral("Marrowby"), {20, 73, 258, 20}, 16, true, false);
    m_StaticText3 = label(this, "StaticText3",
                          QStringLiteral("Copyright 2026 Tavrin Software\nTavrin Software is a division of Marrowby Holdings\nAll rights reserved."),
                          {30, 171, 238, 42}, 9, false, false);
    m_StaticText3->setWordWrap(false);
    // This text stands only until instance() calls versionText_Open.
    m_versionText = label(this, "versionText", QStringLiteral("Version 4"), {74, 130, 150, 20}, 12, false, false);
    m_StaticText2 = label(this, "StaticText2", QStringLiteral("KVR"), {99, 98, 100, 20}, 14, true, true);

    m_Canvas1 = new QLabel(this);
    m_Canvas1->setObjectName(QStringLiteral("Canvas1"));
    m_Canvas1->setGeometry(125, 13, 48, 48);
    m_Canvas1->setAlignment(Qt::AlignCenter);
    // Inert to clicks and keys, but enabled: a disabled label would draw the icon greyed.
    m_Canvas1->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_Canvas1->setFocusPolicy(Qt::NoFocus);
    // A picture that is not 48 x 48 is scaled into the canvas, keeping its shape.
    const QPixmap icon = KVR4iconPicture();
    if (!icon.isNull())
        m_Canvas1->setPixmap(icon.size() == QSize(48, 48) ? icon : icon.scaled(48, 48, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void AboutWindow::versionText_Open()
{
    App* app = App::instance();
    m_versionText->setText(VersionLine(app->MajorVersion, app->MinorVersion, app->BugVersion));
}

void AboutWindow::Event_Open()
{
    versionText_Open();
}
