// The searches of the find window on a text, apart from the widgets: the
// copy that a forward Replace All pass searches gives what a search of the
// whole text as it stands after each change gives.
#include "text_search.h"

#include "pass_thread.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

#include <atomic>

#include <memory>

using find_pass::Key;
using find_pass::Span;

Q_DECLARE_METATYPE(find_pass::Span)

namespace {

const QChar kSep(find_pass::paragraph_separator);

// The text as a document holds it: line ends as paragraph separators.
QString raw(QString text)
{
    text.replace(QLatin1Char('\n'), kSep);
    return text;
}

// A forward search of the whole text as it stands: its paragraphs one after
// the other, from the paragraph of `from`.
Span reference_find(const Key &key, const QString &text, int from)
{
    qsizetype begin = text.lastIndexOf(kSep, from - 1) + 1;
    if (from == 0)
        begin = 0;
    qsizetype offset = from - begin;
    for (;;) {
        qsizetype end = text.indexOf(kSep, begin);
        if (end < 0)
            end = text.size();
        const QString paragraph = key.searched(text.mid(begin, end - begin));
        const Span m = key.in_paragraph(paragraph, offset, false);
        if (m.found())
            return {int(begin + m.start), int(begin + m.end)};
        if (end >= text.size())
            return {};
        begin = end + 1;
        offset = 0;
    }
}

// A backward search of the whole text as it stands: the nearest match that
// begins before `from`, in its paragraph or an earlier one.
Span reference_find_back(const Key &key, const QString &text, int from)
{
    const qsizetype pos = from - 1;
    if (pos < 0)
        return {};
    qsizetype end = text.indexOf(kSep, pos);
    if (end < 0)
        end = text.size();
    qsizetype begin = pos > 0 ? text.lastIndexOf(kSep, pos - 1) + 1 : 0;
    qsizetype offset = pos - begin;
    for (;;) {
        const QString paragraph = key.searched(text.mid(begin, end - begin));
        const Span m = key.in_paragraph(paragraph, offset, true);
        if (m.found())
            return {int(begin + m.start), int(begin + m.end)};
        if (begin == 0)
            return {};
        end = begin - 1;
        begin = end > 0 ? text.lastIndexOf(kSep, end - 1) + 1 : 0;
        offset = end - begin;
    }
}

// One backward Replace All, each search either of the whole text as it
// stands or of the pass's copy (BackwardText for plain text,
// BackwardPatternText for a pattern).
QString replace_all_back(const Key &key, QString text, const QString &replacement, int start, bool wrap, bool copy)
{
    const QString inserted = raw(replacement);
    const std::unique_ptr<find_pass::PassText> backward = find_pass::pass_text(key, true);
    bool ready = false;
    int finds = 0;
    find_pass::Steps steps;
    steps.find = [&](int from) {
        if (++finds > 10000)
            return Span{};
        if (!copy)
            return reference_find_back(key, text, from);
        if (!ready || from > backward->position()) {
            backward->reset(text);
            ready = true;
        }
        return backward->find(from);
    };
    steps.replace = [&](const Span &m) {
        text.replace(m.start, m.end - m.start, inserted);
        if (copy)
            backward->replaced(m, inserted);
        return int(inserted.size());
    };
    steps.end = [&] { return int(text.size()); };
    find_pass::replace_all(start, true, wrap, steps);
    return text;
}

// One forward Replace All on `text`, each search either of the whole text
// as it stands or of the pass's copy; the text it leaves.
QString replace_all(const Key &key, QString text, const QString &replacement, int start, bool wrap, bool copy)
{
    const QString inserted = raw(replacement);
    find_pass::ForwardText forward(key);
    bool ready = false;
    int finds = 0;
    find_pass::Steps steps;
    steps.find = [&](int from) {
        if (++finds > 10000)
            return Span{}; // a runaway pass fails the test, never hangs it
        if (!copy)
            return reference_find(key, text, from);
        if (!ready || from < forward.position()) {
            forward.reset(text);
            ready = true;
        }
        return forward.find(from);
    };
    steps.replace = [&](const Span &m) {
        text.replace(m.start, m.end - m.start, inserted);
        if (copy)
            forward.replaced(m, inserted);
        return int(inserted.size());
    };
    steps.end = [&] { return int(text.size()); };
    find_pass::replace_all(start, false, wrap, steps);
    return text;
}

// The replacement of the match `m` of `text` (raw) by `repl`, from the
// pattern's match there over its paragraph as it now stands.
QString expanded_in_paragraph(const Key &key, const QString &text, const Span &m,
                              const PyRegex::Replacement &repl)
{
    const qsizetype begin = m.start > 0 ? text.lastIndexOf(kSep, m.start - 1) + 1 : 0;
    qsizetype end = text.indexOf(kSep, m.end);
    if (end < 0)
        end = text.size();
    const QString paragraph = key.searched(text.mid(begin, end - begin));
    QString out;
    if (!key.regex()->expand_in_units(repl, reinterpret_cast<const char16_t *>(paragraph.utf16()), 0,
                                      paragraph.size(), false, m.start - begin, m.end - begin, &out))
        return QStringLiteral("<no match there>");
    return out;
}

// One Replace All with a template, each match's replacement made either
// from the paragraph as it now stands (the searches of the whole text) or
// by the copy that found it.
QString replace_all_expanding(const Key &key, QString text, const QString &templ, int start, bool backward,
                              bool wrap, bool copy)
{
    const PyRegex::Replacement repl = key.regex()->replacement(templ);
    const std::unique_ptr<find_pass::PassText> pass = find_pass::pass_text(key, backward);
    bool ready = false;
    int finds = 0;
    find_pass::Steps steps;
    steps.find = [&](int from) {
        if (++finds > 10000)
            return Span{};
        if (!copy)
            return backward ? reference_find_back(key, text, from) : reference_find(key, text, from);
        if (!ready || (backward ? from > pass->position() : from < pass->position())) {
            pass->reset(text);
            ready = true;
        }
        return pass->find(from);
    };
    steps.replace = [&](const Span &m) {
        QString put;
        if (copy) {
            if (!pass->expand(m, repl, &put))
                put = QStringLiteral("<no match there>");
        } else {
            put = expanded_in_paragraph(key, text, m, repl);
        }
        put = raw(put);
        text.replace(m.start, m.end - m.start, put);
        if (copy)
            pass->replaced(m, put);
        return int(put.size());
    };
    steps.end = [&] { return int(text.size()); };
    find_pass::replace_all(start, backward, wrap, steps);
    return text;
}

// A search of a document block by block, as the document's own search
// goes: forward the first match at or after `from` (not an empty one there
// when `after_empty`), backward the last match of a paragraph that begins
// before it.
Span document_find(QTextDocument *doc, const Key &key, int from, bool backward, bool after_empty)
{
    int pos = from;
    if (backward && --pos < 0)
        return {};
    QTextBlock block = doc->findBlock(pos);
    qsizetype offset = pos - block.position();
    while (block.isValid()) {
        const QString text = key.searched(block.text());
        const Span m = key.in_paragraph(text, offset, backward, after_empty);
        after_empty = false;
        if (m.found())
            return {int(block.position() + m.start), int(block.position() + m.end)};
        block = backward ? block.previous() : block.next();
        offset = backward ? block.length() - 1 : 0;
    }
    return {};
}

} // namespace

