#pragma once

// The translation of a pattern written with Python's meanings into the
// engine's syntax, for the regular-expression layer (pyregex.cpp) alone.

#include <QChar>
#include <QString>

#include <vector>

namespace pyregex_translate {

// Character tests that the translation and the rest of the layer share.
inline bool is_ascii_letter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}
inline bool is_ascii_digit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }
inline bool is_oct_digit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '7'; }

// A pattern in the engine's syntax.
struct Translation {
    QString body; // without the newline verb
    // The same pattern with each repeat of one character ("x*", ".+",
    // "[a-z]{2,}", "\\w*?") that the search may go over again made a repeat
    // of a group of that character ("(?:x)*"), which matches the same;
    // empty when the pattern has none. A repeat is gone over again when a
    // repeat before it gives back what it took ("b*" in "a*b*x"), or when
    // it lies in a repeated group. The engine counts a step for each time
    // it takes a repeated group, and none for the characters that a repeat
    // of one character goes over, so in this form a pass's steps tell what
    // the pass costs.
    QString counted;
    // In `counted` a repeat that the search goes over again lies in a
    // look-around or an atomic group that it goes through again, or is
    // possessive: such a repeat goes forward and is not come back to, and
    // only the engine's interpreter counts the times it is taken.
    bool counted_by_interpreter = false;
    // For each character of `body`, the offset of the pattern's character
    // it came from.
    std::vector<qsizetype> origins;
    qsizetype pattern_size = 0;

    // The offset in the pattern of the character at `translated` in `body`
    // (for error positions): -1 before it, the pattern's length after it.
    qsizetype original_offset(qsizetype translated) const
    {
        if (translated < 0)
            return -1;
        if (translated >= qsizetype(origins.size()))
            return pattern_size;
        return origins[size_t(translated)];
    }
};

// Rewrites the pattern into the engine's syntax. Throws RegexError for what
// Python's re refuses where the engine would take it (see the Translator in
// pyregex_translate.cpp); what both refuse is left for the engine to tell.
Translation translate(const QString &pattern);

} // namespace pyregex_translate
