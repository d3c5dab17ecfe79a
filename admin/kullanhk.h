#pragma once
#include "admin/kullanh.h"

namespace vx {

// The cash boxes a user may work with; its caption is that of the authority codes.
class Tfkullanhk : public TfKullaniciYan {
    Q_OBJECT
public:
    explicit Tfkullanhk(QWidget* parent = nullptr);
    static const FormDeclaration& declaration();
};

// Only "99" maintains cash boxes; for anyone else nothing opens. `kod` is the user whose rows
// they are, `owner` the user form.
Tfkullanhk* kullanhkAc(const FormOptions& o);

} // namespace vx
