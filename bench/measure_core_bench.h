#pragma once

// The counting of a measure over transcripts already read into memory, with
// today's layer and with the reference layer (regex_reference.h), on one
// thread or several at once (each thread counts its share of the
// transcripts). The first thread checks once that both layers give the same
// result lines for every transcript.
#include "bench_support.h"
#include "chat_rules.h"
#include "measure_runs.h"
#include "regex_reference.h"
#include "text_file.h"

#include <map>
#include <mutex>

namespace bench {

struct LoadedText {
    QString file;
    QStringList lines;
    QString lang;
    qint64 bytes = 0;
};

inline const QList<LoadedText> &loaded(Corpus &corp)
{
    static std::map<const Corpus *, QList<LoadedText>> cache;
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    QList<LoadedText> &texts = cache[&corp];
    if (texts.isEmpty()) {
        for (const QString &path : corp.files.values()) {
            LoadedText t;
            t.file = path;
            t.lines = chat::file_lines(textfile::read_text(t.file));
            t.lang = chat::language_code(t.lines).value_or(QStringLiteral("eng"));
            t.bytes = QFileInfo(t.file).size();
            texts.append(t);
        }
    }
    return texts;
}

inline void core_run(benchmark::State &state, Corpus &corp, int run, bool reference)
{
    const QList<LoadedText> &texts = loaded(corp);
    if (state.thread_index() == 0) {
        static std::map<std::pair<const Corpus *, int>, bool> same;
        auto [it, fresh] = same.try_emplace({&corp, run}, true);
        if (fresh)
            for (const LoadedText &t : texts)
                if (measure_runs::measure(run, t.lines, t.file, t.lang)
                    != regex_reference::measure(run, t.lines, t.file, t.lang))
                    it->second = false;
        if (!it->second)
            state.SkipWithError("the two layers give different results");
    }
    qint64 bytes = 0;
    for (auto _ : state) {
        for (qsizetype i = state.thread_index(); i < texts.size(); i += state.threads()) {
            const LoadedText &t = texts[i];
            benchmark::DoNotOptimize(reference ? regex_reference::measure(run, t.lines, t.file, t.lang)
                                               : measure_runs::measure(run, t.lines, t.file, t.lang));
            bytes += t.bytes;
        }
    }
    state.SetBytesProcessed(bytes);
    state.SetLabel(std::string(measure_runs::run_name(run)) + (reference ? ", reference" : ", new"));
}

// Registers the core runs first..last, new and reference, on 1 and 8 threads.
inline void register_core_runs(Corpus &(*corpus)(), int first, int last)
{
    for (int run = first; run <= last; ++run)
        for (int threads : {1, 8})
            for (bool reference : {false, true})
                benchmark::RegisterBenchmark(
                    (std::string("BM_core/") + std::to_string(run) + (reference ? "/reference" : "/new")).c_str(),
                    [=](benchmark::State &s) { core_run(s, corpus(), run, reference); })
                    ->Unit(benchmark::kMillisecond)
                    ->Threads(threads)
                    ->UseRealTime()
                    ->Iterations(2);
}

} // namespace bench
