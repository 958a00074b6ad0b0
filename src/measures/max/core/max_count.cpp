#include "max_count.h"

#include "chat_rules.h"
#include "mor_items.h"
#include "multi_key_dict.h"
#include "one_morph_fr.h"
#include "pyregex.h"

#include <QHash>
#include <QSet>

namespace maxcount {

namespace {

// The N longest items seen so far. Candidates are offered in input order; when
// the store is full a candidate must be strictly longer than the shortest kept
// length to get in, and it then takes the place of every text of that length.
class TopN {
public:
    TopN(qint64 top, bool dups) : m_top(top), m_dups(dups) {}

    void offer(int length, const QString &text)
    {
        if (!wants(length) || (!m_dups && m_kept.contains(text)))
            return;
        if (m_store.size() == m_top) {
            const int shortest = m_store.data().begin()->first;
            for (const QString &gone : m_store.data().begin()->second)
                forget(gone);
            m_store.remove(shortest);
        }
        keep(length, text);
    }

    // Whether a candidate of this length could get in (the duplicate test
    // aside): when not, the candidate's text is not needed.
    bool wants(int length) const
    {
        const qint64 stored = m_store.size();
        if (m_top >= 1 && stored == m_top)
            return length > m_store.data().begin()->first;
        return stored < m_top;
    }

    Tops result() const { return m_store.data(); }

private:
    void keep(int length, const QString &text)
    {
        m_store.add(length, text);
        if (!m_dups)
            ++m_kept[text];
    }
    void forget(const QString &text)
    {
        if (m_dups)
            return;
        auto it = m_kept.find(text);
        if (it != m_kept.end() && --it.value() == 0)
            m_kept.erase(it);
    }

