#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

// `count` made-up lower-case words of `shortest` to `shortest + spread - 1`
// letters, the same ones for the same `seed`: a word list as a researcher
// pastes it into a pattern.
inline QStringList made_up_words(int count, uint32_t seed, int shortest, int spread)
{
    QStringList list;
    while (list.size() < count) {
        QString w;
        for (int k = 0; k < shortest + int(seed % uint32_t(spread)); ++k) {
            seed = seed * 1664525u + 1013904223u;
            w += QChar(u'a' + (seed >> 16) % 26);
        }
        list << w;
    }
    return list;
}
