#include "freq_count.h"

#include "chat_rules.h"
#include "numfmt.h"
#include "pyregex.h"
#include "text_file.h"

#include <algorithm>

namespace frequency {

// ---- Options ------------------------------------------------------------------

CountOptions count_options(Mode mode, const QString &main_tier)
{
    CountOptions o;
    o.main_tier = main_tier;
    if (mode != Mode::words)
        o.sub_tier = QStringLiteral("mor");
    o.use_lemmas = mode == Mode::lemmas;
    return o;
}

const QList<std::pair<QString, QString>> &mor_to_word()
{
    static const QList<std::pair<QString, QString>> table = {
        {QStringLiteral("neg|not"), QStringLiteral("not")},
        {QStringLiteral("cop|be&3S"), QStringLiteral("is")},
        {QStringLiteral("aux|be&3S"), QStringLiteral("is")},
        {QStringLiteral("cop|be&1S"), QStringLiteral("am")},
        {QStringLiteral("aux|be&1S"), QStringLiteral("am")},
        {QStringLiteral("cop|be&2S"), QStringLiteral("are")},
        {QStringLiteral("aux|be&2S"), QStringLiteral("are")},
        {QStringLiteral("poss|s"), QStringLiteral("s:possessive")},
    };
    return table;
}

// ---- The count map --------------------------------------------------------------

void CountMap::add(const QString &key, qint64 n)
{
    const auto it = m_index.constFind(key);
    if (it != m_index.constEnd()) {
        m_entries[*it].count += n;
        return;
    }
    m_index.insert(key, m_entries.size());
    m_entries.append({key, n});
}

void CountMap::merge(const CountMap &other)
{
    for (const Entry &e : other.m_entries)
        add(e.key, e.count);
}

qint64 CountMap::value(const QString &key) const
{
    const auto it = m_index.constFind(key);
    return it == m_index.constEnd() ? 0 : m_entries[*it].count;
}

// ---- Counting -----------------------------------------------------------------------

namespace {

// The fixed patterns of the count, compiled once for the whole process.
struct Patterns {
    // The counted text of a line ends at the utterance terminator after a
    // blank. (A comma does not end it: it is dropped as a token of its own.)
    PyRegex terminator{QStringLiteral(R"(\s+[\.\?!].*)")};
    // A special-form marker ("@c", "@s:fra") goes from its word; the rest of
    // the line is counted.
    PyRegex form_marker{QStringLiteral(R"(@\S*)")};
    PyRegex time_code{QStringLiteral(R"([0-9]+_[0-9]+.*)")};
    // The English lemma rules, in order.
    PyRegex suffixes{QStringLiteral(
        R"(\-PAST(P)?|\-PRESP|(-DIM)?-PL|\-PL|\-3S|\&PAST(P)?|\&3S|\&ZERO|\&PRES|\&PL|-DIM|)")};
    PyRegex dadj_ly{QStringLiteral("&dadj-LY")};
    PyRegex dv_agt{QStringLiteral("&dv-AGT")};
    PyRegex cp_sp{QStringLiteral("&(CP|SP)")};
    PyRegex first_sing{QStringLiteral("&1S")};
    PyRegex first_third_sing{QStringLiteral("&13S")};
    PyRegex derived_y{QStringLiteral(R"(&d(n|v)\-Y)")};
    PyRegex not_a_letter{QStringLiteral("[^a-z].*"), /*ignore_case=*/true};
};

const Patterns &patterns()
{
    static const Patterns p;
    return p;
}

const QString NOTHING;

bool has_any_of(const QString &text, QStringView chars)
{
    for (QChar c : text)
        if (chars.contains(c))
            return true;
    return false;
}

// Everything after the last "|" (the whole text without one): what ".*\|"
// removed leaves of a token, which holds no line feed.
QString after_last_bar(const QString &text)
{
    const qsizetype bar = text.lastIndexOf(QLatin1Char('|'));
    return bar < 0 ? text : text.mid(bar + 1);
}

// Removes every ":", "(", ")", "]", "[", "‹", "›" and ".".
QString drop_marks(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        switch (c.unicode()) {
        case ':': case '(': case ')': case ']': case '[': case 0x2039: case 0x203A: case '.':
            break;
        default:
            out += c;
        }
    }
    return out;
}

// The English lemma of a stem: up to the first character that is not a
// letter a-z of either case.
QString english_lemma(const QString &stem)
{
    for (qsizetype i = 0; i < stem.size(); ++i) {
        const char16_t c = stem[i].unicode();
        if (c >= 0x80) // beyond ASCII the letter-case rules of the pattern decide
            return patterns().not_a_letter.sub(NOTHING, stem);
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            return stem.left(i);
    }
    return stem;
}

// The lemma of a %mor token in a language other than English: the stem
// after the last "|", up to its first "-".
QString other_lemma(const QString &word)
{
    QString stem = after_last_bar(word);
    const qsizetype dash = stem.indexOf(QLatin1Char('-'));
    if (dash >= 0)
        stem.truncate(dash);
    return stem;
}

// The English Lemmas-mode rules that take suffix and part-of-speech codes
// off a %mor token.
QString strip_lemma_codes(const QString &word)
{
    const Patterns &p = patterns();
    QString w = word;
    const bool codes = has_any_of(w, u"-&");
    if (codes)
        w = p.suffixes.sub(NOTHING, w);
    w = after_last_bar(w);
    if (codes && w.contains(QLatin1Char('&'))) {
        w = p.dadj_ly.sub(NOTHING, w);
        w = p.dv_agt.sub(NOTHING, w);
        w = p.cp_sp.sub(NOTHING, w);
        w = p.first_sing.sub(NOTHING, w);
        w = p.first_third_sing.sub(NOTHING, w);
    }
    return w;
}

// A verb, auxiliary or copula token of the %mor tier.
bool is_verb(const QString &word)
{
    return word.startsWith(QLatin1String("v|")) || word.startsWith(QLatin1String("verb|"))
        || word.startsWith(QLatin1String("aux|")) || word.startsWith(QLatin1String("cop|"));
}

bool is_dropped_lemma(const QString &lemma)
{
    const QString l = pystr::strip(lemma);
    return l == QLatin1String("www") || l == QLatin1String("xxx") || l == QLatin1String("yyy")
        || l == QLatin1String("?") || l == QLatin1String("!");
}

// A clitic pair "a~b" is split at its last "~" with text on both sides.
bool split_clitic(const QString &token, QString *first, QString *second)
{
    for (qsizetype i = token.size() - 2; i >= 1; --i) {
        if (token[i] == u'~') {
            *first = token.left(i);
            *second = token.mid(i + 1);
            return true;
        }
    }
    return false;
}

// Takes every square-bracketed code off the line with its text: "[= a
// laugh]", "[% comment]", "[+ bch]", "[*]", "[x 3]", "[>]", "[?]", "[//]"
// and the like are not words, and the " !" of "[= ! laughs]" must not be
// read as a terminator. A replacement "[: went]" stays: its word counts as
// well as the word it corrects. A "[" without its "]" stays too.
QString drop_bracket_codes(const QString &line)
{
    qsizetype open = line.indexOf(QLatin1Char('['));
    if (open < 0)
        return line;
    QString out;
    out.reserve(line.size());
    qsizetype from = 0;
    while (open >= 0) {
        if (open + 1 < line.size() && line[open + 1] == u':') {
            open = line.indexOf(QLatin1Char('['), open + 1);
            continue;
        }
        const qsizetype close = line.indexOf(QLatin1Char(']'), open + 1);
        if (close < 0)
            break;
        out += QStringView(line).mid(from, open - from);
        from = close + 1;
        open = line.indexOf(QLatin1Char('['), from);
    }
    out += QStringView(line).mid(from);
    return out;
}

// The tokens of one counted line.
QStringList counted_tokens(const QString &line, const PyRegex &tier_re, const CountOptions &o,
                           const QString &lang)
{
    const Patterns &p = patterns();
    // Retraced words go first, with their codes, as in every other count.
    QString s = drop_bracket_codes(chat::resolve_retracings(line));
    if (has_any_of(s, u".?!"))
        s = p.terminator.sub(NOTHING, s);
    s = tier_re.sub(NOTHING, s);
    if (s.contains(QLatin1Char('@')))
        s = p.form_marker.sub(NOTHING, s);
    if (s.contains(QLatin1Char('_')))
        s = p.time_code.sub(NOTHING, s);
    s = chat::normalize_line(drop_marks(s), lang);
    QStringList tokens = s.split(QLatin1Char(' '));
    if (!o.on_mor())
        return tokens;

    static const QHash<QString, QString> to_word = [] {
        QHash<QString, QString> h;
        for (const auto &[code, word] : mor_to_word())
            h.insert(code, word);
        return h;
    }();
    const bool english_words = lang == QLatin1String("eng") && !o.use_lemmas;
    QStringList split;
    split.reserve(tokens.size() + 4);
    for (const QString &t : std::as_const(tokens)) {
        QString first, second;
        if (!t.contains(QLatin1Char('~')) || !split_clitic(t, &first, &second)) {
            split.append(t);
            continue;
        }
        split.append(first);
        split.append(english_words ? to_word.value(second, second) : second);
    }
    return split;
}

} // namespace

