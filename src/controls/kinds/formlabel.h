// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Label of a form. Its caption is kept as written ("PRICE && ") and shown with "&&" as one "&"
// and CR LF (or a lone CR or LF) as a line break. Set captions through FormLabel::setText, which
// hides QLabel's: text() gives back the caption as set, not the shown form.
#include <QLabel>

class FormLabel : public QLabel {
    Q_OBJECT
public:
    explicit FormLabel(QWidget* parent = nullptr);

    QString text() const { return mCaption; }
    void setText(const QString& caption);
    // What the label shows for a caption.
    static QString shownText(const QString& caption);

    bool multiline() const { return wordWrap(); }
    void setMultiline(bool on) { setWordWrap(on); }

private:
    QString mCaption;
};
