#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <span>

// How the counts read the items of a %mor tier: the parts an item is made
// of and how each is joined to the one before it, the later English codes
// read as the ones they replaced, and a verb's subcategory. Every count that
// reads %mor items reads them through these, so they read them alike.
// Nothing here needs a widget; everything may be used in several runs at
// once.
namespace chat {

// ---- The parts of an item --------------------------------------------------

// What joins a part of a %mor text to the part before it.
enum class MorJoin {
    none,    // nothing: the first part of an item (after a blank, or the text's start)
    clitic,  // "~": a clitic of its host (pro|it~v|be&3S, "it's"), which the
             // main line keeps in its host's word
    elision, // "$": an elided French word and its host
             // (pro:dem|ce$v:aux|être&PRES&3s, "c'est"), a word of its own
};

struct MorPart {
    QStringView text;
    MorJoin join = MorJoin::none;

    bool first() const { return join == MorJoin::none; }
    bool clitic() const { return join == MorJoin::clitic; }
    // Where a %mor item is paired with a main-line word by position, every
    // part takes its word's place but a clitic, which takes none.
    bool takes_place() const { return join != MorJoin::clitic; }
};

// The characters between two parts of a %mor text: the blank between two
// items, and the joins "~" and "$" inside one.
inline bool is_part_break(QChar c)
{
    return c == u' ' || c == u'~' || c == u'$';
}

// A character that ends a part of an item where the text may hold any
// white space (a joined line's line feeds): white space, "~" or "$".
bool ends_mor_part(QChar c);

// Calls f(MorPart) for each part of a %mor text, split at every blank, "~"
// and "$", in order; empty parts included ("" gives one empty part, "a~"
// gives "a" and an empty clitic).
template <class F>
void for_each_mor_part(QStringView text, F &&f)
{
    qsizetype from = 0;
    MorJoin join = MorJoin::none;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!is_part_break(c))
            continue;
        f(MorPart{text.sliced(from, i - from), join});
        join = c == u'~' ? MorJoin::clitic : c == u'$' ? MorJoin::elision : MorJoin::none;
        from = i + 1;
    }
    f(MorPart{text.sliced(from), join});
}

// Some part of a %mor text begins with `head` ("poss|" in
// "n:prop|Mommy~poss|s", not in "det:poss|my").
bool has_part_beginning(QStringView text, QStringView head);

// The parts of a %mor text (for_each_mor_part), as texts.
QStringList split_mor_items(QStringView text);

// ---- The two generations of English codes ----------------------------------

// A code of the later English tagger and the older code it replaced. A
// feature ("-PROG") is replaced where it stands whole, before any other
// mark; an item ("det|the") where it is a whole part; a category
// ("v:cop|") at the start of a part. A later code is ASCII.
struct CodePair {
    enum class Kind { feature, item, category };
    QStringView later;
    QStringView older;
    Kind kind;
};

// The pairs: -PROG for -PRESP, -PERF for -PASTP, &PERF for &PASTP, det|a
// and det|the for det:art|a and det:art|the, v:cop| for cop|,
// pro:poss:det| for det:poss|. The scan below knows the codes from this
// table alone: a pair added here is read by every count.
std::span<const CodePair> later_english_codes();

// An English %mor text with every later code written as the older code it
// replaced, so that a count of the older codes counts both generations
// alike: "det|the n|dog aux|be&3S part|run-PROG" reads as "det:art|the
// n|dog aux|be&3S part|run-PRESP". A text without a later code comes back
// as it is, without a copy.
QString older_english_codes(const QString &text);

// ---- A verb's subcategory --------------------------------------------------

// A part whose category is a verb with a subcategory, read as its
// subcategory: "v:cop|be&3S" as "cop|be&3S", "verb:aux|have" as
// "aux|have"; any other part as it is.
QStringView verb_subcategory_read(QStringView part);

} // namespace chat