QStringList main_words(const QString &line, const QString &lang)
{
    static const QString SUFFIXED[] = {QStringLiteral("d"), QStringLiteral("s"), QStringLiteral("qu"),
                                       QStringLiteral("m"), QStringLiteral("t"), QStringLiteral("l"),
                                       QStringLiteral("j"), QStringLiteral("c")};
    const bool french = lang == QLatin1String("fra");
    QStringList out;
    const QStringList pieces = chat::normalize_line(line, lang).split(QLatin1Char(' '));
    for (const QString &piece : pieces) {
        if (chat::is_unint_word(piece) || chat::is_non_word(piece) || chat::is_punctuation(piece))
            continue;
        if (french) {
            // The first run of characters other than "'" that an "'" follows.
            qsizetype start = 0;
            while (start < piece.size() && piece[start] == u'\'')
                ++start;
            const qsizetype quote = piece.indexOf(QLatin1Char('\''), start);
            if (start < piece.size() && quote > start) {
                QString elided = piece.mid(start, quote - start);
                if (std::find(std::begin(SUFFIXED), std::end(SUFFIXED), elided) != std::end(SUFFIXED))
                    elided += QLatin1Char('e');
                out.append(elided);
                out.append(piece.mid(quote + 1));
                continue;
            }
        }
        out.append(piece);
    }
    return out;
}

