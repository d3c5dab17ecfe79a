#pragma once

namespace vx {

// A form that opens stock documents or waybills and is told when one closes: the service
// slip reloads the slip and its detail tables, the request board rebuilds its list, the
// order refreshes its header and lines. The owner hands itself in as the document's
// SahipForm; a form that is not one is not told.
class BelgeSahibi {
public:
    virtual ~BelgeSahibi() = default;
    // The document form opened by this one closes; ServisFisNo is the slip it was opened
    // for (0 for none); Yazildi says whether it saved or deleted a document meanwhile. A
    // failure here is the owner's and does not keep the form open.
    virtual void belgeKapandi(double ServisFisNo, bool Yazildi) = 0;
};

} // namespace vx
