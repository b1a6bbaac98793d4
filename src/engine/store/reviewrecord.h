// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A stock record as the review reads it: the lines its row is made of, found in the record's
// text by the record's reading rule and kept as slices of the stored bytes. A review holds a
// thousand records, so it neither splits the other five hundred lines of each nor makes a
// string of every line it reads.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <array>

class SSGRecord;

namespace review {

class ReviewRecord {
public:
    // The record lines a review row reads, ascending.
    static constexpr std::array<int, 25> kLines{91,  92,  93,  110, 111, 112, 126, 132, 133, 151, 197, 205, 209,
                                                210, 211, 212, 213, 214, 215, 216, 217, 236, 255, 318, 322};

    ReviewRecord() = default;
    // The record text as stored (UTF-8), split as a record is: at CR LF, LF or CR, whichever the
    // first 538 characters show; an empty line stays empty.
    static ReviewRecord fromText(QByteArray utf8);
    // The review's lines as review_lines gives them (listsql.h): kLines in their order, each
    // followed by CR LF.
    static ReviewRecord fromLines(QByteArray lines);
    // The review's lines of a record already split.
    static ReviewRecord of(const SSGRecord& record);

    // Line n as its UTF-8 bytes; empty for a line a review does not read.
    QByteArrayView bytes(int n) const;
    QString line(int n) const { return QString::fromUtf8(bytes(n)); }

private:
    struct Slice {
        qsizetype from = 0, length = 0;
    };
    QByteArray m_text;
    std::array<Slice, kLines.size()> m_lines{};
};

} // namespace review
