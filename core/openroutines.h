#pragma once
#include "core/seam.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <utility>

class QWidget;

namespace vx {

// Open routines of form units that code must call without linking against their subsystem
// (core opening the account card). The owning subsystem installs its routine in its
// register…Forms(); while none is installed a call does nothing.

// The account card: card kind, query dialog first, open mode (1 = on a new record),
// kind filter, fixed filter, list hidden, preset code, parent code, owner form.
using Carikart2AcFn = void(const QString& KartTipi, bool SorguModu, int YeniKayitModu, bool CKPFiltre,
                           const QString& SabitFiltre, bool ListeGizle, const QString& Kod, const QString& UstKod,
                           QWidget* Sahip);
Seam<Carikart2AcFn>& carikart2AcSeam();

} // namespace vx
