// A transcript whose tiers are continued on further lines gives every form
// the same figures whether its lines are read from the file or from the
// Input tab. The lines are made as the run makes them: a file's lines read
// and joined (each physical line keeps its line end), and the Input tab's
// plain text split and joined (no line ends). Every form's counting core is
// run over both.
#include "test_env.h"

#include "chat_rules.h"
#include "filter_scan.h"
#include "freq_count.h"
#include "length_tables.h"
#include "lex_count.h"
#include "max_count.h"
#include "mlt_count.h"
#include "mlu_count.h"
#include "model_match.h"
#include "morph_counts.h"
#include "text_area.h"
#include "text_file.h"
#include "word_list.h"

#include <QTextEdit>
#include <QtTest>

#include <algorithm>

namespace {

QString fixture(const QString &name)
{
    return QStringLiteral(LEMTARO_TEST_DATA "/") + name;
}

// The transcript as a file with CR LF line ends, beside the fixture.
QString with_crlf(const TestEnv &env, const QString &name)
{
    QString text = textfile::read_text(fixture(name));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    const QString path = env.file(QStringLiteral("crlf_") + name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(text.toUtf8()) < 0)
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// The lines of a file-list run.
QStringList file_run_lines(const QString &path)
{
    return chat::normalize_lines(textfile::read_lines(path));
}

// The lines of an Input-tab run after the file was opened into the tab:
// its line ends made line feeds, the tab's plain text taken, split, joined.
QStringList input_tab_lines(const QString &path)
{
    QString text = textfile::read_text(path);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QTextEdit tab;
    tab.setPlainText(text);
    return chat::input_lines(textarea::plain_text(&tab));
}

QString join(const QStringList &l)
{
    return l.join(QLatin1Char('|'));
}

// Every form's figures for one input, one text per form and setting.
QStringList figures(const QStringList &lines)
{
    const QString lang = chat::language_code(lines).value_or(QStringLiteral("eng"));
    QStringList out;
    for (const QString &speaker : {QStringLiteral("CHI"), QStringLiteral("MOT"), chat::ALL_SPEAKERS}) {
        const QString who = speaker + QStringLiteral(" ");
        for (const QString &sub : {QStringLiteral("mor"), speaker}) {
            mlu::MluOptions o;
            o.main_tier = speaker;
            o.sub_tier = sub;
            out << who + QStringLiteral("MLU ") + mlu::mlu_text(lines, QStringLiteral("f"), o, lang);
        }
        mlt::MltOptions t;
        t.main_tier = speaker;
        t.sub_tier = speaker;
        out << who + QStringLiteral("MLT ") + mlt::mlt_text(lines, QStringLiteral("f"), t, lang);
        t.count_ms = true;
        out << who + QStringLiteral("MLT seconds ") + mlt::mlt_text(lines, QStringLiteral("f"), t, lang);

        for (int search = 0; search < 3; ++search) {
            maxcount::MaxOptions m;
            m.main_tier = speaker;
            m.utterances = search < 2;
            m.bywords = search == 0;
            maxcount::set_top(m, QStringLiteral("9"));
            out << who + QStringLiteral("Max ") + join(maxcount::calc_max(lines, QStringLiteral("f"), m, lang));
        }

        for (frequency::Mode mode : {frequency::Mode::words, frequency::Mode::lemmas, frequency::Mode::morphemes}) {
            const frequency::Counts c = frequency::freq(lines, frequency::count_options(mode, speaker), lang);
            out << who + QStringLiteral("Frequencies ")
                       + frequency::file_listing(QStringLiteral("f"), c, frequency::ListingOptions{});
        }

        out << who + QStringLiteral("Lexical ") + lex::report(lex::calc_lex(lines, speaker));

        for (diversity::Use use : {diversity::Use::stems, diversity::Use::lemmas, diversity::Use::words}) {
            const diversity::WordList w = diversity::get_words(lines, speaker, use, lang);
            out << who + QStringLiteral("Diversity ") + join(w.tokens) + QStringLiteral(" / ") + join(w.echoes);
        }

        out << who + QStringLiteral("Morphemes ") + brown::row(QStringLiteral("f"), brown::morphs_eng(lines, speaker, lang))
            << who + QStringLiteral("Morphemes ") + brown::row(QStringLiteral("f"), brown::morphs_fra(lines, speaker, lang));

        for (int comparison = 1; comparison < model::kSubTiers; ++comparison) {
            model::Options o;
            o.speaker = speaker;
            o.comparison = comparison;
            out << who + QStringLiteral("Comparison ")
                       + join(model::listing(model::match(lines, o, lang), QStringLiteral("f")));
        }
    }

    out << QStringLiteral("Lengths ") + join(lengths::calc_lengths(lines, QStringLiteral("f"), {}, lang));

    // The filter: the counts, and the lines it writes with their line ends
    // left out (it writes a dependent line as it came in).
    const QList<QPair<QString, QStringList>> filters = {
        {QString(), {"2:"}},
        {QString(), {"2:maman"}},
        {QString(), {"2:noun\\|maman-Fem"}},
        {QString(), {"2:d'accord"}},
        {QString(), {"2:cookie-PL"}},
        {QString(), {"2:home"}},
        {QString(), {"2:ball"}},
        {QString(), {"2:verb\\|manger-Inf"}},
        {QString(), {"2:\\.$"}},
        {QString(), {"1:mam\u0251\u0303", "2:maman"}},
        {QString(), {"1:k\u028akiz", "2:cookie"}},
        {QStringLiteral("(\\w+) \\w+$"), {"2:\\1"}},
        {QStringLiteral("(pomme|cookies)"), {"2:\\1"}},
        {QStringLiteral("manger"), {"2:"}},
    };
    for (const auto &[main_text, rows] : filters) {
        for (bool all : {false, true}) {
            filter::Options o;
            o.main_text = main_text;
            o.match_all = all;
            for (int r = 0; r < rows.size(); ++r) {
                const qsizetype colon = rows[r].indexOf(u':');
                o.rows[size_t(r)] = {rows[r].left(colon).toInt(), rows[r].mid(colon + 1)};
            }
            QStringList written;
            const filter::Counts c = filter::scan(
                lines, o, lang, [&](const QString &l) { written << chat::unwrapped_line(l); }, [](const QString &) {});
            out << QStringLiteral("Filter %1 %2 %3: %4 matches, %5 blocks: %6")
                       .arg(main_text, rows.join(u' '), all ? QStringLiteral("all") : QStringLiteral("any"))
                       .arg(c.matches)
                       .arg(c.blocks)
                       .arg(join(written));
        }
    }
    return out;
}

} // namespace

class TestWrappedLines : public QObject {
    Q_OBJECT
private slots:
    void same_figures_from_both_sources_data();
    void same_figures_from_both_sources();
    void unwrapped_line_data();
    void unwrapped_line();
};

void TestWrappedLines::same_figures_from_both_sources_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("crlf");
    for (const char *name : {"wrapped_fra.cha", "wrapped_eng.cha", "filter_wrapped.cha", "wrapped_marks.cha"}) {
        QTest::newRow(name) << QString::fromLatin1(name) << false;
        QTest::addRow("%s, CR LF", name) << QString::fromLatin1(name) << true;
    }
}

