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

// The SMS composer: recipient codes, names and numbers (parallel), card type, activity code,
// text, TEKLIFNO, PAZPRJMNO, SIPNO, calling form, send at once.
using SendsmsAcFn = void(const QStringList& Kodlar, const QStringList& Adlar, const QStringList& Numaralar,
                         const QString& KartTip, const QString& Aktivite, const QString& Mesaj, double TeklifNo,
                         double PazPrjNo, double SipNo, QWidget* Owner, bool Hemen);
Seam<SendsmsAcFn>& sendsmsAcSeam();

// Forms of later subsystems that the account card and its lists open. Each names its
// arguments in the order the form's own open routine takes them.

// The activity form: query dialog, new record, fixed condition, route number, activity kind
// ("S" site visit), default activity code and description, calling form, default contract,
// project, complaint, order, opportunity and quotation numbers, list option ("1" shows the
// one activity of the condition), account of a new activity.
using GorusmelerAcFn = void(bool SorguModu, bool YeniKayit, const QString& SabitFiltre, double RootNo,
                            const QString& AktTur, const QString& Aktivite, const QString& Aciklama, QWidget* Sahip,
                            double BtakipmNo, double PrjNo, double SkRefNo, double SipNo, double FirsatNo,
                            double TeklifNo, const QString& ListeSecenek, const QString& CariKod);
Seam<GorusmelerAcFn>& gorusmelerAcSeam();

// The system card: query dialog, new record, offset flag, fixed condition, prefill, list
// option, second key, first key, calling form.
using TekniktAcFn = void(bool SorguModu, bool YeniKayit, bool Offset, const QString& SabitFiltre,
                         const QString& OnDeger, const QString& ListeSecenek, const QString& IkinciAnahtar,
                         const QString& BirinciAnahtar, QWidget* Sahip);
Seam<TekniktAcFn>& tekniktAcSeam();

// The opportunity form: query dialog, new record, fixed condition, two integers, list
// option, account of a new opportunity, default date, calling form.
using FirsatAcFn = void(bool SorguModu, bool YeniKayit, const QString& SabitFiltre, int Sayi1, int Sayi2,
                        const QString& ListeSecenek, const QString& CariKod, const QDateTime& Tarih, QWidget* Sahip);
Seam<FirsatAcFn>& firsatAcSeam();

// Where an account movement came from.
// The cheque and note slip: new record, slip type ("51" to "68"), fixed condition, a fourth value.
using CekAcFn = void(bool YeniKayit, const QString& FisTuru, const QString& SabitFiltre, const QString& Diger);
Seam<CekAcFn>& cekAcSeam();
// The bank movements: a value not read, credit-card mode (0 bank), a number not read, fixed
// condition, a value not read.
using Bnkh01AcFn = void(const QString& Diger, int KrediKartiModu, double Diger2, const QString& SabitFiltre,
                        const QString& Diger3);
Seam<Bnkh01AcFn>& bnkh01AcSeam();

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

// The personnel card: card kind ("K" staff, "S" authorised-service staff), query dialog
// first, new record, fixed condition, personnel code to show or preset, list option ("1"
// hides the list).
using PersAcFn = void(const QString& KartTipi, bool SorguModu, bool YeniKayit, const QString& SabitFiltre,
                      const QString& PKodu, const QString& ListeSecenek);
Seam<PersAcFn>& persAcSeam();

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

// The bank-account cards: kind ("B" bank, "K" credit card, "R" bank loan), query dialog
// first, new record, fixed condition, code of a new card, list option ("1" hides the list).
using BankaAcFn = void(const QString& Tur, bool SorguModu, bool YeniKayitModu, const QString& SabitFiltre,
                       const QString& YeniKod, const QString& ListeGizle);
Seam<BankaAcFn>& bankaAcSeam();

// The stock statement: stock code of both range ends (blank: none), financial variant.
using Stex1sAcFn = void(const QString& StokKod, bool Finansal);
Seam<Stex1sAcFn>& stex1sAcSeam();

// The account statement of an account (blank: every account), shown modally.
using SorcekstreAcFn = void(const QString& Kodu);
Seam<SorcekstreAcFn>& sorcekstreAcSeam();

// The stock comparison report: source ("T" quotations, any other orders), document kind
// ("Verilen" ...), the one document to list (0 opens the query page).
using StokteklistAcFn = void(const QString& Kaynak, const QString& Tur, double BelgeNo);
Seam<StokteklistAcFn>& stokteklistAcSeam();

} // namespace vx
