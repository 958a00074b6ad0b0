#include "pyregex.h"
#include "pyregex_translate.h"

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <iterator>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

namespace {

using pyregex_translate::is_ascii_digit;
using pyregex_translate::is_ascii_letter;
using pyregex_translate::is_oct_digit;

// The engine is told that only a line feed ends a line, so that "." matches a
// carriage return and "$" looks at a final line feed only.
const QString NEWLINE_VERB = QStringLiteral("(*LF)");

// A pattern's leading plain characters: the text that every match starting
// at a given offset begins with. Empty when the pattern starts otherwise or
// has a top-level alternative; *whole is set when the pattern is nothing but
// these characters.
QString literal_prefix(const QString &p, bool *whole)
{
    *whole = false;
    QString prefix;
    const qsizetype n = p.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = p[i];
        QChar lit;
        qsizetype len = 1;
        if (c == u'\\') {
            if (i + 1 >= n)
                break;
            const QChar e = p[i + 1];
            if (e.unicode() >= 0x80 || is_ascii_letter(e) || is_ascii_digit(e))
                break;
            lit = e;
            len = 2;
        } else if (QStringView(u".^$*+?{}[]()|").contains(c) || c.isSurrogate()
                   || c.unicode() == QChar::ReplacementCharacter) {
            break;
        } else {
            lit = c;
        }
        const qsizetype next = i + len;
        // A repeated character is not a fixed part of the match.
        if (next < n && QStringView(u"*+?{").contains(p[next]))
            break;
        prefix += lit;
        i = next;
    }
    if (prefix.isEmpty())
        return prefix;
    // An alternative outside every group would not begin with the prefix.
    int depth = 0;
    for (qsizetype k = i; k < n; ++k) {
        const QChar c = p[k];
        if (c == u'\\') {
            ++k;
        } else if (c == u'[') {
            ++k;
            if (k < n && p[k] == u'^')
                ++k;
            if (k < n && p[k] == u']')
                ++k;
            while (k < n && p[k] != u']') {
                if (p[k] == u'\\')
                    ++k;
                ++k;
            }
        } else if (c == u'(' && p.mid(k, 3) == QLatin1String("(?#")) {
            const qsizetype end = p.indexOf(u')', k);
            k = end < 0 ? n : end;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            --depth;
        } else if (c == u'|' && depth <= 0) {
            return QString();
        }
    }
    *whole = i == n;
    return prefix;
}

// ---- The engine ----------------------------------------------------------------

// Limits of one engine call. The match limit bounds the backtracking steps:
// a floor, and more for a long text (a search through a whole document takes
// a few steps per character). The program's patterns and ordinary typed ones
// stay far below it; a pattern that backtracks exponentially reaches it in a
// fraction of a second. The depth and heap limits bound the interpreter (used
// where no JIT code exists), the JIT stack the compiled code.
constexpr uint32_t MATCH_LIMIT_FLOOR = 10'000'000;
constexpr uint32_t MATCH_STEPS_PER_UNIT = 100;
constexpr uint32_t DEPTH_LIMIT = 10'000'000;
constexpr uint32_t HEAP_LIMIT_KIB = 512 * 1024;
constexpr size_t JIT_STACK_START = 32 * 1024;
constexpr size_t JIT_STACK_MAX = 16 * 1024 * 1024;

uint32_t match_limit(size_t length)
{
    const uint64_t scaled = uint64_t(length) * MATCH_STEPS_PER_UNIT;
    return uint32_t(std::clamp<uint64_t>(scaled, MATCH_LIMIT_FLOOR, UINT32_MAX));
}

// What one thread matches with: one match-data block (grown to the largest
// pattern seen), one match context with the limits, one JIT stack.
class ThreadEngine {
public:
    ThreadEngine() = default;
    ThreadEngine(const ThreadEngine &) = delete;
    ThreadEngine &operator=(const ThreadEngine &) = delete;
    ~ThreadEngine()
    {
        pcre2_match_data_free(m_data);
        pcre2_match_context_free(m_context);
        pcre2_jit_stack_free(m_stack);
    }

    pcre2_match_data *data(uint32_t pairs)
    {
        if (pairs > m_pairs) {
            pcre2_match_data_free(m_data);
            m_pairs = std::max<uint32_t>(pairs, 16);
            m_data = pcre2_match_data_create(m_pairs, nullptr);
            if (!m_data) {
                m_pairs = 0;
                throw std::bad_alloc();
            }
            m_ovector = pcre2_get_ovector_pointer(m_data);
        }
        return m_data;
    }
    // The offsets of the last call's match.
    const size_t *ovector() const { return m_ovector; }

    // The match context with this match limit and offset limit (PCRE2_UNSET:
    // none).
    pcre2_match_context *context(uint32_t limit, size_t offset_limit = PCRE2_UNSET)
    {
        if (!m_context) {
            m_context = pcre2_match_context_create(nullptr);
            if (!m_context)
                throw std::bad_alloc();
            pcre2_set_depth_limit(m_context, DEPTH_LIMIT);
            pcre2_set_heap_limit(m_context, HEAP_LIMIT_KIB);
            m_stack = pcre2_jit_stack_create(JIT_STACK_START, JIT_STACK_MAX, nullptr);
            // Without a stack of its own the JIT code uses a small one.
            if (m_stack)
                pcre2_jit_stack_assign(m_context, nullptr, m_stack);
        }
        if (limit != m_limit) {
            pcre2_set_match_limit(m_context, limit);
            m_limit = limit;
        }
        if (offset_limit != m_offset_limit) {
            pcre2_set_offset_limit(m_context, offset_limit);
            m_offset_limit = offset_limit;
        }
        return m_context;
    }

private:
    pcre2_match_data *m_data = nullptr;
    const size_t *m_ovector = nullptr;
    uint32_t m_pairs = 0;
    pcre2_match_context *m_context = nullptr;
    pcre2_jit_stack *m_stack = nullptr;
    uint32_t m_limit = 0;
    size_t m_offset_limit = PCRE2_UNSET;

public:
    // The budget of the thread's innermost RegexBudget::Scope, if any (kept
    // here, so that a call looks up one thread-local object).
    RegexBudget *budget = nullptr;
};

thread_local ThreadEngine t_engine;

QString engine_message(int code)
{
    PCRE2_UCHAR buffer[256];
    const int n = pcre2_get_error_message(code, buffer, std::size(buffer));
    if (n < 0)
        return QStringLiteral("engine error %1").arg(code);
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(buffer), n);
}