void TestWrappedLines::same_figures_from_both_sources()
{
    TestEnv env;
    QFETCH(QString, name);
    QFETCH(bool, crlf);
    const QString path = crlf ? with_crlf(env, name) : fixture(name);
    const QStringList from_file = file_run_lines(path);
    const QStringList from_tab = input_tab_lines(path);
    // The sources do differ: a joined line from the file holds line ends.
    QVERIFY(std::any_of(from_file.begin(), from_file.end(),
                        [](const QString &l) { return l.indexOf(u'\n') < l.size() - 1 && l.contains(u'\n'); }));
    QCOMPARE(from_file.size(), from_tab.size() - 1); // the tab's text ends with an empty line
    for (qsizetype i = 0; i < from_file.size(); ++i)
        QCOMPARE(chat::unwrapped_line(from_file[i]), from_tab[i]);
    QCOMPARE(figures(from_file), figures(from_tab));
}

void TestWrappedLines::unwrapped_line_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("unwrapped");
    QTest::newRow("input tab line") << "%mor:\tn|dog v|go ." << "%mor:\tn|dog v|go .";
    QTest::newRow("file line") << "%mor:\tn|dog v|go .\n" << "%mor:\tn|dog v|go .";
    QTest::newRow("joined from a file") << "%mor:\tn|dog\n v|go\n det|the .\n" << "%mor:\tn|dog v|go det|the .";
    QTest::newRow("continuation with a second TAB") << "*CHI:\ta\n \tb\n" << "*CHI:\ta \tb";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("line feed only") << "\n" << "";
    QTest::newRow("other white space stays") << "a\t\u00a0b\r\n" << "a\t\u00a0b\r";
}

void TestWrappedLines::unwrapped_line()
{
    QFETCH(QString, line);
    QFETCH(QString, unwrapped);
    QCOMPARE(chat::unwrapped_line(line), unwrapped);
}

QTEST_MAIN(TestWrappedLines)
#include "tst_wrapped_lines.moc"
