/*
 * Sorts a %mor category into the older or newer tagging style by exact match against short lists
 * of names, and feeds what it finds to MorTagWatch. The watch records whether it has seen any item
 * with a category and whether one of them was in the style it reads; note() turns those flags into
 * a Note, and mor_note_line turns the Note into a Console line.
 */
#include "mor_style.h"

#include "chat_rules.h"
#include "mor_items.h"
#include "pyregex.h"

namespace chat {

MorStyle category_style(QStringView category)
{
    // A colon settles the style before the length is looked at, so "pro:sub" and "v:cop" both give
    // older.
    if (category.contains(u':'))
        return MorStyle::older;
    // Switching on length first keeps each test to the few names of that length; a category of six
    // or more characters tells nothing.
    switch (category.size()) {
    case 1:
        return category == u"n" || category == u"v" ? MorStyle::older : MorStyle::none;
    case 2:
        return category == u"co" || category == u"qn" ? MorStyle::older : MorStyle::none;
    case 3:
        if (category == u"cop" || category == u"mod")
            return MorStyle::older;
        return category == u"adp" ? MorStyle::newer : MorStyle::none;
    case 4:
        if (category == u"prep" || category == u"conj")
            return MorStyle::older;
        return category == u"noun" || category == u"verb" || category == u"pron" || category == u"intj"
                   ? MorStyle::newer
                   : MorStyle::none;
    case 5:
        return category == u"propn" || category == u"cconj" || category == u"sconj" ? MorStyle::newer
                                                                                     : MorStyle::none;
    default:
        return MorStyle::none;
    }
}

void MorTagWatch::see(QStringView piece)
{
    for_each_mor_part(piece, [this](MorPart part) {
        const QStringView item = part.text;
        // An item left out as a nonword ("0det|the", "&-n|uh") tells nothing.
        const qsizetype bar = item.indexOf(u'|');
        // m_read is checked for each part because piece() tests it only once, before the whole
        // piece. A later part of a piece is skipped once an earlier part has matched, and a part
        // without "|" has no category.
        if (m_read || bar < 0 || is_non_word(item))
            return;
        m_item = true;
        // m_item is set even when the style does not match, so a watch that saw only other-style
        // items ends with m_item true and m_read false.
        m_read = category_style(item.first(bar)) == m_reads;
    });
}

MorTagWatch::Note MorTagWatch::note() const
{
    // A missing tier is reported before the style, since utterances without a tier give no items
    // to judge.
    if (m_utterance && !m_tier)
        return Note::no_tier;
    if (m_item && !m_read)
        return Note::other_style;
    return Note::none;
}

QString mor_note_line(const QString &name, MorTagWatch::Note note)
{
    switch (note) {
    case MorTagWatch::Note::other_style:
        return name + QStringLiteral(": its %mor tags are in another style than the one these counts read");
    case MorTagWatch::Note::no_tier:
        return name + QStringLiteral(": it has no %mor tier for this speaker");
    case MorTagWatch::Note::none:
        break;
    }
    // Note::none falls through to a null QString, which isEmpty() reports as empty.
    return QString();
}

} // namespace chat
