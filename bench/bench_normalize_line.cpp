// Throughput of the line clean-up over a generated corpus of main-tier and
// %mor lines, as a run hands them over (each ends with a line feed): today's
// layer ("new") against the same chain on the layer as it ran on
// QRegularExpression ("reference"), on one thread and on eight at once.
#include "bench_support.h"
#include "chat_rules.h"
#include "regex_reference.h"

#include <benchmark/benchmark.h>

#include <QString>
#include <QStringList>

#include <cstdint>

namespace {

using bench::Rng;

// Words that main and %mor lines draw from, including ones with colons, a plus, a trailing comma,
// parentheses and accented letters, so that every line carries some of these forms into the
// clean-up.
const char *const WORDS[] = {"I", "want", "a", "cookie", "the", "dog", "runs", "no", "more", "mommy",
                             "gonna", "go", "baby", "ball", "look", "that", "is", "big", "yeah", "you",
                             "put", "it", "there", "what", "doing", "(be)cause", "caf\u00e9", "ni\u00f1o",
                             "no:", "ice+cream", "now,", "okay,", "no::"};
// Parts of speech for the %mor lines, some with a subcategory after a colon.
const char *const POS[] = {"pro", "v", "det", "n", "adv", "adj", "co", "prep", "aux", "qn", "pro:sub", "v:aux"};
const char *const SPEAKERS[] = {"CHI", "MOT", "FAT", "INV"};

// Picks one word from WORDS, with every index below the array's size possible.
QString word(Rng &r)
{
    return QString::fromUtf8(WORDS[r.below(int(std::size(WORDS)))]);
}

// Builds one main-tier line of 2 to 11 words, because n is 2 plus a value from 0 to 9.
QString main_line(Rng &r)
{
    QString s = QStringLiteral("*") + SPEAKERS[r.below(4)] + QStringLiteral(":\t");
    const int n = 2 + r.below(10);
    for (int i = 0; i < n; ++i) {
        // Between words, 3 lines in 100 take the U+3000 space instead of a plain one.
        if (i)
            s += r.chance(3) ? QString(QChar(0x3000)) : QStringLiteral(" ");
        // Each word draws one k from 0 to 99, and the cumulative thresholds pick what goes before
        // it: k = 6 falls in 5..7 and gives a "[?]" group, while any k of 44 or more adds only the
        // word.
        const int k = r.below(100);
        if (k < 5)
            s += "<" + word(r) + " " + word(r) + "> [/] ";
        else if (k < 8)
            s += "<" + word(r) + " " + word(r) + "> [?] ";
        else if (k < 11)
            s += word(r) + " [//] ";
        else if (k < 14)
            s += word(r) + " [: going to] ";
        else if (k < 17)
            s += QStringLiteral("&=laughs ");
        else if (k < 19)
            s += QStringLiteral("&-uh ");
        else if (k < 22)
            s += QStringLiteral("(.) ");
        else if (k < 25)
            s += word(r) + "@b ";
        else if (k < 27)
            s += word(r) + " [*] ";
        else if (k < 29)
            s += QString::fromUtf16(u"\u2039") + word(r) + QString::fromUtf16(u"\u203A ");
        else if (k < 31)
            s += QStringLiteral("# ");
        else if (k < 33)
            s += "<" + word(r) + " <" + word(r) + "> [>] " + word(r) + "> [//] ";
        else if (k < 35)
            s += QStringLiteral("(0.5) ");
        else if (k < 37)
            s += QString::fromUtf16(u"\u2308") + word(r) + QString::fromUtf16(u"\u2309 ");
        else if (k < 38)
            s += QString::fromUtf16(u"\u2219hh ");
        else if (k == 39)
            s += QString::fromUtf16(u"\u00B7hh ");
        else if (k == 40)
            s += QStringLiteral("hhh ");
        else if (k == 41)
            s += QStringLiteral("\x02\x01"); // an underlined word
        // Every branch above is followed by one more plain word, so a bracketed group always has a
        // word after it.
        s += word(r);
        // The same k picks a mark after the word, and only k = 38, 41, 42 and 43 get one; k = 38
        // gets nothing before the word, only the arrow after it.
        if (k == 38)
            s += QString::fromUtf16(u"\u2192");
        else if (k == 41)
            s += QStringLiteral("\x02\x02");
        else if (k == 42)
            s += "^" + word(r); // a pause between syllables
        else if (k == 43)
            s += QStringLiteral(";");
    }
    // The terminator, after a blank or against the last word.
    const int t = r.below(12);
    // Half the lines (t from 0 to 5) end in " ."; t = 10 and t = 11 put the terminator against the
    // last word with no blank.
    s += t < 6    ? QStringLiteral(" .")
        : t < 8  ? QStringLiteral(" ?")
        : t < 9  ? QStringLiteral(" +...")
        : t < 10 ? QStringLiteral(" +/.")
        : t < 11 ? QStringLiteral(".")
                 : QStringLiteral("?!");
    // 40 lines in 100 also get two random numbers joined by an underscore, between \x15 marks.
    if (r.chance(40))
        s += QStringLiteral(" \x15") + QString::number(r.below(100000)) + "_" + QString::number(r.below(100000)) + "\x15";
    return s + "\n";
}

QString mor_line(Rng &r)
{
    // Builds one %mor line of 2 to 11 items, each written as a part of speech, a bar and a word.
    QString s = QStringLiteral("%mor:\t");
    const int n = 2 + r.below(10);
    for (int i = 0; i < n; ++i) {
        if (i)
            s += " ";
        s += QString::fromUtf8(POS[r.below(int(std::size(POS)))]) + "|" + word(r);
        // 15 items in 100 get a -PL suffix.
        if (r.chance(15))
            s += QStringLiteral("-PL");
    }
    return s + QStringLiteral(" .\n");
}

// Lines held in memory, together with their size in UTF-8 bytes for the throughput counter.
struct Corpus {
    QStringList lines;
    int64_t bytes = 0;
};

// kind: 0 main lines, 1 %mor lines, 2 both, alternating as in a transcript.
const Corpus &corpus(int kind)
{
    // One corpus per kind, built on the first call and used by every later one.
    static Corpus c[3];
    Corpus &out = c[kind];
    if (out.lines.isEmpty()) {
        // A fixed seed for each kind, so the three corpora differ from each other but are the same
        // on every run.
        Rng r(0x5eed + uint64_t(kind));
        for (int i = 0; i < 20000; ++i) {
            const bool mor = kind == 1 || (kind == 2 && i % 2 == 1);
            out.lines << (mor ? mor_line(r) : main_line(r));
        }
        // Bytes are counted in UTF-8, so an accented letter counts as two bytes.
        for (const QString &l : out.lines)
            out.bytes += l.toUtf8().size();
    }
    return out;
}

using Clean = QString (*)(const QString &, const QString &, bool);

// Both layers give the same lines (checked once per corpus and language).
bool same_results(int kind, const QString &lang, bool use_postcodes)
{
    // Stops at the first line the two layers clean differently.
    for (const QString &line : corpus(kind).lines)
        if (chat::normalize_line(line, lang, use_postcodes)
            != regex_reference::normalize_line(line, lang, use_postcodes))
            return false;
    return true;
}

void run(benchmark::State &state, int kind, const QString &lang, bool use_postcodes, Clean clean)
{
    const Corpus &c = corpus(kind);
    // Only the first thread does the comparison, so the eight-thread runs don't repeat it in every
    // thread.
    if (state.thread_index() == 0) {
        static bool checked[3][2][2] = {};
        static bool same[3][2][2] = {};
        // Any language other than "eng" shares slot 1.
        const int l = lang == QLatin1String("eng") ? 0 : 1;
        // The result is kept for each corpus, language and postcode setting, so the "new" and
        // "reference" runs of one setting compare only once.
        if (!checked[kind][l][use_postcodes]) {
            checked[kind][l][use_postcodes] = true;
            same[kind][l][use_postcodes] = same_results(kind, lang, use_postcodes);
        }
        if (!same[kind][l][use_postcodes])
            state.SkipWithError("the two layers clean a line differently");
    }
    // DoNotOptimize keeps each cleaned line from being optimized away.
    for (auto _ : state) {
        for (const QString &line : c.lines)
            benchmark::DoNotOptimize(clean(line, lang, use_postcodes));
    }
    state.SetBytesProcessed(state.iterations() * c.bytes);
    state.SetItemsProcessed(state.iterations() * c.lines.size());
}

// A plain function with the Clean signature, so both layers are timed through the same pointer
// call.
QString clean_new(const QString &line, const QString &lang, bool use_postcodes)
{
    return chat::normalize_line(line, lang, use_postcodes);
}

const Clean NEW = &clean_new;
const Clean REF = &regex_reference::normalize_line;

// Each pair runs the same corpus and settings on the two layers; "fra" stands for any language
// other than English.
void BM_main_eng_new(benchmark::State &s) { run(s, 0, QStringLiteral("eng"), false, NEW); }
void BM_main_eng_reference(benchmark::State &s) { run(s, 0, QStringLiteral("eng"), false, REF); }
void BM_main_other_new(benchmark::State &s) { run(s, 0, QStringLiteral("fra"), false, NEW); }
void BM_main_other_reference(benchmark::State &s) { run(s, 0, QStringLiteral("fra"), false, REF); }
void BM_main_postcodes_new(benchmark::State &s) { run(s, 0, QStringLiteral("fra"), true, NEW); }
void BM_main_postcodes_reference(benchmark::State &s) { run(s, 0, QStringLiteral("fra"), true, REF); }
void BM_mor_new(benchmark::State &s) { run(s, 1, QStringLiteral("eng"), false, NEW); }
void BM_mor_reference(benchmark::State &s) { run(s, 1, QStringLiteral("eng"), false, REF); }
void BM_transcript_new(benchmark::State &s) { run(s, 2, QStringLiteral("eng"), false, NEW); }
void BM_transcript_reference(benchmark::State &s) { run(s, 2, QStringLiteral("eng"), false, REF); }

} // namespace

BENCHMARK(BM_main_eng_new)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_main_eng_reference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_main_other_new)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_main_other_reference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_main_postcodes_new)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_main_postcodes_reference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_mor_new)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_mor_reference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_transcript_new)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_transcript_reference)->Unit(benchmark::kMillisecond);
// The transcript pair is registered a second time on eight threads; each thread cleans the whole
// corpus, and UseRealTime reports wall-clock time.
BENCHMARK(BM_transcript_new)->Unit(benchmark::kMillisecond)->Threads(8)->UseRealTime();
BENCHMARK(BM_transcript_reference)->Unit(benchmark::kMillisecond)->Threads(8)->UseRealTime();

// Only strings are cleaned here, with no widgets, so the standard benchmark main is used and no
// QApplication is made.
BENCHMARK_MAIN();
