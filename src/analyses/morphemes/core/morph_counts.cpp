#include "morph_counts.h"

#include "chat_rules.h"
#include "mor_items.h"
#include "pyregex.h"

#include <algorithm>

namespace brown {

const QString ENG_HEADER = QStringLiteral(
    "File,PRESP,prep:in,prep:on,PL,irr_PAST,poss,un_cop,det:art,PAST,3S,irr_3S,un_aux,con_cop,con_aux");
const QString FRA_HEADER =
    QStringLiteral("File,art:le,art:un,agr,pl,prep:de,prep:a,sub:cl,pron:y,pron:en,futp,neg");

namespace {

// Places of the English counts.
enum Eng {
    presp, prep_in, prep_on, eng_pl, irr_past, poss, un_cop, art, reg_past, third_sg, third_irr, un_aux,
    con_cop, con_aux
};
// Places of the French counts.
enum Fra { art_le, art_un, agree, fra_pl, prep_de, prep_a, subj_cl, pron_y, pron_en, fut_p, neg };

// The tests below search for fixed texts; each says which pattern it stands
// for. The tokens come from a cleaned line, which holds no line feed, so a
// ".*" between two texts is any text in between and "$" is the token's end.

// Drops the first "@" of a joined line and everything after it: the pattern
// "@.*" over the line as the Input tab gives it, with no line end inside it
// to stop the cut, so a continuation line after the "@" goes too whichever
// source the line came from.
QString cut_at_sign(const QString &text)
{
    const qsizetype at = text.indexOf(QLatin1Char('@'));
    return at < 0 ? text : text.first(at);
}

// A token that no test looks at: empty, a nonword, punctuation, an
// unintelligible marker, "?" or "!".
bool is_skipped(const QString &token)
{
    return token.isEmpty() || chat::is_non_word(token) || chat::is_punctuation(token) || chat::is_unint_word(token)
        || token == QLatin1String("?") || token == QLatin1String("!");
}

// Walks the lines and hands the cleaned text of each counted %mor line of
// the speaker to `count`.
template <class Count>
void walk(const QStringList &lines, const QString &main_tier, const QString &lang, chat::MorTagWatch *watch,
          Count count)
{
    const PyRegex speaker_re(QStringLiteral("\\*") + main_tier);
    static const PyRegex tier_re(QStringLiteral("%mor:\\s+"));
    bool in_tier = false;
    for (const QString &line : lines) {
        if (speaker_re.matches_at_start(line)) {
            in_tier = true;
            if (watch)
                watch->utterance();
        }
        if (in_tier) {
            if (const PyMatch m = tier_re.match(line)) {
                if (watch)
                    watch->tier();
                const QString cleaned = chat::normalize_line(cut_at_sign(line.mid(m.end())), lang);
                count(cleaned);
                // The cleaned text stands for the line in the speaker test.
                if (cleaned.startsWith(QLatin1Char('*')) && !speaker_re.matches_at_start(cleaned))
                    in_tier = false;
                continue;
            }
        }
        if (line.startsWith(QLatin1Char('*')) && !speaker_re.matches_at_start(line))
            in_tier = false;
    }
}

// The pieces of a text split at every blank (and, with `items`, at both
// marks that join two %mor items, "~" and "$"), empty ones kept: "" gives
// one empty piece.
QStringList split_pieces(const QString &text, bool items)
{
    if (items)
        return chat::split_mor_items(text);
    return text.split(QLatin1Char(' '));
}

// The possessive morpheme: the suffix "-POSS" (adj|Eve&dn-POSS,
// n|cookie-PL-POSS) or a part of the category "poss" (n:prop|Mommy~poss|s,
// poss|s); not the possessive determiners and pronouns (det:poss|my,
// pro:poss|mine, pro:poss:det|your).
bool is_possessive(const QString &t)
{
    if (t.contains(u"-POSS"))
        return true;
    return chat::has_part_beginning(t, u"poss|");
}

void count_eng_token(const QString &t, EngCounts &c)
{
    if (t.contains(u"-PRESP"))
        ++c[presp];
    if (t == u"prep|on")
        ++c[prep_on];
    if (t == u"prep|in")
        ++c[prep_in];
    if (t.contains(u"-PL"))
        ++c[eng_pl];
    if (t.contains(u"&PAST"))
        ++c[irr_past];
    if (is_possessive(t))
        ++c[poss];
    if (t.contains(u"~cop|be"))
        ++c[con_cop];
    else if (t.contains(u"cop|be"))
        ++c[un_cop];
    if (t.endsWith(u"art|a") || t.endsWith(u"art|the")) // "art\|(a|the)$"
        ++c[art];
    if (t.contains(u"-PAST"))
        ++c[reg_past];
    if (t.contains(u"-3S"))
        ++c[third_sg];
    if (t.contains(u"have&3S") || t.contains(u"do&3S"))
        ++c[third_irr];
    if (t.contains(u"~aux|be&3S"))
        ++c[con_aux];
    else if (t.contains(u"aux|be&3S"))
        ++c[un_aux];
}

// `text` begins with `head` and holds `tail` somewhere after it: the pattern
// head + ".*" + tail matched at the start.
bool head_then(QStringView text, QStringView head, QStringView tail)
{
    return text.startsWith(head) && text.indexOf(tail, head.size()) >= 0;
}

void count_fra_token(const QString &t, const QStringList &pieces, qsizetype index, FraCounts &c)
{
    if (t.startsWith(u"noun") && index > 0) {
        const QStringView before = pieces[index - 1];
        const bool plur = t.contains(u"Plur");
        if (head_then(before, u"det|le", u"Masc") && t.contains(u"Masc") && !plur)
            ++c[agree];
        else if (head_then(before, u"det|le", u"Fem") && t.contains(u"Fem") && !plur)
            ++c[agree];
        else if (head_then(before, u"det|le", u"Plur") && plur)
            ++c[fra_pl];
    }
    if (t == u"adp|de")
        ++c[prep_de];
    if (t == u"adp|\u00e0")
        ++c[prep_a];
    if (t.startsWith(u"det|le"))
        ++c[art_le];
    if (t.startsWith(u"det|un"))
        ++c[art_un];
    if (head_then(t, u"pron|", u"Prs-Nom"))
        ++c[subj_cl];
    if (t.startsWith(u"pron|y"))
        ++c[pron_y];
    if (t.startsWith(u"pron|en"))
        ++c[pron_en];
    if (head_then(t, u"verb|aller", u"Fin")) {
        const qsizetype last = std::min(index + 3, pieces.size() - 1);
        for (qsizetype k = index + 1; k <= last; ++k) {
            if (head_then(pieces[k], u"verb|", u"Inf")) {
                ++c[fut_p];
                break;
            }
        }
    }
    if (index < pieces.size() - 1 && t == u"adv|pas" && pieces[index + 1].startsWith(u"verb"))
        ++c[neg];
}

} // namespace

EngCounts morphs_eng(const QStringList &lines, const QString &main_tier, const QString &lang,
                     chat::MorTagWatch *watch)
{
    EngCounts counts{};
    walk(lines, main_tier, lang, watch, [&](const QString &cleaned) {
        // The later tagger's codes count as the older ones they replaced.
        for (const QString &piece : split_pieces(chat::older_english_codes(cleaned), false)) {
            const QString token = pystr::strip(piece);
            if (watch)
                watch->piece(token);
            if (is_skipped(token))
                continue;
            count_eng_token(token, counts);
        }
    });
    return counts;
}

FraCounts morphs_fra(const QStringList &lines, const QString &main_tier, const QString &lang,
                     chat::MorTagWatch *watch)
{
    FraCounts counts{};
    walk(lines, main_tier, lang, watch, [&](const QString &cleaned) {
        const QStringList pieces = split_pieces(cleaned, true);
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            const QString token = pystr::strip(pieces[i]);
            if (watch)
                watch->piece(token);
            if (is_skipped(token))
                continue;
            count_fra_token(token, pieces, i, counts);
        }
    });
    return counts;
}

