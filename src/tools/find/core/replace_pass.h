#pragma once

#include <functional>

// The Replace All pass of the find window, apart from any widget: one pass
// over the text that always ends, whatever the replacement text holds.
namespace find_pass {

// A stretch of the text, [start, end) in document positions; start < 0
// when nothing was found.
struct Span {
    int start = -1;
    int end = -1;
    bool found() const { return start >= 0; }
};

struct Steps {
    // The match that a search from `from` finds: forward the first one that
    // begins at or after `from`, backward the nearest one that begins before
    // it; an unfound Span when there is none.
    std::function<Span(int from)> find;
    // Replaces the match; gives the length of the text put in its place, or
    // -1 when the replacement is refused or fails (the pass then ends).
    std::function<int(const Span &match)> replace;
    // The position of the end of the text (where a backward search that
    // wraps starts).
    std::function<int()> end;
};

// Replaces every match from `start_point` on, once, and returns how many
// replacements were made.
//
// Forward: from the start point to the end of the text; then, when `wrap`
// is set, from the start of the text up to the start point as the
// replacements made meanwhile have shifted it. Backward: from the start
// point back to the start of the text; then, with `wrap`, from the end of the
// text back to the start point. Each search goes on from the edge of the
// text just put in, never inside it, and a match that would reach into text
// that the pass has inserted is passed over. A match of no length ends the
// pass after its replacement step (nothing can be replaced in it).
int replace_all(int start_point, bool backward, bool wrap, const Steps &steps);

} // namespace find_pass