// Why a pattern does not compile. Python's re compiles a pattern however
// large; the engine has limits of its own (the size of its compiled code,
// the depth of its groups, the bounds of a repeat), which say so.
QString compile_message(int code)
{
    switch (code) {
    case PCRE2_ERROR_QUANTIFIER_TOO_BIG:
    case PCRE2_ERROR_PARENTHESES_NEST_TOO_DEEP:
    case PCRE2_ERROR_PATTERN_TOO_LARGE:
    case PCRE2_ERROR_HEAP_FAILED:
    case PCRE2_ERROR_TOO_MANY_NAMED_SUBPATTERNS:
    case PCRE2_ERROR_SUBPATTERN_NUMBER_TOO_BIG:
    case PCRE2_ERROR_PATTERN_TOO_COMPLICATED:
    case PCRE2_ERROR_PATTERN_STRING_TOO_LONG:
    case PCRE2_ERROR_TOO_MANY_CAPTURES:
        return QStringLiteral("the pattern is too large for the regular-expression engine (%1)")
            .arg(engine_message(code));
    default:
        return engine_message(code);
    }
}

[[noreturn]] void match_failed(int code, const QString &pattern)
{
    QString reason;
    switch (code) {
    case PCRE2_ERROR_MATCHLIMIT:
        reason = QStringLiteral("the engine's match limit was reached (the pattern backtracks too much)");
        break;
    case PCRE2_ERROR_DEPTHLIMIT:
        reason = QStringLiteral("the engine's depth limit was reached (the pattern backtracks too deeply)");
        break;
    case PCRE2_ERROR_JIT_STACKLIMIT:
        reason = QStringLiteral("the engine's stack limit was reached (the pattern backtracks too deeply)");
        break;
    case PCRE2_ERROR_HEAPLIMIT:
        reason = QStringLiteral("the engine's memory limit was reached (the pattern backtracks too deeply)");
        break;
    case PCRE2_ERROR_NOMEMORY:
        throw std::bad_alloc();
    default:
        reason = engine_message(code);
        break;
    }
    throw RegexLimitError(pattern, reason);
}

// One call of the engine over data[0, size) from `start`, with this match
// limit, trying no place after `offset_limit` (a code compiled to take one;
// PCRE2_UNSET: none); gives the engine's own result.
int engine_call(ThreadEngine &engine, const pcre2_code *code, uint32_t pairs, const char16_t *data, size_t size,
                size_t start, uint32_t options, uint32_t limit, size_t offset_limit = PCRE2_UNSET)
{
    pcre2_match_data *md = engine.data(pairs);
    return pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(data), size, start, options | PCRE2_NO_UTF_CHECK, md,
                       engine.context(limit, offset_limit));
}

// What the engine's result says, as run_engine gives it. Throws
// RegexLimitError when a limit was reached.
int outcome(ThreadEngine &engine, int rc, uint32_t pairs, size_t size, const QString &pattern)
{
    if (rc > 0)
        return rc;
    if (rc == 0)
        return int(pairs);
    if (rc == PCRE2_ERROR_NOMATCH)
        return 0;
    if (rc == PCRE2_ERROR_PARTIAL) {
        // The attempts are made from left to right and the first partial one
        // ends the search: one that starts at the very end leaves no match
        // that starts before it.
        return pcre2_get_ovector_pointer(engine.data(0))[0] >= size ? 0 : -1;
    }
    match_failed(rc, pattern);
}

// A pass's budget: as many steps as one attempt over its whole text may
// take, and at least enough for the longest attempt that a short text
// allows (MATCH_LIMIT_FLOOR) with the tries before it that find out how long
// it is (about one and a half times as many again).
constexpr qint64 BUDGET_FLOOR = 4 * qint64(MATCH_LIMIT_FLOOR);

// ---- The budget's rule ---------------------------------------------------------
//
// What a pass under a RegexBudget is charged, and which compiled form makes
// each attempt, is decided here and nowhere else.
//
// The engine's compiled code counts a step each time it takes an item of a
// repeat or a group, or comes back to one, but none for the characters that
// a repeat of one character goes over forward, nor for those it passes over
// while it looks for the character that follows it. So an attempt costs
// about its steps, and the length of its line once or twice more, unless it
// goes over a repeat of one character again and again: one that a repeat
// before it gives back to ("b*" in "a*b*x"), or one in a repeated group.
// Translation::counted is the pattern with each such repeat made a repeat
// of a group, whose every character the engine counts.
//
// - What an attempt costs: its steps in the usual form; but when the pattern
//   has such repeats and its search tries every place of the text (it is not
//   anchored at the start, nor at the line starts as ".*x" is), an attempt
//   that takes more than PROBE_STEPS is made again in the counted form, and
//   its steps there are what it costs.
// - An attempt that costs at most free_steps() -- FREE_STEPS_PER_UNIT steps
//   for each unit from its place to the end of its text, and at least
//   FREE_STEPS_FLOOR -- is free: it goes over the rest of its line a few
//   times, as "(?=.*dog)" does, which Python's re does as well. A costlier
//   attempt is charged all its steps, found by giving it twice as many
//   again until it ends.
// - Each place that a call passes over costs one step.
// - A call over a long text tries its places in stretches, each an engine
//   call of its own that goes on for a short while at the most; the
//   budget's stop flag is read between them.
namespace rule {

constexpr uint32_t FREE_STEPS_FLOOR = 1000;
constexpr uint32_t FREE_STEPS_PER_UNIT = 4;
constexpr uint32_t PROBE_STEPS = 32;
// About the characters an engine call may go over before the next one: a
// few hundredths of a second.
constexpr uint64_t STRETCH_WORK = 20'000'000;
constexpr size_t STRETCH_MIN_PLACES = 16;

// The steps of an attempt with `rest` units from its place to the end of its
// text that cost nothing; at most `cap`, the most an attempt may take.
uint32_t free_steps(size_t rest, uint32_t cap)
{
    const uint64_t steps = std::max<uint64_t>(FREE_STEPS_FLOOR, uint64_t(rest) * FREE_STEPS_PER_UNIT);
    return uint32_t(std::min<uint64_t>(steps, cap));
}

// The steps that each attempt of a call first gets: past them, an attempt
// is looked at alone (made again in the counted form when `recount`).
uint32_t first_limit(bool recount, size_t rest, uint32_t cap)
{
    const uint32_t free = free_steps(rest, cap);
    return recount ? std::min(PROBE_STEPS, free) : free;
}

// How many places one call tries, at most, when `rest` units follow the
// first of them: each attempt goes over up to `rest` units about as many
// times as its first limit allows, when it is recounted (the usual form may
// go over the rest of the line for each of its steps), or a few times
// (there each repeat of one character is gone over once).
size_t stretch_places(bool recount, uint32_t first, size_t rest)
{
    const uint64_t per_place = recount ? uint64_t(first + 1) * (rest + 1) : uint64_t(first) + 2 * uint64_t(rest);
    return std::max<size_t>(STRETCH_MIN_PLACES, size_t(STRETCH_WORK / std::max<uint64_t>(per_place, 1)));
}

} // namespace rule

// `at`, or the next offset when `at` lies between the halves of a surrogate
// pair.
size_t character_start(const char16_t *data, size_t size, size_t at)
{
    return at > 0 && at < size && QChar::isLowSurrogate(data[at]) && QChar::isHighSurrogate(data[at - 1]) ? at + 1
                                                                                                          : at;
}

