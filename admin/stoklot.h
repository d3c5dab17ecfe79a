/*
 * Declares a code form that, beyond its declaration, can take a lot and stock code pair as
 * defaults.
 */
#pragma once
#include "framework/kodtablosu.h"

namespace vx {

// STOKLOT codes.
class TfStokLot : public TfKodTablosu {
    Q_OBJECT
public:
    explicit TfStokLot(QWidget* parent = nullptr);
    static const FormDeclaration& declaration();
    // "<lot>;<stock code>".
    void KodOnDegeri(const QString& kod);
};

TfStokLot* StokLotAc(const FormOptions& options = {});

} // namespace vx