chat::MorStyle style_read(Table table)
{
    switch (table) {
    case Table::eng:
        return chat::MorStyle::older;
    case Table::fra:
        return chat::MorStyle::newer;
    case Table::none:
        break;
    }
    return chat::MorStyle::none;
}

const std::array<Column, 14> &eng_columns()
{
    static const std::array<Column, 14> columns = {{
        {QStringLiteral("PRESP"), QStringLiteral("pro:sub|he aux|be&PRES part|run-PRESP")},
        {QStringLiteral("prep:in"), QStringLiteral("prep|in")},
        {QStringLiteral("prep:on"), QStringLiteral("prep|on")},
        {QStringLiteral("PL"), QStringLiteral("n|dog-PL")},
        {QStringLiteral("irr_PAST"), QStringLiteral("v|go&PAST")},
        {QStringLiteral("poss"), QStringLiteral("n:prop|Mommy~poss|s")},
        {QStringLiteral("un_cop"), QStringLiteral("cop|be&3S")},
        {QStringLiteral("det:art"), QStringLiteral("det:art|the")},
        {QStringLiteral("PAST"), QStringLiteral("v|walk-PAST")},
        {QStringLiteral("3S"), QStringLiteral("v|want-3S")},
        {QStringLiteral("irr_3S"), QStringLiteral("v|have&3S")},
        {QStringLiteral("un_aux"), QStringLiteral("pro:sub|he aux|be&3S")},
        {QStringLiteral("con_cop"), QStringLiteral("pro:sub|he~cop|be&3S")},
        {QStringLiteral("con_aux"), QStringLiteral("pro:sub|he~aux|be&3S")},
    }};
    return columns;
}