class TestTextSearch : public QObject {
    Q_OBJECT
private slots:
    // Random texts and patterns: a search of a document's raw text finds
    // what a search of the document's blocks finds, from every place, either
    // way, after an empty match too.
    void find_in_agrees_with_the_document()
    {
        const QStringList patterns = {"a", "ab|a", "a*", "b?", "\\w+", "a.*b", "a(?=.*c)", "(?<=b)a", "^a", "a$",
                                      "^", "$", "\\b", "(?=a)", "\\s*$", "c|", "[é𝐚]+", "(?<=𝐚).", "\\u2028"};
        const QStringList alphabet = {"a", "a", "b", "c", " ", "\n", "\u2028", "\r\n", "é", "𝐚", "\t"};
        QRandomGenerator random(20261218);
        for (int round = 0; round < 3000; ++round) {
            QString text;
            const int length = int(random.bounded(20));
            for (int i = 0; i < length; ++i)
                text += alphabet[random.bounded(int(alphabet.size()))];
            const QString pattern = patterns[random.bounded(int(patterns.size()))];
            const Key key(pattern, true, random.bounded(2) == 0, random.bounded(4) == 0);
            QTextDocument doc;
            doc.setPlainText(text);
            const QString raw = doc.toRawText();
            QCOMPARE(raw.size(), doc.characterCount() - 1);
            for (int from = 0; from <= raw.size(); ++from) {
                for (int way = 0; way < 3; ++way) {
                    const bool backward = way == 1;
                    const bool after_empty = way == 2;
                    const Span got = find_pass::find_in(key, raw, from, backward, after_empty);
                    const Span expected = document_find(&doc, key, from, backward, after_empty);
                    if (got.start != expected.start || got.end != expected.end)
                        qWarning() << "text" << text << "pattern" << pattern << "from" << from << "way" << way;
                    QCOMPARE(got.start, expected.start);
                    QCOMPARE(got.end, expected.end);
                }
            }
        }
    }