// A call of the engine that draws on a budget, as the rule above says.
// `Forms` gives the pattern's other compiled forms when they are needed:
// places_code() the usual search code that takes an offset limit,
// recount_code() the counted form's, to be run with recount_options (null when the usual form's steps are what an attempt
// costs).
template <class Forms>
struct BudgetedCall {
    ThreadEngine &engine;
    RegexBudget &budget;
    Forms &forms;
    const pcre2_code *code; // the usual form's code of the call
    uint32_t pairs;
    const char16_t *data;
    size_t size;
    size_t start;
    uint32_t options;
    uint32_t cap; // the most steps of one attempt
    const QString &pattern;

    // An empty match is refused at the call's start only.
    uint32_t options_at(size_t at) const { return at == start ? options : options & ~PCRE2_NOTEMPTY_ATSTART; }
    void draw(qint64 steps) const
    {
        budget.check_stop();
        if (!budget.take(steps))
            match_failed(PCRE2_ERROR_MATCHLIMIT, pattern);
    }
    int call(const pcre2_code *c, size_t at, uint32_t limit, size_t offset_limit = PCRE2_UNSET,
             uint32_t engine_options = 0) const
    {
        return engine_call(engine, c, pairs, data, size, at, options_at(at) | engine_options, limit, offset_limit);
    }

    // The one attempt of an anchored code at `start`.
    int anchored() const
    {
        const uint32_t first = rule::free_steps(size - start, cap);
        const int rc = call(code, start, first);
        if (rc == PCRE2_ERROR_MATCHLIMIT && first < cap)
            return attempt(code, start, PCRE2_UNSET, first);
        const int result = outcome(engine, rc, pairs, size, pattern);
        draw(1);
        return result;
    }

    // The search from `start`: stretch by stretch, each attempt with its
    // first limit; one that needs more is found and made alone.
    int search() const
    {
        const pcre2_code *recount = forms.recount_code();
        size_t from = start;
        for (;;) {
            const size_t rest = size - from;
            const uint32_t first = rule::first_limit(recount != nullptr, rest, cap);
            const size_t places = rule::stretch_places(recount != nullptr, first, rest);
            // The last place of this call's stretch; `size` when it goes to
            // the end.
            const size_t last = places <= rest ? from + places - 1 : size;
            const pcre2_code *c = last < size ? forms.places_code() : code;
            const int rc = call(c, from, first, last < size ? last : PCRE2_UNSET);
            int result = 0;
            if (rc == PCRE2_ERROR_MATCHLIMIT && first < cap) {
                size_t at = from;
                if (!costly_place(from, last, first, &at, &result)) {
                    if (result != 0 || last >= size)
                        return result;
                    from = character_start(data, size, last + 1);
                    continue;
                }
                result = recount ? attempt(recount, at, at, 0, true) : attempt(forms.places_code(), at, at, first);
                if (result != 0)
                    return result;
                from = character_start(data, size, at + 1);
            } else {
                result = outcome(engine, rc, pairs, size, pattern);
                const size_t passed = result == 0 ? std::min(last, size) : engine.ovector()[0];
                draw(qint64(passed - from) + 1);
                if (result != 0 || last >= size)
                    return result;
                from = character_start(data, size, last + 1);
            }
            if (from > size)
                return 0;
        }
    }

    // The first place from `from` to `last` whose attempt takes more than
    // `first` steps, looked for with the offset limit of the places code:
    // true with *at set; false with *result set when the attempts before it
    // give a result (a match, or none up to `last`).
    bool costly_place(size_t from, size_t last, uint32_t first, size_t *at, int *result) const
    {
        const pcre2_code *places = forms.places_code();
        // Tries the places from `lo` to `hi`; true when one of them takes
        // more than the first steps.
        auto costly = [&](size_t lo, size_t hi) {
            const int rc = call(places, lo, first, hi);
            draw(qint64(hi - lo) + 1);
            if (rc == PCRE2_ERROR_MATCHLIMIT)
                return true;
            *result = outcome(engine, rc, pairs, size, pattern);
            return false;
        };
        // Stretches that double from `from` on, then halves of the one that
        // holds the costly place.
        const size_t end = std::min(last, size);
        size_t lo = from;
        size_t hi = from;
        for (size_t length = 1;; length *= 2) {
            hi = std::min(end, lo + length - 1);
            if (costly(lo, hi))
                break;
            if (*result != 0 || hi >= end)
                return false;
            lo = character_start(data, size, hi + 1);
        }
        while (lo < hi) {
            const size_t mid = lo + (hi - lo) / 2;
            if (costly(lo, mid)) {
                hi = mid;
            } else {
                if (*result != 0)
                    return false;
                lo = character_start(data, size, mid + 1);
            }
        }
        *at = lo;
        return true;
    }

    // The attempt at `at` alone (with `c`, anchored, or taking the offset
    // limit `offset_limit`), known to take more than `more_than` steps (0:
    // not known). Its free steps are tried first, then twice as many as it
    // took more than, until it ends, reaches the most steps of one attempt,
    // or the budget is spent; a costly attempt is charged what it took.
    // `counted`: `c` is the counted form's.
    int attempt(const pcre2_code *c, size_t at, size_t offset_limit, uint32_t more_than, bool counted = false) const
    {
        const qint64 most = cap;
        const uint32_t free = rule::free_steps(size - at, cap);
        uint32_t limit =
            more_than < free ? free : uint32_t(std::min<qint64>({2 * qint64(more_than), most, budget.left()}));
        for (;;) {
            if (limit <= more_than) {
                // The attempt needs more than one attempt may take, or than
                // the budget has left: the pass is over.
                if (limit == budget.left())
                    budget.take(limit);
                match_failed(PCRE2_ERROR_MATCHLIMIT, pattern);
            }
            const int rc = call(c, at, limit, offset_limit, counted ? forms.recount_options : 0);
            if (rc != PCRE2_ERROR_MATCHLIMIT) {
                // It took more steps than more_than, and at most `limit`.
                draw(more_than >= free ? qint64(more_than) : 1);
                return outcome(engine, rc, pairs, size, pattern);
            }
            draw(limit);
            more_than = limit;
            limit = uint32_t(std::min<qint64>({2 * qint64(limit), most, budget.left()}));
        }
    }
};

// Runs the engine over data[0, size) from `start` with a code of `forms`
// (`anchored`: the one attempt at `start`); gives the number of pairs set,
// 0 for no match, -1 for a partial match (PCRE2_PARTIAL_HARD in the
// options: the outcome could change with text after the end). With
// PCRE2_PARTIAL_HARD, 0 means that no match starts before the end. An
// attempt may take the steps of the match limit of a text of
// `limit_length` units; under a budget, the call draws on it as the rule
// above says. Throws RegexLimitError when a limit is reached.
template <class Forms>
int run_engine(Forms &forms, const pcre2_code *code, bool anchored, const char16_t *data, size_t size,
               size_t start, uint32_t options, size_t limit_length, const QString &pattern)
{
    const uint32_t cap = match_limit(limit_length);
    ThreadEngine &engine = t_engine;
    if (!engine.budget)
        return outcome(engine, engine_call(engine, code, forms.pairs, data, size, start, options, cap), forms.pairs,
                       size, pattern);
    const BudgetedCall<Forms> call{engine, *engine.budget, forms, code, forms.pairs, data,
                                   size,   start,          options, cap, pattern};
    return anchored ? call.anchored() : call.search();
}

