#pragma once
#include "framework/baseformdbm.h"

namespace vx {

// The card form: the entry page edits the current row of a live table that the
// descendant places on the form and links with useLiveMaster() in its constructor. The
// table writes its own row; no lock, no revision copy.
class TForm1 : public TfBaseFormDBM {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    void MasterShow() override;
};

} // namespace vx