    void a_stopped_pass_ends_in_every_loop_data()
    {
        QTest::addColumn<QString>("loop");
        for (const char *loop : {"find_in", "find_in backward", "forward copy", "backward copy",
                                 "backward pattern copy", "substitution", "replace_all"})
            QTest::newRow(loop) << QString::fromLatin1(loop);
    }

    // Once a pass has been asked to stop, each loop of the passes ends at
    // its next paragraph or step (RegexStopped), also with a plain text,
    // whose search calls no pattern.
    void a_stopped_pass_ends_in_every_loop()
    {
        QFETCH(QString, loop);
        const QString text = raw(QStringLiteral("one two\nthree four\nfive six\n").repeated(100));
        std::atomic<bool> stop{true};
        RegexBudget budget(text.size());
        budget.set_stop(&stop);
        const RegexBudget::Scope scope(budget);
        const Key plain(QStringLiteral("zebra"), false, false, false);
        const Key pattern(QStringLiteral("zebra"), true, false, false);
        if (loop == QLatin1String("find_in")) {
            QVERIFY_THROWS_EXCEPTION(RegexStopped, find_pass::find_in(plain, text, 0, false));
        } else if (loop == QLatin1String("find_in backward")) {
            QVERIFY_THROWS_EXCEPTION(RegexStopped, find_pass::find_in(plain, text, int(text.size()), true));
        } else if (loop == QLatin1String("forward copy")) {
            find_pass::ForwardText copy(plain);
            copy.reset(text);
            QVERIFY_THROWS_EXCEPTION(RegexStopped, copy.find(0));
        } else if (loop == QLatin1String("backward copy")) {
            find_pass::BackwardText copy(plain);
            copy.reset(text);
            QVERIFY_THROWS_EXCEPTION(RegexStopped, copy.find(text.size()));
        } else if (loop == QLatin1String("backward pattern copy")) {
            find_pass::BackwardPatternText copy(pattern);
            copy.reset(text);
            QVERIFY_THROWS_EXCEPTION(RegexStopped, copy.find(text.size()));
        } else if (loop == QLatin1String("substitution")) {
            QVERIFY_THROWS_EXCEPTION(RegexStopped,
                                     find_pass::each_sub_match(pattern, text, 0, false, text.size(), false,
                                                               [](const find_pass::SubMatch &) {}));
        } else {
            // Steps that find a match at once each time, and never draw on
            // the budget.
            find_pass::Steps steps;
            steps.find = [&](int from) { return from < text.size() ? Span{from, from + 1} : Span{}; };
            steps.replace = [](const Span &) { return 1; };
            steps.end = [&] { return int(text.size()); };
            QVERIFY_THROWS_EXCEPTION(RegexStopped, find_pass::replace_all(0, false, false, steps));
        }
    }

    void copy_follows_the_changes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("options"); // p pattern, c case, w whole words
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("expected");