pcre2_code *compile(const QString &pattern, bool ignore_case, uint32_t extra, int *error,
                    PCRE2_SIZE *offset)
{
    uint32_t options = PCRE2_UTF | PCRE2_UCP | extra;
    if (ignore_case)
        options |= PCRE2_CASELESS;
    pcre2_code *code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.utf16()), size_t(pattern.size()),
                                     options, error, offset, nullptr);
    if (code)
        pcre2_jit_compile(code, PCRE2_JIT_COMPLETE); // the interpreter runs where this fails
    return code;
}

uint32_t capture_count(const pcre2_code *code)
{
    uint32_t n = 0;
    pcre2_pattern_info(code, PCRE2_INFO_CAPTURECOUNT, &n);
    return n;
}

} // namespace

// ---- RegexError -------------------------------------------------------------

// A pattern as a message shows it: a long one (a word list pasted as
// alternatives) by its start and its end, so that a box stays readable.
static QString as_shown(const QString &pattern)
{
    constexpr qsizetype head = 100, tail = 40;
    if (pattern.size() <= head + tail + 20)
        return pattern;
    qsizetype h = head, t = pattern.size() - tail;
    if (pattern[h].isLowSurrogate())
        --h;
    if (pattern[t].isLowSurrogate())
        ++t;
    return pattern.left(h) + QStringLiteral(" ... ") + pattern.mid(t);
}

static std::string regex_error_text(const QString &pattern, const QString &reason,
                                    qsizetype position, const QString &kind)
{
    QString s = QStringLiteral("invalid %1 '%2': %3").arg(kind, as_shown(pattern), reason);
    if (position >= 0)
        s += QStringLiteral(" at position %1").arg(position);
    return s.toStdString();
}

RegexError::RegexError(const QString &pattern_, const QString &reason_, qsizetype position_,
                       const QString &kind)
    : std::runtime_error(regex_error_text(pattern_, reason_, position_, kind)),
      pattern(pattern_), reason(reason_), position(position_)
{
}

RegexError::RegexError(const std::string &what, const QString &pattern_, const QString &reason_)
    : std::runtime_error(what), pattern(pattern_), reason(reason_), position(-1)
{
}

RegexLimitError::RegexLimitError(const QString &pattern_, const QString &reason_)
    : RegexError(QStringLiteral("pattern '%1' cannot be matched against this text: %2")
                     .arg(as_shown(pattern_), reason_)
                     .toStdString(),
                 pattern_, reason_)
{
}

RegexStopped::RegexStopped()
    : RegexLimitError(QString(), QStringLiteral("the search was stopped"))
{
}

// ---- RegexBudget ----------------------------------------------------------------

RegexBudget::RegexBudget(qsizetype length)
    : m_steps(std::max<qint64>(BUDGET_FLOOR, qint64(std::max<qsizetype>(length, 0)) * MATCH_STEPS_PER_UNIT)),
      m_left(m_steps)
{
}

RegexBudget::RegexBudget(qsizetype length, qint64 most) : RegexBudget(length)
{
    m_steps = std::min(m_steps, std::max<qint64>(most, 0));
    m_left = m_steps;
}

RegexBudget *RegexBudget::current()
{
    return t_engine.budget;
}

RegexBudget::Scope::Scope(RegexBudget &budget) : m_outer(t_engine.budget)
{
    t_engine.budget = &budget;
}

RegexBudget::Scope::~Scope()
{
    t_engine.budget = m_outer;
}

// ---- PyText -------------------------------------------------------------------

// The engine refuses a text with a lone surrogate. Such a text is matched
// with U+FFFD in each lone surrogate's place (the same length, so the same
// positions); otherwise the engine is spared its own check.
static bool is_well_formed(const QString &text)
{
    const qsizetype n = text.size();
    const char16_t *u = reinterpret_cast<const char16_t *>(text.constData());
    // The common case, no surrogate at all, in one quick pass.
    bool any = false;
    for (qsizetype i = 0; i < n; ++i)
        any |= (u[i] & 0xF800) == 0xD800;
    if (!any)
        return true;
    for (qsizetype i = 0; i < n; ++i) {
        if (!QChar::isSurrogate(u[i]))
            continue;
        if (QChar::isHighSurrogate(u[i]) && i + 1 < n && QChar::isLowSurrogate(u[i + 1])) {
            ++i;
            continue;
        }
        return false;
    }
    return true;
}

