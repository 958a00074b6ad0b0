// Transcripts whose main lines hold the marks of CHAT that are no words: a
// terminator written against the last word, pauses with their lengths, the
// marks of conversation analysis and a breath, and a retraced group that
// holds a group of its own (marks_dan.cha); underlining, in-breaths with a
// middle dot, out-breaths of h's, pauses between syllables and semicolons
// (marks_eng.cha). Every count of the main line's words reads them alike,
// through the shared clean-up.
#include "test_env.h"

#include "chat_rules.h"
#include "freq_count.h"
#include "length_tables.h"
#include "max_count.h"
#include "mlu_count.h"
#include "model_match.h"
#include "text_file.h"

#include <QtTest>

namespace {

QStringList fixture_lines()
{
    return chat::file_lines(textfile::read_text(QStringLiteral(LEMTARO_TEST_DATA "/marks_dan.cha")));
}

const QString DAN = QStringLiteral("dan");

// The words that the counts see in each utterance, xxx aside: "jah den",
// "ne ne", "hvad", "danselise", "I want more", "so know yes", "dd".
const QStringList WORDS = {"jah", "den", "ne", "ne", "hvad", "danselise", "I", "want", "more",
                           "so", "know", "yes", "dd"};

const QString ENG = QStringLiteral("eng");

QStringList last_marks_lines()
{
    return chat::file_lines(textfile::read_text(QStringLiteral(LEMTARO_TEST_DATA "/marks_eng.cha")));
}

// The words of marks_eng.cha: "I know I", "a rhinoceros", none in "hhh",
// "hah h hhmm", "the car goes", "yes".
const QStringList LAST_WORDS = {"I", "know", "I", "a", "rhinoceros", "hah", "h", "hhmm",
                                "the", "car", "goes", "yes"};

} // namespace

class TestChatMarks : public QObject {
    Q_OBJECT
private slots:
    void mlu_in_words();
    void word_lengths();
    void longest_words();
    void frequencies();
    // Underlining, breaths, pauses between syllables and semicolons.
    void last_marks_mlu();
    void last_marks_word_lengths();
    void last_marks_longest_word();
    void last_marks_frequencies();
    void last_marks_pairing();

private:
    TestEnv env;
};

void TestChatMarks::mlu_in_words()
{
    mlu::MluOptions o;
    o.sub_tier = QStringLiteral("CHI");
    const mlu::MluCounts c = mlu::calc_mlu(fixture_lines(), o, DAN);
    QCOMPARE(c.num_utts, 7); // the xxx utterance is passed over
    QCOMPARE(c.num_morphs, qint64(WORDS.size()));
    QCOMPARE(c.counts, QList<qint64>({2, 2, 1, 1, 3, 3, 1}));
}

void TestChatMarks::word_lengths()
{
    const lengths::LengthTable table = lengths::word_lengths(fixture_lines(), DAN);
    QVERIFY(table.contains(QStringLiteral("CHI")));
    lengths::LengthTable::Counts expected;
    for (const QString &w : WORDS)
        ++expected[w.size()];
    QCOMPARE(table.entries().front().second, expected);
    // The marker counts as a word of three characters when asked, not four.
    const lengths::LengthTable with_xxx = lengths::word_lengths(fixture_lines(), DAN, {}, true);
    ++expected[3];
    QCOMPARE(with_xxx.entries().front().second, expected);
}

void TestChatMarks::longest_words()
{
    QCOMPARE(maxcount::item_lines(maxcount::max_word(fixture_lines(), DAN, QStringLiteral("CHI"), 2, true, false),
                                  QStringLiteral("characters")),
             QStringList({"\"hvad\" (4 characters)", "\"danselise\" (9 characters)"}));
}

void TestChatMarks::frequencies()
{
    const frequency::Counts c =
        frequency::freq(fixture_lines(), frequency::count_options(frequency::Mode::words, QStringLiteral("CHI")), DAN);
    QStringList listed;
    for (const frequency::Entry &e : c.counts.entries())
        listed << e.key + QLatin1Char(' ') + QString::number(e.count);
    QCOMPARE(listed, QStringList({"jah 1", "den 1", "ne 2", "hvad 1", "danselise 1", "I 1", "want 1", "more 1",
                                  "so 1", "know 1", "yes 1", "dd 1"}));
    QCOMPARE(c.word_count, qint64(WORDS.size()));
}

void TestChatMarks::last_marks_mlu()
{
    mlu::MluOptions o;
    o.sub_tier = QStringLiteral("CHI");
    const mlu::MluCounts c = mlu::calc_mlu(last_marks_lines(), o, ENG);
    // "hhh ." holds no word: no utterance to count.
    QCOMPARE(c.num_utts, 5);
    QCOMPARE(c.num_morphs, qint64(LAST_WORDS.size()));
    QCOMPARE(c.counts, QList<qint64>({3, 2, 3, 3, 1}));
}

void TestChatMarks::last_marks_word_lengths()
{
    const lengths::LengthTable table = lengths::word_lengths(last_marks_lines(), ENG);
    QVERIFY(table.contains(QStringLiteral("CHI")));
    lengths::LengthTable::Counts expected;
    for (const QString &w : LAST_WORDS)
        ++expected[w.size()];
    QCOMPARE(table.entries().front().second, expected);
}

void TestChatMarks::last_marks_longest_word()
{
    QCOMPARE(maxcount::item_lines(maxcount::max_word(last_marks_lines(), ENG, QStringLiteral("CHI"), 1, true, false),
                                  QStringLiteral("characters")),
             QStringList({"\"rhinoceros\" (10 characters)"}));
}

void TestChatMarks::last_marks_frequencies()
{
    const frequency::Counts c = frequency::freq(
        last_marks_lines(), frequency::count_options(frequency::Mode::words, QStringLiteral("CHI")), ENG);
    QStringList listed;
    for (const frequency::Entry &e : c.counts.entries())
        listed << e.key + QLatin1Char(' ') + QString::number(e.count);
    QCOMPARE(listed, QStringList({"I 2", "know 1", "a 1", "rhinoceros 1", "hah 1", "h 1", "hhmm 1", "the 1",
                                  "car 1", "goes 1", "yes 1"}));
    QCOMPARE(c.word_count, qint64(LAST_WORDS.size()));
}

// The main line's words pair with the %mor items by position: no mark takes
// a place of its own, so "the car; goes ;" pairs "car" with "n|car".
void TestChatMarks::last_marks_pairing()
{
    model::Options o;
    o.base = 0;       // Main
    o.comparison = 2; // mor
    QCOMPARE(model::listing(model::match(last_marks_lines(), o, ENG), QStringLiteral("F")),
             QStringList({"F", "I", "\t2 pro:sub|I", "a", "\t1 det|a", "car", "\t1 n|car", "goes", "\t1 v|go-3S",
                          "h", "\t1 n|h", "hah", "\t1 co|hah", "hhmm", "\t1 co|hhmm", "know", "\t1 v|know",
                          "rhinoceros", "\t1 n|rhinoceros", "the", "\t1 det|the", "yes", "\t1 co|yes"}));
}

QTEST_GUILESS_MAIN(TestChatMarks)
#include "tst_chat_marks.moc"
