#include "replace_pass.h"

#include "pass_thread.h"

#include <climits>

namespace find_pass {

namespace {

constexpr int no_limit = INT_MAX;

// Where a position moves when [m.start, m.end) became `inserted` characters:
// after the change it shifts by the difference; inside the replaced stretch
// it goes to the end of the insertion; before it, it stays.
int shifted(int position, const Span &m, int inserted)
{
    if (position >= m.end)
        return position + inserted - (m.end - m.start);
    if (position > m.start)
        return m.start + inserted;
    return position;
}

} // namespace

int replace_all(int start_point, bool backward, bool wrap, const Steps &steps)
{
    int replaced = 0;
    // Each search is a step at which the pass may be stopped.
    auto find = [&](int from) {
        check_stop();
        return steps.find(from);
    };
    // One replacement; false when the pass must end.
    auto replace = [&](const Span &m, int *inserted) {
        *inserted = steps.replace(m);
        if (*inserted < 0)
            return false;
        ++replaced;
        return m.end > m.start;
    };

    if (!backward) {
        // From the start point to the end: each search begins after the
        // text just inserted.
        int from = start_point;
        int first_change = no_limit;
        for (Span m = find(from); m.found(); m = find(from)) {
            int inserted = 0;
            if (!replace(m, &inserted))
                return replaced;
            if (first_change == no_limit)
                first_change = m.start;
            from = m.start + inserted;
        }
        if (!wrap)
            return replaced;

        // From the start of the text up to the start point, never reaching
        // into what the first leg put in (from its first change on).
        int stop = start_point;
        int limit = first_change;
        from = 0;
        for (Span m = find(from); m.found() && m.start < stop; m = find(from)) {
            if (m.end > limit) {
                from = m.start + 1;
                continue;
            }
            int inserted = 0;
            if (!replace(m, &inserted))
                return replaced;
            stop = shifted(stop, m, inserted);
            if (limit != no_limit)
                limit = shifted(limit, m, inserted);
            from = m.start + inserted;
        }
        return replaced;
    }

    // Backward, from the start point to the start of the text: each search
    // begins before the text just inserted, and a match that would reach
    // into it is passed over.
    int from = start_point;
    int limit = no_limit;
    int stop = start_point;
    for (Span m = find(from); m.found(); m = find(from)) {
        from = m.start;
        if (m.end > limit)
            continue;
        int inserted = 0;
        if (!replace(m, &inserted))
            return replaced;
        stop = shifted(stop, m, inserted);
        limit = m.start;
    }
    if (!wrap)
        return replaced;

    // From the end of the text back to the start point as shifted.
    from = steps.end();
    limit = no_limit;
    for (Span m = find(from); m.found() && m.start >= stop; m = find(from)) {
        from = m.start;
        if (m.end > limit)
            continue;
        int inserted = 0;
        if (!replace(m, &inserted))
            return replaced;
        limit = m.start;
    }
    return replaced;
}

} // namespace find_pass
