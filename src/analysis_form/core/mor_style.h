#pragma once

#include <QString>
#include <QStringView>

// The style of a transcript's %mor tags. English and French corpora are
// tagged in one of two styles: the older one (n|cookie-PL, v|go&PAST,
// pro:sub|I, det:art|the) and the newer one (noun|wheel-Plur,
// aux|be-Fin-Ind-Pres-S3, det|the-Def-Art). A count that reads the features
// of one style sees the items of the other as bare items, so it tells the
// user when a speaker's tags are not in the style it reads. Nothing here
// needs a widget; everything may be used in several runs at once.
namespace chat {

enum class MorStyle {
    none,  // no style: a category both styles write, or no category at all
    older, // n, v, cop, mod, prep, qn, co, conj, and every category with a colon
    newer, // noun, verb, pron, adp, intj, propn, cconj, sconj
};

// The style that a category (the text of an item before its first "|")
// tells: only the categories that one style alone writes tell it; det, adv,
// adj, aux, cm, part and the other shared ones tell nothing.
MorStyle category_style(QStringView category);

// What a count saw of one speaker's %mor tags in one transcript, to tell the
// user when its figures cannot mean what they say. The count calls
// utterance() for each utterance of the speaker that it reads, tier() for
// each %mor tier of those utterances, and piece() for each piece of such a
// tier that it looks at.
class MorTagWatch {
public:
    enum class Note {
        none,
        other_style, // items with a category, none of them of the style read
        no_tier,     // utterances of the speaker, none with a %mor tier
    };

    // `reads` is the style of the tags that the count reads; none for a
    // count that reads every style alike, which is told only a missing tier.
    explicit MorTagWatch(MorStyle reads) : m_reads(reads), m_read(reads == MorStyle::none) {}

    void utterance() { m_utterance = true; }
    void tier() { m_tier = true; }
    // A piece of a %mor text: one item, or several joined by "~" or "$",
    // each of which tells its style (a nonword item, "0det|the", tells
    // nothing). Once an item of the style read has been
    // seen, nothing more is looked at.
    void piece(QStringView piece)
    {
        if (!m_read)
            see(piece);
    }

    Note note() const;

private:
    void see(QStringView piece);

    MorStyle m_reads;
    bool m_read;
    bool m_utterance = false;
    bool m_tier = false;
    bool m_item = false;
};

// The Console line of a note: the transcript's name as the results give it,
// ": " and the words ("a.cha: it has no %mor tier for this speaker"); an
// empty text for Note::none.
QString mor_note_line(const QString &name, MorTagWatch::Note note);

} // namespace chat
