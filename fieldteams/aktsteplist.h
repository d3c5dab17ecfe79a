#pragma once
// "Ekip İşlemleri" of the activity board: which steps stand on the board, their captions,
// people and colours, and the job print of one step.
#include "framework/takipasamalistesi.h"

namespace vx {

class TfAktTakip;

class Tfaktsteplist : public TakipAsamaListesi {
    Q_OBJECT
public:
    explicit Tfaktsteplist(TfAktTakip* pano);
    ~Tfaktsteplist() override;

    // "İş Dökümü": the selected step's activities in the board's states, for the board's
    // appointment day, printed from the design "aktisdokum" (also when there is none).
    void IsDokumu();

private:
    TfAktTakip* m_pano;
};

} // namespace vx
