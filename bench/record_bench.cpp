// SPDX-License-Identifier: GPL-3.0-or-later
// Parse and write of a full record, as the library's batch update and imports do per stock,
// beside its yardstick in the same run: the record's text cut into its lines and joined again
// with Qt's own split and join (BM_SplitAndJoin), which knows nothing of the record's layout.
// Target: parse and write, and the check of the file's bytes with them, each within the
// yardstick's time.
//
//   build/bench/record_bench
#include "engine/record/ssgrecord.h"

#include <QStringList>
#include <benchmark/benchmark.h>

namespace {

QString fullRecordText()
{
    SSGRecord r;
    for (int i = SSGRecord::FirstLine; i <= SSGRecord::LastLine; ++i)
        r.setLine(i, i % 9 == 0 ? QString() : QStringLiteral("%1.375").arg(i * 7));
    r.setLine(SSGRecord::CompanyName, QStringLiteral("Acme Industrial Holdings Inc."));
    r.setLine(SSGRecord::SourceNotes, QString(400, u'n'));
    return recordText(r);
}

void BM_ParseAndWrite(benchmark::State& state)
{
    const QString text = fullRecordText();
    SSGRecord r;
    for (auto _ : state) {
        r.clear();
        parseRecordText(text, r);
        QString out = recordText(r);
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ParseAndWrite);

void BM_SplitAndJoin(benchmark::State& state)
{
    const QString text = fullRecordText();
    for (auto _ : state) {
        const QStringList lines = text.split(QStringLiteral("\r\n"));
        QString out = lines.join(QStringLiteral("\r\n"));
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SplitAndJoin);

void BM_CheckParseAndWrite(benchmark::State& state)
{
    const QByteArray bytes = fullRecordText().toUtf8();
    SSGRecord r;
    for (auto _ : state) {
        const RecordCheck check = checkRecordBytes(bytes);
        r.clear();
        parseRecordText(check.text, r);
        QByteArray out = recordBytes(r);
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CheckParseAndWrite);

void BM_RecordField(benchmark::State& state)
{
    const QString text = fullRecordText();
    for (auto _ : state) {
        QString f = recordField(text, 354);
        benchmark::DoNotOptimize(f);
    }
}
BENCHMARK(BM_RecordField);

} // namespace
