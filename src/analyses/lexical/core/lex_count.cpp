/*
 * Counts one speaker's %mor tokens by lexical class and turns the counts into a Console report or
 * a result row. calc_lex walks the lines with two flags, one for being in the speaker's utterance
 * and one for being inside its %mor tier, and hands each counted tier text to count_tokens.
 * count_tokens maps each token through class_key and class_of to a row of class_table and
 * increments that row's member of LexCounts through its pointer-to-member. report, row and HEADER
 * all walk the same table, so the three share one class order. The tables are function-local or
 * namespace statics built once.
 */
#include "lex_count.h"

#include "chat_rules.h"
#include "mor_items.h"
#include "numfmt.h"
#include "pyregex.h"

#include <QHash>

namespace lex {

const std::array<LexClass, kClasses> &class_table()
{
    // Each row points at its own LexCounts member; "other" has no keys and is reached only as
    // class_of's default. A key listed in two rows would end up in the later one, since class_of
    // inserts rows in order and insert overwrites.
    static const std::array<LexClass, kClasses> table = {{
        {&LexCounts::nouns, {"n", "noun", "propn"}, "nouns: ", "#nouns", "%nouns"},
        {&LexCounts::verbs, {"v", "verb", "cop", "part", "inf", "aux"}, "verbs: ", "#verbs", "%verbs"},
        {&LexCounts::adjs, {"adj"}, "adjectives: ", "#adj", "%adj"},
        {&LexCounts::advs, {"adv"}, "adverbs: ", "#adv", "%adv"},
        {&LexCounts::dets, {"det"}, "determiners: ", "#det", "%det"},
        {&LexCounts::mods, {"mod"}, "modifiers: ", "#mod", "%mod"},
        {&LexCounts::conjs, {"conj", "cconj", "sconj"}, "conjunctions: ", "#conj", "%conj"},
        {&LexCounts::coords, {"coord"}, "coordinators: ", "#coord", "%coord"},
        {&LexCounts::prons, {"pro", "pron"}, "pronouns: ", "#pro", "%pro"},
        {&LexCounts::preps, {"prep", "adp"}, "prepositions: ", "#prep", "%prep"},
        {&LexCounts::quants, {"qn"}, "quantifiers: ", "#quan", "%quan"},
        {&LexCounts::onoms, {"on"}, "onomatopoeia: ", "#onom", "%onom"},
        {&LexCounts::negs, {"neg"}, "negators: ", "#neg", "%neg"},
        {&LexCounts::sings, {"sing"}, "singing: ", "#sing", "%sing"},
        {&LexCounts::cos, {"co"}, "communicators: ", "#co", "%co"},
        {&LexCounts::intjs, {"intj"}, "interjections: ", "#intj", "%intj"},
        {&LexCounts::nums, {"num"}, "numerals: ", "#num", "%num"},
        {&LexCounts::others, {}, "other: ", "#oth", "%oth"},
    }};
    return table;
}

int class_of(const QString &key)
{
    // Built on the first call; C++ runs this initialisation once even with several threads
    // calling.
    static const QHash<QString, int> places = [] {
        QHash<QString, int> h;
        const auto &table = class_table();
        for (int i = 0; i < kClasses; ++i)
            for (const QString &k : table[size_t(i)].keys)
                h.insert(k, i);
        // Inserted after the table, so "cm" gives -1 even if a row listed it.
        h.insert(QStringLiteral("cm"), -1);
        return h;
    }();
    // kClasses - 1 is 17, the "other" row, for every key not in the hash, the empty one included.
    return places.value(key, kClasses - 1);
}

QString class_key(const QString &token)
{
    QStringView key(token);
    const qsizetype bar = key.indexOf(QLatin1Char('|'));
    if (bar >= 0)
        key = key.left(bar);
    const qsizetype colon = key.indexOf(QLatin1Char(':'));
    if (colon >= 0)
        key = key.left(colon);
    // For " pro:sub|I" the two cuts leave " pro" and stripping gives "pro".
    QString stripped = pystr::strip(key.toString());
    // ".*#" replaced by nothing: "." stops at a line feed, so on each
    // physical line of the key, everything up to its last "#" goes.
    QString out;
    qsizetype from = 0;
    // The test is <= so an empty key, or one ending in a line feed, still yields its last (empty)
    // piece; "a#b\nc" gives "b\nc", and "" gives "".
    while (from <= stripped.size()) {
        qsizetype end = stripped.indexOf(QLatin1Char('\n'), from);
        const bool last = end < 0;
        if (last)
            end = stripped.size();
        const QStringView piece = QStringView(stripped).mid(from, end - from);
        const qsizetype hash = piece.lastIndexOf(QLatin1Char('#'));
        out += hash >= 0 ? piece.mid(hash + 1) : piece;
        if (last)
            break;
        out += QLatin1Char('\n');
        from = end + 1;
    }
    return out;
}

namespace {

// The communicators that this count leaves out: the first three of the
// shared ones.
bool is_left_out_co(const QString &stripped)
{
    for (int i = 0; i < 3; ++i)
        if (stripped == chat::CO_MORS[i])
            return true;
    return false;
}

// Counts the tokens of one tier text (label and terminator already off).
void count_tokens(const QString &text, LexCounts &counts)
{
    const auto &table = class_table();
    // Only single blanks split; a TAB stays inside its token and is removed by the strip below.
    for (const QString &token : text.split(QLatin1Char(' '))) {
        const QString stripped = pystr::strip(token);
        // An empty piece (two blanks in a row, an empty tier) or one of
        // white space only is no word.
        if (stripped.isEmpty())
            continue;
        // is_non_word sees the raw token, the other two the stripped one.
        if (chat::is_non_word(token) || chat::is_punctuation(stripped) || is_left_out_co(stripped))
            continue;
        const int place = class_of(class_key(token));
        // A "cm" token (place -1) counts only toward words.
        if (place >= 0)
            ++(counts.*(table[size_t(place)].count));
        ++counts.words;
    }
}

} // namespace

std::optional<LexCounts> calc_lex(const QStringList &lines, const QString &main_tier, const QString &lang)
{
    const bool english = lang == QLatin1String("eng");
    const PyRegex speaker_re(QStringLiteral("\\*") + main_tier);
    // Takes the terminator with the white space before it, e.g. " ." at the line's end.
    static const PyRegex terminator_re(QStringLiteral("\\s+[\\.\\?\\!]\\s*$"));
    LexCounts counts;
    bool in_tier = false;
    bool mor_tier = false;
    for (const QString &line : lines) {
        // Only a line of another speaker, below, clears this flag; the same speaker's next line
        // keeps it set.
        if (speaker_re.matches_at_start(line))
            in_tier = true;
        QString text = line;
        // A TAB line counts only while mor_tier is already set by a counted %mor line before it.
        if ((in_tier && line.startsWith(QLatin1String("%mor:")))
            || (mor_tier && line.startsWith(QLatin1Char('\t')))) {
            mor_tier = true;
            text = terminator_re.sub(QString(), line);
            if (text.startsWith(QLatin1String("%mor:"))) {
                // 5 is the length of "%mor:"; the white space after the label goes too.
                qsizetype at = 5;
                while (at < text.size() && pystr::is_space(text[at]))
                    ++at;
                text = text.mid(at);
            }
            // The later tagger's codes count as the older ones they
            // replaced: pro:poss:det|my is the determiner det:poss|my.
            count_tokens(english ? chat::older_english_codes(text) : text, counts);
        }
        // For a counted tier, text is the trimmed tier text; otherwise it is the line itself.
        if (text.startsWith(QLatin1Char('*'))) {
            if (!speaker_re.matches_at_start(text)) {
                in_tier = false;
                mor_tier = false;
            }
        } else if (text.startsWith(QLatin1Char('%')) && !text.startsWith(QLatin1String("%mor"))) {
            mor_tier = false;
        }
    }
    // A transcript whose tokens were all skipped gives no count; "cm" tokens still make words
    // non-zero.
    if (counts.words == 0)
        return std::nullopt;
    return counts;
}

QString percent(qint64 count, qint64 words)
{
    return numfmt::round_str(double(count) / double(words) * 100.0, 2);
}

// Safe during static initialisation, since class_table builds its table on its own first call; 18
// rows give 36 labels.
const QString HEADER = [] {
    QStringList cols;
    for (const LexClass &c : class_table())
        cols << c.count_col << c.percent_col;
    return cols.join(QLatin1Char(','));
}();

QString report(const std::optional<LexCounts> &counts)
{
    if (!counts)
        return QStringLiteral("total words = 0.\n");
    QString out = QStringLiteral("total words = ") + QString::number(counts->words) + QStringLiteral(".\n");
    const auto &table = class_table();
    for (int i = 0; i < kClasses; ++i) {
        const LexClass &c = table[size_t(i)];
        const qint64 n = (*counts).*(c.count);
        out += c.label + QString::number(n) + QStringLiteral(" (") + percent(n, counts->words);
        // After classes 3, 7, 11 and 15 a line ends, so the report has rows of 4, 4, 4, 4 and then
        // 2 classes.
        if (i == kClasses - 1)
            out += QStringLiteral("%)\n");
        else if (i % 4 == 3)
            out += QStringLiteral("%),\n");
        else
            out += QStringLiteral("%), ");
    }
    return out;
}

QString row(const std::optional<LexCounts> &counts)
{
    QStringList fields;
    for (const LexClass &c : class_table()) {
        if (counts) {
            const qint64 n = (*counts).*(c.count);
            fields << QString::number(n) << percent(n, counts->words);
        } else {
            // Without a count, no percentage is computed, which keeps percent from dividing by
            // zero.
            fields << QStringLiteral("0") << QString();
        }
    }
    return fields.join(QLatin1Char(','));
}

} // namespace lex