        // Look-behind and "^" see the text put in just before the search's
        // start, not the text that was there.
        QTest::newRow("look-behind sees the insertion")
            << "abbb" << "(?<=a)b" << "p" << "a" << 0 << "aaaa";
        QTest::newRow("long look-behind") << "xyzdd" << "(?<=xyz)d" << "p" << "xyz" << 0 << "xyzxyzxyz";
        QTest::newRow("start of a paragraph put in") << "aab" << "^a" << "p" << "x\n" << 0 << "x\nx\nb";
        QTest::newRow("start of the paragraph reached") << "aaa\naa" << "^a" << "p" << "" << 0 << "\n";
        QTest::newRow("word boundary after the insertion") << "ab ab" << "\\bb" << "p" << "b" << 0 << "ab ab";
        QTest::newRow("word boundary made by the insertion") << "-bb" << "\\bb" << "p" << "-" << 0 << "---";
        QTest::newRow("end of paragraph") << "ab\nab" << "b$" << "p" << "c" << 0 << "ac\nac";
        QTest::newRow("wrap from the middle") << "ab\nab\nab" << "a" << "p" << "xa" << 4 << "xab\nxab\nxab";
        QTest::newRow("surrogate pairs") << QString::fromUtf8("𝐚x𝐚x") << "(?<=𝐚)x" << "p" << QString::fromUtf8("𝐛")
                                         << 0 << QString::fromUtf8("𝐚𝐛𝐚𝐛");
        QTest::newRow("kept text starts inside a pair")
            << QString::fromUtf8("𝐚bb") << QString::fromUtf8("(?<=𝐚)b") << "p" << QString::fromUtf8("x𝐚") << 0
            << QString::fromUtf8("𝐚x𝐚x𝐚");
        QTest::newRow("plain, whole words") << "a a-a aa a" << "a" << "w" << "b" << 0 << "b b-b aa b";
        QTest::newRow("plain, whole words next to the insertion") << "--" << "-" << "w" << "-x" << 0 << "-x-";
        QTest::newRow("plain, case") << "Cat cat" << "cat" << "c" << "x" << 0 << "Cat x";
        QTest::newRow("plain, no-break space as a space")
            << QString::fromUtf8("a\u00a0b c") << " " << "" << "_" << 0 << "a_b_c";
        QTest::newRow("pattern, no-break space itself")
            << QString::fromUtf8("a\u00a0b c") << " " << "p" << "_" << 0 << QString::fromUtf8("a\u00a0b_c");
        QTest::newRow("pattern, whole words") << "écat cat" << "cat" << "pw" << "dog" << 0 << "écat dog";
        QTest::newRow("many paragraphs") << "a\n\nb a\nc\n a" << "a" << "p" << "[a]" << 0 << "[a]\n\nb [a]\nc\n [a]";
    }

    void copy_follows_the_changes()
    {
        QFETCH(QString, text);
        QFETCH(QString, key);
        QFETCH(QString, options);
        QFETCH(QString, replacement);
        QFETCH(int, start);
        QFETCH(QString, expected);
        const Key k(key, options.contains(QLatin1Char('p')), options.contains(QLatin1Char('c')),
                    options.contains(QLatin1Char('w')));
        const QString reference = replace_all(k, raw(text), replacement, start, true, false);
        QCOMPARE(reference, raw(expected));
        QCOMPARE(replace_all(k, raw(text), replacement, start, true, true), reference);
        QCOMPARE(replace_all(k, raw(text), replacement, start, false, true),
                 replace_all(k, raw(text), replacement, start, false, false));
    }

    // Backward, the copy of a pass gives what searches of the whole text
    // give, from the end and from inside the text, with and without the
    // wrap.
    void backward_copy_follows_the_changes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("options"); // p pattern, c case, w whole words
        QTest::addColumn<QString>("replacement");
        QTest::newRow("holds the key") << "a a a" << "a" << "" << "ba";
        QTest::newRow("overlapping") << "aaaaaaa" << "aa" << "" << "xa";
        QTest::newRow("line ends put in") << "ab\nab ab\n\nab" << "ab" << "" << "a\nb";
        QTest::newRow("whole words next to the insertion") << "--a-- -" << "-" << "w" << "x-";
        QTest::newRow("whole words at paragraph ends") << "b\nab b\nb" << "b" << "w" << "bb";
        QTest::newRow("case") << "Cat cat\nCAT" << "cat" << "c" << "CAT";
        QTest::newRow("key across a paragraph end") << "a\nb ab" << "a\nb" << "" << "x";
        QTest::newRow("no-break space") << "a\u00a0b c" << " " << "" << "\u00a0";
        QTest::newRow("empty replacement") << "abab\nab" << "ab" << "" << "";
        // A pattern's matches before the last replacement can read the text
        // put in: a greedy repeat or an alternative runs into it, a
        // look-ahead sees it, and so the matches before it change.
        QTest::newRow("pattern, greedy into the insertion") << "a- a-" << "a\\w*|-" << "p" << "b";
        QTest::newRow("pattern, longer alternative") << "a-a-\na-" << "ab|a|-" << "p" << "b";
        QTest::newRow("pattern, repeat across replacements") << "aaa aaa" << "a+" << "p" << "b";
        QTest::newRow("pattern, look-ahead sees the insertion") << "a- a-" << "a(?=b)|-" << "p" << "b";
        QTest::newRow("pattern, negative look-ahead") << "ac ac" << "a(?!b)|c" << "p" << "b";
        QTest::newRow("pattern, look-ahead to the line end") << "x a x a x-" << "x(?=.*b)|-" << "p" << "b";
        QTest::newRow("pattern, look-behind") << "ba ba ba" << "(?<=b)a" << "p" << "ab";
        QTest::newRow("pattern, end of paragraph") << "ab\nab" << "b$" << "p" << "b\nb";
        QTest::newRow("pattern, empty matches") << "ab\nb" << "x*" << "p" << "-";
        QTest::newRow("pattern, empty matches put in") << "aab" << "a*" << "p" << "";
        QTest::newRow("pattern, whole words") << "cat cats cat-cat" << "cat" << "pw" << "cats";
        QTest::newRow("pattern, whole words next to the insertion") << "a a a" << "a" << "pw" << "b a";
        QTest::newRow("pattern, case") << "Cat cat CAT" << "cat" << "p" << "cAt";
        QTest::newRow("pattern, line ends put in") << "ab ab\n\nab ab" << "b" << "p" << "\nb";
        QTest::newRow("pattern, surrogate pairs")
            << QString::fromUtf8("𝐚b 𝐚b") << QString::fromUtf8("𝐚\\w?") << "p" << QString::fromUtf8("𝐚𝐛");
    }

    void backward_copy_follows_the_changes()
    {
        QFETCH(QString, text);
        QFETCH(QString, key);
        QFETCH(QString, options);
        QFETCH(QString, replacement);
        const Key k(raw(key), options.contains(QLatin1Char('p')), options.contains(QLatin1Char('c')),
                    options.contains(QLatin1Char('w')));
        const QString t = raw(text);
        for (int start : {int(t.size()), int(t.size()) / 2, 1}) {
            for (bool wrap : {true, false}) {
                const QString reference = replace_all_back(k, t, replacement, start, wrap, false);
                QCOMPARE(replace_all_back(k, t, replacement, start, wrap, true), reference);
            }
        }
    }

    // Many matches in one long paragraph: the copy and the whole text agree
    // at every step.
    void long_paragraph()
    {
        QString text;
        for (int i = 0; i < 300; ++i)
            text += QStringLiteral("ab%1 ").arg(i % 7);
        for (const QString &pattern : {QStringLiteral("(?<=b)\\d"), QStringLiteral("\\bab"), QStringLiteral("\\d ")}) {
            const Key k(pattern, true, false, false);
            QCOMPARE(replace_all(k, text, QStringLiteral("b\n"), 7, true, true),
                     replace_all(k, text, QStringLiteral("b\n"), 7, true, false));
        }
        const Key plain(QStringLiteral("ab"), false, false, true);
        QCOMPARE(replace_all_back(plain, text, QStringLiteral("ab\n"), 700, true, true),
                 replace_all_back(plain, text, QStringLiteral("ab\n"), 700, true, false));
        for (const QString &pattern : {QStringLiteral("ab\\d"), QStringLiteral("\\d\\s*a"), QStringLiteral("\\w+(?= ab)")}) {
            const Key k(pattern, true, false, false);
            QCOMPARE(replace_all_back(k, text, QStringLiteral("b\n"), 700, true, true),
                     replace_all_back(k, text, QStringLiteral("b\n"), 700, true, false));
        }
    }

    // Random texts, patterns and replacements: a backward pattern pass over
    // its copy leaves what searches of the whole text leave, in every
    // case, also where the matches read what the pass put in.
    void backward_pattern_copy_on_random_texts()
    {
        const QStringList patterns = {
            "a", "ab|a", "a|ab", "a+", "a*", "b?", "\\w+", "\\w*", "a\\w*b", "a.*b", "a.*?b",
            "a(?=b)", "a(?!b)", "a(?=.*c)", "(?<=b)a", "(?<!a)b", "^a", "a$", "\\ba", "a\\b", "\\B",
            "(a|b)\\1", "[ab]{2,3}", "a{,2}", "(?:ab)+", "\\s", "(?=a)", "\\s*$", "c|", "\\Z", "a(?!.*c)", "a(?=\\w* )", "a[^c]*$", "(a|b)+(?=c)", "𝐚\\w", "[é𝐚]+", "(?<=𝐚).",
        };
        const QStringList replacements = {"", "a", "b", "ab", "ba", "c", "aa", "b\na", "\n", "x y"};
        const QStringList alphabet = {"a", "a", "a", "b", "b", "c", " ", " ", "\n", "-", "A", "é", "𝐚"};
        QRandomGenerator random(20261216);
        for (int round = 0; round < 20000; ++round) {
            QString text;
            const int length = int(random.bounded(24));
            for (int i = 0; i < length; ++i)
                text += alphabet[random.bounded(int(alphabet.size()))];
            const QString pattern = patterns[random.bounded(int(patterns.size()))];
            const QString replacement = replacements[random.bounded(int(replacements.size()))];
            const bool words = random.bounded(4) == 0;
            const Key k(pattern, true, random.bounded(2) == 0, words);
            const QString t = raw(text);
            const int start = int(random.bounded(int(t.size()) + 1));
            const bool wrap = random.bounded(2) == 0;
            const QString reference = replace_all_back(k, t, replacement, start, wrap, false);
            const QString copied = replace_all_back(k, t, replacement, start, wrap, true);
            if (copied != reference)
                qWarning() << "text" << text << "pattern" << pattern << "replacement" << replacement << "start"
                           << start << "wrap" << wrap << "words" << words;
            QCOMPARE(copied, reference);
        }
    }

    // Random texts, patterns with groups and templates: the copy that found
    // a match fills the template from the match that the paragraph as it
    // now stands gives there, forward and backward, with groups seen around
    // the match and in either case.
    void expansions_on_random_texts()
    {
        const QStringList patterns = {
            "(a)", "(a)(b)?", "(\\w+)", "(?<=(.))a", "a(?=(\\w))", "(?<=(b))a(?=(.))", "(a|b)\\1", "(?P<x>a)|(b)",
            "(\\w*)", "^(a)", "(a)$", "\\b(\\w)", "(?<=(𝐚))(.)", "(a)(?!b)", "(?<![ab])(a)", "(b?)(a*)",
        };
        const QStringList templates = {"\\1", "[\\1]", "\\g<0>\\1", "\\1\\n", "x\\g<1>y", "", "\\g<0>\\g<0>"};
        const QStringList alphabet = {"a", "a", "a", "b", "b", "c", " ", "\n", "-", "A", "B", "𝐚"};
        QRandomGenerator random(20261217);
        for (int round = 0; round < 6000; ++round) {
            QString text;
            const int length = int(random.bounded(24));
            for (int i = 0; i < length; ++i)
                text += alphabet[random.bounded(int(alphabet.size()))];
            const QString pattern = patterns[random.bounded(int(patterns.size()))];
            QString templ = templates[random.bounded(int(templates.size()))];
            if (templ.isEmpty())
                templ = QStringLiteral("\\g<0>");
            const Key k(pattern, true, random.bounded(2) == 0, random.bounded(4) == 0);
            const QString t = raw(text);
            const int start = int(random.bounded(int(t.size()) + 1));
            const bool backward = random.bounded(2) == 0;
            const bool wrap = random.bounded(2) == 0;
            const QString reference = replace_all_expanding(k, t, templ, start, backward, wrap, false);
            const QString copied = replace_all_expanding(k, t, templ, start, backward, wrap, true);
            if (copied != reference)
                qWarning() << "text" << text << "pattern" << pattern << "template" << templ << "start" << start
                           << "backward" << backward << "wrap" << wrap;
            QVERIFY(!reference.contains(QStringLiteral("<no match there>")));
            QCOMPARE(copied, reference);
        }
    }

    // Random texts and patterns, many of which match empty text: the matches
    // of a substitution over the whole text, their templates filled in, give
    // what re.sub gives on each paragraph (PyRegex::sub), with the case
    // option, and with whole words where a match next to a letter or digit
    // is left as it was.
    void sub_matches_on_random_texts()
    {
        const QStringList patterns = {
            "", "a", "a*", "b?", "\\b", "\\B", "^", "$", "(?m)^", "(?=a)", "(?<=a)", "(?!a)", "a|", "|a",
            "(?=a)|a", "\\w*", "(a)*", "(a|)", "\\s*$", "x*", "(?<=\\w)(?=\\W)|-", "𝐚*",
        };
        const QStringList templates = {"-", "[\\g<0>]", "<\\1>", "\\n"};
        const QStringList alphabet = {"a", "a", "A", "b", "c", " ", "\n", "-", "é", "𝐚"};
        QRandomGenerator random(20261218);
        for (int round = 0; round < 6000; ++round) {
            QString text;
            const int length = int(random.bounded(16));
            for (int i = 0; i < length; ++i)
                text += alphabet[random.bounded(int(alphabet.size()))];
            const QString pattern = patterns[random.bounded(int(patterns.size()))];
            const bool case_sensitive = random.bounded(2) == 0;
            const bool words = random.bounded(3) == 0;
            const Key k(pattern, true, case_sensitive, words);
            QString templ = templates[random.bounded(int(templates.size()))];
            if (templ.contains(QStringLiteral("\\1")) && k.regex()->group_count() < 1)
                templ = QStringLiteral("-");
            const PyRegex::Replacement repl = k.regex()->replacement(templ);

            const QString t = raw(text);
            QString got;
            qsizetype done = 0;
            find_pass::each_sub_match(k, t, 0, false, t.size(), false, [&](const find_pass::SubMatch &m) {
                QVERIFY(m.start >= done && m.stop >= m.start);
                got += QStringView(t).mid(done, m.start - done);
                QString put;
                QVERIFY(k.regex()->expand_in_units(repl, reinterpret_cast<const char16_t *>(t.utf16()), m.begin,
                                                   m.end, false, m.start, m.stop, &put));
                got += raw(put);
                done = m.stop;
            });
            got += QStringView(t).mid(done);

            const PyRegex reference(pattern, !case_sensitive);
            QStringList paragraphs = text.split(QLatin1Char('\n'));
            for (QString &paragraph : paragraphs) {
                const QString was = paragraph;
                paragraph = reference.sub(
                    [&](const PyMatch &m) {
                        const QChar before = m.start() > 0 ? was[m.start() - 1] : QChar();
                        const QChar after = m.end() < was.size() ? was[m.end()] : QChar();
                        return k.takes(before, after) ? m.expand(templ) : m.group();
                    },
                    was);
            }
            const QString expected = raw(paragraphs.join(QLatin1Char('\n')));
            if (got != expected)
                qWarning() << "text" << text << "pattern" << pattern << "template" << templ << "case"
                           << case_sensitive << "words" << words;
            QCOMPARE(got, expected);
        }
    }

    // A backward search of one paragraph takes the last of the matches
    // left to right that begins at or before the offset.
    void backward_in_a_paragraph_data()
    {
        QTest::addColumn<QString>("paragraph");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("words");
        QTest::addColumn<int>("offset");
        QTest::addColumn<Span>("expected");
        QTest::newRow("the last before") << "hello world" << "\\w+" << false << 10 << Span{6, 11};
        QTest::newRow("a whole match, not its tail") << "hello world" << "\\w+" << false << 4 << Span{0, 5};
        QTest::newRow("at the offset") << "ab ab" << "ab" << false << 3 << Span{3, 5};
        QTest::newRow("whole words") << "xab ab" << "ab" << true << 5 << Span{4, 6};
        QTest::newRow("whole words, none") << "xab ab" << "ab" << true << 3 << Span{};
        QTest::newRow("none") << "abc" << "d" << false << 3 << Span{};
    }

    void backward_in_a_paragraph()
    {
        QFETCH(QString, paragraph);
        QFETCH(QString, pattern);
        QFETCH(bool, words);
        QFETCH(int, offset);
        QFETCH(Span, expected);
        const Key k(pattern, true, false, words);
        const Span m = k.in_paragraph(paragraph, offset, true);
        QCOMPARE(m.start, expected.start);
        if (expected.found())
            QCOMPARE(m.end, expected.end);
    }
};

QTEST_MAIN(TestTextSearch)
#include "tst_text_search.moc"
