/*
 * Edits a past period's header and its account balances, keeping the lines in memory until the
 * record is saved. The constructor hands the base form the tables and the callbacks that read and
 * write the lines; Data2Temp reads them, dSourcehDataChange applies the rules while the user
 * types, saveQuestions checks them all, and Temp2Data rewrites them. Yukleniyor is shared by these
 * steps: while it is up, values set by code do not set off the line rules.
 */
#include "ledger/mhgecmisdonem1.h"

#include "core/db/database.h"
#include "core/dmderi.h"
#include "core/u4alan.h"
#include "core/u4liste.h"
#include "core/u4numara.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/bellektablosu.h"
#include "framework/datagrid.h"
#include "framework/dbcontrols.h"
#include "framework/openform.h"
#include "framework/u4ekranyap.h"
#include "ledger/hesapsatirlari.h"

#include <QScopedValueRollback>
#include <QSplitter>


namespace vx {

namespace {

const QString kHesapKodu = QStringLiteral("HESAPKODU");

} // namespace

const FormDeclaration& TfGecmisDonem1::declaration()
{
    static const FormDeclaration d{.formClass = QStringLiteral("TfGecmisDonem1"),
                                   .table = QStringLiteral("MHGECMISM"),
                                   .module = QStringLiteral("M_MUH_GECMISYIL"),
                                   .screen = QStringLiteral("1254"),
                                   .caption = QStringLiteral("Muhasebe Geçmiş Dönem Bilgileri"),
                                   .returnField = QStringLiteral("FISNO"),
                                   .queryFirst = true,
                                   .menuCodes = {QStringLiteral("221302")}};
    return d;
}

TfGecmisDonem1::TfGecmisDonem1(QWidget* parent)
    : Tfmastdet2i(parent), MHGECMISM(nullptr, QStringLiteral("MHGECMISM")), mhgecmish(nullptr, QStringLiteral("MHGECMISH")),
      qmhhesapplanview(&dbDeri().connection())
{
    applyDeclaration(*this, declaration());
    setWindowTitle(QStringLiteral("Geçmiş Dönem"));
    useLiveMaster(MHGECMISM);
    // The record number is whole; the screen gives every number edit the amount decimals.
    belge.tablolar = {{&MHGECMISM, "MHGECMISM", {"FISNO"}}, {&mhgecmish, "MHGECMISH"}};
    belge.tamSayiEditleri = {"FISNO"};
    // Not the lines' own changes: every save sorts the balances by account and numbers them
    // afresh from one block of the counter, so they are rewritten as a whole.
    belge.satirlariYaz = [this] { Temp2Data(); };
    // Read again when the entry page shows a stored record, the header keeping its 120 pixels.
    satirlarYenilenir([this] { Data2Temp(); }, 120);
    declareDetail(mhgecmish);
    mhgecmish.OrderBy = QStringLiteral("REFNO");
    mhgecmish.AfterOpen = [](DataSet& d) { d.First(); };
    mhgecmish.OnNewRecord = [this](DataSet&) { mhgecmishNewRecord(); };
    dSourceh.OnDataChange = [this](DataSource&, const Field* f) {
        // Only changes to a data field reach the rules, and none while the flag is up.
        if (f && f->isData() && !Yukleniyor) dSourcehDataChange(f->FieldName, f->value());
    };
}

void TfGecmisDonem1::MasterShow()
{
    // Noted before the tables are bound, so that the account-name field is added only to lines
    // that started without fields and not a second time on a later show.
    const bool alanlarVar = mhgecmish.fieldCount() > 0;
    Database& db = verileriBagla();
    if (!alanlarVar) hesapAdiAlaniEkle(mhgecmish, qmhhesapplanview);
    Tfmastdet2i::MasterShow();
    Splitter1->setSizes({120, 400});

    satirIzgarasiYap(*cxGrid1, QStringLiteral("L_MHGECMISH"), 220, db);
    satirKoduDugmesi(*cxGrid1, mhgecmish, kHesapKodu, QStringLiteral("MHHESAPPLAN"));
    if (ListeGizle == QLatin1String("1")) Data2Temp();
}

// --- lines in memory ------------------------------------------------------------------

void TfGecmisDonem1::Data2Temp()
{
    // A line still being edited is dropped, not posted: reading again shows what is stored.
    if (kayitDuzenleniyor(mhgecmish)) mhgecmish.Cancel();
    if (!MHGECMISM.Active() || MHGECMISM.IsEmpty()) return;
    // Refreshed ahead of the lines so that the names shown beside them come from the current chart
    // of accounts.
    qmhhesapplanview.Refresh();
    declaredDetail()->refresh();
}

void TfGecmisDonem1::Temp2Data()
{
    // The rollback restores the flag on leaving the method, also when a write throws.
    const QScopedValueRollback<bool> yaziliyor(Yukleniyor, true);
    // The line still being edited has to be among the rows before they are sorted and rewritten.
    if (kayitDuzenleniyor(mhgecmish)) mhgecmish.Post();
    // Codes are compared as text without regard to case, so "100" comes before "20".
    const auto hesapSirasi = [](const QVariantMap& a, const QVariantMap& b) {
        return QString::compare(a.value(kHesapKodu).toString(), b.value(kHesapKodu).toString(), Qt::CaseInsensitive) < 0;
    };
    // Numbers as numbers, everything else as text.
    const auto yazilan = [](const Field& f, const QVariant& v) {
        // A null in a text field stays null instead of turning into an empty string.
        return f.isNumeric() ? QVariant(satirSayisi(v)) : (v.isNull() ? QVariant() : QVariant(v.toString()));
    };
    // New numbers from one block of the counter, rising with the order by account.
    satirlariYenidenYaz(mhgecmish, {.tablo = QStringLiteral("MHGECMISH"),
                                    .anahtar = QStringLiteral("FISNO"),
                                    .no = MHGECMISM.FieldByName(QStringLiteral("FISNO")).value(),
                                    .sayac = QStringLiteral("MHGECMISHREFNO"),
                                    .refAlan = QStringLiteral("REFNO"),
                                    .once = hesapSirasi,
                                    .deger = yazilan});
}

void TfGecmisDonem1::dSetNewRecord()
{
    Tfmastdet2i::dSetNewRecord();
    baslikDegeri("FISNO", u4NumaraAl(QStringLiteral("MHGECMISMFISNO"), QStringLiteral("MHGECMISM"), QStringLiteral("FISNO")));
    baslikDegeri("DONEMKODU", QString());
    qmhhesapplanview.Refresh(); // the lines follow the new number
    // Appending runs mhgecmishNewRecord, so a new record starts with one line ready for typing.
    mhgecmish.Append();
}

// Gives a new line its number and defaults. The number only identifies the line until the save,
// where Temp2Data numbers all lines again. A line appended while the flag is up gets none of these
// values, so the code that appends it has to fill them.
void TfGecmisDonem1::mhgecmishNewRecord()
{
    if (Yukleniyor) return;
    // With the rules on, setting BORC to 0 would count as an edit and dSourcehDataChange would
    // post the line before ALACAK has its value.
    const QScopedValueRollback<bool> yeni(Yukleniyor, true);
    const auto set = [this](const char* f, const QVariant& v) { mhgecmish.FieldByName(QLatin1String(f)).setValue(v); };
    set("REFNO", u4NumaraAl(QStringLiteral("MHGECMISHREFNO"), QStringLiteral("MHGECMISH"), QStringLiteral("REFNO")));
    set("HESAPKODU", QString());
    set("BORC", 0);
    set("ALACAK", 0);
}

void TfGecmisDonem1::dSourcehDataChange(const QString& FieldName, const QVariant& Value)
{
    if (Yukleniyor) return;
    // The correction to 0 further down changes a field as well; the flag keeps it from entering
    // the rules again.
    const QScopedValueRollback<bool> kural(Yukleniyor, true);
    const QString ad = FieldName.toUpper();
    const auto fld = [this](const char* f) -> Field& { return mhgecmish.FieldByName(QLatin1String(f)); };
    if (ad == kHesapKodu) {
        const QString kod = Value.toString();
        if (kod.isEmpty()) return;
        // A refused code stays in the line for now; saveQuestions looks it up again and stops the
        // save.
        if (!codeInTable(QStringLiteral("MHHESAPPLAN"), kHesapKodu, kod)) return;
        // A code made through the new-record question shows its name too.
        if (!qmhhesapplanview.Locate(kHesapKodu, kod)) qmhhesapplanview.Refresh();
        return;
    }
    const bool borc = ad == QLatin1String("BORC"), alacak = ad == QLatin1String("ALACAK");
    if (!borc && !alacak) return;
    const char* diger = borc ? "ALACAK" : "BORC";
    // A line holds a debit or a credit, not both, and the amount just typed is the one that gives
    // way: with 50 in ALACAK, typing 30 in BORC warns and sets BORC back to 0.
    if (satirSayisi(Value) != 0 && satirSayisi(fld(diger).value()) != 0) {
        u4Uyari(QStringLiteral("Borc veya Alacak Giriniz."));
        fld(borc ? "BORC" : "ALACAK").setValue(0);
        return;
    }
    if (kayitDuzenleniyor(mhgecmish)) mhgecmish.Post();
}

// --- save and delete ------------------------------------------------------------------

void TfGecmisDonem1::saveQuestions()
{
    Tfmastdet2i::saveQuestions();
    // The line being edited is settled first, since the checks below go over the stored rows.
    bekleyenSatiriKaydet(mhgecmish, Yukleniyor);
    if (mhgecmish.IsEmpty()) reddet(QStringLiteral("Hareket girilmemiş"));
    const int hesap = mhgecmish.FieldByName(kHesapKodu).index();
    const int bi = mhgecmish.FieldByName(QStringLiteral("BORC")).index();
    const int ai = mhgecmish.FieldByName(QStringLiteral("ALACAK")).index();
    // Rows are read by position, so the current line does not move during the checks.
    for (int r = 0; r < mhgecmish.RecordCount(); ++r) {
        const QString kod = mhgecmish.rowValue(r, hesap).toString();
        if (!kod.isEmpty() && !codeInTable(QStringLiteral("MHHESAPPLAN"), kHesapKodu, kod)) Abort();
        const bool borc = satirSayisi(mhgecmish.rowValue(r, bi)) != 0,
                   alacak = satirSayisi(mhgecmish.rowValue(r, ai)) != 0;
        // Comparing the two flags catches both errors at once: 0 and 0 are refused, 30 and 50 are
        // refused, 30 and 0 pass.
        if (borc == alacak) reddet(QStringLiteral("Borç veya Alacak rakamı giriniz"));
    }
}

TfGecmisDonem1* mhGecmisDonem1Ac(bool YeniKayitModu, bool SorguModu, const QString& SabitFiltre,
                                 const QString& ListeGizle, QWidget* Sahip)
{
    return openForm<TfGecmisDonem1>(
        {.sorgu = SorguModu, .yeni = YeniKayitModu, .filtre = SabitFiltre, .liste = ListeGizle, .owner = Sahip});
}

} // namespace vx