static QString repaired(const QString &text)
{
    QString s = text;
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (!s[i].isSurrogate())
            continue;
        if (s[i].isHighSurrogate() && i + 1 < n && s[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        s[i] = QChar(QChar::ReplacementCharacter);
    }
    return s;
}

PyText::PyText(const QString &text) : m_text(text), m_well_formed(is_well_formed(text))
{
}

QString PyText::matched_text() const
{
    return m_well_formed ? m_text : repaired(m_text);
}

// ---- PyMatch ------------------------------------------------------------------

void PyMatch::check(int n) const
{
    if (n < 0 || n > m_groups)
        throw std::out_of_range("no such group");
}

QString PyMatch::text(qsizetype start, qsizetype end) const
{
    if (start < 0)
        return QString();
    if (start == end)
        return QString(QLatin1String(""));
    return m_subject.mid(start, end - start);
}

QString PyMatch::group(int n) const
{
    check(n);
    if (!m_ok)
        return QString();
    return text(m_offsets[2 * n], m_offsets[2 * n + 1]);
}

QString PyMatch::group(const QString &name) const
{
    const qsizetype n = name.isEmpty() || !m_names ? -1 : m_names->indexOf(name);
    if (n <= 0)
        throw std::out_of_range("no such group");
    return group(int(n));
}

qsizetype PyMatch::start(int n) const
{
    check(n);
    return m_ok ? m_offsets[2 * n] : -1;
}

qsizetype PyMatch::end(int n) const
{
    check(n);
    return m_ok ? m_offsets[2 * n + 1] : -1;
}

bool PyMatch::matched(int n) const
{
    check(n);
    return m_ok && m_offsets[2 * n] >= 0;
}

QStringList PyMatch::groups() const
{
    QStringList out;
    out.reserve(m_groups);
    for (int n = 1; n <= m_groups; ++n)
        out << group(n);
    return out;
}

// ---- PyRegex ------------------------------------------------------------------

namespace {

// A replacement template read for a pattern: literal text and group
// references.
struct PyTemplateParts {
    // Literal text (group < 0) or a group reference.
    struct Part {
        int group;
        QString text;
    };
    QVarLengthArray<Part, 4> parts;
    bool well_formed = true; // the literal text holds no lone surrogate
};

} // namespace

struct PyRegex::Template : PyTemplateParts {};

struct PyRegex::Impl {
    ~Impl()
    {
        pcre2_code_free(code);
        pcre2_code_free(anchored);
        pcre2_code_free(full);
        pcre2_code_free(places);
        pcre2_code_free(counted);
    }
    // The code and the match options of an anchored match (at an offset,
    // or the whole rest of the text). The JIT code fills groups that took
    // part in a branch it backtracked out of differently from the
    // interpreter (a possessive group with an empty alternative): a pattern
    // with groups is anchored at match time, which runs the interpreter, as
    // before; one without groups gets anchored JIT code of its own.
    struct Anchored {
        const pcre2_code *code;
        uint32_t options;
    };
    Anchored anchored_code()
    {
        if (pairs > 1)
            return {code, PCRE2_ANCHORED};
        std::call_once(anchored_once, [this] {
            int error = 0;
            PCRE2_SIZE offset = 0;
            anchored = compile(NEWLINE_VERB + body, ignore_case, PCRE2_ANCHORED, &error, &offset);
            if (!anchored)
                throw std::bad_alloc();
        });
        return {anchored, 0};
    }
    Anchored full_code()
    {
        const uint32_t at_compile = pairs > 1 ? 0 : PCRE2_ANCHORED;
        std::call_once(full_once, [this, at_compile] {
            int error = 0;
            PCRE2_SIZE offset = 0;
            full = compile(NEWLINE_VERB + body, ignore_case, at_compile | PCRE2_ENDANCHORED, &error, &offset);
            if (!full)
                throw std::bad_alloc();
        });
        return {full, PCRE2_ANCHORED & ~at_compile};
    }

    // What a call under a budget needs of the pattern (see BudgetedCall).
    // The search code that takes an offset limit: a call tries the places of
    // a stretch with it, or one place alone.
    const pcre2_code *places_code()
    {
        std::call_once(places_once, [this] {
            int error = 0;
            PCRE2_SIZE offset = 0;
            places = compile(NEWLINE_VERB + body, ignore_case, PCRE2_USE_OFFSET_LIMIT, &error, &offset);
            if (!places)
                throw std::bad_alloc();
        });
        return places;
    }
    // The counted form's code that takes an offset limit, which makes a
    // costly attempt again; null when the usual form's steps are what an
    // attempt costs: the pattern has no repeat that the search goes over
    // again, its search does not try every place, or the counted form is
    // too large for the engine (then the usual one serves).
    const pcre2_code *recount_code()
    {
        if (counted_body.isEmpty() || !every_place)
            return nullptr;
        std::call_once(counted_once, [this] {
            int error = 0;
            PCRE2_SIZE offset = 0;
            counted = compile(NEWLINE_VERB + counted_body, ignore_case, PCRE2_USE_OFFSET_LIMIT, &error, &offset);
        });
        return counted;
    }
    QString body; // the translated pattern without the newline verb
    bool ignore_case = false;
    uint32_t pairs = 1; // groups + 1
    pcre2_code *code = nullptr; // searches
    std::once_flag anchored_once;
    pcre2_code *anchored = nullptr; // matches at an offset, empty-match retries (no groups)
    std::once_flag full_once;
    pcre2_code *full = nullptr; // full matches
    std::once_flag places_once;
    pcre2_code *places = nullptr; // searches under a budget, in stretches or at one place
    QString counted_body; // empty: the pattern has no repeat that is gone over again
    bool every_place = true; // the search tries every place (not anchored, nor at line starts only)
    std::once_flag counted_once;
    pcre2_code *counted = nullptr; // the counted form, made at first use (null: none)
    uint32_t recount_options = 0;  // PCRE2_NO_JIT: the interpreter counts what the counted form takes
    // Plain characters every match starts with (case-sensitive patterns only).
    QString prefix;
    bool literal = false; // the pattern is the prefix and nothing else
    std::shared_ptr<const QStringList> names; // by group number; null: no named group
};

// The text the engine runs over: the QString's own code units, or, for a
// text with a lone surrogate, a repaired copy of the same length.
class PyRegex::Subject {
public:
    // well_formed: 1 known to hold no lone surrogate, 0 known to hold one,
    // -1 not known yet.
    Subject(const QString &text_, int well_formed_) : text(text_)
    {
        ok = well_formed_ > 0 || (well_formed_ < 0 && is_well_formed(text_));
        if (!ok)
            copy = repaired(text_);
        const QString &s = ok ? text_ : copy;
        size = size_t(s.size());
        static const char16_t empty = 0;
        data = size ? reinterpret_cast<const char16_t *>(s.constData()) : &empty;
    }

    // Runs the engine from `start` with a code of `d` (`anchored` or the
    // search code); gives the number of pairs set, 0 for no match. Throws
    // RegexLimitError when a limit is reached.
    int run(Impl &d, const pcre2_code *code, bool anchored, size_t start, uint32_t options,
            const QString &pattern) const
    {
        return run_engine(d, code, anchored, data, size, start, options, size - start, pattern);
    }
    static const size_t *ovector() { return pcre2_get_ovector_pointer(t_engine.data(0)); }
    // An offset between the two halves of a surrogate pair starts no match
    // (the engine would read half a character).
    bool inside_pair(size_t at) const
    {
        return at > 0 && at < size && QChar::isLowSurrogate(data[at]) && QChar::isHighSurrogate(data[at - 1]);
    }

    const QString &text;
    QString copy;
    const char16_t *data = nullptr;
    size_t size = 0;
    bool ok = true; // no lone surrogate
};

PyRegex::PyRegex(const QString &pattern, bool ignore_case)
    : m_pattern(pattern), m_ignore_case(ignore_case), m_impl(std::make_unique<Impl>())
{
    const pyregex_translate::Translation tr = pyregex_translate::translate(pattern);
    Impl &d = *m_impl;
    d.body = tr.body;
    d.counted_body = tr.counted;
    d.recount_options = tr.counted_by_interpreter ? PCRE2_NO_JIT : 0;
    d.ignore_case = ignore_case;
    int error = 0;
    PCRE2_SIZE offset = 0;
    d.code = compile(NEWLINE_VERB + d.body, ignore_case, 0, &error, &offset);
    if (!d.code) {
        const qsizetype off = qsizetype(offset) - NEWLINE_VERB.size();
        throw RegexError(pattern, compile_message(error), off < 0 ? 0 : tr.original_offset(off));
    }
    // A search that tries only the start of the text, or of each line (a
    // pattern that begins with ".*"), makes one attempt a line.
    uint32_t first_type = 0;
    uint32_t all_options = 0;
    pcre2_pattern_info(d.code, PCRE2_INFO_FIRSTCODETYPE, &first_type);
    pcre2_pattern_info(d.code, PCRE2_INFO_ALLOPTIONS, &all_options);
    d.every_place = first_type != 2 && (all_options & PCRE2_ANCHORED) == 0;
    m_groups = int(capture_count(d.code));
    d.pairs = uint32_t(m_groups) + 1;
    if (!ignore_case)
        d.prefix = literal_prefix(pattern, &d.literal);
    uint32_t name_count = 0;
    pcre2_pattern_info(d.code, PCRE2_INFO_NAMECOUNT, &name_count);
    if (name_count > 0) {
        uint32_t entry_size = 0;
        PCRE2_SPTR table = nullptr;
        pcre2_pattern_info(d.code, PCRE2_INFO_NAMEENTRYSIZE, &entry_size);
        pcre2_pattern_info(d.code, PCRE2_INFO_NAMETABLE, &table);
        QStringList names;
        for (int g = 0; g <= m_groups; ++g)
            names << QString();
        for (uint32_t k = 0; k < name_count; ++k) {
            const PCRE2_UCHAR *e = table + size_t(k) * entry_size;
            const int g = int(e[0]);
            if (g >= 0 && g <= m_groups && names[g].isEmpty())
                names[g] = QString::fromUtf16(reinterpret_cast<const char16_t *>(e + 1));
        }
        d.names = std::make_shared<const QStringList>(std::move(names));
    }
}

PyRegex::~PyRegex() = default;
PyRegex::PyRegex(PyRegex &&) noexcept = default;
PyRegex &PyRegex::operator=(PyRegex &&) noexcept = default;

QString PyRegex::translated_pattern() const
{
    return NEWLINE_VERB + m_impl->body;
}

static qsizetype clamp_pos(qsizetype pos, const QString &text)
{
    return pos < 0 ? 0 : (pos > text.size() ? text.size() : pos);
}

PyMatch PyRegex::make_match(const QString &text, const size_t *ov, int pairs) const
{
    PyMatch m;
    m.m_subject = text;
    m.m_groups = m_groups;
    m.m_names = m_impl->names;
    m.m_ok = ov != nullptr;
    if (!ov)
        return m;
    m.m_offsets.resize(2 * (m_groups + 1));
    for (int g = 0; g <= m_groups; ++g) {
        const bool set = g < pairs && ov[2 * g] != PCRE2_UNSET;
        m.m_offsets[2 * g] = set ? qsizetype(ov[2 * g]) : -1;
        m.m_offsets[2 * g + 1] = set ? qsizetype(ov[2 * g + 1]) : -1;
    }
    return m;
}

bool PyRegex::test(const QString &text, bool at_start) const
{
    const Impl &d = *m_impl;
    if (at_start) {
        if (!d.prefix.isEmpty() && !text.startsWith(d.prefix))
            return false;
        if (d.literal)
            return true;
    }
    const Subject s(text, -1);
    Impl &e = *m_impl;
    if (!at_start)
        return s.run(e, e.code, false, 0, 0, m_pattern) > 0;
    const Impl::Anchored a = e.anchored_code();
    return s.run(e, a.code, true, 0, a.options, m_pattern) > 0;
}

PyMatch PyRegex::one(const QString &text, qsizetype pos, Mode mode, int well_formed_) const
{
    const Impl &d = *m_impl;
    pos = clamp_pos(pos, text);
    if (mode != Mode::Search && !d.prefix.isEmpty()) {
        if (!QStringView(text).sliced(pos).startsWith(d.prefix))
            return make_match(text, nullptr, 0);
        if (d.literal && mode == Mode::Match) {
            const size_t ov[2] = {size_t(pos), size_t(pos + d.prefix.size())};
            return make_match(text, ov, 1);
        }
    }
    const Subject s(text, well_formed_);
    if (s.inside_pair(size_t(pos)))
        return make_match(text, nullptr, 0);
    Impl &e = *m_impl;
    const Impl::Anchored a = mode == Mode::Search ? Impl::Anchored{e.code, 0}
                             : mode == Mode::Match ? e.anchored_code()
                                                   : e.full_code();
    const int rc = s.run(e, a.code, mode != Mode::Search, size_t(pos), a.options, m_pattern);
    return make_match(text, rc > 0 ? Subject::ovector() : nullptr, rc);
}

PyMatch PyRegex::search(const QString &text, qsizetype pos) const
{
    return one(text, pos, Mode::Search, -1);
}

PyMatch PyRegex::match(const QString &text, qsizetype pos) const
{
    return one(text, pos, Mode::Match, -1);
}

PyMatch PyRegex::fullmatch(const QString &text, qsizetype pos) const
{
    return one(text, pos, Mode::Full, -1);
}

PyMatch PyRegex::search(const PyText &text, qsizetype pos) const
{
    return one(text.m_text, pos, Mode::Search, text.m_well_formed ? 1 : 0);
}

PyMatch PyRegex::match(const PyText &text, qsizetype pos) const
{
    return one(text.m_text, pos, Mode::Match, text.m_well_formed ? 1 : 0);
}

bool PyRegex::search_units(const char16_t *units, qsizetype begin, qsizetype end, qsizetype pos,
                           qsizetype *match_start, qsizetype *match_end) const
{
    return next_in_units(units, begin, end, false, pos, false, 0, match_start, match_end) == Step::found;
}

PyRegex::Step PyRegex::next_in_units(const char16_t *units, qsizetype begin, qsizetype end, bool open,
                                     qsizetype pos, bool after_empty, qsizetype limit_length,
                                     qsizetype *match_start, qsizetype *match_end) const
{
    pos = std::clamp(pos, begin, end);
    const size_t size = size_t(end - begin);
    const size_t start = size_t(pos - begin);
    static const char16_t empty = 0;
    const char16_t *data = size ? units + begin : &empty;
    if (start > 0 && start < size && QChar::isLowSurrogate(data[start]) && QChar::isHighSurrogate(data[start - 1]))
        return Step::none;
    const int rc = chain_step(data, size, start, after_empty, open ? PCRE2_PARTIAL_HARD : 0,
                              size_t(std::max(limit_length, qsizetype(size - start))));
    if (rc < 0)
        return Step::more;
    if (rc == 0)
        return Step::none;
    const size_t *ov = Subject::ovector();
    *match_start = begin + qsizetype(ov[0]);
    *match_end = begin + qsizetype(ov[1]);
    return Step::found;
}

int PyRegex::max_lookbehind() const
{
    uint32_t chars = 0;
    pcre2_pattern_info(m_impl->code, PCRE2_INFO_MAXLOOKBEHIND, &chars);
    return int(chars);
}

// One step of the chain of non-overlapping matches over data[0, size): the
// next match from `offset`, where the last match ended (empty when
// `previous_empty`: then the next one may not be empty at the same place;
// failing that, the search goes on one character further). Gives what
// run_engine gives; `partial` (0 or PCRE2_PARTIAL_HARD) goes to each call.
int PyRegex::chain_step(const char16_t *data, size_t size, size_t offset, bool previous_empty, uint32_t partial,
                        size_t limit_length) const
{
    Impl &d = *m_impl;
    if (!previous_empty)
        return run_engine(d, d.code, false, data, size, offset, partial, limit_length, m_pattern);
    const Impl::Anchored a = d.anchored_code();
    const int rc = run_engine(d, a.code, true, data, size, offset, a.options | PCRE2_NOTEMPTY_ATSTART | partial,
                              limit_length, m_pattern);
    if (rc != 0)
        return rc;
    ++offset;
    if (offset > size)
        return 0;
    if (offset < size && QChar::isLowSurrogate(data[offset]))
        ++offset;
    return run_engine(d, d.code, false, data, size, offset, partial, limit_length, m_pattern);
}

// Calls f(ovector, pairs) for every non-overlapping match from pos on, left
// to right, until f gives false (see chain_step). f reads the offsets before
// it runs any other pattern (which would reuse the thread's match data).
template <class F>
void PyRegex::each(const Subject &s, qsizetype pos, F &&f) const
{
    size_t offset = size_t(pos);
    if (s.inside_pair(offset))
        return;
    bool previous_empty = false;
    while (true) {
        const int rc = chain_step(s.data, s.size, offset, previous_empty, 0, s.size - offset);
        if (rc == 0)
            return;
        const size_t *ov = Subject::ovector();
        const size_t begin = ov[0], end = ov[1];
        if (!f(ov, rc))
            return;
        offset = end;
        previous_empty = begin == end;
    }
}

QList<PyMatch> PyRegex::finditer(const QString &text, qsizetype pos) const
{
    QList<PyMatch> out;
    const Subject s(text, -1);
    each(s, clamp_pos(pos, text), [&](const size_t *ov, int pairs) {
        out.append(make_match(text, ov, pairs));
        return true;
    });
    return out;
}

QStringList PyRegex::findall(const QString &text, qsizetype pos) const
{
    QStringList out;
    const int g = m_groups == 1 ? 1 : 0;
    const Subject s(text, -1);
    each(s, clamp_pos(pos, text), [&](const size_t *ov, int pairs) {
        const bool set = g < pairs && ov[2 * g] != PCRE2_UNSET;
        out.append(set ? text.mid(qsizetype(ov[2 * g]), qsizetype(ov[2 * g + 1] - ov[2 * g]))
                       : QString(QLatin1String("")));
        return true;
    });
    return out;
}

QList<QStringList> PyRegex::findall_groups(const QString &text, qsizetype pos) const
{
    QList<QStringList> out;
    const Subject s(text, -1);
    each(s, clamp_pos(pos, text), [&](const size_t *ov, int pairs) {
        const PyMatch m = make_match(text, ov, pairs);
        QStringList row;
        if (m_groups == 0) {
            row << m.group(0);
        } else {
            for (int n = 1; n <= m_groups; ++n) {
                const QString g = m.group(n);
                row << (g.isNull() ? QString(QLatin1String("")) : g);
            }
        }
        out.append(row);
        return true;
    });
    return out;
}

namespace {

// Reads a replacement template for a pattern of `groups` groups with the
// given names (by group number; null: none).
void read_template(const QString &repl, int groups, const QStringList *names, PyTemplateParts *out);

} // namespace

PyRegex::Template PyRegex::parse_template(const QString &repl) const
{
    Template t;
    read_template(repl, m_groups, m_impl->names.get(), &t);
    return t;
}

namespace {

void read_template(const QString &repl, int groups, const QStringList *names, PyTemplateParts *out)
{
    PyTemplateParts &t = *out;
    t.well_formed = is_well_formed(repl);
    // Without a backslash the template is its own text.
    if (!repl.contains(QChar(u'\\'))) {
        if (!repl.isEmpty())
            t.parts.push_back({-1, repl});
        return;
    }
    QString lit;
    auto flush = [&] {
        if (!lit.isEmpty()) {
            t.parts.push_back({-1, lit});
            lit.clear();
        }
    };
    auto fail = [&](const QString &reason, qsizetype pos) {
        throw RegexError(repl, reason, pos, QStringLiteral("replacement"));
    };
    auto add_group = [&](int g, qsizetype pos) {
        if (g > groups)
            fail(QStringLiteral("invalid group reference %1").arg(g), pos);
        flush();
        t.parts.push_back({g, QString()});
    };
    const qsizetype n = repl.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = repl[i];
        if (c != u'\\') {
            lit += c;
            ++i;
            continue;
        }
        if (i + 1 >= n)
            fail(QStringLiteral("bad escape (end of pattern)"), i);
        const QChar e = repl[i + 1];
        if (e == u'g') {
            if (i + 2 >= n || repl[i + 2] != u'<')
                fail(QStringLiteral("missing <"), i + 2);
            const qsizetype close = repl.indexOf(u'>', i + 3);
            if (close < 0)
                fail(QStringLiteral("missing >, unterminated name"), i + 3);
            const QString name = repl.mid(i + 3, close - i - 3);
            if (name.isEmpty())
                fail(QStringLiteral("missing group name"), i + 3);
            bool is_num = true;
            for (QChar d : name)
                if (!is_ascii_digit(d))
                    is_num = false;
            if (is_num) {
                bool ok = false;
                const int g = name.size() > 9 ? -1 : name.toInt(&ok);
                if (!ok || g < 0)
                    fail(QStringLiteral("invalid group reference %1").arg(name), i + 3);
                add_group(g, i + 3);
            } else {
                const int g = names ? int(names->indexOf(name)) : -1;
                if (g <= 0)
                    fail(QStringLiteral("unknown group name '%1'").arg(name), i + 3);
                add_group(g, i + 3);
            }
            i = close + 1;
            continue;
        }
        if (e == u'0') {
            int v = 0;
            qsizetype j = i + 2;
            for (int k = 0; k < 2 && j < n && is_oct_digit(repl[j]); ++k, ++j)
                v = v * 8 + (repl[j].unicode() - '0');
            lit += QChar(char16_t(v & 0xff));
            i = j;
            continue;
        }
        if (is_ascii_digit(e)) {
            qsizetype j = i + 2;
            if (j < n && is_ascii_digit(repl[j])) {
                if (is_oct_digit(e) && is_oct_digit(repl[j]) && j + 1 < n && is_oct_digit(repl[j + 1])) {
                    const int v = (e.unicode() - '0') * 64 + (repl[j].unicode() - '0') * 8
                                  + (repl[j + 1].unicode() - '0');
                    if (v > 0377)
                        fail(QStringLiteral("octal escape value is outside of range 0-0o377"), i);
                    lit += QChar(char16_t(v));
                    i = j + 2;
                    continue;
                }
                add_group((e.unicode() - '0') * 10 + (repl[j].unicode() - '0'), i + 1);
                i = j + 1;
                continue;
            }
            add_group(e.unicode() - '0', i + 1);
            i = j;
            continue;
        }
        switch (e.unicode()) {
        case 'a': lit += QChar(7); break;
        case 'b': lit += QChar(8); break;
        case 'f': lit += QChar(0xc); break;
        case 'n': lit += QChar(0xa); break;
        case 'r': lit += QChar(0xd); break;
        case 't': lit += QChar(9); break;
        case 'v': lit += QChar(0xb); break;
        case '\\': lit += QChar(u'\\'); break;
        default:
            if (is_ascii_letter(e))
                fail(QStringLiteral("bad escape \\%1").arg(e), i);
            // Any other escape stays as written, backslash included.
            lit += c;
            lit += e;
            break;
        }
        i += 2;
    }
    flush();
}

} // namespace

