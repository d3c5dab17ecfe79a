#pragma once
#include "core/seam.h"

#include <QString>

class QWidget;

namespace vx {

// The account and cost-centre summaries the two code editors open; installed by the
// summaries' unit in registerLedgerForms(). Until then a call does nothing.
Seam<void(const QString& HesapKodu, QWidget* Sahip)>& mhHesapOzetiAcSeam();
Seam<void(const QString& MasMerKod, QWidget* Sahip)>& mhMasrafHesapOzetiAcSeam();
// TfMasrafEkstresi, shown modally for the cost centre on screen and freed after.
Seam<void(const QString& MasMerKod, QWidget* Sahip)>& masrafEkstresiSeam();

} // namespace vx
