// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/kinds/formlabel.h"

// Keeps the caption as written and hands QLabel a converted copy, shown as plain text so that
// markup in a caption appears literally.
FormLabel::FormLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setFocusPolicy(Qt::NoFocus);
}

void FormLabel::setText(const QString& caption)
{
    mCaption = caption;
    QLabel::setText(shownText(caption));
}

QString FormLabel::shownText(const QString& caption)
{
    QString s = caption;
    s.replace(QLatin1String("&&"), QLatin1String("&"));
    // The pair goes first, since the next step alone would turn each CR LF into two line breaks.
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}