PyRegex::Replacement PyRegex::replacement(const QString &repl) const
{
    Replacement r;
    r.m_template = std::make_shared<const Template>(parse_template(repl));
    return r;
}

bool PyRegex::Replacement::is_fixed() const
{
    return m_template->parts.size() <= 1 && (m_template->parts.empty() || m_template->parts[0].group < 0);
}

QString PyRegex::Replacement::fixed_text() const
{
    return m_template->parts.empty() ? QString() : m_template->parts[0].text;
}

bool PyRegex::expand_in_units(const Replacement &replacement, const char16_t *units, qsizetype begin,
                              qsizetype end, bool open, qsizetype match_start, qsizetype match_end, QString *out,
                              qsizetype limit_length) const
{
    const Template &t = *replacement.m_template;
    if (match_start < begin || match_end < match_start || match_end > end)
        return false;
    const size_t size = size_t(end - begin);
    const size_t start = size_t(match_start - begin);
    static const char16_t empty = 0;
    const char16_t *data = size ? units + begin : &empty;
    // The search that found the match took, at its start, the first match
    // there in the engine's order; a match of some length is the first one
    // there that is not empty (which a step after an empty match takes too).
    uint32_t options = open ? PCRE2_PARTIAL_HARD : 0;
    if (match_end > match_start)
        options |= PCRE2_NOTEMPTY_ATSTART;
    Impl &e = *m_impl;
    const int rc = run_engine(e, e.code, false, data, size, start, options,
                              size_t(std::max(limit_length, qsizetype(size))), m_pattern);
    if (rc <= 0)
        return false;
    const size_t *ov = Subject::ovector();
    if (ov[0] != start || ov[1] != size_t(match_end - begin))
        return false;
    for (const auto &part : t.parts) {
        if (part.group < 0)
            *out += part.text;
        else if (part.group < rc && ov[2 * part.group] != PCRE2_UNSET)
            *out += QStringView(data + ov[2 * part.group], qsizetype(ov[2 * part.group + 1] - ov[2 * part.group]));
    }
    return true;
}

