// Replace All of the find window on the Input tab: one long line with a
// match every eight characters, and a transcript of many lines, each at
// sizes that double, plain text and pattern, forward and backward; and the
// pass's own searches on the long line, without the document. A pass linear
// in the text keeps the time per byte ("s/byte") flat from one size to the
// next.
#include "bench_support.h"
#include "find_dialog.h"
#include "text_search.h"
#include "ui_seams.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <iterator>

namespace {

using bench::BenchApp;

void per_byte(benchmark::State &state, qsizetype bytes)
{
    state.counters["s/byte"] = benchmark::Counter(
        double(bytes), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Runs Replace All of `key` by `replacement` over `text` from its start
// (from its end when `backward`); reports the time per byte of text and
// checks that the text becomes `expected`.
void replace_all_to(benchmark::State &state, const QString &text, const QString &key, bool pattern,
                    const QString &replacement, bool backward, const QString &expected)
{
    Controller c;
    BenchApp app(&c);
    c.set_cur_tab(app.input);
    app.open_console();
    FindDialog find(&c);
    find.find_field->setText(key);
    find.replace_field->setText(replacement);
    find.regex_button->setChecked(pattern);
    find.back_button->setChecked(backward);
    for (auto _ : state) {
        state.PauseTiming();
        app.input->setPlainText(text);
        app.input->moveCursor(backward ? QTextCursor::End : QTextCursor::Start);
        state.ResumeTiming();
        find.repl_all_button->click();
        state.PauseTiming();
        if (app.input->toPlainText() != expected)
            state.SkipWithError("Replace All left another text");
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
    state.counters["KB"] = double(text.size()) / 1000;
    per_byte(state, text.size());
}

// The same where the text becomes `text` with every occurrence of `key`
// replaced.
void replace_all(benchmark::State &state, const QString &text, const QString &key, bool pattern,
                 const QString &replacement, bool backward = false)
{
    QString expected = text;
    expected.replace(key, replacement);
    replace_all_to(state, text, key, pattern, replacement, backward, expected);
}

// One line of `kb` kilobytes: "cat dog " over and over (51,200 matches of
// "cat" in 400 KB).
void BM_ReplaceAllLongLine(benchmark::State &state)
{
    const int bytes = int(state.range(0)) * 1024;
    const QString text = QStringLiteral("cat dog ").repeated(bytes / 8);
    replace_all(state, text, QStringLiteral("cat"), state.range(1) != 0, QStringLiteral("bird"));
}
BENCHMARK(BM_ReplaceAllLongLine)
    ->ArgNames({"KB", "pattern"})
    ->ArgsProduct({{100, 200, 400}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The same backward, from the end.
void BM_ReplaceAllLongLineBackward(benchmark::State &state)
{
    const int bytes = int(state.range(0)) * 1024;
    const QString text = QStringLiteral("cat dog ").repeated(bytes / 8);
    replace_all(state, text, QStringLiteral("cat"), state.range(1) != 0, QStringLiteral("bird"), true);
}
BENCHMARK(BM_ReplaceAllLongLineBackward)
    ->ArgNames({"KB", "pattern"})
    ->ArgsProduct({{100, 200, 400}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// A transcript of `kb` kilobytes of short main and %mor lines.
void BM_ReplaceAllTranscript(benchmark::State &state)
{
    const bool backward = state.range(2) != 0;
    const int bytes = int(state.range(0)) * 1024;
    const QString block = QStringLiteral("*CHI:\tthe ball is in the box .\n"
                                         "%mor:\tdet|the n|ball aux|be&3S prep|in det|the n|box .\n"
                                         "*MOT:\twhere is the ball ?\n"
                                         "%mor:\tadv:wh|where aux|be&3S det|the n|ball ?\n");
    const QString text = block.repeated(bytes / int(block.size()));
    replace_all(state, text, QStringLiteral("ball"), state.range(1) != 0, QStringLiteral("toy"), backward);
}
BENCHMARK(BM_ReplaceAllTranscript)
    ->ArgNames({"KB", "pattern", "backward"})
    ->ArgsProduct({{1250, 2500, 5000}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// Many replacements on a transcript of 5 MB (case 0: every word, \w+, 1.2
// million matches, by "W"; case 1: every "dog", 138,000 matches, by "DOG";
// case 2: the same as a pattern; case 3: every word "the", \bthe\b, 276,000
// matches, by "THE"; case 4: every "e", by "E"; case 5: (\w+)ing\b by
// \1ING on the same transcript with "going" in each child's line), forward
// from the start and backward from the end.
// The replacement "DOG" holds a match of "dog" in the case-insensitive
// default.
void BM_ReplaceAllTranscriptMany(benchmark::State &state)
{
    const int what = int(state.range(0));
    const bool backward = state.range(1) != 0;
    const int bytes = 5000 * 1024;
    const QString block = QStringLiteral("*CHI:\tthe dog is in the box .\n"
                                         "%mor:\tdet|the n|dog aux|be&3S prep|in det|the n|box .\n"
                                         "*MOT:\twhere is the dog ?\n"
                                         "%mor:\tadv:wh|where aux|be&3S det|the n|dog ?\n");
    const QString text = block.repeated(bytes / int(block.size()));
    if (what == 0) {
        const QString key = QStringLiteral("\\w+");
        replace_all_to(state, text, key, true, QStringLiteral("W"), backward,
                       PyRegex(key).sub(QStringLiteral("W"), text));
    } else if (what == 3) {
        const QString key = QStringLiteral("\\bthe\\b");
        replace_all_to(state, text, key, true, QStringLiteral("THE"), backward,
                       PyRegex(key, true).sub(QStringLiteral("THE"), text));
    } else if (what == 4) {
        const QString key = QStringLiteral("e");
        replace_all_to(state, text, key, true, QStringLiteral("E"), backward,
                       PyRegex(key, true).sub(QStringLiteral("E"), text));
    } else if (what == 5) {
        // The same transcript with "going" in each child's line.
        QString going = text;
        going.replace(QStringLiteral("\tthe dog is in"), QStringLiteral("\tthe dog is going in"));
        const QString key = QStringLiteral("(\\w+)ing\\b");
        replace_all_to(state, going, key, true, QStringLiteral("\\1ING"), backward,
                       PyRegex(key, true).sub(QStringLiteral("\\1ING"), going));
    } else {
        replace_all(state, text, QStringLiteral("dog"), what == 2, QStringLiteral("DOG"), backward);
    }
}
BENCHMARK(BM_ReplaceAllTranscriptMany)
    ->ArgNames({"case", "backward"})
    ->ArgsProduct({{0, 1, 2, 3, 4, 5}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Times Find Next (state.range(1) 0) or Replace All (1) of `pattern` by
// `replacement` over `text` in the Input tab, from its start, until the
// command ends; the box that a stopped search opens is answered at once,
// without a window, and counted in "box". True when the command changed
// the text.
bool pattern_command(benchmark::State &state, const QString &text, const QString &pattern,
                     const QString &replacement)
{
    ui::set_scripted(true);
    Controller c;
    BenchApp app(&c);
    c.set_cur_tab(app.input);
    app.open_console();
    FindDialog find(&c);
    find.find_field->setText(pattern);
    find.replace_field->setText(replacement);
    find.regex_button->setChecked(true);
    QPushButton *button = state.range(1) == 0 ? find.find_button : find.repl_all_button;
    bool changed = false;
    for (auto _ : state) {
        state.PauseTiming();
        app.input->setPlainText(text);
        app.input->moveCursor(QTextCursor::Start);
        ui::shown_messages().clear();
        state.ResumeTiming();
        button->click();
        state.PauseTiming();
        changed = changed || app.input->toPlainText() != text;
        state.ResumeTiming();
    }
    state.counters["box"] = double(ui::shown_messages().size());
    return changed;
}

// Find Next (command 0) and Replace All (command 1) of a pattern that takes
// millions of steps at every word start, \b(?=(\w+\w+)+!), on `kb`
// kilobytes of 22-letter words: the time until the command ends, with the
// box that says the pattern backtracks too much ("box" 1) or with nothing
// found ("box" 0); the text stays as it was.
void BM_PassThatBacktracksEverywhere(benchmark::State &state)
{
    const int bytes = int(state.range(0)) * 1000;
    const QString word = QStringLiteral("abcdefghijklmnopqrstuv ");
    const QString text = word.repeated(bytes / int(word.size()));
    if (pattern_command(state, text, QStringLiteral("\\b(?=(\\w+\\w+)+!)"), QStringLiteral("x")))
        state.SkipWithError("the command changed the text");
    state.counters["KB"] = double(text.size()) / 1000;
}
BENCHMARK(BM_PassThatBacktracksEverywhere)
    ->ArgNames({"KB", "command"})
    ->ArgsProduct({{10, 100, 1000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Find Next (command 0) and Replace All (command 1, by "#") over 1 MB of
// lines of ordinary words, each `length` characters long, in the Input tab,
// case-insensitive, until the command ends: "box" 1 when it ended with the
// box that says the pattern takes too long, "changed" 1 when Replace All
// changed the text. Case 0: (?=.*.*Q) on lines of 500; 1: (?=.*.*zzqq) on
// 300; 2: the same on 200; 3: (?=.*a.*Q) on 1000; 4: (?=.*dog)(?=.*cat) on
// 500; 5: (?=.*\bsaw\b)(?=.*\bzebra\b) on 500; 6: the same on 1000. The
// first four went over every pair of places of each line at each place;
// the last three go once over the rest of their line at each place.
void BM_PassOverLongLines(benchmark::State &state)
{
    static const char *const patterns[] = {"(?=.*.*Q)", "(?=.*.*zzqq)", "(?=.*.*zzqq)", "(?=.*a.*Q)",
                                           "(?=.*dog)(?=.*cat)", "(?=.*\\bsaw\\b)(?=.*\\bzebra\\b)",
                                           "(?=.*\\bsaw\\b)(?=.*\\bzebra\\b)"};
    static const int lengths[] = {500, 300, 200, 1000, 500, 500, 1000};
    const int what = int(state.range(0));
    // Words of everyday speech, drawn the same way each time.
    static const char *const words[] = {"the", "a", "dog", "cat", "saw", "and", "is", "it", "you", "that",
                                        "he", "was", "for", "on", "are", "with", "as", "I", "his", "they",
                                        "be", "at", "one", "have", "this", "from", "or", "had", "by", "hot",
                                        "but", "what", "some", "we", "can", "out", "other", "were", "all",
                                        "there", "when", "up", "your", "how", "said", "an", "each", "she",
                                        "which", "do", "time", "if", "will", "way", "about", "many", "then",
                                        "would", "like", "so", "her", "make", "see", "him", "two", "has",
                                        "look", "more", "day", "could", "go", "come", "did", "no", "my",
                                        "over", "know", "water", "than", "call", "who", "may", "down",
                                        "going", "playing", "ball", "mommy", "daddy", "yes", "okay"};
    uint32_t seed = 1;
    QString text;
    while (text.size() < 1'000'000) {
        QString line = QStringLiteral("*PAR:\t");
        while (line.size() < lengths[what]) {
            seed = seed * 1664525u + 1013904223u;
            line += QLatin1String(words[(seed >> 8) % std::size(words)]) + u' ';
        }
        line.truncate(lengths[what]);
        text += line + u'\n';
    }
    const bool changed = pattern_command(state, text, QString::fromLatin1(patterns[what]), QStringLiteral("#"));
    state.counters["changed"] = changed ? 1 : 0;
}
BENCHMARK(BM_PassOverLongLines)
    ->ArgNames({"case", "command"})
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Texts that stand for what researchers search: conversations whose lines
// hold whole turns (a few words to some thousands of characters), French
// with its accents and English; a transcript of short child and mother
// lines with %mor tiers; lines of ordinary words of one length. Each is
// drawn the same way every time.
namespace texts {

const char *const kFrench[] = {
    "je", "ne", "pas", "le", "la", "les", "de", "des", "un", "une", "et", "est", "à", "il", "elle", "on",
    "nous", "vous", "ils", "que", "qui", "ça", "c'est", "mais", "oui", "non", "très", "été", "après", "là",
    "où", "déjà", "français", "garçon", "enfant", "maman", "papa", "école", "maison", "voiture", "chien",
    "chat", "mange", "fait", "dit", "veux", "peux", "sais", "crois", "pense", "parce", "quand", "comme",
    "alors", "bien", "tout", "rien", "jamais", "plus", "encore", "toujours", "peut-être", "voilà",
    "regarde", "écoute", "attends", "viens", "tiens", "bébé", "poupée", "jouet", "ballon", "thé", "café",
    "gâteau", "fenêtre", "forêt", "élève", "frère", "sœur", "père", "mère", "noël", "naïf", "euh", "hein",
    "bon", "ben", "donc", "voir", "avoir", "être", "aller", "faire", "petit", "grand", "beau", "belle",
    "dans", "sur", "avec", "pour", "sans", "chez", "depuis", "pendant", "moi", "toi", "lui", "leur",
    "ce", "cette", "ces", "mon", "ma", "mes", "ton", "ta", "son", "sa", "y", "en", "n'", "l'", "d'", "j'ai"};
const char *const kEnglish[] = {
    "the", "a", "dog", "cat", "saw", "and", "is", "it", "you", "that", "he", "was", "for", "on", "are",
    "with", "as", "I", "his", "they", "be", "at", "one", "have", "this", "from", "or", "had", "by", "hot",
    "but", "what", "some", "we", "can", "out", "other", "were", "all", "there", "when", "up", "your",
    "how", "said", "an", "each", "she", "which", "do", "time", "if", "will", "way", "about", "many",
    "then", "would", "like", "so", "her", "make", "see", "him", "two", "has", "look", "more", "day",
    "could", "go", "come", "did", "no", "my", "over", "know", "water", "than", "call", "who", "may",
    "down", "going", "playing", "ball", "mommy", "daddy", "yes", "okay", "thing", "nothing", "sing"};

// A turn's length in characters: most are a sentence or a few, some go on
// for thousands.
int turn_length(bench::Rng &r)
{
    const int k = r.below(100);
    return k < 30 ? 20 + r.below(80) : k < 80 ? 100 + r.below(900) : 1000 + r.below(4000);
}

// `bytes` of turns of `words` ("*PAR:\t", then words up to the turn's length).
template <size_t N>
QString conversation(const char *const (&words)[N], qsizetype bytes, uint64_t seed)
{
    bench::Rng r(seed);
    QString text;
    while (text.size() < bytes) {
        QString line = QStringLiteral("*PAR:\t");
        const int length = turn_length(r);
        while (line.size() < length)
            line += QString::fromUtf8(words[r.below(int(N))]) + u' ';
        text += line + QStringLiteral(".\n");
    }
    return text;
}

// A transcript of short lines with %mor tiers, `bytes` long.
QString transcript(qsizetype bytes, uint64_t seed)
{
    bench::Rng r(seed);
    QString text;
    while (text.size() < bytes) {
        QString main = r.chance(50) ? QStringLiteral("*CHI:\t") : QStringLiteral("*MOT:\t");
        QString mor = QStringLiteral("%mor:\t");
        const int n = 1 + r.below(8);
        for (int i = 0; i < n; ++i) {
            const QString w = QString::fromLatin1(kEnglish[r.below(int(std::size(kEnglish)))]);
            main += w + u' ';
            mor += QStringLiteral("n|") + w + u' ';
        }
        text += main + QStringLiteral(".\n") + mor + QStringLiteral(".\n");
    }
    return text;
}

// `bytes` of lines of ordinary English words, each `length` characters.
QString lines_of(int length, qsizetype bytes, uint64_t seed)
{
    bench::Rng r(seed);
    QString text;
    while (text.size() < bytes) {
        QString line = QStringLiteral("*PAR:\t");
        while (line.size() < length)
            line += QString::fromLatin1(kEnglish[r.below(int(std::size(kEnglish)))]) + u' ';
        line.truncate(length);
        text += line + u'\n';
    }
    return text;
}

} // namespace texts

// Find Next (command 0) and Replace All (command 1, by "#") of the patterns
// that researchers type, over the texts above in the Input tab, until the
// command ends; "box" 1 when it ended with the box that says the pattern
// takes too long. The cases:
//  0 .*ne.*pas.*                    French turns, 800 KB
//  1 .*ing\b                        English turns, 800 KB
//  2 .*\bthe\b.*                    a transcript of short lines, 5 MB
//  3 [a-zà-ÿ ]*\d                   1 MB of lines of 2,048 characters
//  4 [a-zà-ÿ ]*\d                   1 MB of lines of 2,049 characters
//  5 (?=.*\d)                       1 MB of lines of 2,048 characters
//  6 (?=.*\d)                       1 MB of lines of 2,049 characters
//  7 (?=.*\bpas\b)(?=.*\bzèbre\b)   French turns, 800 KB
//  8 (?=.*\bthe\b)                  French turns, 5 MB
//  9 (?:(?=[^\d]*$).)*\d            1 MB of lines of 1,000 characters
// 10 (?:(?=[^¤§]*$).)*[¤§]          French turns, 800 KB
void BM_PatternsResearchersType(benchmark::State &state)
{
    struct Case {
        const char16_t *pattern;
        int text; // 0 French turns, 1 English turns, 2 transcript, else lines of this length
        qsizetype bytes;
    };
    static const Case cases[] = {
        {u".*ne.*pas.*", 0, 800'000},
        {u".*ing\\b", 1, 800'000},
        {u".*\\bthe\\b.*", 2, 5'000'000},
        {u"[a-z\u00e0-\u00ff ]*\\d", 2048, 1'000'000},
        {u"[a-z\u00e0-\u00ff ]*\\d", 2049, 1'000'000},
        {u"(?=.*\\d)", 2048, 1'000'000},
        {u"(?=.*\\d)", 2049, 1'000'000},
        {u"(?=.*\\bpas\\b)(?=.*\\bz\u00e8bre\\b)", 0, 800'000},
        {u"(?=.*\\bthe\\b)", 0, 5'000'000},
        {u"(?:(?=[^\\d]*$).)*\\d", 1000, 1'000'000},
        {u"(?:(?=[^\u00a4\u00a7]*$).)*[\u00a4\u00a7]", 0, 800'000},
    };
    const Case &c = cases[state.range(0)];
    const QString text = c.text == 0   ? texts::conversation(texts::kFrench, c.bytes, 7)
                         : c.text == 1 ? texts::conversation(texts::kEnglish, c.bytes, 8)
                         : c.text == 2 ? texts::transcript(c.bytes, 9)
                                       : texts::lines_of(c.text, c.bytes, 10);
    const bool changed = pattern_command(state, text, QString::fromUtf16(c.pattern), QStringLiteral("#"));
    state.counters["changed"] = changed ? 1 : 0;
    state.counters["KB"] = double(text.size()) / 1000;
}
BENCHMARK(BM_PatternsResearchersType)
    ->ArgNames({"case", "command"})
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The searches and bookkeeping of a forward pass over one long line, with
// the text that the pass leaves built alongside (no document).
void BM_ForwardPassLongLine(benchmark::State &state)
{
    const int bytes = int(state.range(0)) * 1024;
    const QString text = QStringLiteral("cat dog ").repeated(bytes / 8);
    const QString replacement = QStringLiteral("bird");
    const find_pass::Key key(QStringLiteral("cat"), state.range(1) != 0, false, false);
    QString expected = text;
    expected.replace(QStringLiteral("cat"), replacement);
    for (auto _ : state) {
        find_pass::ForwardText forward(key);
        forward.reset(text);
        QString out;
        qsizetype done = 0;  // the original text up to here is in `out`
        qsizetype shift = 0; // positions now minus positions in the original
        find_pass::Steps steps;
        steps.find = [&](int from) { return forward.find(from); };
        steps.replace = [&](const find_pass::Span &m) {
            const qsizetype start = m.start - shift;
            out += QStringView(text).mid(done, start - done);
            out += replacement;
            done = start + (m.end - m.start);
            shift += replacement.size() - (m.end - m.start);
            forward.replaced(m, replacement);
            return int(replacement.size());
        };
        steps.end = [&] { return int(text.size() + shift); };
        find_pass::replace_all(0, false, false, steps);
        out += QStringView(text).mid(done);
        if (out != expected)
            state.SkipWithError("the pass left another text");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
    per_byte(state, text.size());
}
BENCHMARK(BM_ForwardPassLongLine)
    ->ArgNames({"KB", "pattern"})
    ->ArgsProduct({{100, 200, 400}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// The searches and bookkeeping of a backward pattern pass over one long
// line, from the end, with the text that the pass leaves built alongside
// (no document): a literal, a greedy repeat that stops at the next space,
// every letter, a look-ahead and a look-behind.
const char *const kBackwardPatterns[] = {"cat", "\\w+", "[a-z]", "g(?= c)", "(?<=c)at"};

void BM_BackwardPatternPassLongLine(benchmark::State &state)
{
    const int bytes = int(state.range(0)) * 1024;
    const QString text = QStringLiteral("cat dog ").repeated(bytes / 8);
    const QString replacement = QStringLiteral("x");
    const QString pattern = QString::fromUtf8(kBackwardPatterns[state.range(1)]);
    const find_pass::Key key(pattern, true, true, false);
    const QString expected = PyRegex(pattern).sub(replacement, text);
    for (auto _ : state) {
        find_pass::BackwardPatternText backward(key);
        backward.reset(text);
        // The text that the pass leaves, built from its end, reversed.
        QString out;
        qsizetype done = text.size(); // the original text from here on is in `out`
        auto take = [&](QStringView piece) { std::reverse_copy(piece.begin(), piece.end(), std::back_inserter(out)); };
        find_pass::Steps steps;
        steps.find = [&](int from) { return backward.find(from); };
        steps.replace = [&](const find_pass::Span &m) {
            take(QStringView(text).mid(m.end, done - m.end));
            take(replacement);
            done = m.start;
            backward.replaced(m, replacement);
            return int(replacement.size());
        };
        steps.end = [&] { return int(text.size()); };
        find_pass::replace_all(int(text.size()), true, false, steps);
        take(QStringView(text).left(done));
        std::reverse(out.begin(), out.end());
        if (out != expected)
            state.SkipWithError("the pass left another text");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
    per_byte(state, text.size());
}
BENCHMARK(BM_BackwardPatternPassLongLine)
    ->ArgNames({"KB", "pattern"})
    ->ArgsProduct({{100, 200, 400}, {0, 1, 2, 3, 4}})
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return bench::run_benchmarks(argc, argv);
}
