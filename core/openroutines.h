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

// The order form: new record, query dialog, a flag not read, the one order to show, account
// of a new order, calling form, project number, kind ("Alınan" ...), recompute totals.
using SiparisAcFn = void(bool YeniKayit, bool SorguModu, bool Diger, double SipNo, const QString& CariKod,
                         QWidget* Sahip, double PrjNo, const QString& FisTuru, bool TopYenile);
Seam<SiparisAcFn>& siparisAcSeam();

// The request board: the caller's fixed condition (empty: all requests), query dialog first.
using TalepyonetimAcFn = void(const QString& Filtre, bool SorguModu);
Seam<TalepyonetimAcFn>& talepyonetimAcSeam();
// The caller's condition on the requests of one account, or of one of its installed systems
// (a blank system: all of the account's; a blank account: none).
QString talepCagiranFiltresi(const QString& Kodu, const QString& SisNo);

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
// One cheque card read-only with its movements, by its portfolio number.
using CekmkartAcFn = void(double PortfoyNo);
Seam<CekmkartAcFn>& cekmkartAcSeam();
// The account voucher: new record, query dialog, fixed condition, list option, calling form.
using CaritopluhareketAcFn = void(bool YeniKayit, bool SorguModu, const QString& SabitFiltre,
                                  const QString& ListeSecenek, QWidget* Sahip);
Seam<CaritopluhareketAcFn>& caritopluhareketAcSeam();
// The bank movements: a value not read, credit-card mode (0 bank), a number not read, fixed
// condition, a value not read.
using Bnkh01AcFn = void(const QString& Diger, int KrediKartiModu, double Diger2, const QString& SabitFiltre,
                        const QString& Diger3);
Seam<Bnkh01AcFn>& bnkh01AcSeam();
// The stock document form: kind ("03" ...), screen, new record, the one document to show,
// fixed condition, query dialog, a flag not read, calling form.
using FuretimharAcFn = void(const QString& Tur, const QString& EkranKodu, bool YeniKayit, double FisNo,
                            const QString& SabitFiltre, bool SorguModu, bool Diger, QWidget* Sahip);
Seam<FuretimharAcFn>& furetimharAcSeam();
// The waybill form: kind text ("Satış" ...), new record, query dialog first, fixed
// condition, list hidden ("1"), calling form. Answers the form, none when the query dialog
// was cancelled.
using IrsaliyeAcFn = QWidget*(const QString& Kind, bool NewRecord, bool QueryDialog, const QString& Where,
                              const QString& ListHidden, QWidget* Owner);
Seam<IrsaliyeAcFn>& irsaliyeAcSeam();
// The credit-card slip: new record, query dialog, fixed condition, a text kept on the form,
// a value not read.
using KredikAcFn = void(bool YeniKayit, bool SorguModu, const QString& SabitFiltre, const QString& Metin,
                        const QString& Diger);
Seam<KredikAcFn>& kredikAcSeam();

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

class DataSet;

// The rich-text editor on one field of the caller's dataset: dataset, field name, memo mode.
// It returns at once; the editor stays open beside the caller.
using TeklifRichEditAcFn = void(DataSet& Veri, const QString& AlanAdi, bool MemoModu);
Seam<TeklifRichEditAcFn>& teklif_RichEditAcSeam();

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

// The cash-box cards: new record, fixed condition, list option, code of a new cash box.
using KasamAcFn = void(bool YeniKayitModu, const QString& SabitFiltre, const QString& ListeGizle, const QString& KasaKod);
Seam<KasamAcFn>& kasamAcSeam();

// The stock status of an item: stock code, "1" (any text) to hide its stock-card button.
using StokbilgiAcFn = void(const QString& StokKod, const QString& KartGizle);
Seam<StokbilgiAcFn>& stokbilgiAcSeam();

// The stock statement: stock code of both range ends (blank: none), financial variant.
using Stex1sAcFn = void(const QString& StokKod, bool Finansal);
Seam<Stex1sAcFn>& stex1sAcSeam();

// The account statement of an account (blank: every account), shown modally.
using SorcekstreAcFn = void(const QString& Kodu);
Seam<SorcekstreAcFn>& sorcekstreAcSeam();

// The Word output of a record ("Word Dökümü"): master, detail and account datasets (the
// last two may be none), the account's key field and code, the proposed document name, the
// document number (its link in BELGE), project number, calling form (whose datasets the
// template names), further named datasets searched after the form's (may be none),
// personnel code, the quotation-materials flag and the mail address of the "Mail" way.
using NamedDataSetList = QList<std::pair<QString, DataSet*>>;
using WordDokumAlFn = void(DataSet* MasterData, DataSet* DetayData, DataSet* CariData, const QString& KeyField,
                           const QString& CariKod, const QString& BelgeAdi, const QVariant& BelgeNo, double ProjeNo,
                           QWidget* Sahip, const NamedDataSetList* EkKap, const QString& PKodu, bool TeklifMalzeme,
                           const QString& MailAdres);
Seam<WordDokumAlFn>& WordDokumAlSeam();

// The waybill list of an account (blank: every account).
using IrsAnalizAcFn = void(const QString& CariKod);
Seam<IrsAnalizAcFn>& IrsAnalizAcSeam();

// The stock comparison report: source ("T" quotations, any other orders), document kind
// ("Verilen" ...), the one document to list (0 opens the query page).
using StokteklistAcFn = void(const QString& Kaynak, const QString& Tur, double BelgeNo);
Seam<StokteklistAcFn>& stokteklistAcSeam();

// The repayment plan of a loan, by its KREDIKODU.
using KrediOdmPlnAcFn = void(const QString& KrediKodu);
Seam<KrediOdmPlnAcFn>& Kredi_OdmPlnAcSeam();

} // namespace vx
