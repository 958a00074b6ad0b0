#include "freq_count.h"

#include "chat_rules.h"
#include "mor_items.h"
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
        {QStringLiteral("poss|s"), QStringLiteral("s")},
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
    PyRegex not_a_letter{QStringLiteral("[^a-z_].*"), /*ignore_case=*/true};
};

const Patterns &patterns()
{
    static const Patterns p;
    return p;
}

const QString NOTHING;

// Asked of every counted line: `chars` are a few, compared one by one.
bool has_any_of(const QString &text, QStringView chars)
{
    for (QChar c : text)
        for (QChar x : chars)
            if (c == x)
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

// Removes every "(", ")", "]", "[", "‹", "›" and ".". The colons go later,
// token by token (drop_colons), once the category of each %mor item has been
// read as tagged: "v:cop|be&3S" is a verb. Nothing of the line clean-up reads
// a colon once the brackets and the special-form markers are gone, so the
// tokens are those of the line without its colons.
QString drop_marks(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        switch (c.unicode()) {
        case '(': case ')': case ']': case '[': case 0x2039: case 0x203A: case '.':
            break;
        default:
            out += c;
        }
    }
    return out;
}

// The English lemma of a stem: up to the first character that is not a
// letter a-z of either case or an underscore (an underscore word,
// "how_about", "have_to", is one word).
QString english_lemma(const QString &stem)
{
    for (qsizetype i = 0; i < stem.size(); ++i) {
        const char16_t c = stem[i].unicode();
        if (c >= 0x80) // beyond ASCII the letter-case rules of the pattern decide
            return patterns().not_a_letter.sub(NOTHING, stem);
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'))
            return stem.left(i);
    }
    return stem;
}

// The lemma of a %mor token in a language other than English: the stem
// after the last "|", up to its first "&" (features: "la&f&sg") or "-"
// (suffixes).
QString other_lemma(const QString &word)
{
    QString stem = after_last_bar(word);
    for (qsizetype i = 0; i < stem.size(); ++i) {
        if (stem[i] == u'&' || stem[i] == u'-') {
            stem.truncate(i);
            break;
        }
    }
    return stem;
}

