/*
 * Checks the CHAT line clean-up in chat_rules and the helpers around it. These cover
 * normalize_line and resolve_retracings, the splitting of a file's or the Input tab's text into
 * logical lines, the token tests, the language header, integer input, the standard deviation and
 * code point counts. reference_clean restates the clean-up as an ordered chain of regex
 * substitutions. The chain runs through PyRegex, or through QRegularExpression on PyRegex's
 * translated pattern. Two randomized slots compare the library against this chain on thousands of
 * generated lines, while the table-driven slots pair each _data slot with the slot of the same
 * name.
 */
#include "chat_rules.h"
#include "pyregex.h"
#include "test_env.h"

#include <QRegularExpression>
#include <QtTest>

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

namespace {

// Turns UTF-16 literals into the four columns of normalize_line_data, in the order line, language,
// use_postcodes, expected.
void row(const char *name, const char16_t *line, const char16_t *lang, bool use_postcodes,
         const char16_t *expected)
{
    QTest::newRow(name) << QString::fromUtf16(line) << QString::fromUtf16(lang) << use_postcodes
                        << QString::fromUtf16(expected);
}

// Shorthand for building a QString from a UTF-16 literal, so that non-ASCII and non-BMP characters
// stay exact.
QString u(const char16_t *s)
{
    return QString::fromUtf16(s);
}

// Selects the engine for reference_clean, so the randomized slots also check that PyRegex's
// translated patterns mean the same to QRegularExpression.
enum class Engine { PyRegex, QRegularExpression };

// The marks that go from the words they touch, as a character class.
#define MARKS u"\u2039\u203A\u201C\u201D\u2191\u2192\u2193\u2197\u2198\u21BB\u21D7\u21D8" \
              u"\u2206\u2207\u222C\u222E\u2248\u224B\u2308\u2309\u230A\u230B\u25C9\u2581\u2594" \
              u"\u263A\u264B\u00B0"

// The clean-up written out step by step, every pattern applied to every line,
// through PyRegex or through QRegularExpression; `groups_only`: its first
// steps alone, the groups and retracings.
QString reference_clean(const QString &line, bool use_postcodes, Engine engine = Engine::PyRegex,
                        bool groups_only = false, chat::Tier tier = chat::Tier::by_label)
{
    // One substitution: a pattern and its replacement, both NUL-terminated UTF-16 strings read
    // with QString::fromUtf16.
    struct Step {
        const char16_t *pattern;
        const char16_t *repl;
    };
    // A code stays; a word or group retraced, with the codes up to its
    // retracing code, goes; any other angle bracket goes. A group holds
    // groups of its own, nested here as deep as a test line can hold them.
    static const QString group = [] {
        // The innermost group: angle brackets around anything but angle brackets and opening
        // square brackets, with whole square-bracket codes allowed inside.
        QString g = QStringLiteral(R"(<(?:[^<>\[]|\[[^\]]*\])*>)");
        // Each pass allows the previous pattern as one more alternative inside a new pair of
        // brackets, so after 24 passes the pattern matches groups nested up to 25 deep.
        for (int depth = 0; depth < 24; ++depth)
            g = QStringLiteral(R"(<(?:[^<>\[]|\[[^\]]*\]|)") + g + QStringLiteral(")*>");
        return g;
    }();
    static const QString groups_pattern = QStringLiteral(R"((\[[^\]]*\])|(?:)") + group
        + QStringLiteral(R"(|[^\s\[<>]+)(?:\s+\[[^\]]*\])*?\s+\[(?:\/|\/\/|\/\/\/|\/\-)\]|[<>])");
    // The pointer is taken from a static QString, so it stays valid for as long as the array is
    // used.
    static const Step groups[] = {{reinterpret_cast<const char16_t *>(groups_pattern.utf16()), uR"(\1)"}};
    // The word before a "[: ...]" code gives way to the code's text. "gonna [: going to]" becomes
    // " going to", and the blank is collapsed at the end.
    static const Step postcode_use[] = {{uR"([^\s]+\s+\[:([^\]]*)\])", uR"(\1)"}};
    // Without postcodes, only the replacement code goes, and the word before it stays.
    static const Step postcode_drop[] = {{uR"(\[:[^\]]*\])", u""}};
    // Words starting with "&~" or "&=" go whole, while "&-uh" stays; then every remaining
    // square-bracket code goes.
    static const Step codes[] = {{uR"(&[~=][^\s]*)", u""}, {uR"(\[[^\]]*\])", u""}};
    // In order: a terminator after white space at the end of the line; "+..." at the end; a
    // terminator after white space and everything after it; any word starting with "+"; each mark;
    // a word starting with a breath dot; a media bullet and the rest of the line; a parenthesized
    // pause holding one dot; a word starting with "#"; leftover parentheses; "=" and "/"; a
    // special form, keeping the character before it. Parentheses go only after the pauses, so
    // "(.)" vanishes while "(..)" keeps "..".
    static const Step rest[] = {{uR"(\s+[\.\?!]\s*$)", u""},      {uR"(\s+\+\.\.\.\s*$)", u""},
                                {uR"(\s+[\.\?!]\s*.*\s*$)", u""}, {uR"((?<!\S)\+\S*)", u""},
                                {u"[" MARKS u"]", u""},         {u"(?<!\\S)[\u2219\u00B7]\\S*", u""},
                                {uR"(\x15.*)", u""},
                                {uR"(\((?:[0-9]+:)?[0-9]*\.[0-9]*\))", u""}, {uR"((?<!\S)#\S*)", u""},
                                {uR"(\)|\()", u""},
                                {uR"(\=|\/)", u""},                {uR"((.):?@[^ @]+)", uR"(\1)"}};
    QString s = line;
    // Each pattern is compiled afresh on every call and runs on the previous step's output, in
    // array order.
    auto apply = [&s, engine](const Step *steps, size_t n) {
        for (size_t i = 0; i < n; ++i) {
            const PyRegex re(QString::fromUtf16(steps[i].pattern));
            if (engine == Engine::PyRegex) {
                s = re.sub(QString::fromUtf16(steps[i].repl), s);
            } else {
                // The same translated pattern through QRegularExpression,
                // whose replacement syntax agrees on "\1" (a group that took
                // no part gives nothing in both).
                const QRegularExpression qre(re.translated_pattern(),
                                             QRegularExpression::UseUnicodePropertiesOption);
                // QString::replace on the whole string, the counterpart of PyRegex::sub.
                s.replace(qre, QString::fromUtf16(steps[i].repl));
            }
        }
    };
    // Only the groups step, and the line feeds stay: this is what resolve_retracings is compared
    // with.
    if (groups_only) {
        apply(groups, std::size(groups));
        return s;
    }
    // A joined line is read without its line ends, as the Input tab gives
    // it (the one that ends a line changes nothing).
    s.remove(QLatin1Char('\n'));
    // The underlining goes from the words first.
    static const Step underlining[] = {{u"\x02[\x01\x02]", u""}};
    apply(underlining, std::size(underlining));
    apply(groups, std::size(groups));
    if (use_postcodes)
        apply(postcode_use, std::size(postcode_use));
    else
        apply(postcode_drop, std::size(postcode_drop));
    apply(codes, std::size(codes));
    // On a main tier, after its label: the run of terminators that ends
    // the last word before the media bullet, with only white space and
    // marks after it, is the terminator.
    static const PyRegex label(QString::fromUtf16(uR"(^[*%@][^\s:]*:)"));
    static const PyRegex main_label(QString::fromUtf16(uR"(^\*[^\s:]*:)"));
    // One or more terminators glued after a character that is not white space, a dot, "?", "!" or
    // a bullet, with only white space or marks after them up to the end or a media bullet. So
    // "den." loses its dot, while "it. ." keeps it, since a "." follows, and the last step of rest
    // then takes " .".
    static const PyRegex word_end_terminator(
        QString::fromUtf16(u"(?<=[^\\s.?!\x15])[.?!]+(?=[\\s" MARKS u"]*(?:\x15.*)?$)"));
    // With Tier::main, a leading label of any kind is skipped if there is one, and the
    // substitution runs even on a line without a label. With by_label, only a line that starts
    // with a "*" label is changed, and only after that label, so "%pho:\tden." is left as it is.
    auto on_main_words = [&s, tier](const PyRegex &re, const QString &repl) {
        const PyMatch head = (tier == chat::Tier::main ? label : main_label).match(s);
        if (head || tier == chat::Tier::main) {
            const qsizetype words = head ? head.end() : 0;
            s = s.left(words) + re.sub(repl, s.mid(words));
        }
    };
    // This runs before rest, because rest's terminator patterns need white space before the
    // terminator.
    on_main_words(word_end_terminator, QString());
    apply(rest, std::size(rest));
    // On a main tier, after its label: the pauses between syllables and
    // the semicolons.
    static const PyRegex caret_semicolon(QString::fromUtf16(uR"([\^;])"));
    // Runs after rest, on main-tier words only: "rhi^noceros" becomes "rhinoceros", while the
    // caret in a mor item like "dire^v" stays.
    on_main_words(caret_semicolon, QString());
    // The lengthening colons: after the tier label, in the words without a
    // "|", every run of colons that follows a letter.
    static const PyRegex word(QString::fromUtf16(uR"(\S+)"));
    // The lookbehind admits letters only: "o::h" becomes "oh", while "9::" and "::" keep their
    // colons.
    static const PyRegex lengthening(QString::fromUtf16(uR"((?<=[^\W\d_]):+)"));
    // Unlike on_main_words, this step skips a label of any kind and runs on every tier, so
    // "@Comment:" keeps the colon of its label. Words holding "|" are left whole, keeping
    // "pro:sub|I".
    const PyMatch head = label.match(s);
    const qsizetype from = head ? head.end() : 0;
    s = s.left(from) + word.sub([](const PyMatch &m) {
        const QString w = m.group(0);
        return w.contains(u'|') ? w : lengthening.sub(QString(), w);
    }, s.mid(from));
    // A word made only of "h"s, two or more, goes; the commas that end it
    // stay.
    static const PyRegex breath_h(QString::fromUtf16(uR"((?<!\S)[hH]{2,}(?=,*(?!\S)))"));
    s = breath_h.sub(QString(), s);
    // On a main tier, after its label, a comma that ends a word gets a blank
    // before it, but the first character of a word: each comma of the run
    // that ends the word.
    static const PyRegex word_end_comma(QString::fromUtf16(uR"((?<=\S),(?=,*(?!\S)))"));
    on_main_words(word_end_comma, QStringLiteral(" ,"));
    // The words are rejoined with one blank each, which also trims both ends. The rows show that
    // no-break and ideographic spaces count as white space here, and the zero-width space does
    // not.
    return pystr::split(s).join(' ');
}

} // namespace

