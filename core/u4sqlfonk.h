#pragma once
#include <QString>

namespace vx {

// Reports call these before a query that uses paracevir or FIFO_OrtFiyat. The functions
// are part of the firm database (the upgrade installs them; see core/db/serverfunctions.h),
// so nothing is created here: each routine only makes sure its function is there and
// raises DbError when it is not. FIFO_OrtFiyat takes the depot, shelf and target currency
// as arguments of each call, so the three values are not kept anywhere.
void u4ParaCevirOlustur();
void u4FifoOrtFiyatOlustur(const QString& DepoKod, const QString& RafKod, const QString& DovKod);
// The account statement's openings: devirtutar and the paracevir it calls.
void u4DevirTutarOlustur();

} // namespace vx
