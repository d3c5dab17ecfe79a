#include "ledger/mhgecmisdonem1.h"

#include "core/db/database.h"
#include "core/db/query.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "core/u4alan.h"
#include "core/u4liste.h"
#include "core/u4numara.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/datagrid.h"
#include "framework/dbcontrols.h"
#include "framework/openform.h"
#include "framework/u4ekranyap.h"
#include "framework/u4listac.h"
#include "ledger/hesapsatirlari.h"

#include <QSplitter>

#include <algorithm>

namespace vx {

namespace {

const QString kHesapKodu = QStringLiteral("HESAPKODU");

double sayi(const QVariant& v)
{
    bool ok = false;
    const double d = v.toString().replace(u',', u'.').toDouble(&ok);
    return ok ? d : 0;
}

// An account that must be in the chart; the check offers a new record when it is not.
bool hesapVar(const QString& kod)
{
    QString sonuc;
    u4KodKontrol(QStringLiteral("MHHESAPPLAN"), kHesapKodu, QString(), QString(), QString(), QStringLiteral("0"), kod,
                 sonuc);
    return sonuc != QLatin1String("0");
}

bool duzenleniyor(const DataSet& d)
{
    return d.State() == DataSetState::Edit || d.State() == DataSetState::Insert;
}

// Sets a flag for a scope and puts the old value back.
struct Bayrak {
    bool& f;
    bool eski;
    explicit Bayrak(bool& b) : f(b), eski(b) { f = true; }
    ~Bayrak() { f = eski; }
};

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
    declareDetail(mhgecmish);
    mhgecmish.OrderBy = QStringLiteral("REFNO");
    mhgecmish.AfterOpen = [](DataSet& d) { d.First(); };
    mhgecmish.OnNewRecord = [this](DataSet&) { mhgecmishNewRecord(); };
    dSourceh.OnDataChange = [this](DataSource&, const Field* f) {
        if (f && f->isData() && !Yukleniyor) dSourcehDataChange(f->FieldName, f->value());
    };
}

TfGecmisDonem1::~TfGecmisDonem1()
{
    dSourceh.setDataSet(nullptr);
}

void TfGecmisDonem1::MasterShow()
{
    Database& db = dbDeri().connection();
    MHGECMISM.Connection = &db;
    if (MHGECMISM.fieldCount() == 0) {
        u4AlanlariYapBag(MHGECMISM.TableName, MHGECMISM, db);
        MHGECMISM.FieldByName(QStringLiteral("FISNO")).DisplayFormat = QStringLiteral("0");
    }
    mhgecmish.Connection = &db;
    if (mhgecmish.fieldCount() == 0) {
        u4AlanlariYapBag(mhgecmish.TableName, mhgecmish, db);
        hesapAdiAlaniEkle(mhgecmish, qmhhesapplanview);
    }
    Tfmastdet2i::MasterShow();
    Splitter1->setSizes({120, 400});
    // The record number is whole; the screen gives every number edit the amount decimals.
    if (auto* e = qobject_cast<DBNumberEdit*>(u4EkranKontrolBul(GirisPaneli, QStringLiteral("FISNO")))) e->setDecimals(0);

    satirIzgarasiYap(*cxGrid1, QStringLiteral("L_MHGECMISH"), 220, db);
    cxGrid1->setColumnButton(kHesapKodu, [this] { HESAPKODUButtonClick(); });
    if (ListeGizle == QLatin1String("1")) Data2Temp();
}

// --- lines in memory ------------------------------------------------------------------

void TfGecmisDonem1::Data2Temp()
{
    if (duzenleniyor(mhgecmish)) mhgecmish.Cancel();
    if (!MHGECMISM.Active() || MHGECMISM.IsEmpty()) return;
    qmhhesapplanview.Refresh();
    declaredDetail()->refresh();
}

void TfGecmisDonem1::Temp2Data()
{
    Bayrak yaziliyor(Yukleniyor);
    if (duzenleniyor(mhgecmish)) mhgecmish.Post();
    std::vector<QVariantMap> satirlar;
    for (int r = 0; r < mhgecmish.RecordCount(); ++r) {
        QVariantMap s;
        for (int i = 0; i < mhgecmish.fieldCount(); ++i) {
            const Field& f = mhgecmish.field(i);
            if (f.isData()) s.insert(f.FieldName, mhgecmish.rowValue(r, i));
        }
        satirlar.push_back(std::move(s));
    }
    std::stable_sort(satirlar.begin(), satirlar.end(), [](const QVariantMap& a, const QVariantMap& b) {
        return QString::compare(a.value(kHesapKodu).toString(), b.value(kHesapKodu).toString(), Qt::CaseInsensitive) < 0;
    });
    Database& db = *MHGECMISM.Connection;
    const QVariant fisNo = MHGECMISM.FieldByName(QStringLiteral("FISNO")).value();
    Query sil(db, QStringLiteral("delete from MHGECMISH where FISNO=:FISNO"));
    sil.bind(QStringLiteral("FISNO"), fisNo);
    sil.exec();
    if (satirlar.empty()) return;
    Query ekle(db);
    u4InsertSQLYapBag(QStringLiteral("MHGECMISH"), ekle, db);
    // New numbers from one block of the counter, rising with the sorted order.
    const double ilk = drawNumbers(QStringLiteral("MHGECMISHREFNO"), QStringLiteral("MHGECMISH"), QStringLiteral("REFNO"),
                                   int(satirlar.size()), db);
    int n = 0;
    for (QVariantMap& s : satirlar) {
        s[QStringLiteral("REFNO")] = ilk + n++;
        s[QStringLiteral("FISNO")] = fisNo;
        for (int i = 0; i < mhgecmish.fieldCount(); ++i) {
            const Field& f = mhgecmish.field(i);
            if (!f.isData()) continue;
            const QVariant v = s.value(f.FieldName);
            // Numbers as numbers, everything else as text.
            ekle.bind(f.FieldName, f.isNumeric() ? QVariant(sayi(v)) : (v.isNull() ? QVariant() : QVariant(v.toString())));
        }
        ekle.exec();
    }
}

void TfGecmisDonem1::dSetNewRecord()
{
    Tfmastdet2i::dSetNewRecord();
    const auto set = [this](const char* f, const QVariant& v) { MHGECMISM.FieldByName(QLatin1String(f)).setValue(v); };
    set("FISNO", u4NumaraAl(QStringLiteral("MHGECMISMFISNO"), QStringLiteral("MHGECMISM"), QStringLiteral("FISNO")));
    set("DONEMKODU", QString());
    qmhhesapplanview.Refresh(); // the lines follow the new number
    mhgecmish.Append();
}

void TfGecmisDonem1::mhgecmishNewRecord()
{
    if (Yukleniyor) return;
    Bayrak yeni(Yukleniyor);
    const auto set = [this](const char* f, const QVariant& v) { mhgecmish.FieldByName(QLatin1String(f)).setValue(v); };
    set("REFNO", u4NumaraAl(QStringLiteral("MHGECMISHREFNO"), QStringLiteral("MHGECMISH"), QStringLiteral("REFNO")));
    set("HESAPKODU", QString());
    set("BORC", 0);
    set("ALACAK", 0);
}

void TfGecmisDonem1::dSourcehDataChange(const QString& FieldName, const QVariant& Value)
{
    if (Yukleniyor) return;
    Bayrak kural(Yukleniyor);
    const QString ad = FieldName.toUpper();
    const auto fld = [this](const char* f) -> Field& { return mhgecmish.FieldByName(QLatin1String(f)); };
    if (ad == kHesapKodu) {
        const QString kod = Value.toString();
        if (kod.isEmpty()) return;
        if (!hesapVar(kod)) return;
        // A code made through the new-record question shows its name too.
        if (!qmhhesapplanview.Locate(kHesapKodu, kod)) qmhhesapplanview.Refresh();
        return;
    }
    const bool borc = ad == QLatin1String("BORC"), alacak = ad == QLatin1String("ALACAK");
    if (!borc && !alacak) return;
    const char* diger = borc ? "ALACAK" : "BORC";
    if (sayi(Value) != 0 && sayi(fld(diger).value()) != 0) {
        u4Uyari(QStringLiteral("Borc veya Alacak Giriniz."));
        fld(borc ? "BORC" : "ALACAK").setValue(0);
        return;
    }
    if (duzenleniyor(mhgecmish)) mhgecmish.Post();
}

void TfGecmisDonem1::TabSheet1Show()
{
    Tfmastdet2i::TabSheet1Show();
    if (!YeniKayitModu && MHGECMISM.Active() && MHGECMISM.State() != DataSetState::Insert) Data2Temp();
    // The header keeps its 120 pixels; the line grid takes the rest of the tab.
    Splitter1->setSizes({120, std::max(1, Splitter1->height() - 120)});
}

void TfGecmisDonem1::DBGrid1DblClick()
{
    Tfmastdet2i::DBGrid1DblClick();
    if (MHGECMISM.State() != DataSetState::Insert) Data2Temp();
}

QString TfGecmisDonem1::cmb_HESAPKODUCustomDlg()
{
    QString sonuc;
    u4listAc(QStringLiteral("MHHESAPPLAN"), QString(), QString(), kHesapKodu, kHesapKodu, QString(), &mhgecmish,
             mhgecmish.FieldByName(kHesapKodu).asString(), QString(), QString(), sonuc);
    return sonuc;
}

void TfGecmisDonem1::HESAPKODUButtonClick()
{
    if (!cxGrid1->model()->Editable) return;
    const QString kod = cmb_HESAPKODUCustomDlg();
    if (kod.isEmpty()) return;
    if (mhgecmish.State() == DataSetState::Browse) mhgecmish.Edit();
    mhgecmish.FieldByName(kHesapKodu).setValue(kod);
}

// --- save and delete ------------------------------------------------------------------

void TfGecmisDonem1::saveQuestions()
{
    Tfmastdet2i::saveQuestions();
    {
        Bayrak yaziliyor(Yukleniyor);
        if (duzenleniyor(mhgecmish)) mhgecmish.Post();
    }
    const auto reddet = [](const QString& text) {
        u4Uyari(text);
        Abort();
    };
    if (mhgecmish.IsEmpty()) reddet(QStringLiteral("Hareket girilmemiş"));
    const int hesap = mhgecmish.FieldByName(kHesapKodu).index();
    const int bi = mhgecmish.FieldByName(QStringLiteral("BORC")).index();
    const int ai = mhgecmish.FieldByName(QStringLiteral("ALACAK")).index();
    for (int r = 0; r < mhgecmish.RecordCount(); ++r) {
        const QString kod = mhgecmish.rowValue(r, hesap).toString();
        if (!kod.isEmpty() && !hesapVar(kod)) Abort();
        const bool borc = sayi(mhgecmish.rowValue(r, bi)) != 0, alacak = sayi(mhgecmish.rowValue(r, ai)) != 0;
        if (borc == alacak) reddet(QStringLiteral("Borç veya Alacak rakamı giriniz"));
    }
}

void TfGecmisDonem1::writeDetail()
{
    // Not the lines' own changes: every save sorts the balances by account and numbers them
    // afresh from one block of the counter, so they are rewritten as a whole.
    Temp2Data();
    detailWrittenOnCommit();
}

void TfGecmisDonem1::dSetAfterCancel()
{
    Tfmastdet2i::dSetAfterCancel();
    Data2Temp();
}

void TfGecmisDonem1::dSetAfterDelete()
{
    Tfmastdet2i::dSetAfterDelete();
    Data2Temp();
}

TfGecmisDonem1* mhGecmisDonem1Ac(bool YeniKayitModu, bool SorguModu, const QString& SabitFiltre,
                                 const QString& ListeGizle, QWidget* Sahip)
{
    return openForm<TfGecmisDonem1>(
        {.sorgu = SorguModu, .yeni = YeniKayitModu, .filtre = SabitFiltre, .liste = ListeGizle, .owner = Sahip});
}

} // namespace vx