const std::array<Column, 11> &fra_columns()
{
    static const std::array<Column, 11> columns = {{
        {QStringLiteral("art:le"), QStringLiteral("det|le-Def-Masc-Sing noun|chat-Masc-Sing")},
        {QStringLiteral("art:un"), QStringLiteral("det|un-Ind-Masc-Sing noun|chien-Masc-Sing")},
        {QStringLiteral("agr"), QStringLiteral("det|le-Def-Masc-Sing noun|chat-Masc-Sing")},
        {QStringLiteral("pl"), QStringLiteral("det|le-Def-Plur noun|chat-Masc-Plur")},
        {QStringLiteral("prep:de"), QStringLiteral("adp|de")},
        {QStringLiteral("prep:a"), QStringLiteral("adp|\u00e0")},
        {QStringLiteral("sub:cl"), QStringLiteral("pron|je-Prs-Nom")},
        {QStringLiteral("pron:y"), QStringLiteral("pron|y")},
        {QStringLiteral("pron:en"), QStringLiteral("pron|en")},
        {QStringLiteral("futp"), QStringLiteral("verb|aller-Fin verb|manger-Inf")},
        {QStringLiteral("neg"), QStringLiteral("adv|pas verb|manger-Inf")},
    }};
    return columns;
}

QString row_name(const QString &file)
{
    return file.mid(file.lastIndexOf(QLatin1Char('/')) + 1);
}

QString row_label(const QString &file)
{
    return csv_field(row_name(file));
}

QString csv_field(const QString &text)
{
    bool quote = false;
    for (const QChar ch : text) {
        if (ch == QLatin1Char(',') || ch == QLatin1Char('"') || ch == QLatin1Char('\n')
            || ch == QLatin1Char('\r')) {
            quote = true;
            break;
        }
    }
    if (!quote)
        return text;
    QString inner = text;
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

QString unsupported_line(const QString &file, const QString &lang)
{
    return row_label(file) + QStringLiteral(": Morphemes: unsupported language - ") + lang;
}

Table table_of(const QString &lang)
{
    if (lang == QLatin1String("eng"))
        return Table::eng;
    if (lang == QLatin1String("fra"))
        return Table::fra;
    return Table::none;
}

} // namespace brown