// Where the parts of a compound item begin: a compound's category is
// followed by "|+" and its parts, each an item of its own, joined by "+"
// ("n|+n|ice+n|cube-PL"). -1 for any other item.
qsizetype compound_parts(QStringView item)
{
    const qsizetype bar = item.indexOf(u'|');
    return bar >= 0 && bar + 1 < item.size() && item[bar + 1] == u'+' ? bar + 2 : -1;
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

void drop_colons(QString &token)
{
    if (token.contains(QLatin1Char(':')))
        token.remove(QLatin1Char(':'));
}

// A verb, auxiliary or copula item of the %mor tier, on its category as
// tagged (the text before the first "|"): "v", "verb", "aux" or "cop", with
// or without subcategories after colons ("v:cop|be&3S", "aux:mdl|can").
// Asked of every item of every counted line.
inline bool is_verb(QStringView item)
{
    if (item.isEmpty())
        return false;
    const char16_t first = item[0].unicode();
    if (first != u'v' && first != u'a' && first != u'c')
        return false;
    // The category up to its first colon, or the whole category.
    qsizetype end = 1;
    while (end < item.size() && end <= 4 && item[end] != u'|' && item[end] != u':')
        ++end;
    if (end >= item.size() || end > 4)
        return false;
    if (item[end] == u':' && item.indexOf(u'|', end + 1) < 0)
        return false;
    const QStringView base = item.first(end);
    return base == u"v" || base == u"verb" || base == u"aux" || base == u"cop";
}

bool is_dropped_lemma(const QString &lemma)
{
    const QString l = pystr::strip(lemma);
    return l == QLatin1String("www") || l == QLatin1String("xxx") || l == QLatin1String("yyy")
        || l == QLatin1String("?") || l == QLatin1String("!");
}

// One token of a counted line.
struct Token {
    // The token as it is read: an English item with the later tagger's
    // codes as the older ones, without its colons; or the word that an
    // English clitic stands for.
    QString text;
    // The part as the transcript writes it, gloss, parentheses and dots
    // included, in which a pattern is searched in Morphemes mode; kept only
    // while a pattern looks at it.
    QString written;
    // A verb, auxiliary or copula item, on its category as tagged (asked
    // only when the verbs take their words as spoken).
    bool verb = false;
    // Whether the part takes a place among the main line's words: a clitic
    // takes none, since the main line keeps it in the word of its host
    // ("don't", "he's", French "passe-t-il").
    bool takes_place = true;
};
using Tokens = QList<Token>;

// The spoken form of an English clitic, or null: looked up in the table
// under its tag without colons, a verb's subcategory read as its category
// ("v:aux|be&3S" as "aux|be&3S"). Asked of every clitic: a tag without
// colons is compared as it stands.
const QString *spoken_form(QStringView clitic)
{
    clitic = chat::verb_subcategory_read(clitic);
    QString code;
    if (clitic.contains(u':')) {
        code = clitic.toString();
        drop_colons(code);
        clitic = code;
    }
    for (const auto &[tag, word] : mor_to_word())
        if (clitic == tag)
            return &word;
    return nullptr;
}

// Where a French word holds an elision: the "'" that ends its first run of
// other characters, or -1.
qsizetype elision_quote(QStringView word)
{
    qsizetype start = 0;
    while (start < word.size() && word[start] == u'\'')
        ++start;
    return start < word.size() ? word.indexOf(u'\'', start) : -1;
}

// The places that a French %mor item takes among the main line's words:
// two when its word (after the last "|") is one that the main line splits
// at its elision, the elided word and a rest ("adv|d'accord",
// "adv|aujourd'hui"), one otherwise. An elided word that a "$" joined to
// its host ("pro|j'" of "pro|j'$v|avoir") is one of those two already.
qsizetype main_places(const QString &item)
{
    const QStringView word = QStringView(item).sliced(item.lastIndexOf(u'|') + 1);
    const qsizetype quote = elision_quote(word);
    return quote >= 0 && quote + 1 < word.size() ? 2 : 1;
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

// The text of a counted line, cleaned, that its tokens are split from at
// its blanks; `line` is read without the line ends inside it. The glosses
// ("co|oui=yes") go first on a %mor line; retraced words go with their
// codes, as in every other count.
QString cleaned_text(const QString &line, const PyRegex &tier_re, const CountOptions &o, const QString &lang)
{
    const Patterns &p = patterns();
    QString s = o.on_mor() ? chat::drop_mor_glosses(line) : line;
    s = drop_bracket_codes(chat::resolve_retracings(s));
    if (has_any_of(s, u".?!"))
        s = p.terminator.sub(NOTHING, s);
    s = tier_re.sub(NOTHING, s);
    if (s.contains(QLatin1Char('@')))
        s = p.form_marker.sub(NOTHING, s);
    if (s.contains(QLatin1Char('_')))
        s = p.time_code.sub(NOTHING, s);
    // The pauses go whole before their parentheses and full stops do.
    return chat::normalize_line(drop_marks(chat::without_pauses(s)), lang, false,
                                o.on_mor() ? chat::Tier::by_label : chat::Tier::main);
}

// The items of a %mor line as the tier writes them, each paired with the
// cleaned item it gave, for a pattern to be searched in. The clean-up only
// takes characters away within an item, or items away whole: the items of
// a code ("[+ ...]"), of a retraced group, those after the terminator, and
// the items that are no words, such as a linker ("+<") or a pause ("(.)").
// So the cleaned items are some of the written ones cleaned each on its own,
// in their order. The codes and retraced groups go first, since an item in
// one may clean to the same text as an item that stays. An item cleaned
// differently in its line than on its own (a code opened in one item and
// closed in another) is paired with none.
class WrittenItems {
public:
    WrittenItems(const QString &line, const PyRegex &tier_re, const CountOptions &o, const QString &lang)
        : m_tier_re(tier_re), m_o(o), m_lang(lang),
          m_text(has_any_of(line, u"[<>") ? drop_bracket_codes(chat::resolve_retracings(line)) : line),
          // The items follow the tier label, which ends at the line's first
          // colon ("%mor:").
          m_at(m_text.indexOf(QLatin1Char(':')) + 1)
    {
    }

    // The written item that the cleaned item `cleaned`, the next one of the
    // line, came from; a null view when none did.
    QStringView item_of(const QString &cleaned)
    {
        if (cleaned.isEmpty())
            return {}; // a line without items
        const QStringView text(m_text);
        const qsizetype n = text.size();
        for (qsizetype at = m_at;;) {
            while (at < n && pystr::is_space(text[at]))
                ++at;
            if (at == n)
                return {};
            qsizetype end = at + 1;
            while (end < n && !pystr::is_space(text[end]))
                ++end;
            const QStringView item = text.sliced(at, end - at);
            // Most items are written as they are read.
            if (item == cleaned || cleaned_text(item.toString(), m_tier_re, m_o, m_lang) == cleaned) {
                m_at = end;
                return item;
            }
            at = end;
        }
    }

private:
    const PyRegex &m_tier_re;
    const CountOptions &m_o;
    const QString &m_lang;
    const QString m_text;
    qsizetype m_at; // where the next item is looked for
};

// The tokens of one counted line, without their colons, into `out`. A %mor
// item is split at each of its joins, "~" (a clitic, "pro|it~aux|be&3S") and
// "$" (an elided word and its host, "pro:dem|ce$v:aux|être&PRES&3s"),
// however many it holds. Each part of an English item is read with the
// later tagger's codes as the older ones they replaced; in Morphemes mode a
// pattern reads the part as the tier writes it, its gloss, parentheses and
// dots included. `verbs`: mark the verb tokens.
void counted_tokens(const QString &line, const PyRegex &tier_re, const CountOptions &o, const QString &lang,
                    bool verbs, Tokens &out)
{
    out.clear();
    // A tier continued on further lines is read without the line ends
    // inside it, as the Input tab gives it, so that the cut at its
    // terminator reaches over its continuation lines from a file too (the
    // line end that ends it changes nothing).
    const qsizetype lf = line.indexOf(QLatin1Char('\n'));
    const bool wrapped = lf >= 0 && lf < line.size() - 1;
    const QString unwrapped = wrapped ? chat::unwrapped_line(line) : line;
    QString s = cleaned_text(unwrapped, tier_re, o, lang);
    if (!o.on_mor()) {
        // No category to read on a main line.
        drop_colons(s);
        for (QString &t : s.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            out.append({std::move(t), QString()});
        return;
    }
    QStringList tokens = s.split(QLatin1Char(' '));
    const bool colons = s.contains(QLatin1Char(':'));

    const bool english = lang == QLatin1String("eng");
    // The written words stand for English clitics.
    const bool english_words = english && !o.use_lemmas;
    std::optional<WrittenItems> written_items;
    if (o.pattern && !o.use_lemmas)
        written_items.emplace(unwrapped, tier_re, o, lang);
    out.reserve(tokens.size() + 4);
    // `written`: the part as written where it is not the part as read.
    const auto add = [&](QString &&item, const QStringView *written, bool clitic, bool takes_place) {
        QString as_written;
        if (written_items)
            as_written = written ? written->toString() : item;
        if (english)
            item = chat::older_english_codes(item);
        if (clitic && english_words) {
            if (const QString *word = spoken_form(item)) {
                // A word as spoken, no item to read.
                out.append({*word, std::move(as_written), false, false});
                return;
            }
        }
        // A part that takes no place is never paired with a main-line
        // word, verb or not.
        const bool verb = verbs && takes_place && is_verb(item);
        if (colons)
            drop_colons(item);
        out.append({std::move(item), std::move(as_written), verb, takes_place});
    };
    QList<QStringView> written_parts;
    for (QString &t : tokens) {
        // The parts of the written item, each for the part of the cleaned
        // one at its place, where the clean-up changed the item; where it
        // took a join away too, the cleaned parts stand for themselves.
        bool rewritten = false;
        if (written_items) {
            const QStringView item = written_items->item_of(t);
            if (!item.isNull() && item != t) {
                written_parts.clear();
                chat::for_each_mor_part(item, [&](chat::MorPart part) { written_parts.append(part.text); });
                qsizetype parts = 0;
                chat::for_each_mor_part(t, [&](chat::MorPart) { ++parts; });
                rewritten = written_parts.size() == parts;
            }
        }
        qsizetype k = 0;
        chat::for_each_mor_part(t, [&](chat::MorPart part) {
            const QStringView *written = rewritten ? &written_parts[k] : nullptr;
            ++k;
            // A token without a join is its only part, and the last: it is
            // taken whole.
            if (part.text.size() == t.size())
                add(std::move(t), written, part.clitic(), part.takes_place());
            else
                add(part.text.toString(), written, part.clitic(), part.takes_place());
        });
    }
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
            const qsizetype quote = elision_quote(piece);
            if (quote >= 0) {
                qsizetype start = 0;
                while (piece[start] == u'\'')
                    ++start;
                QString elided = piece.mid(start, quote - start);
                if (std::find(std::begin(SUFFIXED), std::end(SUFFIXED), elided) != std::end(SUFFIXED))
                    elided += QLatin1Char('e');
                out.append(elided);
                // An apostrophe before a blank ("n' ai", "l' eau") leaves
                // no word after it.
                if (quote + 1 < piece.size())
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

namespace {

// The typed pattern, whose searches over one input draw on one budget, which
// grows with the input's length.
struct BoundedPattern {
    BoundedPattern(const QString &pattern, qsizetype length) : regex(pattern), budget(length) {}
    bool contains(const QString &word) const
    {
        const RegexBudget::Scope scope(budget);
        return regex.contains(word);
    }
    PyRegex regex;
    mutable RegexBudget budget;
};

// What a run counts with, the same for every line of an input (of
// `length` characters).
struct Counting {
    Counting(const CountOptions &o_, const QString &lang, const QSet<QString> &listed_, qsizetype length)
        : o(o_), listed(listed_), english(lang == QLatin1String("eng")), lemma_rules(o_.use_lemmas && english),
          // A French word that the main line splits at its elision takes
          // two places there, also when its %mor item is one
          // ("adv|d'accord").
          french_pairing(o_.on_mor() && lang == QLatin1String("fra")),
          pattern_reads_items(o_.on_mor() && !o_.use_lemmas)
    {
        if (o.pattern)
            pattern.emplace(*o.pattern, length);
    }

    const CountOptions &o;
    const QSet<QString> &listed;
    std::optional<BoundedPattern> pattern;
    bool english;
    bool lemma_rules;
    bool french_pairing;
    // In Morphemes mode the pattern is searched in each part of an item as
    // the transcript writes it (the later tagger's codes as they stand, the
    // colons, the gloss, the parentheses and the dots kept); in Lemmas mode
    // in the stem, in Words mode in the word.
    bool pattern_reads_items;
};

// The English lemma rules of a stem in Lemmas mode: the codes go, and a
// derived "-Y" is the main-line word `partner` where there is one, else
// the stem with "y".
QString lemma_stem(const QString &stem, const QString *partner)
{
    QString w = strip_lemma_codes(stem);
    if (w.contains(QLatin1String("-Y")))
        w = partner ? *partner : patterns().derived_y.sub(QStringLiteral("y"), w);
    return w;
}

// The key of a %mor item's word: the English lemma or, in another language,
// the stem up to its features.
QString mor_key(const QString &word, const Counting &c)
{
    return c.english ? english_lemma(after_last_bar(word)) : other_lemma(word);
}

// A token's key, under which it is counted, and its word: the stem in
// English Lemmas mode, else the token as read. The pattern is searched in
// the word, in Morphemes mode in the item as written.
struct Keyed {
    QString key;
    QString word;
};

// A compound is one word, keyed by its parts' keys joined by "+"; each part
// (from `parts` on) is read as an item.
Keyed compound_keyed(const QString &word, qsizetype parts, const Counting &c)
{
    QString stems, keys;
    bool first = true;
    for (const QStringView part : QStringView(word).sliced(parts).tokenize(u'+')) {
        QString stem = part.toString();
        if (c.lemma_rules)
            stem = lemma_stem(stem, nullptr);
        if (!first) {
            stems += QLatin1Char('+');
            keys += QLatin1Char('+');
        }
        first = false;
        keys += mor_key(stem, c);
        stems += stem;
    }
    return {std::move(keys), c.lemma_rules ? std::move(stems) : word};
}

// The key and word of one token (its text stripped: `word`); `partner` is
// the main-line word at its place, if it has one.
Keyed keyed(const Token &token, const QString &word, const QString *partner, const Counting &c)
{
    if (!c.o.on_mor())
        return {token.text, word};
    const qsizetype parts = compound_parts(word);
    if (parts >= 0)
        return compound_keyed(word, parts, c);
    QString w = c.lemma_rules ? lemma_stem(word, partner) : word;
    QString key = mor_key(w, c);
    return {std::move(key), std::move(w)};
}

// Counts the tokens of one line. A token takes its place among the main
// line's words `main` (a clitic none, a French elided word maybe two),
// also when the word list or the pattern leaves it out; a verb paired with
// a main-line word is counted as that word.
void count_tokens(const Tokens &tokens, const QStringList &main, const Counting &c, Counts &result)
{
    qsizetype index = 0;
    for (const Token &token : tokens) {
        const QString word = pystr::strip(token.text);
        // Punctuation is no word, and the main line's words have none: it
        // takes no place in the pairing either.
        if (word.isEmpty() || chat::is_punctuation(word))
            continue;
        const QString *partner = token.takes_place && main.size() > index ? &main[index] : nullptr;
        const Keyed k = keyed(token, word, partner, c);
        if (chat::is_non_word(k.word) || is_dropped_lemma(k.key))
            continue;
        const qsizetype places = !token.takes_place ? 0 : c.french_pairing ? main_places(k.word) : 1;
        index += places;
        if (!c.listed.isEmpty() && !c.listed.contains(k.key))
            continue; // not counted, but it held its place
        if (c.pattern && !c.pattern->contains(c.pattern_reads_items ? pystr::strip(token.written) : k.word))
            continue; // the same
        result.counts.add(token.verb && partner ? *partner : k.key);
        ++result.word_count;
    }
}

} // namespace

Counts freq(const QStringList &lines, const CountOptions &o, const QString &lang, const QSet<QString> &listed)
{
    const PyRegex speaker_re(QStringLiteral(R"(\*)") + o.main_tier);
    const PyRegex tier_re(chat::make_tier_pat(o.main_tier, o.on_mor() ? o.sub_tier : o.main_tier));
    qsizetype length = 0;
    for (const QString &line : lines)
        length += line.size();
    const Counting counting(o, lang, listed, length);
    const bool align_verbs = o.on_mor() && !o.use_lemmas;

    Counts result;
    bool in_tier = false;
    QStringList main;
    Tokens tokens;
    for (const QString &line : lines) {
        const bool main_line = line.startsWith(QLatin1Char('*'));
        const bool speaker = main_line && speaker_re.matches_at_start(line);
        if (speaker) {
            in_tier = true;
            if (o.on_mor())
                main = main_words(line, lang);
        }
        if (in_tier && tier_re.matches_at_start(line)) {
            counted_tokens(line, tier_re, o, lang, align_verbs, tokens);
            count_tokens(tokens, main, counting, result);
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