QString PyMatch::expand(const QString &repl) const
{
    PyTemplateParts t;
    read_template(repl, m_groups, m_names.get(), &t);
    QString out;
    for (const auto &part : t.parts) {
        if (part.group < 0)
            out += part.text;
        else if (m_ok)
            out += group(part.group);
    }
    return out;
}

QString PyRegex::replace(const Template &t, const Subject &s, int count, int *replaced) const
{
    const QString &text = s.text;
    // A template without group references is the same text for every match.
    const bool constant = t.parts.size() <= 1 && (t.parts.empty() || t.parts[0].group < 0);
    const QString fixed = constant && !t.parts.empty() ? t.parts[0].text : QString();
    QString out;
    qsizetype last = 0;
    int n = 0;
    each(s, 0, [&](const size_t *ov, int pairs) {
        if (n == 0)
            out.reserve(text.size());
        out += QStringView(text).mid(last, qsizetype(ov[0]) - last);
        if (constant) {
            out += fixed;
        } else {
            for (const auto &part : t.parts) {
                if (part.group < 0)
                    out += part.text;
                else if (part.group < pairs && ov[2 * part.group] != PCRE2_UNSET)
                    out += QStringView(text).mid(qsizetype(ov[2 * part.group]),
                                                 qsizetype(ov[2 * part.group + 1] - ov[2 * part.group]));
            }
        }
        last = qsizetype(ov[1]);
        ++n;
        return count <= 0 || n < count;
    });
    if (replaced)
        *replaced = n;
    if (n == 0)
        return text;
    out += QStringView(text).mid(last);
    return out;
}