// Most slots build a TestEnv before calling into chat_rules.
class TestChatCore : public QObject {
    Q_OBJECT
private slots:
    // Lines as the run hands them over: "*CHI:", a TAB, the words and a line
    // feed (an Input-tab line has none; a joined continuation line holds the
    // first line's line feed).
    void normalize_line_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<bool>("use_postcodes");
        QTest::addColumn<QString>("expected");
        row("retraced word eng", u"*CHI:\x09" u"I want [/] I want a cookie .\x0a", u"eng", false, u"*CHI: I I want a cookie");
        row("retraced word other", u"*CHI:\x09" u"I want [/] I want a cookie .\x0a", u"fra", false, u"*CHI: I I want a cookie");
        row("retraced group eng", u"*CHI:\x09" u"<I want> [/] I want a cookie .\x0a", u"eng", false, u"*CHI: I want a cookie");
        row("retraced group other", u"*CHI:\x09" u"<I want> [/] I want a cookie .\x0a", u"fra", false, u"*CHI: I want a cookie");
        row("uncertain group eng", u"*CHI:\x09" u"<the dog> [?] runs .\x0a", u"eng", false, u"*CHI: the dog runs");
        row("uncertain group other", u"*CHI:\x09" u"<the dog> [?] runs .\x0a", u"fra", false, u"*CHI: the dog runs");
        // Language codes are matched as written, and these rows give the same result in every
        // language, including an empty code.
        row("code Eng is not English", u"*CHI:\x09" u"<the dog> [?] runs .\x0a", u"Eng", false, u"*CHI: the dog runs");
        row("code ENG is not English", u"*CHI:\x09" u"I want [/] I want a cookie .\x0a", u"ENG", false, u"*CHI: I I want a cookie");
        row("no code yet is not English", u"*CHI:\x09" u"<the dog> [?] runs .\x0a", u"", false, u"*CHI: the dog runs");
        row("replacement dropped", u"*CHI:\x09" u"gonna [: going to] go .\x0a", u"eng", false, u"*CHI: gonna go");
        // With postcodes, the word before the replacement code gives way to the code's text.
        row("replacement used", u"*CHI:\x09" u"gonna [: going to] go .\x0a", u"eng", true, u"*CHI: going to go");
        row("replacement used other", u"*CHI:\x09" u"wanna [: want to] go gonna [: going to] .\x0a", u"fra", true, u"*CHI: want to go going to");
        row("replacement dropped other", u"*CHI:\x09" u"wanna [: want to] go .\x0a", u"fra", false, u"*CHI: wanna go");
        row("pause", u"*CHI:\x09" u"I (.) want cookies .\x0a", u"eng", false, u"*CHI: I want cookies");
        row("special form, event, plus code", u"*CHI:\x09" u"baby@b wants &=laughs more +/.\x0a", u"eng", false, u"*CHI: baby wants more");
        // "(be)cause" loses only its parentheses; the marks go; the bullet and everything after it
        // go.
        row("parentheses, marks, bullet", u"*CHI:\x09" u"(be)cause \u2039no\u203a . \x15" u"123_456\x15" u"\x0a", u"eng", false, u"*CHI: because no");
        // Only the label is left when the line holds nothing but a terminator.
        row("terminator only", u"*CHI:\x09" u".\x0a", u"eng", false, u"*CHI:");
        row("empty line", u"", u"eng", false, u"");
        row("empty line with end", u"\x0a", u"eng", false, u"");
        row("no code", u"*CHI:\x09" u"  hello   there  \x0a", u"eng", false, u"*CHI: hello there");
        row("morphology line", u"%mor:\x09" u"pro|I v|want n|cookie-PL .\x0a", u"eng", false, u"%mor: pro|I v|want n|cookie-PL");
        row("retrace group other", u"*CHI:\x09" u"<I want> [//] I need a cookie .\x0a", u"fra", false, u"*CHI: I need a cookie");
        row("retrace word other", u"*CHI:\x09" u"dog [//] cat .\x0a", u"fra", false, u"*CHI: cat");
        row("retrace word eng", u"*CHI:\x09" u"dog [//] cat .\x0a", u"eng", false, u"*CHI: cat");
        row("leftover angle brackets other", u"*CHI:\x09" u"<a b> c [*] .\x0a", u"fra", false, u"*CHI: a b c");
        row("angle groups eng", u"*CHI:\x09" u"<a b> c <d> [*] .\x0a", u"eng", false, u"*CHI: a b c d");
        // "&-" words stay for the token rules; "&~" and "&=" words go.
        row("nonwords and events", u"*CHI:\x09" u"&~gaga &=laughs more &-uh .\x0a", u"eng", false, u"*CHI: more &-uh");
        row("bracketed codes", u"*CHI:\x09" u"dog [*] [= the pet] [+ bch] [^ c] runs .\x0a", u"eng", false, u"*CHI: dog runs");
        row("terminator with white space after", u"*CHI:\x09" u"more ?  \x0a", u"eng", false, u"*CHI: more");
        row("exclamation", u"*CHI:\x09" u"no !\x0a", u"eng", false, u"*CHI: no");
        row("terminator against the word", u"*CHI:\x09" u"more.\x0a", u"eng", false, u"*CHI: more");
        row("trailing off", u"*CHI:\x09" u"I want +...\x0a", u"eng", false, u"*CHI: I want");
        row("trailing off with white space", u"*CHI:\x09" u"I want +...  \x0a", u"eng", false, u"*CHI: I want");
        // A terminator with white space before it cuts off the rest of the line.
        row("everything after a terminator", u"*CHI:\x09" u"I . more words here\x0a", u"eng", false, u"*CHI: I");
        row("second terminator", u"*CHI:\x09" u"a ! b ?\x0a", u"eng", false, u"*CHI: a");
        // Only a word that starts with "+" goes, so "a+b" stays and "+<" goes.
        row("plus codes", u"*CHI:\x09" u"a+b c +< d\x0a", u"eng", false, u"*CHI: a+b c d");
        // A "+" code runs only up to white space, so a TAB ends it.
        row("plus code ends at a TAB", u"*CHI:\x09" u"a +x\x09" u"b c\x0a", u"eng", false, u"*CHI: a b c");
        row("linkers and terminators with plus", u"*CHI:\x09" u"++ I +, want +^ it +//.\x0a", u"eng", false, u"*CHI: I want it");
        row("quotation linker", u"*CHI:\x09" u"+\" he said +\"/.\x0a", u"eng", false, u"*CHI: he said");
        row("compound on the main line", u"*CHI:\x09" u"ice+cream and choo+choo+train .\x0a", u"eng", false, u"*CHI: ice+cream and choo+choo+train");
        row("compound on the mor line", u"%mor:\x09" u"n|+n|ice+n|cream n|+n|ice+n|cube-PL .\x0a", u"eng", false, u"%mor: n|+n|ice+n|cream n|+n|ice+n|cube-PL");
        row("plus that ends a word", u"*CHI:\x09" u"ice+ cream .\x0a", u"eng", false, u"*CHI: ice+ cream");
        row("pauses with hash", u"*CHI:\x09" u"I # want ## a #0_5 cookie # .\x0a", u"eng", false, u"*CHI: I want a cookie");
        row("hash inside a word stays", u"%mor:\x09" u"un#adj|happy a#b .\x0a", u"eng", false, u"%mor: un#adj|happy a#b");
        row("lengthened words", u"*CHI:\x09" u"hm: no: o:h ba:na:na .\x0a", u"eng", false, u"*CHI: hm no oh banana");
        row("lengthening after any letter", u"*CHI:\x09" u"caf\u00e9: \U00020000:x .\x0a", u"eng", false, u"*CHI: caf\u00e9 \U00020000x");
        row("a run of colons after a letter goes whole", u"*CHI:\x09" u"o::h no:: yes::: a:b|c 9:: :: .\x0a", u"eng", false, u"*CHI: oh no yes a:b|c 9:: ::");
        row("colon after no letter stays", u"*CHI:\x09" u"12:30 :a .\x0a", u"eng", false, u"*CHI: 12:30 :a");
        row("mor items keep their colons", u"%mor:\x09" u"pro:sub|I v:aux|be no: .\x0a", u"eng", false, u"%mor: pro:sub|I v:aux|be no");
        row("header label keeps its colon", u"@Comment:\x09" u"she said no:\x0a", u"eng", false, u"@Comment: she said no");
        // With no TAB, the label "*MOT-CHI:" still shields the text; "hm:" loses its colon and "
        // ." goes.
        row("label without tab", u"*MOT-CHI:hm: .\x0a", u"eng", false, u"*MOT-CHI:hm");
        // The "|" sits inside the label, which is skipped, so "no:" still counts as a word without
        // a bar.
        row("a bar in the label is no bar of the word", u"@a|b:no: yes:\x0a", u"eng", false, u"@a|b:no yes");
        row("line without a label", u"hm: yes", u"eng", false, u"hm yes");
        // A comma that ends a word on a main tier stands alone, as punctuation.
        row("comma that ends a word", u"*CHI:\x09" u"okay, where're we going ?\x0a", u"eng", false, u"*CHI: okay , where're we going");
        // Traced: "now,," becomes "now , ,", "," stays alone, "a,b" keeps its inner comma, and
        // only the last comma of "a,,b" is followed by the word's end, so none of its commas get a
        // blank.
        row("commas that end a word, commas only, inside a word", u"*CHI:\x09" u"now,, ,, , a,b ,a a,,b .\x0a", u"eng", false, u"*CHI: now , , , , , a,b ,a a,,b");
        row("comma before the terminator", u"*CHI:\x09" u"going, ?\x0a", u"eng", false, u"*CHI: going ,");
        row("comma glued to the terminator", u"*CHI:\x09" u"going,?\x0a", u"eng", false, u"*CHI: going ,");
        row("comma that a code or a colon left at the end", u"*CHI:\x09" u"baby,@b no:, (be)cause,(.) dog, [/] cat, [*] .\x0a", u"eng", false, u"*CHI: baby , no , because , cat ,");
        row("comma across white space of any kind", u"*CHI:\x09" u"oh,\u3000now,\x09" u"yes,\x0a", u"eng", false, u"*CHI: oh , now , yes ,");
        // The label ends at its colon even without a TAB, so the first word is "now,".
        row("comma after a label without tab", u"*CHI:now, ,x\x0a", u"eng", false, u"*CHI:now , ,x");
        row("comma right after the label", u"*CHI:,\x0a", u"eng", false, u"*CHI:,");
        row("mor line keeps its commas", u"%mor:\x09" u"n|dog, cm|cm co|oh .\x0a", u"eng", false, u"%mor: n|dog, cm|cm co|oh");
        row("header keeps its commas", u"@Participants:\x09" u"CHI Target_Child, MOT Mother\x0a", u"eng", false, u"@Participants: CHI Target_Child, MOT Mother");
        row("line without a label keeps its commas", u"oh, now", u"eng", false, u"oh, now");
        row("up arrow", u"*CHI:\x09" u"\u2191yes no .\x0a", u"eng", false, u"*CHI: yes no");
        row("quotation marks", u"*CHI:\x09" u"he said \u201Cno more\u201D .\x0a", u"eng", false, u"*CHI: he said no more");
        row("quotation marks alone", u"*CHI:\x09" u"\u201C yes \u201D .\x0a", u"fra", false, u"*CHI: yes");
        // These tokens stay for is_punctuation and the other token rules, and "(..)" keeps its two
        // dots.
        row("punctuation stays for the token rules", u"*CHI:\x09" u"no \u2021 I (..) want , it \u201E ok .\x0a", u"eng", false, u"*CHI: no \u2021 I .. want , it \u201E ok");
        row("bullet mid line", u"*CHI:\x09" u"hello \x15" u"1_2\x15" u" there\x0a", u"eng", false, u"*CHI: hello");
        row("long pause kept as dots", u"*CHI:\x09" u"a (..) b .\x0a", u"eng", false, u"*CHI: a .. b");
        row("equals and slash", u"*CHI:\x09" u"a=b c/d .\x0a", u"eng", false, u"*CHI: ab cd");
        row("special form with colon", u"*CHI:\x09" u"xx:@b yy@s:fra .\x0a", u"eng", false, u"*CHI: xx yy");
        // The first special form, "a@b", becomes "a"; scanning goes on after "b", where "@c" has
        // no character before it that is not already consumed, so it stays.
        row("two special forms", u"*CHI:\x09" u"a@b@c .\x0a", u"eng", false, u"*CHI: a@c");
        row("special form at line start", u"@Begin\x0a", u"eng", false, u"@Begin");
        row("special form after TAB", u"*CHI:\x09" u"@x hi .\x0a", u"eng", false, u"*CHI: hi");
        row("no-break space and ideographic space", u"*CHI:\u00a0hello\u3000\u3000world\u00a0.\x0a", u"eng", false, u"*CHI: hello world");
        row("ideographic space before terminator", u"*CHI:\x09" u"hi\u3000?\u3000\x0a", u"eng", false, u"*CHI: hi");
        row("zero-width space is no white space", u"*CHI:\x09" u"a\u200bb .\x0a", u"eng", false, u"*CHI: a\u200bb");
        // Line feeds go before the bullet step, so the cut after the bullet reaches over the
        // continuation as well.
        row("joined continuation line", u"*CHI:\x09" u"hello \x15" u"1_2\x15" u"\x0a" u" more words .\x0a", u"eng", false, u"*CHI: hello");
        // The special form pattern needs at least one character after "@", so "x@" stays.
        row("an @ that ends the line", u"*CHI:\x09" u"see x@\x0a", u"eng", false, u"*CHI: see x@");
        row("joined continuation with retracing", u"*CHI:\x09" u"I want [/]\x0a" u" I want it .\x0a", u"fra", false, u"*CHI: I I want it");
        row("input tab line", u"*CHI:\x09" u"gonna [: going to] go .", u"eng", true, u"*CHI: going to go");
        // A terminator against the last word is the terminator.
        row("full stop against the last word", u"*CHI:\x09" u"jah den.\x0a", u"dan", false, u"*CHI: jah den");
        // Only the last word's terminators go, so "hvad?!" keeps its own.
        row("a run of terminators against it", u"*CHI:\x09" u"hvad?! ne?\x0a", u"dan", false, u"*CHI: hvad?! ne");
        row("unintelligible word against it", u"*CHI:\x09" u"xxx.\x0a", u"eng", false, u"*CHI: xxx");
        row("postcode after it", u"*CHI:\x09" u"a ver. [+ im]\x0a", u"spa", false, u"*CHI: a ver");
        row("media bullet after it", u"*CHI:\x09" u"aris. \x15" u"12_34\x15" u"\x0a", u"kat", false, u"*CHI: aris");
        row("media bullet against it", u"*CHI:\x09" u"aris!\x15" u"12_34\x15" u"\x0a", u"kat", false, u"*CHI: aris");
        // The bullet inside the code goes with the code, so "aris." still ends the line.
        row("a bullet that a code took", u"*CHI:\x09" u"aris. [% a\x15" u"b]\x0a", u"kat", false, u"*CHI: aris");
        row("marks after it", u"*CHI:\x09" u"\u2308so.\u2309\x0a", u"eng", false, u"*CHI: so");
        row("words before it keep theirs", u"*CHI:\x09" u"no. I a.b want it.\x0a", u"eng", false, u"*CHI: no. I a.b want it");
        // "it." is followed by another terminator, so only the " ." at the end goes.
        row("after a terminator of its own", u"*CHI:\x09" u"I want it. .\x0a", u"eng", false, u"*CHI: I want it.");
        row("trailing off and its kin", u"*CHI:\x09" u"I want +... so +/. (.)\x0a", u"eng", false, u"*CHI: I want so");
        row("not on a dependent tier", u"%pho:\x09" u"den.\x0a", u"dan", false, u"%pho: den.");
        row("the label is no word", u"*CHI:.\x0a", u"eng", false, u"*CHI:.");
        // A pause with its length is a pause.
        row("timed pauses", u"*CHI:\x09" u"I (2.) want (0.5) a (1:05.2) cookie (.5) .\x0a", u"eng", false, u"*CHI: I want a cookie");
        // Without exactly one dot inside, parentheses lose only their brackets.
        row("no timed pause", u"*CHI:\x09" u"(2) (1:) (a.) (1:2:3.) (2..) .\x0a", u"eng", false, u"*CHI: 2 1: a. 1:2:3. 2..");
        // The marks of conversation analysis go from the words they touch.
        row("overlap and intonation marks", u"*CHI:\x09" u"\u2308so\u2309 know\u2192 going \u2197 \u2248 \u00B0soft\u00B0 .\x0a", u"eng", false, u"*CHI: so know going soft");
        row("all the marks", u"*CHI:\x09" u"\u21D7\u2197\u2192\u2198\u21D8\u2191\u2193\u2248\u224B\u2206\u2207\u00B0\u25C9\u2581\u2594\u263A\u264B\u222C\u222E\u21BB\u2308\u2309\u230A\u230B a\u263Ab .\x0a", u"eng", false, u"*CHI: ab");
        row("overlap of several words", u"*CHI:\x09" u"\u230Ano supa a Mam\u00E1\u230B .\x0a", u"spa", false, u"*CHI: no supa a Mam\u00E1");
        row("breaths", u"*CHI:\x09" u"\u2219hh yes \u2219 a\u2219b \u2308\u2219hh\u2309 .\x0a", u"eng", false, u"*CHI: yes a\u2219b");
        // Underlining: both pairs go from the words, on every tier.
        row("underlining inside a word", u"*CHI:\x09" u"kn\x02\x01o\x02\x02w .\x0a", u"eng", false, u"*CHI: know");
        row("underlining around words", u"*CHI:\x09" u"\x02\x01I\x02\x02 want \x02\x01more cookies\x02\x02 .\x0a", u"eng", false, u"*CHI: I want more cookies");
        row("a word of underlining only", u"*CHI:\x09" u"yes \x02\x01\x02\x02 \x02\x02 no .\x0a", u"eng", false, u"*CHI: yes no");
        row("underlining around a breath and a terminator", u"*CHI:\x09" u"\x02\x01\u2219hh\x02\x02 so \x02\x01hhh\x02\x02 den.\x02\x02\x0a", u"dan", false, u"*CHI: so den");
        row("underlining on the mor tier", u"%mor:\x09" u"pro|\x02\x01I\x02\x02 v|know .\x0a", u"eng", false, u"%mor: pro|I v|know");
        // None of these is 0x02 followed by 0x01 or 0x02, so all of them stay.
        row("control characters that are no underlining", u"*CHI:\x09" u"a\x02" u"b c\x01" u"d \x01\x02 .\x0a", u"eng", false, u"*CHI: a\x02" u"b c\x01" u"d \x01\x02");
        // Breaths: a word that begins with a middle dot, and one made only of h's.
        row("in-breaths with a middle dot", u"*CHI:\x09" u"\u00B7hh yes \u00B7t \u00B7hhh \u00B7 \u2308\u00B7hh\u2309 .\x0a", u"eng", false, u"*CHI: yes");
        row("a middle dot inside a word stays", u"*CHI:\x09" u"col\u00B7legi a\u00B7 .\x0a", u"cat", false, u"*CHI: col\u00B7legi a\u00B7");
        row("out-breaths and laughs of h's", u"*CHI:\x09" u"hh yes hhh HHH Hhh hhh: hh:: hhh\u2192 \u00B0hhh\u00B0 .\x0a", u"eng", false, u"*CHI: yes");
        row("words with h's stay", u"*CHI:\x09" u"h H hah hhmm ahh hhx hah: .\x0a", u"eng", false, u"*CHI: h H hah hhmm ahh hhx hah");
        // The h's go and their commas stay, each comma that ends a word standing alone.
        row("h's with a comma", u"*CHI:\x09" u"hhh, okay hh,, .\x0a", u"eng", false, u"*CHI: , okay , ,");
        row("h's alone on the line", u"*CHI:\x09" u"hhh .\x0a", u"eng", false, u"*CHI:");
        row("h's on a line without a label", u"hh yes hh", u"eng", false, u"yes");
        // The pause between syllables and the semicolon go on a main tier.
        row("pause between syllables", u"*CHI:\x09" u"a rhi^noceros glug^glug^glug ^ .\x0a", u"eng", false, u"*CHI: a rhinoceros glugglugglug");
        row("caret on the mor tier stays", u"%mor:\x09" u"v|dire^v|dire-PASS n|a^b .\x0a", u"fra", false, u"%mor: v|dire^v|dire-PASS n|a^b");
        row("the linker +^ goes whole", u"*CHI:\x09" u"+^ no^ne it .\x0a", u"eng", false, u"*CHI: none it");
        row("semicolons", u"*CHI:\x09" u"vale; aqu\u00ED; ; Scooby;; ;no .\x0a", u"spa", false, u"*CHI: vale aqu\u00ED Scooby no");
        row("semicolon before the terminator", u"*CHI:\x09" u"vale;.\x0a", u"spa", false, u"*CHI: vale");
        row("semicolon and comma", u"*CHI:\x09" u"vale;, s\u00ED ,; .\x0a", u"spa", false, u"*CHI: vale , s\u00ED ,");
        row("semicolon on a dependent tier stays", u"%com:\x09" u"a; b ;\x0a", u"spa", false, u"%com: a; b ;");
        // The label is skipped, so its ";" and "^" stay, while the word loses both.
        row("semicolon and caret in the label stay", u"*C;^H:\x09" u"a;^b .\x0a", u"eng", false, u"*C;^H: ab");
        // A group before a retracing code goes with the groups inside it.
        row("group around a group, retraced", u"*CHI:\x09" u"<aa <bb> [>] cc> [//] dd .\x0a", u"eng", false, u"*CHI: dd");
        row("retraced group with a group and a fragment", u"*CHI:\x09" u"<you think there's gonna be <at> [>] the &+f:> [//] any food at the zoo ?\x0a", u"eng", false, u"*CHI: any food at the zoo");
        row("groups three deep, retraced", u"*CHI:\x09" u"<a <b <c> [>]> [?] e> [/] d .\x0a", u"fra", false, u"*CHI: d");
        row("retraced group inside a group that stays", u"*CHI:\x09" u"<aa <bb> [/] cc> [>] dd .\x0a", u"eng", false, u"*CHI: aa cc dd");
        // The retraced inner group goes; the outer "<", which nothing closes, goes as a stray
        // bracket.
        row("group that nothing closes", u"*CHI:\x09" u"<aa <bb> [/] cc .\x0a", u"eng", false, u"*CHI: aa cc");
        row("non-BMP characters", u"*CHI:\x09" u"\U0001f600@b \U00020000 .\x0a", u"eng", false, u"*CHI: \U0001f600 \U00020000");
    }
    void normalize_line()
    {
        TestEnv env;
        QFETCH(QString, line);
        QFETCH(QString, lang);
        QFETCH(bool, use_postcodes);
        QFETCH(QString, expected);
        QCOMPARE(chat::normalize_line(line, lang, use_postcodes), expected);
    }

    // A count that takes the label off a main line first says so: its
    // commas that end a word stand alone too.
    void normalize_main_text_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("by_label");
        QTest::addColumn<QString>("main");
        QTest::newRow("text without label") << u(u"oh, now,, a,b") << u(u"oh, now,, a,b") << u(u"oh , now , , a,b");
        QTest::newRow("main tier with its label")
            << u(u"*CHI:\tnow, .\n") << u(u"*CHI: now ,") << u(u"*CHI: now ,");
        QTest::newRow("first word of the text") << u(u",, x, .") << u(u",, x,") << u(u", , x ,");
    }
    void normalize_main_text()
    {
        TestEnv env;
        QFETCH(QString, line);
        QFETCH(QString, by_label);
        QFETCH(QString, main);
        QCOMPARE(chat::normalize_line(line, "eng"), by_label);
        QCOMPARE(chat::normalize_line(line, "eng", false, chat::Tier::by_label), by_label);
        QCOMPARE(chat::normalize_line(line, "eng", false, chat::Tier::main), main);
        // Postcodes change none of these rows.
        QCOMPARE(chat::normalize_line(line, "eng", true, chat::Tier::main), main);
    }

    // Lines made of the characters that the codes are built of give the same
    // result as the chain applied step by step.
    void normalize_line_random()
    {
        TestEnv env;
        const QStringList pieces = {"[", ":", "]", "<", ">", "/", "//", "&", "=", "~", ".", "?", "!", "+",
                                    "(", ")", "@", "\x15", u(u"\u2039"), u(u"\u203A"), u(u"\u2191"), u(u"\u201C"),
                                    u(u"\u201D"), " ", " ", "\t", "\n", "a", "bc", u(u"\u3000"), u(u"\u00a0"), "xxx", "[: x]",
                                    "[/]", "[//]", "[?]", "(.)", "+...", "*CHI:\t", "[<]", "[>]", "[///]",
                                    "[/-]", "[* p:w]", "[x 3]", "<a>", "[<1]", "#", "+a", "a+b", "|",
                                    "no:", "9:", "%mor:", ",", ",", "a,", "::", "no::", "a.", "b?!", "(2.)",
                                    "(0.5)", "(1:05.2)", "(1:)", u(u"\u2192"), u(u"\u2308"), u(u"\u2309"),
                                    u(u"\u00B0"), u(u"\u2219hh"), u(u"\u2219"), "<a <b> [>] c>", "<<", ">>",
                                    "\x02\x01", "\x02\x02", "\x02", "\x01", "hh", "hhh:", "H", "h",
                                    u(u"\u00B7hh"), u(u"\u00B7"), "^", "a^b", "+^", ";", "a;", "hh,"};
        // A linear congruential generator with a fixed seed, so every run checks the same 3000
        // lines; each call yields 15 bits, 0 to 32767.
        quint32 seed = 12345;
        auto next = [&seed] {
            seed = seed * 1103515245u + 12345u;
            return (seed >> 16) & 0x7fff;
        };
        int mismatches = 0;
        for (int i = 0; i < 3000; ++i) {
            QString line;
            // Lines of 1 to 14 pieces, chosen from the list above.
            const int n = 1 + int(next() % 14);
            for (int k = 0; k < n; ++k)
                line += pieces[int(next() % pieces.size())];
            // Different moduli for language, postcodes and tier, so their combinations vary across
            // the lines.
            const QString lang = i % 3 == 0 ? "eng" : "fra";
            const bool postcodes = i % 4 == 1;
            const chat::Tier tier = i % 5 == 2 ? chat::Tier::main : chat::Tier::by_label;
            const QString got = chat::normalize_line(line, lang, postcodes, tier);
            const QString want = reference_clean(line, postcodes, Engine::PyRegex, false, tier);
            const QString want_qre = reference_clean(line, postcodes, Engine::QRegularExpression, false, tier);
            // Both engines must agree with the library; only the first four mismatches are
            // printed, but all are counted.
            if ((got != want || got != want_qre) && ++mismatches < 5)
                qWarning() << line << lang << postcodes << (tier == chat::Tier::main) << got << want << want_qre;
        }
        QCOMPARE(mismatches, 0);
    }

    // The same for lines that also hold surrogates (paired and lone),
    // carriage returns and the pieces of special forms and codes; and the
    // groups and retracings alone against the chain's first steps.
    void spoken_line_random()
    {
        TestEnv env;
        // The pieces include both lone surrogate halves and a paired non-BMP character, to check
        // that a pattern never splits a pair.
        const QStringList pieces = {"[", ":", "]", "<", ">", "/", "//", "&", "=", "~", ".", "?", "!", "+", "(",
                                    ")", "@", "\x15", u(u"\u2039"), u(u"\u2191"), u(u"\u201C"), " ", " ", "\t", "\n", "\r",
                                    "a", "bc", u(u"\u3000"), u(u"\U0001F600"), QString(QChar(0xD800)),
                                    QString(QChar(0xDC00)), ":@", "@b", "x@", " . ", "<a b>", "[/]", "[//]",
                                    "[?]", "[*]", "[: x]", "&=x", "&~", "(.)", "+...", " [<] ", " [/-] ",
                                    " [///]", "[: a b] ", "<x [/] y>", "[/?]", "#", "##0_5", "+\"/.", "ice+cream",
                                    "n|+n|a", ":", "o:h", "pro:sub|I", "*CHI:", u(u"\u00e9:"), ",", "x,",
                                    ",,", u(u"\U0001F600,"), "o::h", "x.", "?", "a!?", "(3.)", "(0.25)",
                                    "(1:2.)", "(.", u(u"\u230A"), u(u"\u230B"), u(u"\u2197"), u(u"\u224B"),
                                    u(u"\u2219"), "<a <b> [/] c> [//]", "<x <y> [?]> [/]", "<", ">",
                                    "\x02\x01", "\x02\x02", "\x02", "\x01h", "Hh", "hh:", "h", "hah",
                                    u(u"\u00B7"), u(u"a\u00B7b"), "^", "rhi^no", ";", ";a", "hh,,", "HH"};
        quint32 seed = 777;
        auto next = [&seed] {
            seed = seed * 1103515245u + 12345u;
            return (seed >> 16) & 0x7fff;
        };
        int mismatches = 0;
        for (int i = 0; i < 4000; ++i) {
            QString line;
            const int n = 1 + int(next() % 18);
            for (int k = 0; k < n; ++k)
                line += pieces[int(next() % pieces.size())];
            const QString lang = i % 2 == 0 ? "eng" : "fra";
            const bool postcodes = i % 3 == 1;
            // Half of the lines, those with i % 4 of 0 or 1, compare resolve_retracings with the
            // groups step alone.
            const bool groups_only = i % 4 < 2;
            const chat::Tier tier = i % 5 == 3 ? chat::Tier::main : chat::Tier::by_label;
            const QString got = groups_only ? chat::resolve_retracings(line)
                                            : chat::normalize_line(line, lang, postcodes, tier);
            const QString want = reference_clean(line, postcodes, Engine::PyRegex, groups_only, tier);
            if (got != want && ++mismatches < 5)
                qWarning() << line << lang << postcodes << groups_only << (tier == chat::Tier::main) << got
                           << want;
        }
        QCOMPARE(mismatches, 0);
    }

    // The clean-up of a joined continuation line, from the file's text on.
    void clean_joined_line()
    {
        TestEnv env;
        // A line that starts with a TAB joins the line before it: the CR LF becomes a line feed,
        // and the TAB becomes a blank.
        const QStringList lines = chat::file_lines(
            u(u"@Languages:\teng\r\n*CHI:\tI want [/]\r\n\tI want <a> [?] cookie .\r\n%mor:\tpro|I\r\n"));
        QCOMPARE(lines.size(), 3);
        // Two line feeds are kept: the one ending the first physical line, and the one ending the
        // joined line.
        QCOMPARE(lines[1], u(u"*CHI:\tI want [/]\n I want <a> [?] cookie .\n"));
        QCOMPARE(chat::normalize_line(lines[1], "eng"), u(u"*CHI: I I want a cookie"));
        QCOMPARE(chat::normalize_line(lines[1], "fra"), u(u"*CHI: I I want a cookie"));
    }

    // A tier continued on further lines cleans alike from a file and from
    // the Input tab: the cuts that run to the end of the line (after a
    // terminator, after a media bullet, a "+" code) reach over its
    // continuation lines from both.
    void wrapped_line_from_both_sources_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("cleaned");
        QTest::newRow("terminator, then a continuation")
            << u(u"*CHI:\tno . more\n\tjuice please .\n") << u(u"*CHI: no");
        QTest::newRow("media bullet, then a continuation")
            << u(u"*CHI:\tI want \u0015100_200\u0015\n\tthe cookie .\n") << u(u"*CHI: I want");
        QTest::newRow("a plain continuation")
            << u(u"*CHI:\tI want\n\tthe <cookie> [/] cookie .\n") << u(u"*CHI: I want the cookie");
        QTest::newRow("linker over the line end")
            << u(u"*CHI:\t+\"/.\n\tmore juice .\n") << u(u"*CHI: more juice");
        QTest::newRow("two continuations, CR LF")
            << u(u"*CHI:\tone\r\n\ttwo\r\n\tthree ?\r\n") << u(u"*CHI: one two three");
    }

    void wrapped_line_from_both_sources()
    {
        QFETCH(QString, text);
        QFETCH(QString, cleaned);
        TestEnv env;
        const QStringList from_file = chat::file_lines(text);
        // Rebuilds what the Input tab would hold: line feeds only, and no line feed at the very
        // end.
        QString plain = text;
        plain.replace(u(u"\r\n"), u(u"\n"));
        if (plain.endsWith(QLatin1Char('\n')))
            plain.chop(1);
        const QStringList from_tab = chat::input_lines(plain);
        QCOMPARE(from_file.size(), 1);
        QCOMPARE(from_tab.size(), 1);
        // The file's line keeps its inner line feeds, so the clean-up must reach over them.
        QVERIFY(from_file[0].count(QLatin1Char('\n')) > 1);
        for (const char *lang : {"eng", "fra"}) {
            QCOMPARE(chat::normalize_line(from_file[0], lang), cleaned);
            QCOMPARE(chat::normalize_line(from_tab[0], lang), cleaned);
            // Postcodes do not change these rows either.
            QCOMPARE(chat::normalize_line(from_file[0], lang, true), cleaned);
        }
    }

    // Several runs may clean lines at the same time.
    void normalize_line_threads()
    {
        TestEnv env;
        // Eight threads each make 500 calls, alternating English without postcodes and French with
        // them; any result that differs from the one computed on a single thread counts as bad.
        const QString line = u(u"*CHI:\t<I want> [?] gonna [: going to] baby@b (.) &=laughs \u2039no\u203a .\n");
        const QString want_eng = chat::normalize_line(line, "eng");
        const QString want_fra = chat::normalize_line(line, "fra", true);
        std::atomic<int> bad{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < 8; ++t)
            threads.emplace_back([&, t] {
                for (int i = 0; i < 500; ++i) {
                    const bool eng = (i + t) % 2 == 0;
                    const QString got = eng ? chat::normalize_line(line, "eng") : chat::normalize_line(line, "fra", true);
                    if (got != (eng ? want_eng : want_fra))
                        ++bad;
                }
            });
        for (auto &t : threads)
            t.join();
        QCOMPARE(bad.load(), 0);
        // The expected results are pinned too, so that eight threads agreeing on a wrong value
        // would still fail.
        QCOMPARE(want_eng, u(u"*CHI: I want gonna baby no"));
        QCOMPARE(want_fra, u(u"*CHI: I want going to baby no"));
    }

    // A line that starts with a TAB joins the one before it, with that TAB turned into a blank.
    // File lines keep their line feeds between the parts; Input-tab lines have none, so the parts
    // are joined with just the blank.
    void normalize_lines_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("file lines") << QStringList{"*CHI:\thello\n", "\tmore .\n", "%mor:\tx\n", "\t\ty\n"}
                                    << QStringList{"*CHI:\thello\n more .\n", "%mor:\tx\n \ty\n"};
        QTest::newRow("input lines") << QStringList{"*CHI:\thello", "\tmore", "\tand more .", "*MOT:\tok"}
                                     << QStringList{"*CHI:\thello more and more .", "*MOT:\tok"};
        // Only a TAB at the very start makes a continuation.
        QTest::newRow("blank before TAB is no continuation")
            << QStringList{"a", " \tb"} << QStringList{"a", " \tb"};
        // Even an empty line takes a continuation, which leaves just " b".
        QTest::newRow("continuation of an empty line") << QStringList{"", "\tb"} << QStringList{" b"};
        QTest::newRow("last line without end") << QStringList{"a\n", "\tb"} << QStringList{"a\n b"};
        QTest::newRow("nothing") << QStringList{} << QStringList{};
    }
    void normalize_lines()
    {
        TestEnv env;
        QFETCH(QStringList, lines);
        QFETCH(QStringList, expected);
        const QStringList before = lines;
        QCOMPARE(chat::normalize_lines(lines), expected);
        // The input list is left unchanged.
        QCOMPARE(lines, before);
    }

    // A continuation line with no line before it fails, from a file and from the Input tab alike.
    void continuation_line_failure_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("from_file");
        QTest::newRow("file") << "\t*CHI:\thello\n*MOT:\tno\n" << true;
        QTest::newRow("input tab") << "\thello\nthere" << false;
    }
    void continuation_line_failure()
    {
        TestEnv env;
        QFETCH(QString, text);
        QFETCH(bool, from_file);
        try {
            if (from_file)
                chat::file_lines(text);
            else
                chat::input_lines(text);
            QFAIL("no failure");
        } catch (const chat::ContinuationLineError &e) {
            QVERIFY(QString::fromUtf8(e.what()).contains("continuation line"));
        }
        // A run reports any std::runtime_error.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, chat::normalize_lines({"\tx"}));
    }

    void split_texts()
    {
        TestEnv env;
        // A file's text: CR LF, CR and LF end lines; a byte-order mark stays.
        QCOMPARE(chat::file_lines(u(u"\ufeff@Begin\r\n*CHI:\ta\r\tb\nc")),
                 (QStringList{u(u"\ufeff@Begin\n"), "*CHI:\ta\n b\n", "c"}));
        QCOMPARE(chat::file_lines(QString()), QStringList{});
        // The Input tab's text: split at line feeds only, no ends kept.
        QCOMPARE(chat::input_lines("a\n\tb\n"), (QStringList{"a b", ""}));
        // Empty text gives one empty Input-tab line, whereas file_lines gives none.
        QCOMPARE(chat::input_lines(QString()), QStringList{QString()});
        // The Input tab splits at line feeds only, so the CR stays in the first line.
        QCOMPARE(chat::input_lines("a\r\nb"), (QStringList{"a\r", "b"}));
    }

    // A gloss starting with "=" goes from a mor item that has a bar before it. The gloss runs up
    // to a clitic sign, white space or the line end, which all stay. An "=" with no bar before it
    // in the item stays.
    void mor_glosses_data()
    {
        QTest::addColumn<QString>("tier");
        QTest::addColumn<QString>("expected");
        QTest::newRow("none") << "%mor:\tco|oui n|chat ." << "%mor:\tco|oui n|chat .";
        QTest::newRow("gloss") << "%mor:\tco|oui=yes ." << "%mor:\tco|oui .";
        QTest::newRow("after features") << u(u"%mor:\tn|t\u00e9l\u00e9&f=television det|le")
                                        << u(u"%mor:\tn|t\u00e9l\u00e9&f det|le");
        QTest::newRow("before a clitic") << "%mor:\tv|go=aller~pro|it" << "%mor:\tv|go~pro|it";
        QTest::newRow("after a clitic") << "%mor:\tpro|j'$v|avoir=have" << "%mor:\tpro|j'$v|avoir";
        QTest::newRow("at a line end") << "%mor:\tco|oui=yes\n" << "%mor:\tco|oui\n";
        QTest::newRow("no bar before") << "%mor:\t=x a=b|c" << "%mor:\t=x a=b|c";
    }

    void mor_glosses()
    {
        QFETCH(QString, tier);
        QFETCH(QString, expected);
        QCOMPARE(chat::drop_mor_glosses(tier), expected);
    }

    void language_code_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("code"); // null: keep the current code
        // The header name is matched in any case, and the code is returned as written. The code is
        // the first run of letters after the colon and any white space.
        QTest::newRow("tab and eng") << QStringList{"@Begin\n", "@Languages:\teng\n"} << "eng";
        QTest::newRow("small letters, code as written") << QStringList{"@languages:\tFra\n"} << "Fra";
        QTest::newRow("capitals") << QStringList{"@LANGUAGES:\tENG"} << "ENG";
        QTest::newRow("first code of a list") << QStringList{"@Languages:\teng, fra\n"} << "eng";
        QTest::newRow("no white space") << QStringList{"@Languages:spa"} << "spa";
        QTest::newRow("ideographic space") << QStringList{u(u"@Languages:\u3000deu")} << "deu";
        QTest::newRow("letters before a hyphen") << QStringList{"@Languages:\teng-US"} << "eng";
        // The first header found decides: if it has no code, the later one is not used.
        QTest::newRow("nothing after the colon") << QStringList{"@Languages:\n", "@Languages:\teng\n"} << QString();
        QTest::newRow("blank before the colon") << QStringList{"@Languages :\teng\n"} << QString();
        QTest::newRow("no letters") << QStringList{"@Languages:\t123\n"} << QString();
        // A line that only starts with "@Languages" also ends the search, and the code is not
        // taken from a later line.
        QTest::newRow("longer word ends the search")
            << QStringList{"@Languagesx:\tfra\n", "@Languages:\teng\n"} << QString();
        QTest::newRow("no header") << QStringList{"@Begin\n", "*CHI:\t@Languages:\tfra\n"} << QString();
        QTest::newRow("no lines") << QStringList{} << QString();
    }
    void language_code()
    {
        TestEnv env;
        QFETCH(QStringList, lines);
        QFETCH(QString, code);
        const std::optional<QString> got = chat::language_code(lines);
        if (code.isNull()) {
            QVERIFY(!got.has_value());
        } else {
            QVERIFY(got.has_value());
            QCOMPARE(*got, code);
        }
    }

    // Blank text is valid. Otherwise the text must be one integer: an optional sign, then Unicode
    // decimal digits with single underscores only between them, and white space allowed around it.
    void validate_input_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("empty") << "" << true;
        QTest::newRow("blanks") << "   " << true;
        QTest::newRow("white space") << u(u"\u3000\t\n") << true;
        QTest::newRow("number") << "12" << true;
        QTest::newRow("negative with blanks") << " -3 " << true;
        QTest::newRow("plus") << "+5" << true;
        QTest::newRow("underscore") << "1_000" << true;
        QTest::newRow("underscores") << "1_2_3" << true;
        QTest::newRow("leading zeros") << "007" << true;
        QTest::newRow("minus zero") << "-0" << true;
        QTest::newRow("huge") << "99999999999999999999999" << true;
        QTest::newRow("arabic-indic digit") << u(u"\u0663") << true;
        QTest::newRow("thai digits") << u(u"\u0e51\u0e52") << true;
        QTest::newRow("fullwidth digits") << u(u"\uff11\uff12") << true;
        QTest::newRow("digits beyond the BMP") << u(u"\U0001D7CE\U0001D7CF") << true;
        QTest::newRow("mixed scripts and underscore") << u(u"1_\u0663") << true;
        QTest::newRow("unicode blanks around") << u(u"\x85" u"5\u00a0") << true;
        QTest::newRow("decimal") << "1.5" << false;
        QTest::newRow("letters") << "abc" << false;
        QTest::newRow("double underscore") << "1__0" << false;
        QTest::newRow("leading underscore") << "_1" << false;
        QTest::newRow("trailing underscore") << "1_" << false;
        QTest::newRow("underscore after sign") << "+_1" << false;
        QTest::newRow("sign only") << "-" << false;
        QTest::newRow("two signs") << "+-1" << false;
        QTest::newRow("blank after sign") << "- 1" << false;
        QTest::newRow("two numbers") << "1 2" << false;
        QTest::newRow("superscript") << u(u"\u00b2") << false;
        QTest::newRow("roman numeral") << u(u"\u216b") << false;
        QTest::newRow("hex") << "0x10" << false;
        QTest::newRow("exponent") << "1e3" << false;
        QTest::newRow("zero-width space") << u(u"\u200b" u"1") << false;
        // This control character counts as white space only on its own; next to a number or a sign
        // it makes the text invalid.
        QTest::newRow("separator alone is blank") << u(u"\x1c") << true;
        QTest::newRow("separator after a number") << u(u"12\x1c") << false;
        QTest::newRow("separator before a sign") << u(u"\x1f+1") << false;
    }
    void validate_input()
    {
        TestEnv env;
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(chat::validate_input(text), valid);
        // A value exactly for the valid, non-blank texts.
        QCOMPARE(chat::input_value(text).has_value(), valid && !pystr::is_blank(text));
    }

    // Values beyond the qint64 range clamp to its ends: "9223372036854775808" gives the largest
    // value, and more digits change nothing.
    void input_value_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("value");
        const qint64 max = std::numeric_limits<qint64>::max();
        const qint64 min = std::numeric_limits<qint64>::min();
        QTest::newRow("plain") << "  42 " << qint64(42);
        QTest::newRow("negative") << "-3" << qint64(-3);
        QTest::newRow("grouped") << "1_000" << qint64(1000);
        QTest::newRow("other script") << u(u"\u0663\u0660") << qint64(30);
        QTest::newRow("largest") << "9223372036854775807" << max;
        QTest::newRow("smallest") << "-9223372036854775808" << min;
        QTest::newRow("above largest") << "9223372036854775808" << max;
        QTest::newRow("below smallest") << "-9223372036854775809" << min;
        QTest::newRow("huge") << "99999999999999999999999999999" << max;
        QTest::newRow("huge negative") << "-99999999999999999999999999999" << min;
    }
    void input_value()
    {
        TestEnv env;
        QFETCH(QString, text);
        QFETCH(qint64, value);
        const std::optional<qint64> got = chat::input_value(text);
        QVERIFY(got.has_value());
        QCOMPARE(*got, value);
    }

    // A non-word starts with "0", "&", "*", "-", "$" or "+". An unintelligible word is exactly
    // "xxx", "yyy" or "www" in small letters.
    void token_rules_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<bool>("non_word");
        QTest::addColumn<bool>("unint");
        QTest::newRow("omitted word") << "0is" << true << false;
        QTest::newRow("filler") << "&-uh" << true << false;
        QTest::newRow("tier prefix") << "*CHI:" << true << false;
        QTest::newRow("dash") << "-ing" << true << false;
        QTest::newRow("dollar") << "$x" << true << false;
        QTest::newRow("plus") << "+..." << true << false;
        QTest::newRow("word") << "is" << false << false;
        QTest::newRow("digit later") << "a0" << false << false;
        QTest::newRow("other digit") << "1st" << false << false;
        QTest::newRow("empty") << "" << false << false;
        QTest::newRow("xxx") << "xxx" << false << true;
        QTest::newRow("yyy") << "yyy" << false << true;
        QTest::newRow("www") << "www" << false << true;
        QTest::newRow("longer word") << "xxxs" << false << false;
        QTest::newRow("capitals") << "XXX" << false << false;
    }
    void token_rules()
    {
        TestEnv env;
        QFETCH(QString, token);
        QFETCH(bool, non_word);
        QFETCH(bool, unint);
        QCOMPARE(chat::is_non_word(token), non_word);
        // The helper is the pattern matched at the token's start.
        QCOMPARE(bool(PyRegex(chat::NON_WORD_PAT).match(token)), non_word);
        QCOMPARE(chat::is_unint_word(token), unint);
    }

    // Only the listed tokens count as punctuation, and each must be the whole token. Mor items
    // count only with one of these categories at the start, followed by a bar.
    void punctuation_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<bool>("punctuation");
        QTest::newRow("satellite marker") << u(u"\u2021") << true;
        QTest::newRow("tag marker") << u(u"\u201E") << true;
        QTest::newRow("comma") << "," << true;
        QTest::newRow("one full stop") << "." << true;
        QTest::newRow("pause dots") << ".." << true;
        QTest::newRow("long pause dots") << "..." << true;
        QTest::newRow("dots around a word") << "..a" << false;
        QTest::newRow("word with a comma") << "yes," << false;
        QTest::newRow("two commas") << ",," << false;
        QTest::newRow("double dagger") << u(u"\u2021\u2021") << false;
        QTest::newRow("question mark") << "?" << false;
        QTest::newRow("one letter") << "a" << false;
        QTest::newRow("two letters") << "no" << false;
        QTest::newRow("bar second") << "a|b" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("cm|cm") << "cm|cm" << true;
        QTest::newRow("beg|beg") << "beg|beg" << true;
        QTest::newRow("end|end") << "end|end" << true;
        QTest::newRow("bq|bq") << "bq|bq" << true;
        QTest::newRow("eq|eq") << "eq|eq" << true;
        QTest::newRow("newer comma tag") << "cm|begin" << true;
        QTest::newRow("category alone with bar") << "cm|" << true;
        QTest::newRow("category without bar") << "cm" << false;
        QTest::newRow("longer category") << "cmx|cm" << false;
        QTest::newRow("category in capitals") << "CM|cm" << false;
        QTest::newRow("category after a bar") << "n|cm|cm" << false;
        QTest::newRow("noun end") << "n|end" << false;
        QTest::newRow("verb begin") << "v|begin" << false;
        QTest::newRow("category with subcategory") << "end:x|end" << false;
        QTest::newRow("word") << "pro|I" << false;
    }
    void punctuation()
    {
        TestEnv env;
        QFETCH(QString, token);
        QFETCH(bool, punctuation);
        QCOMPARE(chat::is_punctuation(token), punctuation);
    }

    // The words as said, in every language: a retraced word or group goes
    // with its codes, every other group keeps its words. `resolved`: the line
    // after resolve_retracings; `cleaned`: normalize_line; `with_postcodes`:
    // normalize_line using the replacements (null: the same as `cleaned`).
    void groups_and_retracings_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("resolved");
        QTest::addColumn<QString>("cleaned");
        QTest::addColumn<QString>("with_postcodes");
        // A null with_postcodes means the result with postcodes equals cleaned.
        auto add = [](const char *name, const char16_t *line, const char16_t *resolved, const char16_t *cleaned,
                      const char16_t *with_postcodes = nullptr) {
            QTest::newRow(name) << u(line) << u(resolved) << u(cleaned)
                                << (with_postcodes ? u(with_postcodes) : QString());
        };
        add("repeated word", u"*CHI:\tmore [/] more cookie .\n", u"*CHI:\t more cookie .\n", u"*CHI: more cookie");
        add("overlap group", u"*CHI:\t<more cookie> [>] .\n", u"*CHI:\tmore cookie [>] .\n", u"*CHI: more cookie");
        add("uncertain group", u"*CHI:\t<Cathy house today> [?] .\n", u"*CHI:\tCathy house today [?] .\n",
            u"*CHI: Cathy house today");
        add("repeated group", u"*CHI:\t<I want> [/] I want a cookie .\n", u"*CHI:\t I want a cookie .\n",
            u"*CHI: I want a cookie");
        add("retraced word", u"*CHI:\tI [//] you go .\n", u"*CHI:\t you go .\n", u"*CHI: you go");
        add("multiple retracing", u"*CHI:\tI want [///] I need it .\n", u"*CHI:\tI  I need it .\n",
            u"*CHI: I I need it");
        add("reformulated group", u"*CHI:\t<I want> [/-] give me .\n", u"*CHI:\t give me .\n", u"*CHI: give me");
        add("error group", u"*CHI:\t<he goed> [*] home .\n", u"*CHI:\the goed [*] home .\n", u"*CHI: he goed home");
        add("repetition group", u"*CHI:\t<go away> [x 3] .\n", u"*CHI:\tgo away [x 3] .\n", u"*CHI: go away");
        add("stressed group", u"*CHI:\t<no> [!] <stop> [=! cries] .\n", u"*CHI:\tno [!] stop [=! cries] .\n",
            u"*CHI: no stop");
        add("code between word and repetition", u"*CHI:\tdog [* p:w] [/] dog .\n", u"*CHI:\t dog .\n",
            u"*CHI: dog");
        add("code between group and repetition", u"*CHI:\t<the dog> [* s:r] [/] the dog .\n",
            u"*CHI:\t the dog .\n", u"*CHI: the dog");
        add("overlap code between word and retracing", u"*MOT:\tthen [<] [//] and now .\n",
            u"*MOT:\t and now .\n", u"*MOT: and now");
        add("overlap group retraced", u"*CHI:\t<a cookie> [>] [/] a cookie .\n", u"*CHI:\t a cookie .\n",
            u"*CHI: a cookie");
        add("replacement retraced as one word", u"*CHI:\tgonna [: going to] [/] going to go .\n",
            u"*CHI:\t going to go .\n", u"*CHI: going to go", u"*CHI: going to go");
        add("replacement kept", u"*CHI:\tgonna [: going to] go .\n", u"*CHI:\tgonna [: going to] go .\n",
            u"*CHI: gonna go", u"*CHI: going to go");
        add("replacement in an uncertain group", u"*CHI:\t<gonna [: going to] go> [?] .\n",
            u"*CHI:\tgonna [: going to] go [?] .\n", u"*CHI: gonna go", u"*CHI: going to go");
        add("overlap code opens no group", u"*CHI:\ttu [<] veux <qu'on les> [//] qu'on les prenne .\n",
            u"*CHI:\ttu [<] veux  qu'on les prenne .\n", u"*CHI: tu veux qu'on les prenne");
        add("numbered overlap code", u"*CHI:\t<oui> [<1] non [/] non .\n", u"*CHI:\toui [<1]  non .\n",
            u"*CHI: oui non");
        add("retracing inside a group that stays", u"*CHI:\t<I [/] I want> [>] it .\n",
            u"*CHI:\t I want [>] it .\n", u"*CHI: I want it");
        // The retracing code needs white space before it, so nothing here is retraced; the code is
        // removed later, in the code step.
        add("retracing code without white space before it", u"*CHI:\tdog[/] cat .\n", u"*CHI:\tdog[/] cat .\n",
            u"*CHI: dog cat");
        add("unclear retracing is no retracing", u"*CHI:\tdog [/?] dog .\n", u"*CHI:\tdog [/?] dog .\n",
            u"*CHI: dog dog");
        add("word after a code", u"*CHI:\t[- spa] hola [/] hola .\n", u"*CHI:\t[- spa]  hola .\n",
            u"*CHI: hola");
        // "[!]" is captured as a code first, and then "dog [/]" is a word with its retracing, so
        // it goes, leaving "no [!] dog".
        add("word glued to a code", u"*CHI:\tno [!]dog [/] dog .\n", u"*CHI:\tno [!] dog .\n", u"*CHI: no dog");
        add("group without its end", u"*CHI:\t<a b [/] c .\n", u"*CHI:\ta  c .\n", u"*CHI: a c");
        add("morphology line", u"%mor:\tqn|more n|cookie .\n", u"%mor:\tqn|more n|cookie .\n",
            u"%mor: qn|more n|cookie");
        // The retracing reaches the word before the line feed, and that line feed stays in the
        // resolved text.
        add("continuation line", u"*CHI:\tI want [/]\n I want <a> [?] cookie .\n",
            u"*CHI:\tI \n I want a [?] cookie .\n", u"*CHI: I I want a cookie");
    }
    void groups_and_retracings()
    {
        TestEnv env;
        QFETCH(QString, line);
        QFETCH(QString, resolved);
        QFETCH(QString, cleaned);
        QFETCH(QString, with_postcodes);
        QCOMPARE(chat::resolve_retracings(line), resolved);
        // The language code changes nothing here: English, French, a capitalized code and an empty
        // code give the same results.
        for (const char *lang : {"eng", "fra", "Eng", ""}) {
            QCOMPARE(chat::normalize_line(line, QString::fromLatin1(lang)), cleaned);
            QCOMPARE(chat::normalize_line(line, QString::fromLatin1(lang), true),
                     with_postcodes.isNull() ? cleaned : with_postcodes);
        }
    }

    // has_unint finds the three sequences anywhere, even inside a word or a code, but only in
    // small letters.
    void unintelligible_test_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("found");
        QTest::newRow("inside a word") << "*CHI:\txxxs are here .\n" << true;
        QTest::newRow("yyy") << "*CHI:\tyyy .\n" << true;
        QTest::newRow("www in a code") << "*CHI:\t[www] hi .\n" << true;
        QTest::newRow("none") << "*CHI:\txx yy ww .\n" << false;
        QTest::newRow("capitals") << "*CHI:\tXXX .\n" << false;
    }
    void unintelligible_test()
    {
        TestEnv env;
        QFETCH(QString, line);
        QFETCH(bool, found);
        QCOMPARE(chat::has_unint(line), found);
        QCOMPARE(bool(PyRegex(chat::UNINT_PAT).search(line)), found);
    }

    void shared_lists()
    {
        TestEnv env;
        // Pins the exact patterns and lists, so the helpers and the patterns cannot drift apart.
        QCOMPARE(chat::NON_WORD_PAT, QStringLiteral("0|&|\\*|\\-|\\$|\\+"));
        QCOMPARE(chat::UNINT_PAT, QStringLiteral("xxx|yyy|www"));
        QCOMPARE(chat::UNINT_WORDS, (QStringList{"xxx", "yyy", "www"}));
        QCOMPARE(chat::CO_MORS, (QStringList{"co|hm", "co|oh", "co|uh", "co|ah", "co|rah"}));
        QCOMPARE(chat::CO_WORDS, (QStringList{"hm", "oh", "uh", "ah", "rah"}));
        QVERIFY(chat::CO_WORDS.contains("uh"));
        // "uh" is in CO_WORDS, yet it is not a non-word.
        QVERIFY(!chat::is_non_word("uh"));
    }

    // A "mor" tier builds a "%mor:" pattern, and a speaker tier builds a "*" pattern; either may
    // be followed by white space. The pattern is matched at the start of the line, so a leading
    // blank means the line is not counted.
    void tier_pattern_data()
    {
        QTest::addColumn<QString>("speaker");
        QTest::addColumn<QString>("tier");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("counted");
        QTest::newRow("morphology tier") << "CHI" << "mor" << "%mor:\\s*" << "%mor:\tpro|I v|want .\n" << true;
        QTest::newRow("main tier") << "CHI" << "CHI" << "\\*CHI:\\s*" << "*CHI:\tI want .\n" << true;
        QTest::newRow("other speaker") << "CHI" << "CHI" << "\\*CHI:\\s*" << "*MOT:\tno .\n" << false;
        QTest::newRow("not at the start") << "CHI" << "CHI" << "\\*CHI:\\s*" << " *CHI:\tno .\n" << false;
        QTest::newRow("caregiver")
            << "(MOT|FAT|TAR|GRF|GRM|CAR)" << "(MOT|FAT|TAR|GRF|GRM|CAR)"
            << "\\*(MOT|FAT|TAR|GRF|GRM|CAR):\\s*" << "*GRM:\tcome .\n" << true;
        // "All" takes every code, of any length and with any characters
        // but white space and the colon; a dependent tier is none.
        const QString all = chat::ALL_SPEAKERS;
        const QString all_pat = "\\*" + all + ":\\s*";
        QTest::newRow("all speakers") << all << all << all_pat << "*INV:\tso .\n" << true;
        QTest::newRow("all: a four-letter code") << all << all << all_pat << "*SIS1:\tso .\n" << true;
        QTest::newRow("all: a code with a hyphen") << all << all << all_pat << "*MOT-CHI:\tso .\n" << true;
        QTest::newRow("all: a one-letter code") << all << all << all_pat << "*A:\tso .\n" << true;
        QTest::newRow("all: no code") << all << all << all_pat << "*:\tso .\n" << false;
        QTest::newRow("all: a blank in the label") << all << all << all_pat << "*CHI :\tso .\n" << false;
        QTest::newRow("all: a dependent tier") << all << all << all_pat << "%mor:\tpro|I .\n" << false;
        QTest::newRow("main tier without blank") << "CHI" << "CHI" << "\\*CHI:\\s*" << "*CHI:." << true;
    }
    void tier_pattern()
    {
        TestEnv env;
        QFETCH(QString, speaker);
        QFETCH(QString, tier);
        QFETCH(QString, pattern);
        QFETCH(QString, line);
        QFETCH(bool, counted);
        QCOMPARE(chat::make_tier_pat(speaker, tier), pattern);
        QCOMPARE(bool(PyRegex(pattern).match(line)), counted);
    }

    // Fewer than two values give "0". Otherwise the sample deviation is shown to three decimals
    // with trailing zeros dropped, and equal values give "0.0". For example, {1, 1, 1, 2} has mean
    // 1.25 and squared deviations summing to 0.75; 0.75 / 3 = 0.25, whose root is 0.5.
    void standard_deviation_data()
    {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << QList<double>{} << "0";
        QTest::newRow("single value") << QList<double>{3} << "0";
        QTest::newRow("equal values") << QList<double>{3, 3, 3} << "0.0";
        QTest::newRow("two values") << QList<double>{2, 4} << "1.414";
        QTest::newRow("four values") << QList<double>{1, 2, 3, 4} << "1.291";
        QTest::newRow("exact half") << QList<double>{1, 1, 1, 2} << "0.5";
        QTest::newRow("tie on the exact value") << QList<double>{0.0005, 0.001, 0.0015} << "0.001";
        // For 1 to 1000, the sample variance is 1000 · 1001 / 12 = 83416.67, whose root is
        // 288.819.
        QTest::newRow("many values") << [] {
            QList<double> v;
            for (int i = 1; i <= 1000; ++i)
                v << i;
            return v;
        }() << "288.819";
        QTest::newRow("negative values") << QList<double>{-2, -4} << "1.414";
        // A root too large for three-decimal text is shown in full, exponent form.
        QTest::newRow("huge values") << QList<double>{1e300, -1e300} << "1.4142135623730952e+300";
        QTest::newRow("tiny values") << QList<double>{1e-300, 3e-300} << "0.0";
    }
    void standard_deviation()
    {
        TestEnv env;
        QFETCH(QList<double>, values);
        QFETCH(QString, text);
        QCOMPARE(chat::stdev_text(values), text);
        // stdev_rounded has a value only from two values up.
        QCOMPARE(chat::stdev_rounded(values).has_value(), values.size() >= 2);
    }

    // Only the square root is rounded: the unrounded results are the
    // correctly rounded roots of the exact variances.
    void exact_stdev_data()
    {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<double>("stdev");
        QTest::newRow("tenths") << QList<double>{0.1, 0.2, 0.3} << 0.09999999999999999;
        QTest::newRow("large offset") << QList<double>{1e8 + 0.1, 1e8 + 0.2, 1e8 + 0.3} << 0.10000000149011622;
        // Doubles are 2 apart above 2^53; the exact variance is (4 + 0 + 4) / 2 = 4, whose root is
        // 2.
        QTest::newRow("beyond 2^53") << QList<double>{1e16, 1e16 + 2, 1e16 + 4} << 2.0;
        QTest::newRow("halves") << QList<double>{2.5, 3.5} << 0.7071067811865476;
        // The variance 2e600 is beyond the double range, yet the root comes out finite, so the
        // variance is not held as a plain double.
        QTest::newRow("huge") << QList<double>{1e300, -1e300} << 1.4142135623730952e+300;
        QTest::newRow("tiny") << QList<double>{1e-300, 3e-300} << 1.4142135623730952e-300;
        // The mean is 5e-324, and the deviations are 0 and ±5e-324, so the variance is (5e-324)²,
        // whose root is 5e-324 again.
        QTest::newRow("subnormal") << QList<double>{5e-324, 1e-323, 0} << 5e-324;
        QTest::newRow("zeros") << QList<double>{0, 0} << 0.0;
    }
    void exact_stdev()
    {
        TestEnv env;
        QFETCH(QList<double>, values);
        QFETCH(double, stdev);
        QCOMPARE(chat::sample_stdev(values), stdev);
    }

    void stdev_not_finite()
    {
        TestEnv env;
        // A NaN value gives a NaN deviation, and an infinite value shows as "nan".
        QVERIFY(std::isnan(chat::sample_stdev({1, std::numeric_limits<double>::quiet_NaN()})));
        QCOMPARE(chat::stdev_text({1, std::numeric_limits<double>::infinity()}), QStringLiteral("nan"));
    }

    // Code points, not UTF-16 units: a surrogate pair counts once, a lone surrogate counts once,
    // and a combining mark counts on its own.
    void code_points_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("ascii") << "cookie" << 6;
        QTest::newRow("accented") << u(u"caf\u00e9") << 4;
        QTest::newRow("combining mark") << u(u"cafe\u0301") << 5;
        QTest::newRow("beyond the BMP") << u(u"a\U0001F600b") << 3;
        QTest::newRow("two pairs") << u(u"\U00020000\U00020001") << 2;
        QTest::newRow("lone surrogate") << QString(QChar(0xD800)) + "a" << 2;
    }
    void code_points()
    {
        TestEnv env;
        QFETCH(QString, text);
        QFETCH(int, count);
        QCOMPARE(chat::code_points(text), qsizetype(count));
    }
};

// QTEST_GUILESS_MAIN runs with a QCoreApplication only, since nothing here needs widgets.
QTEST_GUILESS_MAIN(TestChatCore)
#include "tst_chat_core.moc"
