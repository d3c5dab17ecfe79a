/*
 * Builds RtfText values by hand: run() turns a literal and a Style into one run, and text() joins
 * runs and fills plain from the same loop, so the two always agree.
 */
#pragma once
// Formatted runs for the tests of the RTF writer and the editor.
#include "core/rtfreader.h"

#include <initializer_list>

namespace vx::testing {

struct Style {
    const char* font = "Tahoma";
    double size = 10;
    bool bold = false, italic = false, underline = false;
    // Negative leaves the colour automatic; 0 is black.
    int colour = -1;
};

inline RtfRun run(const char* text, Style s = {})
{
    RtfRun r;
    r.text = QString::fromUtf8(text);
    r.font = QString::fromUtf8(s.font);
    r.size = s.size;
    r.bold = s.bold;
    r.italic = s.italic;
    r.underline = s.underline;
    r.colour = s.colour;
    return r;
}

inline RtfText text(std::initializer_list<RtfRun> runs)
{
    RtfText t;
    for (const RtfRun& r : runs) {
        t.runs << r;
        t.plain += r.text;
    }
    return t;
}

} // namespace vx::testing
