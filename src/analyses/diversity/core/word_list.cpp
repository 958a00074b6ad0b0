#include "word_list.h"

#include "chat_rules.h"
#include "pyregex.h"

#include <exception>

namespace diversity {

namespace {

// A contraction on the %mor tier: when the item contains `test`, every match
// of `remove` goes and `word` is a token of its own after the item.
struct Contraction {
    PyRegex test;
    PyRegex remove;
    QString word;
};

struct Patterns {
    // Inflections removed from an item.
    PyRegex stem_suffixes{QStringLiteral(
        R"(\-PASTP|\-PAST|\-PRESP|\-PL|\-3S|\&PASTP|\&PAST|\&3S|\&ZERO|\&PRES|-DIM|&PL)")};
    // Only the regular ones: an irregular form is replaced below.
    PyRegex lemma_suffixes{QStringLiteral(R"(&d(n|v)-Y|\-PASTP|\-PAST|\-PRESP|\-PL|\-3S|\&ZERO)")};
    PyRegex irregular{QStringLiteral(R"(\&PASTP|\&PAST|\&3S|\&PRES|&PL|-DIM$)")};
    Contraction contractions[7] = {
        {PyRegex(QStringLiteral(R"(~cop\|be|~aux\|be)")), PyRegex(QStringLiteral(R"((~cop\|be|~aux\|be).*)")),
         QStringLiteral("be")},
        {PyRegex(QStringLiteral(R"(~neg\|not)")), PyRegex(QStringLiteral(R"(~neg\|not)")), QStringLiteral("not")},
        {PyRegex(QStringLiteral(R"(\~inf\|to)")), PyRegex(QStringLiteral(R"(\~inf\|to)")), QStringLiteral("to")},
        {PyRegex(QStringLiteral(R"(~aux\|have)")), PyRegex(QStringLiteral(R"(~aux\|have)")),
         QStringLiteral("have")},
        {PyRegex(QStringLiteral(R"(\~pro:obj\|us)")), PyRegex(QStringLiteral(R"(\~pro:obj\|us)")),
         QStringLiteral("us")},
        {PyRegex(QStringLiteral(R"(~mod\|will)")), PyRegex(QStringLiteral(R"(~mod\|will(&COND)?)")),
         QStringLiteral("will")},
        {PyRegex(QStringLiteral(R"(~mod\|genmod)")), PyRegex(QStringLiteral(R"(~mod\|genmod)")),
         QStringLiteral("will")},
    };
    // Derivations and the possessive clitic, removed in this order.
    PyRegex tails[6] = {
        PyRegex(QStringLiteral("&dadj-LY")), PyRegex(QStringLiteral("&dn-Y")),
        PyRegex(QStringLiteral("&13S")),     PyRegex(QStringLiteral("&dv-AGT")),
        PyRegex(QStringLiteral("&(CP|SP)")), PyRegex(QStringLiteral(R"(~poss\|s)")),
    };
    PyRegex mor_label{QStringLiteral(R"(%mor:\s*)")};
};

const Patterns &patterns()
{
    static const Patterns p;
    return p;
}

// Main-line partners whose %mor item is not counted.
bool partner_not_counted(const QString &word)
{
    static const QStringList words = {QStringLiteral("xxx"), QStringLiteral("yyy"), QStringLiteral("www"),
                                      QStringLiteral(","),   QStringLiteral("mm"),  QStringLiteral("hm")};
    return words.contains(word);
}

// The pieces of a cleaned line, without those that begin like a non-word
// and without punctuation: a main line and its %mor line drop it alike, so
// the pairing by position stays aligned ("," with "cm|cm").
QStringList pieces_of(const QString &cleaned)
{
    QStringList pieces = pystr::split(cleaned);
    pieces.removeIf([](const QString &p) { return chat::is_non_word(p) || chat::is_punctuation(p); });
    return pieces;
}

// Everything up to and including the first bar, when something stands
// before it: the part of speech.
QString without_part_of_speech(const QString &item)
{
    const qsizetype bar = item.indexOf(QLatin1Char('|'));
    return bar > 0 ? item.mid(bar + 1) : item;
}

// The stem of one %mor item and the words its contractions add; `partners`
// is the main line's spoken words, `index` the item's position.
void take_item(QString item, qsizetype index, const QStringList &partners, Use use, QStringList &good)
{
    const Patterns &p = patterns();
    QStringList extra;
    // Every pattern below needs one of these characters.
    const bool marked = item.contains(QLatin1Char('&')) || item.contains(QLatin1Char('-'))
        || item.contains(QLatin1Char('~'));
    if (marked) {
        item = (use == Use::lemmas ? p.lemma_suffixes : p.stem_suffixes).sub(QString(), item);
        for (const Contraction &c : p.contractions) {
            if (c.test.contains(item)) {
                item = c.remove.sub(QString(), item);
                extra << c.word;
            }
        }
        for (const PyRegex &tail : p.tails)
            item = tail.sub(QString(), item);
        if (use == Use::lemmas && index < partners.size() && p.irregular.contains(item))
            item = partners[index];
    }
    if (index >= partners.size() || partner_not_counted(partners[index]))
        return;
    item = without_part_of_speech(item);
    if (!item.isEmpty())
        good << item;
    good << extra;
}

} // namespace

WordList get_words(const QStringList &lines, const QString &main_tier, Use use, const QString &lang)
{
    const Patterns &p = patterns();
    const PyRegex tier_pat(QStringLiteral("\\*") + main_tier + QStringLiteral(":\\s*"));
    const bool words_mode = use == Use::words;
    const PyRegex &sub_tier_pat = words_mode ? tier_pat : p.mor_label;
    const bool use_postcodes = !words_mode;

    WordList result;
    bool in_tier = false;
    QStringList main_words;
    for (const QString &line : lines) {
        if (tier_pat.matches_at_start(line)) {
            in_tier = true;
            if (!words_mode) {
                const QString rest = sub_tier_pat.sub(QString(), tier_pat.sub(QString(), line));
                main_words = pieces_of(chat::normalize_line(rest, lang, true));
                main_words.removeIf([](const QString &w) { return chat::is_unint_word(w); });
            }
        }

        QString now = line;
        if (in_tier && sub_tier_pat.matches_at_start(line)) {
            now = chat::normalize_line(sub_tier_pat.sub(QString(), tier_pat.sub(QString(), line)), lang,
                                       use_postcodes);
            const QStringList pieces = pieces_of(now);
            QStringList good;
            if (words_mode) {
                for (const QString &piece : pieces) {
                    if (chat::is_unint_word(piece) || piece == QLatin1String("?") || piece == QLatin1String("!"))
                        continue;
                    good << piece;
                }
            } else {
                try {
                    for (qsizetype index = 0; index < pieces.size(); ++index)
                        take_item(pieces[index], index, main_words, use, good);
                } catch (const std::exception &e) {
                    // The items taken so far stay; the next line is read.
                    result.errors << QString::fromUtf8(e.what());
                }
            }
            result.tokens << good;
            if (!good.isEmpty()) {
                QString echo;
                for (const QString &token : good)
                    echo += token + QLatin1Char(' ');
                result.echoes << echo;
            }
        }

        // Another speaker's main line ends the block.
        if (now.startsWith(QLatin1Char('*')) && !tier_pat.matches_at_start(now))
            in_tier = false;
    }
    return result;
}

} // namespace diversity
