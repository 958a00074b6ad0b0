#include "word_list.h"

#include "chat_rules.h"
#include "mor_items.h"
#include "pyregex.h"
#include "pystr_views.h"

#include <algorithm>
#include <exception>

namespace diversity {

namespace {

// A clitic that stands for a word of its own, known by its tag (the part of
// the item after its "~" or "$"), which begins with `tag`.
struct Contraction {
    QStringView tag;
    QString word;
};

struct Patterns {
    // Inflections removed from an item.
    PyRegex stem_suffixes{QStringLiteral(
        R"(\-PASTP|\-PAST|\-PRESP|\-PL|\-3S|\&PASTP|\&PAST|\&3S|\&1S|\&ZERO|\&PRES|-DIM|&PL)")};
    // Only the regular ones: an irregular form is replaced below.
    PyRegex lemma_suffixes{QStringLiteral(R"(&d(n|v)-Y|\-PASTP|\-PAST|\-PRESP|\-PL|\-3S|\&ZERO)")};
    PyRegex irregular{QStringLiteral(R"(\&PASTP|\&PAST|\&3S|\&1S|\&PRES|&PL|-DIM$)")};
    // In this order: the first that fits gives the word.
    Contraction contractions[8] = {
        {u"cop|be", QStringLiteral("be")},       {u"aux|be", QStringLiteral("be")},
        {u"neg|not", QStringLiteral("not")},     {u"inf|to", QStringLiteral("to")},
        {u"aux|have", QStringLiteral("have")},   {u"pro:obj|us", QStringLiteral("us")},
        {u"mod|will", QStringLiteral("will")},   {u"mod|genmod", QStringLiteral("will")},
    };
    // The derivations and the person mark "&13S", removed in this order.
    PyRegex derivations[5] = {
        PyRegex(QStringLiteral("&dadj-LY")), PyRegex(QStringLiteral("&dn-Y")),   PyRegex(QStringLiteral("&13S")),
        PyRegex(QStringLiteral("&dv-AGT")),  PyRegex(QStringLiteral("&(CP|SP)")),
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

// Everything after the first bar, when something stands before it: the
// item without its part of speech.
QStringView without_part_of_speech(QStringView item)
{
    const qsizetype bar = item.indexOf(u'|');
    return bar > 0 ? item.sliced(bar + 1) : item;
}

// The key of an item without its part of speech; a compound
// ("+n|ice+n|cube") is its parts without theirs, joined by "+" ("ice+cube").
QString key_of(const QString &item)
{
    const QStringView rest = without_part_of_speech(item);
    if (!rest.startsWith(u'+'))
        return rest.toString();
    QString key;
    key.reserve(rest.size());
    pystr::for_each_piece(rest, u"+", [&key](QStringView part) {
        if (part.isEmpty())
            return;
        if (!key.isEmpty())
            key += QLatin1Char('+');
        key += without_part_of_speech(part);
    });
    return key;
}

bool has_codes(const QString &text)
{
    return text.contains(QLatin1Char('&')) || text.contains(QLatin1Char('-'));
}

// The mode's suffixes and the derivations go.
void drop_suffixes(QString &text, Use use)
{
    const Patterns &p = patterns();
    text = (use == Use::lemmas ? p.lemma_suffixes : p.stem_suffixes).sub(QString(), text);
    for (const PyRegex &derivation : p.derivations)
        text = derivation.sub(QString(), text);
}

// The word of a clitic, the part of an item after a "~" or "$": a
// contraction's word, nothing for the possessive, else its stem (in Lemmas
// mode an irregular form keeps its stem too: the clitic has no spoken word
// of its own to stand for it). A verb's subcategory is read as its category:
// "v:cop|be&3S" is the copula's "be".
QString clitic_word(QStringView part, Use use)
{
    const Patterns &p = patterns();
    const QStringView tag = chat::verb_subcategory_read(part);
    for (const Contraction &c : p.contractions)
        if (tag.startsWith(c.tag))
            return c.word;
    if (tag == u"poss|s")
        return QString();
    QString text = part.toString();
    if (has_codes(text)) {
        if (use == Use::lemmas)
            text = p.irregular.sub(QString(), text);
        drop_suffixes(text, use);
    }
    return key_of(text);
}

// The tokens of one %mor item: its first part's stem, paired with the
// spoken word `partner` at the item's place, then one word per clitic
// joined to it by "~" or "$", which take no place of their own.
void take_item(const QString &item, const QString &partner, Use use, QStringList &good)
{
    const Patterns &p = patterns();
    chat::for_each_mor_part(item, [&](chat::MorPart part) {
        if (!part.first()) {
            const QString word = clitic_word(part.text, use);
            if (!word.isEmpty())
                good << word;
            return;
        }
        QString first = part.text.toString();
        if (has_codes(first)) {
            drop_suffixes(first, use);
            if (use == Use::lemmas && p.irregular.contains(first))
                first = partner;
        }
        first = key_of(first);
        if (!first.isEmpty())
            good << first;
    });
}

} // namespace

WordList get_words(const QStringList &lines, const QString &main_tier, Use use, const QString &lang,
                   chat::MorTagWatch *watch)
{
    const Patterns &p = patterns();
    const PyRegex tier_pat(QStringLiteral("\\*") + main_tier + QStringLiteral(":\\s*"));
    const bool words_mode = use == Use::words;
    const PyRegex &sub_tier_pat = words_mode ? tier_pat : p.mor_label;
    const bool use_postcodes = !words_mode;
    const bool english = lang == QLatin1String("eng");
    if (words_mode)
        watch = nullptr;

    WordList result;
    bool in_tier = false;
    QStringList main_words;
    for (const QString &line : lines) {
        if (tier_pat.matches_at_start(line)) {
            in_tier = true;
            if (watch)
                watch->utterance();
            if (!words_mode) {
                const QString rest = sub_tier_pat.sub(QString(), tier_pat.sub(QString(), line));
                main_words = pieces_of(chat::normalize_line(rest, lang, true, chat::Tier::main));
                main_words.removeIf([](const QString &w) { return chat::is_unint_word(w); });
            }
        }

        QString now = line;
        if (in_tier && sub_tier_pat.matches_at_start(line)) {
            QString rest = sub_tier_pat.sub(QString(), tier_pat.sub(QString(), line));
            // A gloss ("co|oui=yes") is no part of its item; the clean-up
            // would glue it to the item once its "=" is gone.
            if (!words_mode) {
                rest = chat::drop_mor_glosses(rest);
                // The later tagger's codes read as the older ones they
                // replaced.
                if (english)
                    rest = chat::older_english_codes(rest);
            }
            if (watch)
                watch->tier();
            now = chat::normalize_line(rest, lang, use_postcodes,
                                       words_mode ? chat::Tier::main : chat::Tier::by_label);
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
                    // The k-th item pairs with the k-th spoken word; the
                    // items beyond the last one are not counted.
                    const qsizetype paired = std::min(pieces.size(), main_words.size());
                    for (qsizetype index = 0; index < paired; ++index) {
                        if (watch)
                            watch->piece(pieces[index]);
                        if (!partner_not_counted(main_words[index]))
                            take_item(pieces[index], main_words[index], use, good);
                    }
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