QString PyRegex::sub(const QString &repl, const QString &text, int count) const
{
    return subn(repl, text, nullptr, count);
}

QString PyRegex::subn(const QString &repl, const QString &text, int *replaced, int count) const
{
    const Template t = parse_template(repl);
    return replace(t, Subject(text, -1), count, replaced);
}

PyText PyRegex::sub(const QString &repl, const PyText &text, int count) const
{
    const Template t = parse_template(repl);
    QString out = replace(t, Subject(text.m_text, text.m_well_formed ? 1 : 0), count, nullptr);
    // Pieces of a well-formed text and of a well-formed template, cut at
    // character boundaries, make a well-formed text.
    if (text.m_well_formed && t.well_formed)
        return PyText(out, true);
    return PyText(out);
}

QString PyRegex::sub(const std::function<QString(const PyMatch &)> &repl, const QString &text,
                     int count) const
{
    QString out;
    qsizetype last = 0;
    int n = 0;
    const Subject s(text, -1);
    each(s, 0, [&](const size_t *ov, int pairs) {
        const PyMatch m = make_match(text, ov, pairs);
        out += QStringView(text).mid(last, m.start() - last);
        out += repl(m);
        last = m.end();
        ++n;
        return count <= 0 || n < count;
    });
    if (n == 0)
        return text;
    out += QStringView(text).mid(last);
    return out;
}

QStringList PyRegex::split(const QString &text, int maxsplit) const
{
    QStringList out;
    qsizetype last = 0;
    int n = 0;
    const Subject s(text, -1);
    each(s, 0, [&](const size_t *ov, int pairs) {
        if (maxsplit > 0 && n >= maxsplit)
            return false;
        const PyMatch m = make_match(text, ov, pairs);
        out << text.mid(last, m.start() - last);
        for (int g = 1; g <= m_groups; ++g)
            out << m.group(g);
        last = m.end();
        ++n;
        return maxsplit <= 0 || n < maxsplit;
    });
    out << text.mid(last);
    return out;
}

QString PyRegex::escape(const QString &text)
{
    QString out;
    out.reserve(text.size() * 2);
    for (QChar c : text) {
        const char16_t u = c.unicode();
        const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9')
                           || u == '_' || u >= 0x80;
        if (!plain)
            out += QChar(u'\\');
        out += c;
    }
    return out;
}

// ---- pystr --------------------------------------------------------------------

namespace pystr {

bool is_blank(const QString &text)
{
    for (QChar c : text)
        if (!is_space(c))
            return false;
    return true;
}

QString strip(const QString &text)
{
    const QStringView s = strip(QStringView(text));
    if (s.size() == text.size())
        return text;
    return s.toString();
}

QStringList split(const QString &text)
{
    QStringList out;
    for_each_word(text, [&out](QStringView word) { out << word.toString(); });
    return out;
}

} // namespace pystr
