#pragma once

namespace vx {

// A window that may refuse to close: asked first, before any window of an exit or of
// "Tümünü Kapat" closes, so that a refusal leaves every window open.
class CloseQuery {
public:
    virtual ~CloseQuery() = default;
    // Asks what closing needs (save the changes?); false keeps the window.
    virtual bool FormCloseQuery() = 0;
};

} // namespace vx
