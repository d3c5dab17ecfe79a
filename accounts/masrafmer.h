#pragma once
#include "framework/kodtablosu.h"

namespace vx {

// "Masraf Merkezi Kartları": the expense and cost-centre codes, a tree by USTMASKOD.
class Tfmasrafmer : public TfKodTablosu {
    Q_OBJECT
public:
    explicit Tfmasrafmer(QWidget* parent = nullptr);
    static const FormDeclaration& declaration();

protected:
    void saveQuestions() override;
    void dSetBeforePost() override;
    void dSetBeforeDelete() override;
};

// New-record mode, a fixed condition, the list hidden ("1"), the code of a new card.
Tfmasrafmer* masrafmerAc(const FormOptions& options = {});
void declareMasrafmer();

} // namespace vx