QSet<QString> word_lookup(const CountOptions &o)
{
    if (!o.word_list_in_effect())
        return {};
    return QSet<QString>(o.word_list->begin(), o.word_list->end());
}

Counts freq(const QStringList &lines, const CountOptions &o, const QString &lang)
{
    return freq(lines, o, lang, word_lookup(o));
}

Counts freq(const QStringList &lines, const CountOptions &o, const QString &lang, const QSet<QString> &listed)
{
    const PyRegex speaker_re(QStringLiteral(R"(\*)") + o.main_tier);
    const PyRegex tier_re(chat::make_tier_pat(o.main_tier, o.on_mor() ? o.sub_tier : o.main_tier));
    std::optional<PyRegex> pattern;
    if (o.pattern)
        pattern.emplace(*o.pattern);
    const bool english = lang == QLatin1String("eng");
    const bool lemma_rules = o.use_lemmas && english;
    const bool align_verbs = o.on_mor() && !o.use_lemmas;
    const Patterns &p = patterns();

    Counts result;
    bool in_tier = false;
    QStringList main;

    for (const QString &line : lines) {
        const bool main_line = line.startsWith(QLatin1Char('*'));
        const bool speaker = main_line && speaker_re.matches_at_start(line);
        if (speaker) {
            in_tier = true;
            if (o.on_mor())
                main = main_words(line, lang);
        }

        if (in_tier && tier_re.matches_at_start(line)) {
            qsizetype index = 0;
            for (const QString &token : counted_tokens(line, tier_re, o, lang)) {
                QString lemma = token;
                QString word = pystr::strip(token);
                if (word.isEmpty())
                    continue;
                // Punctuation is no word, and the main line's words have
                // none: it takes no place in the pairing either.
                if (chat::is_punctuation(word))
                    continue;
                if (lemma_rules) {
                    word = strip_lemma_codes(word);
                    if (word.contains(QLatin1String("-Y"))) {
                        if (main.size() > index)
                            word = main[index];
                        else
                            word = p.derived_y.sub(QStringLiteral("y"), word);
                    }
                }
                if (o.on_mor())
                    lemma = english ? english_lemma(after_last_bar(word)) : other_lemma(word);
                const bool left_out = (!listed.isEmpty() && !listed.contains(lemma))
                    || (pattern && !pattern->contains(word));
                if (chat::is_non_word(word))
                    continue;
                if (is_dropped_lemma(lemma))
                    continue;
                if (left_out) {
                    // Not counted, but it holds its place on the main line.
                    ++index;
                    continue;
                }
                if (align_verbs && is_verb(word) && main.size() > index)
                    lemma = main[index];
                result.counts.add(lemma);
                ++result.word_count;
                ++index;
            }
        }

        if (main_line && !speaker)
            in_tier = false;
    }
    return result;
}

