#pragma once

// The white-space rules of pystr on string views: strip and split without
// copying. Part of pyregex.h, which includes it after pystr::is_space:
// include pyregex.h, not this file.
#include <QStringView>

namespace pystr {

// strip() as a view into the text.
inline QStringView strip(QStringView text)
{
    qsizetype b = 0;
    qsizetype e = text.size();
    while (b < e && is_space(text[b]))
        ++b;
    while (e > b && is_space(text[e - 1]))
        --e;
    return text.sliced(b, e - b);
}
// Calls f(QStringView) with each word of split(text), without copying it.
template <typename F>
void for_each_word(QStringView text, F f)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        while (i < n && is_space(text[i]))
            ++i;
        const qsizetype from = i;
        while (i < n && !is_space(text[i]))
            ++i;
        if (i > from)
            f(text.sliced(from, i - from));
    }
}
// Calls f(QStringView) with each piece of the text between the characters of
// `separators`, empty pieces included, as a split at a one-character class
// gives them.
template <typename F>
void for_each_piece(QStringView text, QStringView separators, F f)
{
    qsizetype from = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (separators.contains(text[i])) {
            f(text.sliced(from, i - from));
            from = i + 1;
        }
    }
    f(text.sliced(from));
}

} // namespace pystr
