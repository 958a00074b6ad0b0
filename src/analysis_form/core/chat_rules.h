#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <QStringList>

#include <optional>
#include <stdexcept>

// The CHAT rules that every analysis shares: the clean-up of one tier line,
// the joining of continuation lines, the language code of a transcript, the
// check of the forms' number fields, the token rules and the standard
// deviation of the results. Nothing here needs a widget, and everything may
// be called from several runs at once.
namespace chat {

// ---- Clean-up of one tier line -------------------------------------------

// Reduces one tier line to its words: drops the marks of underlining
// (U+0002 U+0001 opens an underlined stretch, U+0002 U+0002 closes it:
// "kn\x02\x01o\x02\x02w" is "know"), resolves the angle-bracket groups and
// the retracings (resolve_retracings below), drops replacement and
// repetition codes, nonwords and events, bracketed codes, the terminator,
// the words that begin with "+" (linkers and terminators: "+...", "+/.",
// "+^", "++"; a "+" inside a word joins a compound, "ice+cream", and stays),
// media bullets, pauses ("(.)", those with a length, "(2.)", "(0.5)",
// "(1:05.2)", and the words that begin with "#": "#", "##", "#0_5"), the
// breaths of conversation analysis (the words that begin with "\u2219" or
// "\u00B7": "\u2219hh", "\u00B7hh"), parentheses, special-form markers and
// the lengthening colons (a run of colons right after a letter: "no:" and
// "no::" are "no", "o:h" is "oh"; the tier label and a word with a "|", such
// as "pro:sub|I", keep theirs), then trims the white space and collapses
// every run of it into one blank. A word made only of the letter "h", two or
// more times in either case, an out-breath or a laugh ("hh", "hhh", "HHH",
// "hhh:"), is none; "h", "hah" and "hhmm" are words. On a main tier the
// pause between syllables "^" goes from its word, which stays one word
// ("rhi^noceros" is "rhinoceros"), and so does a semicolon ("vale;" is
// "vale"; a lone ";" is none); a dependent tier keeps both ("%mor:
// v|dire^v|dire-PASS"). On a main tier a comma that ends a word stands
// alone, as punctuation ("now," is "now ,"; each comma of a run that ends
// a word does, "now,," is "now , ,", and so do those after the first of a
// word of commas only, ",," is ", ,"); a comma inside a word stays ("a,b"),
// and a dependent tier keeps its commas as they are. On a main tier too, a
// ".", "?" or "!" (or a run of them) that ends the utterance's last word is
// its terminator ("den." is "den .", "xxx." is "xxx ."); a word elsewhere
// keeps its characters. The tier prefix stays ("*CHI: ..."); the result has
// no line feed. With `use_postcodes`, a word followed by a replacement
// "[: ...]" gives way to the replacement's words; otherwise the replacement
// goes and the word stays. The marks "\u2039", "\u203A", the quotation
// marks "\u201C", "\u201D" and the marks of overlap and intonation of
// conversation analysis, "\u21D7 \u2197 \u2192 \u2198 \u21D8 \u2191 \u2193 \u2248
// \u224B \u2206 \u2207 \u00B0 \u25C9 \u2581 \u2594 \u263A \u264B \u222C \u222E \u21BB \u2308
// \u2309 \u230A \u230B" ("\u2308so\u2309" is "so", "know\u2192" "know"), go from
// the words they touch, and a word made only of them is none. `lang` is the language code of the
// transcript; every language is cleaned by the same rules, so the words
// that the main tier keeps are those that its %mor tier has items for.
// `tier` tells whether the line is a main tier's (see Tier).
enum class Tier {
    // The line's own label tells: "*CHI:" opens a main tier; "%mor:", a
    // header "@...:" or no label at all, another line.
    by_label,
    // The text of a main tier, with or without its label: for the counts
    // that take the label off before the clean-up.
    main,
};
QString normalize_line(const QString &line, const QString &lang, bool use_postcodes = false,
                       Tier tier = Tier::by_label);

// The step of normalize_line after the underlining, for counts that remove
// the bracketed codes their own way: the words as said. A word or an angle-bracket group
// "<...>" followed by a retracing code, "[/]", "[//]", "[///]" or "[/-]",
// goes with it, a group with every group and code inside it ("<aa <bb> [>]
// cc> [//]" goes whole), also when other codes stand in between ("dog [* p:w] [/]",
// "<the dog> [* s:r] [/]", "then [<] [//]"; a word with its replacement,
// "gonna [: going to] [/]", goes as one word). Every other group keeps its
// words and loses its angle brackets ("<the dog> [?]", "<more cookie> [>]",
// "<go> [x 3]"), the groups inside it read as any other, and every other
// angle bracket outside a code goes. A "<" that no ">" closes opens no
// group. A
// bracketed code is one unit: the "<" of "[<]" or "[<1]" opens no group.
// Codes other than the retracings taken with their words stay as they are.
// A line without "<", ">" or a retracing code, such as a %mor line, comes
// back unchanged.
QString resolve_retracings(const QString &line);

// The text without its pauses, "(.)" and those with a length ("(2.)",
// "(0.5)", "(1:05.2)"), as the clean-up drops them: for a count that takes
// the parentheses and full stops out of a line before its clean-up. A text
// without a pause comes back as it is, without a copy.
QString without_pauses(const QString &text);

// ---- Lines of a text ------------------------------------------------------

// A text that begins with a continuation line (a first line that starts with
// a TAB): there is no line for it to continue.
class ContinuationLineError : public std::runtime_error {
public:
    ContinuationLineError();
};

// Joins the continuation lines: a line that begins with a TAB is appended to
// the line before it (after that line's own end, if it has one) with its
// first TAB turned into a blank. Works on the lines of a file (each ending
// with "\n") and on those of the Input tab (no ends) alike. Throws
// ContinuationLineError when the first line begins with a TAB.
QStringList normalize_lines(const QStringList &lines);

// The lines of a transcript's text as the run hands them to a form: split as
// textfile::split_lines does (CR LF, CR and LF each end a line, kept as one
// "\n"), then joined.
QStringList file_lines(const QString &text);

// The lines of the Input tab's plain text: split at every "\n" (no line ends;
// a text ending with "\n" gives a last, empty line; an empty text gives one
// empty line), then joined.
QStringList input_lines(const QString &plain_text);

// The language code of the text: from the first line that begins with
// "@Languages" in any letter case (later lines are not looked at), the
// letters a-z of either case after the colon that follows the word directly
// and optional white space, as written. std::nullopt when that line has no
// such letters or no line begins with "@Languages": keep the current code.
std::optional<QString> language_code(const QStringList &lines);

// ---- Number fields of the forms --------------------------------------------

// True for an empty or all-white-space text, and for a whole number: optional
// white space, an optional "+" or "-", decimal digits (of any script) with
// single underscores allowed between two digits, optional white space.
// Numbers of any size are accepted.
bool validate_input(const QString &text);

// The value of a field: std::nullopt when the text is blank or not a whole
// number (validate_input false); otherwise the number, saturated into the
// range of qint64 (a value above the largest qint64 gives the largest, below
// the smallest the smallest).
std::optional<qint64> input_value(const QString &text);

// ---- Token and tier rules ---------------------------------------------------

// A token that begins with 0, &, *, -, $ or + is not counted.
extern const QString NON_WORD_PAT; // "0|&|\*|\-|\$|\+", matched at a token's start
bool is_non_word(QStringView token); // false for an empty token
inline bool is_non_word(const QString &token) { return is_non_word(QStringView(token)); }

// The punctuation of CHAT, which is never a word or a morpheme: on a main
// line the tokens "\u2021" (a satellite marker), "\u201E" (a tag marker), a
// lone "," and a token made only of full stops (what a pause "(..)" or
// "(...)" leaves after the clean-up); on a dependent tier an item whose
// category, the text before its first "|", is "cm", "beg", "end", "bq" or
// "eq" ("cm|cm", "beg|beg", "end|end", "cm|begin"). False for an empty token.
// Inline: it is asked of every token of every counted line.
inline bool is_punctuation(QStringView token)
{
    if (token.isEmpty())
        return false;
    const char16_t first = token[0].unicode();
    if (token.size() == 1 && (first == u',' || first == 0x2021 || first == 0x201E))
        return true;
    if (first == u'.') {
        for (const QChar c : token)
            if (c != u'.')
                return false;
        return true;
    }
    // The categories are of two or three letters: their bar stands third
    // or fourth.
    qsizetype bar = 2;
    while (bar < token.size() && bar < 4 && token[bar] != u'|')
        ++bar;
    if (bar >= token.size() || bar == 4)
        return false;
    const QStringView category = token.first(bar);
    return category == u"cm" || category == u"beg" || category == u"end" || category == u"bq"
        || category == u"eq";
}
inline bool is_punctuation(const QString &token) { return is_punctuation(QStringView(token)); }

// The unintelligible-word markers, compared with a whole token.
extern const QStringList UNINT_WORDS; // "xxx", "yyy", "www"
bool is_unint_word(QStringView token);
inline bool is_unint_word(const QString &token) { return is_unint_word(QStringView(token)); }

// Searched anywhere in a main line as read (before clean-up).
extern const QString UNINT_PAT; // "xxx|yyy|www"
bool has_unint(const QString &raw_line);

// Communicator tokens, compared with a whole token.
extern const QStringList CO_MORS;  // "co|hm", "co|oh", "co|uh", "co|ah", "co|rah"
extern const QStringList CO_WORDS; // "hm", "oh", "uh", "ah", "rah"

// The speaker code of "All", a regular expression like every speaker code:
// every speaker, whatever its code ("CHI", "SIS1", "MOT-CHI"). After "\*" it
// takes the whole label of a main line up to its colon, so "\*" + code +
// ":\s*" selects every main line.
extern const QString ALL_SPEAKERS; // "[^:\s]+"

// The pattern of the counted tier line, matched at the start of a line as
// read: "%" + sub_tier + ":\s*" when sub_tier differs from main_tier (as
// text), else "\*" + main_tier + ":\s*". main_tier is a speaker code, itself
// a regular expression ("CHI", "(MOT|FAT|TAR|GRF|GRM|CAR)", ALL_SPEAKERS).
QString make_tier_pat(const QString &main_tier, const QString &sub_tier);

// ---- Standard deviation -----------------------------------------------------

// The sample standard deviation of the values, from exact sums: only the
// final square root is rounded to a double. 0.0 for fewer than two values;
// nan when a value is not finite.
double sample_stdev(const QList<double> &values);

// The spread of a list of results: the sample standard deviation rounded
// half-to-even to 3 decimals, or std::nullopt for fewer than two values
// (printed as the integer 0).
std::optional<double> stdev_rounded(const QList<double> &values);

// The spread as printed: "0" for fewer than two values, otherwise the
// rounded value in shortest round-trip form (3, 3, 3 -> "0.0";
// 2, 4 -> "1.414").
QString stdev_text(const QList<double> &values);

// ---- Lengths ----------------------------------------------------------------

// The number of characters (code points) of a text: a surrogate pair counts
// once. Word and line lengths are counted with it.
qsizetype code_points(QStringView text);

// a before b in code-point order (not UTF-16 unit order: a character beyond
// U+FFFF comes after every other), the order in which sorted lists of words
// are written.
bool code_point_less(QStringView a, QStringView b);

// ---- Joined lines and %mor items --------------------------------------------

// A joined line as the Input tab gives it: the line with every line feed in
// it left out. A line read from a file keeps the end of each of its physical
// lines (one before the blank that stands for each continuation's TAB, and
// one at its end); a line of the Input tab holds none. A pattern tested on
// the result finds the same whichever source the line came from. A line
// without a line feed comes back as it is.
QString unwrapped_line(const QString &line);

// A %mor text without the English glosses of its items: an "=" after the
// "|" of an item, and what follows it up to the end of that item (white
// space, "~" or "$"), goes: "co|oui=yes" is "co|oui", "n|télé&f=television"
// "n|télé&f". An "=" with no "|" before it in its item stays. A text
// without a gloss comes back as it is, without a copy.
QString drop_mor_glosses(const QString &text);

} // namespace chat
