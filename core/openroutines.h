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

// The SMS composer: recipient codes, names and numbers (parallel), card type, activity code,
// text, TEKLIFNO, PAZPRJMNO, SIPNO, calling form, send at once.
using SendsmsAcFn = void(const QStringList& Kodlar, const QStringList& Adlar, const QStringList& Numaralar,
                         const QString& KartTip, const QString& Aktivite, const QString& Mesaj, double TeklifNo,
                         double PazPrjNo, double SipNo, QWidget* Owner, bool Hemen);
Seam<SendsmsAcFn>& sendsmsAcSeam();

// Forms of later subsystems that the account card and its lists open. Each names its
// arguments in the order the form's own open routine takes them.

// The system card: query dialog, new record, offset flag, fixed condition, prefill, list
// option, second key, first key, calling form.
using TekniktAcFn = void(bool SorguModu, bool YeniKayit, bool Offset, const QString& SabitFiltre,
                         const QString& OnDeger, const QString& ListeSecenek, const QString& IkinciAnahtar,
                         const QString& BirinciAnahtar, QWidget* Sahip);
Seam<TekniktAcFn>& tekniktAcSeam();

// The service slip form: new record, fixed condition, query dialog, list option ("1" hides
// the list), rights module, service request number, calling form, default complaint text,
// default account code, a text, two integers.
using Arz_bAcFn = void(bool YeniKayit, const QString& SabitFiltre, bool SorguModu, const QString& ListeSecenek,
                       const QString& ModulKodu, double TalepNo, QWidget* Sahip, const QString& Sikayet,
                       const QString& CariKod, const QString& Metin, int Sayi1, int Sayi2);
Seam<Arz_bAcFn>& arz_bAcSeam();

// Forms of the field-team, CRM and organiser subsystems that earlier subsystems open (the
// report drill-downs, the quotation board and its lines). Each subsystem installs its own
// in its register…Forms().

// The appointment planner "İş Planı": calling form, kind ("E" service slips, "A" activities).
using EkipTakipPlanAcFn = void(QWidget* Sahip, const QString& Tur);
Seam<EkipTakipPlanAcFn>& EkipTakipPlanAcSeam();

// The stock card: query dialog, open mode (1 new record), fixed condition, list option, code
// of a new record, stock type.
using StokAcFn = void(bool SorguModu, int AcilisModu, const QString& SabitFiltre, const QString& ListeSecenek,
                      const QString& YeniKod, const QString& StokTipi);
Seam<StokAcFn>& stokAcSeam();

// The stock movements: query dialog, fixed condition, list option.
using StokharAcFn = void(bool SorguModu, const QString& SabitFiltre, const QString& ListeSecenek);
Seam<StokharAcFn>& stokharAcSeam();

} // namespace vx