// ---- Listing ----------------------------------------------------------------------

QList<Entry> listing_order(const CountMap &counts, bool by_frequency)
{
    QList<Entry> out = counts.entries();
    if (by_frequency) {
        std::stable_sort(out.begin(), out.end(), [](const Entry &a, const Entry &b) {
            if (a.count != b.count)
                return a.count > b.count;
            return code_point_less(a.key, b.key);
        });
        return out;
    }
    struct Keyed {
        QString lower;
        Entry entry;
    };
    QList<Keyed> keyed;
    keyed.reserve(out.size());
    for (const Entry &e : std::as_const(out))
        keyed.append({e.key.toLower(), e});
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const Keyed &a, const Keyed &b) { return code_point_less(a.lower, b.lower); });
    for (qsizetype i = 0; i < keyed.size(); ++i)
        out[i] = keyed[i].entry;
    return out;
}

bool shows_ttr(const CountOptions &count, std::optional<qint64> top)
{
    return !count.pattern && !count.word_list_in_effect() && (!top || *top == 0);
}

QString ttr_text(qsizetype types, qint64 tokens)
{
    return QStringLiteral("Type/token ratio (TTR) = %1 / %2 = %3")
        .arg(types)
        .arg(tokens)
        .arg(numfmt::repr(double(types) / double(tokens)));
}

namespace {

// Calls `entry` for each key in listing order, up to the top; true when the
// top stopped the listing.
template <class F>
bool for_listed(const CountMap &counts, const ListingOptions &o, F entry)
{
    qint64 key_count = 0;
    for (const Entry &e : listing_order(counts, o.sort_freq)) {
        ++key_count;
        entry(e);
        if (o.top && *o.top != 0 && *o.top == key_count)
            return true;
    }
    return false;
}

} // namespace

QStringList console_listing(const QString &file, const Counts &c, const ListingOptions &o)
{
    QStringList out{QStringLiteral("File: ") + file};
    if (c.counts.isEmpty()) {
        out.append(QStringLiteral("No results"));
        return out;
    }
    for_listed(c.counts, o, [&](const Entry &e) {
        out.append(e.key + QStringLiteral(": ") + QString::number(e.count));
    });
    if (o.show_ttr)
        out.append(QStringLiteral("\n") + ttr_text(c.counts.size(), c.word_count) + QStringLiteral("\n"));
    else
        out.append(QString());
    return out;
}

QString file_listing(const QString &file, const Counts &c, const ListingOptions &o)
{
    QString out = QStringLiteral("File: ") + file + QLatin1Char('\n');
    if (c.counts.isEmpty())
        return out + QStringLiteral("No results\n");
    const bool stopped = for_listed(c.counts, o, [&](const Entry &e) {
        out += e.key + QStringLiteral(", ") + QString::number(e.count) + QLatin1Char('\n');
    });
    if (stopped)
        out += QLatin1Char('\n');
    if (o.show_ttr)
        out += QStringLiteral("\n") + ttr_text(c.counts.size(), c.word_count) + QStringLiteral("\n\n");
    else
        out += QLatin1Char('\n');
    return out;
}

QStringList summary_texts(const CountMap &counts, const ListingOptions &o, bool to_file)
{
    QStringList out{QStringLiteral("\nFrequencies summary:\n")};
    if (counts.isEmpty()) {
        out.append(QStringLiteral("No results"));
        return out;
    }
    const QString between = to_file ? QStringLiteral(", ") : QStringLiteral(": ");
    const bool stopped = for_listed(counts, o, [&](const Entry &e) {
        out.append(e.key + between + QString::number(e.count));
    });
    if (stopped && to_file)
        out.append(QString());
    return out;
}

// ---- Word list ---------------------------------------------------------------------

QStringList word_list_entries(const QString &text)
{
    QStringList out;
    for (const QString &line : textfile::split_lines(text)) {
        const QString entry = pystr::strip(line);
        if (!entry.contains(QLatin1Char(' ')))
            out.append(entry);
    }
    return out;
}

} // namespace frequency
