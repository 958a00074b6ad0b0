#pragma once

#include <QStringList>

// The French verb forms (present tense and past participle of fifteen
// irregular verbs) that count as a single morpheme when an utterance is
// measured in morphemes. Lower case, precomposed accents (NFC); compare a
// surface word by exact, case-sensitive equality.
const QStringList &one_morpheme_conjugations();