    MultiKeyDict m_store;
    // How often each text is stored: the duplicate test without a walk
    // through the whole store.
    QHash<QString, int> m_kept;
    qint64 m_top;
    bool m_dups;
};

// Pieces of `text` between the separator characters, empty pieces included
// (as a split at a one-character class gives them).
QStringList split_at(const QString &text, QStringView separators)
{
    QStringList out;
    pystr::for_each_piece(text, separators, [&out](QStringView piece) { out.append(piece.toString()); });
    return out;
}

const QSet<QString> &one_morpheme_set()
{
    static const QSet<QString> set = [] {
        const QStringList &forms = one_morpheme_conjugations();
        return QSet<QString>(forms.begin(), forms.end());
    }();
    return set;
}

// The surface pieces of a cleaned French main line, for the verb rule: split
// at apostrophes, blanks and underscores; empty pieces and pieces that begin
// with a non-word character or a full stop are left out, and so is
// punctuation (its %mor items are not counted either), and the elided j, c,
// d, m are written out.
QStringList french_surface_pieces(const QString &main_line)
{
    QStringList out;
    const QString line = pystr::split(main_line).join(u' ');
    for (QString piece : split_at(line, u"' _")) {
        // An apostrophe before a blank ("n' ai", "l' eau") leaves no piece.
        if (piece.isEmpty() || chat::is_non_word(piece) || piece.startsWith(u'.') || chat::is_punctuation(piece))
            continue;
        if (piece == u"j")
            piece = QStringLiteral("je");
        else if (piece == u"c")
            piece = QStringLiteral("ce");
        else if (piece == u"d")
            piece = QStringLiteral("de");
        else if (piece == u"m")
            piece = QStringLiteral("me");
        out.append(piece);
    }
    return out;
}

// The number of places that a %mor item takes in the French pairing with the
// main line's surface pieces: as many as the main line's split at
// apostrophes and underscores (french_surface_pieces) gives the item's word,
// so that the items after it stay aligned: adv|d'accord takes two (de,
// accord), n|pomme_de_terre three, and the elided pron|j' of
// pron|j'$aux|avoir one (j; nothing is left of the word after its
// apostrophe). The word is the text after the item's first "|", up to its
// first suffix or fusion mark ("-", "&"). An item without "|", or whose word
// gives no piece, takes one.
qsizetype surface_places(QStringView piece)
{
    const qsizetype bar = piece.indexOf(u'|');
    if (bar < 0)
        return 1;
    QStringView word = piece.sliced(bar + 1);
    bool splits = false;
    for (qsizetype i = 0; i < word.size(); ++i) {
        const QChar c = word[i];
        if (c == u'-' || c == u'&') {
            word.truncate(i);
            break;
        }
        splits = splits || c == u'\'' || c == u'_';
    }
    // Most words are one piece.
    if (!splits)
        return 1;
    qsizetype places = 0;
    pystr::for_each_piece(word, u"'_", [&places](QStringView part) {
        if (!part.isEmpty() && !chat::is_non_word(part) && !part.startsWith(u'.') && !chat::is_punctuation(part))
            ++places;
    });
    return places > 0 ? places : 1;
}

bool is_communicator(QStringView piece)
{
    return chat::CO_MORS.contains(piece) || chat::CO_WORDS.contains(piece);
}

} // namespace

Tops max_utt(const QStringList &lines, const QString &lang, const QString &main_tier, bool bywords,
             bool ignore_utts, bool ignore_words, qint64 top, bool dups, qint64 minim, chat::MorTagWatch *watch)
{
    if (bywords)
        watch = nullptr;
    const PyRegex speaker(QStringLiteral("\\*") + main_tier);
    const PyRegex prefix(QStringLiteral("\\*") + main_tier + QStringLiteral(":\\s+"));
    const PyRegex tier_pat(chat::make_tier_pat(main_tier, bywords ? main_tier : QStringLiteral("mor")));
    const bool french = !bywords && lang == u"fra";
    // Pieces of a counted line: words of the main line, or morphemes of the
    // %mor line, the parts of its items (English splits off suffixes at
    // hyphens too).
    const bool english = lang == u"eng";

    TopN tops(top, dups);
    bool in_tier = false;
    // The utterance's main line as read, and cleaned once it is needed.
    QString main_raw;
    QString main_line;
    bool main_cleaned = false;
    auto cleaned_main = [&]() -> const QString & {
        if (!main_cleaned) {
            main_line = chat::normalize_line(prefix.sub(QString(), pystr::strip(main_raw)), lang, false,
                                             chat::Tier::main);
            main_cleaned = true;
        }
        return main_line;
    };
    qint64 mor_count = 0;
    QStringList pseudo_morphs;

    for (const QString &line : lines) {
        const PyText text(line);
        const bool speaker_line = bool(speaker.match(text));
        // The speaker's main line opens an utterance.
        if (speaker_line) {
            mor_count = 0;
            pseudo_morphs.clear();
            if (ignore_utts && chat::has_unint(line)) {
                in_tier = false;
                continue;
            }
            in_tier = true;
            if (watch)
                watch->utterance();
            main_raw = line;
            main_cleaned = false;
            if (french)
                pseudo_morphs = french_surface_pieces(cleaned_main());
        }

        // The counted line: the main line itself, or each %mor line of it.
        if (in_tier && tier_pat.match(text)) {
            if (watch)
                watch->tier();
            mor_count = 0;
            QString rest = tier_pat.sub(QString(), chat::normalize_line(line, lang));
            if (rest.startsWith(u'\t'))
                rest.remove(0, 1);
            qint64 token_count = 0;
            auto count = [&](QStringView raw, bool takes_place) {
                const QStringView piece = pystr::strip(raw);
                if (watch)
                    watch->piece(piece);
                if (piece.isEmpty() || chat::is_non_word(piece) || chat::is_punctuation(piece)
                    || is_communicator(piece) || (ignore_words && chat::is_unint_word(piece)))
                    return;
                bool two = false;
                if (french) {
                    // An item takes the places of the surface pieces of its
                    // word, and a part that takes no place (a clitic after
                    // "~": the main line keeps it in its host's word,
                    // passe-t-il, au) none, so it is paired with no word.
                    const qsizetype places = takes_place ? surface_places(piece) : 0;
                    token_count += places;
                    // A French verb that is no infinitive counts two
                    // morphemes, unless the surface word in its (last) place
                    // is a one-morpheme form.
                    two = places > 0 && piece.startsWith(u"verb") && !piece.contains(u"Inf")
                          && pseudo_morphs.size() >= token_count
                          && !one_morpheme_set().contains(pseudo_morphs.at(token_count - 1));
                }
                mor_count += two ? 2 : 1;
            };
            if (bywords) {
                pystr::for_each_word(rest, [&count](QStringView word) { count(word, true); });
            } else {
                chat::for_each_mor_part(pystr::strip(QStringView(rest)), [&](chat::MorPart part) {
                    if (!english)
                        count(part.text, part.takes_place());
                    else
                        pystr::for_each_piece(part.text, u"-", [&count](QStringView piece) { count(piece, true); });
                });
            }
            if (mor_count >= minim && tops.wants(int(mor_count)))
                tops.offer(int(mor_count), cleaned_main());
        }

        // Another speaker's main line ends the utterance.
        if (line.startsWith(u'*') && !speaker_line) {
            in_tier = false;
            mor_count = 0;
        }
    }
    return tops.result();
}

Tops max_word(const QStringList &lines, const QString &lang, const QString &main_tier, qint64 top,
              bool ignore_words, bool dups)
{
    const PyRegex tier_pat(chat::make_tier_pat(main_tier, main_tier));
    TopN tops(top, dups);
    for (const QString &line : lines) {
        if (!tier_pat.match(line))
            continue;
        const QString cleaned = pystr::strip(chat::normalize_line(line, lang));
        for (const QString &raw : split_at(cleaned, u" ")) {
            const QString piece = pystr::strip(raw);
            // The speaker prefix left by the clean-up goes with the non-words.
            if (chat::is_non_word(piece) || chat::is_punctuation(piece) || is_communicator(piece)
                || (ignore_words && chat::is_unint_word(piece)))
                continue;
            const qsizetype length = chat::code_points(piece);
            if (length == 0)
                continue;
            tops.offer(int(length), piece);
        }
    }
    return tops.result();
}

QString integer_text(const QString &field_text, const QString &blank)
{
    if (!chat::input_value(field_text))
        return blank;
    const QString s = pystr::strip(field_text);
    bool negative = false;
    QString digits;
    for (qsizetype i = 0; i < s.size(); ++i) {
        char32_t cp = s[i].unicode();
        if (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(s[i], s[i + 1]);
            ++i;
        }
        if (cp == U'-')
            negative = true;
        const int d = QChar::digitValue(cp);
        if (d >= 0 && (d != 0 || !digits.isEmpty()))
            digits.append(QChar(u'0' + d));
    }
    if (digits.isEmpty())
        return QStringLiteral("0");
    return negative ? QStringLiteral("-") + digits : digits;
}

void set_top(MaxOptions &opts, const QString &field_text)
{
    opts.top = chat::input_value(field_text).value_or(1);
    opts.top_text = integer_text(field_text);
}

void set_minim(MaxOptions &opts, const QString &field_text)
{
    opts.minim = chat::input_value(field_text).value_or(1);
}

QStringList item_lines(const Tops &tops, const QString &unit)
{
    QStringList out;
    for (const auto &[length, texts] : tops) {
        const QString tail = QStringLiteral("\" (") + QString::number(length) + u' ' + unit + u')';
        for (const QString &text : texts)
            out.append(u'"' + text + tail);
    }
    return out;
}

chat::MorStyle mor_style_read(const QString &lang)
{
    if (lang == u"eng")
        return chat::MorStyle::older;
    if (lang == u"fra")
        return chat::MorStyle::newer;
    return chat::MorStyle::none;
}

QStringList calc_max(const QStringList &lines, const QString &file, const MaxOptions &opts,
                     const QString &lang, chat::MorTagWatch *watch)
{
    QStringList out{file};
    if (opts.utterances) {
        const QString unit = opts.bywords ? QStringLiteral("word") : QStringLiteral("morpheme");
        const Tops tops = max_utt(lines, lang, opts.main_tier, opts.bywords, opts.ignore_utts, opts.ignore_words,
                                  opts.top, opts.dups, opts.minim, watch);
        out.append(QStringLiteral("Top ") + opts.top_text + QStringLiteral(" utterances by ") + unit
                   + QStringLiteral(" count:"));
        out += item_lines(tops, unit + u's');
    } else {
        const Tops tops = max_word(lines, lang, opts.main_tier, opts.top, opts.ignore_words, opts.dups);
        out.append(QStringLiteral("Longest ") + opts.top_text + QStringLiteral(" words by character count:"));
        out += item_lines(tops, QStringLiteral("characters"));
    }
    return out;
}

} // namespace maxcount
