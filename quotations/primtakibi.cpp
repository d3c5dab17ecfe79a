/*
 * Works out the sales commission earned on an invoice and keeps it as an editable record. Free
 * functions do the arithmetic directly on the record's fields, and the form ties them to field
 * changes. A new FATNO pulls the invoice, customer card, salesperson and list prices from the
 * database and ends in PrimHesapla; later edits of dates, rate or deductions rerun just the step
 * concerned. The flag m_okunuyor mutes these handlers while an invoice is being read. Before a
 * post, the form demands a salesperson and, for a new record, an invoice that has no commission
 * yet.
 */
#include "quotations/primtakibi.h"

#include "core/dataset/dataset.h"
#include "core/db/database.h"
#include "core/db/query.h"
#include "core/dmderi.h"
#include "framework/formregistry.h"
#include "core/params.h"
#include "core/session.h"
#include "core/typedvalue.h"
#include "core/u4kur.h"
#include "core/u4numara.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/dbcontrols.h"
#include "framework/openform.h"
#include "framework/u4ekranyap.h"

#include <QKeySequence>
#include <QMenu>
#include <QScopeGuard>

namespace vx {

namespace {

const QString kTablo = QStringLiteral("PRIMTAKIBI");
// The local currency's code in the invoice-currency rule.
const QString kYerel = QStringLiteral("L");
// Float noise must not push a bound value into the next bracket.
constexpr double kPay = 1e-9;

double sayi(const DataSet& d, const char* alan)
{
    return d.FieldByName(QLatin1String(alan)).asFloat();
}

void yaz(DataSet& d, const char* alan, const QVariant& v)
{
    d.FieldByName(QLatin1String(alan)).setValue(v);
}

// The first row's value of a one-column lookup; null when there is none.
QVariant deger(Database& db, const QString& sql, const Params& p)
{
    // A missing row and a null column both come back as null, so callers cannot tell the two
    // apart.
    Query q(db, sql);
    q.bind(p);
    q.exec();
    return q.next() ? q.value(0) : QVariant();
}

QString metin(const QVariant& v)
{
    return v.isNull() ? QStringLiteral("") : v.toString();
}

} // namespace

double primParametresi(const QString& ParKod)
{
    // PrimHesapla multiplies these values, so one absent coefficient brings the whole commission
    // to 0.
    return readTypedNumber(u4ParamOku(ParKod).trimmed()).value_or(0);
}

double indirimKatsayisi(double IndirimOrani)
{
    // Bounds must stay ascending, since the first one that fits wins: 12 takes PARSATINDIRIM1 and
    // 12.5 takes PARSATINDIRIM2. A negative discount, where the net exceeds the list amount, also
    // lands in the first bracket.
    const struct {
        double ust;
        const char* parametre;
    } basamaklar[] = {{12, "PARSATINDIRIM1"}, {20, "PARSATINDIRIM2"}, {29, "PARSATINDIRIM3"}, {50, "PARSATINDIRIM4"}};
    for (const auto& b : basamaklar)
        if (IndirimOrani <= b.ust + kPay) return primParametresi(QLatin1String(b.parametre));
    // A discount over 50 percent has no parameter; its 0 cancels the commission.
    return 0;
}

double vadeKatsayisi(double Vade)
{
    const struct {
        double ust;
        const char* parametre;
    } basamaklar[] = {{30, "PARVADE1"}, {60, "PARVADE2"}, {120, "PARVADE3"}};
    for (const auto& b : basamaklar)
        if (Vade <= b.ust + kPay) return primParametresi(QLatin1String(b.parametre));
    // Unlike the discount scale, the term scale has an open last bracket, so 121 days still earns
    // PARVADE4.
    return primParametresi(QStringLiteral("PARVADE4"));
}

void FaturaBilgiOku(DataSet& d, Database& db)
{
    const double fatno = sayi(d, "FATNO");
    if (!(fatno > 0)) return;
    const Params fis{{QStringLiteral("FISNO"), fatno}};
    // Column names cannot be bound as parameters, so they go into the SQL text; pass only literals
    // here. Each call runs its own query.
    const auto fisten = [&](const char* alan) {
        return deger(db, QStringLiteral("SELECT %1 FROM STKFIS WHERE FISNO=:FISNO").arg(QLatin1String(alan)), fis);
    };
    const QString kodu = metin(fisten("KODU"));
    const QString pkodu = metin(fisten("PKODU"));
    const QVariant tarih = fisten("TARIH");
    yaz(d, "SATICI", metin(deger(db, QStringLiteral("SELECT ADSOYAD FROM PERS WHERE PKODU=:PKODU"),
                                 {{QStringLiteral("PKODU"), pkodu}})));
    const Params kart{{QStringLiteral("KODU"), kodu}};
    const auto karttan = [&](const char* alan) {
        return metin(deger(db, QStringLiteral("SELECT %1 FROM KART WHERE KODU=:KODU").arg(QLatin1String(alan)), kart));
    };
    yaz(d, "DURUM", karttan("DURUM"));
    yaz(d, "YETKILI", karttan("YETKILI"));
    yaz(d, "BOLGEKODU", karttan("BOLGEKOD"));
    yaz(d, "TESLIMATADRES", karttan("ADRES"));
    // KODU is taken from the customer card and not from the invoice, so it ends up blank when no
    // card matches the invoice's code.
    yaz(d, "KODU", karttan("KODU"));
    yaz(d, "SATTARIH", tarih);
    // Read back through the field to get a QDateTime; the rate and each list price conversion
    // below depend on this date.
    const QDateTime satTarih = d.FieldByName(QStringLiteral("SATTARIH")).asDateTime();

    // The invoice currency is the first currency of the firm.
    const QString c = session().DovizKodlari[0];
    // DovizKodlari must hold at least one entry.
    yaz(d, "FATURADOVKOD", c);
    yaz(d, "FATDOVKUR", satTarih.isValid() ? u4GunlukKurOku(c, satTarih) : 0.0);
    const double kur = sayi(d, "FATDOVKUR");
    // Without a rate the factor is 1, which keeps the division below defined; FATDOVKUR itself
    // still shows 0.
    const double r = kur > 0 ? kur : 1;

    // One line with a rate of its own is enough to have the invoice total taken as local currency
    // below.
    const bool dovizli =
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM STOKHAR WHERE FISNO=:FISNO AND DOVKUR>0"), fis).toInt() > 0;
    double listeYerel = 0, listeDoviz = 0;
    {
        // The list amount is quantity times the product's current card price, not the price
        // invoiced. The left join keeps lines whose product has no card; they add a price of 0.
        Query q(db, QStringLiteral("SELECT H.MIKTAR, S.SATFIYAT, S.SATPCNS FROM STOKHAR H LEFT JOIN STOK S ON "
                                   "S.STOKKOD=H.STOKKOD WHERE H.FISNO=:FISNO ORDER BY H.REFNO"));
        q.bind(fis);
        q.exec();
        while (q.next()) {
            const double miktar = q.value(0).toDouble(), fiyat = q.value(1).toDouble();
            const QString pcns = q.value(2).toString();
            listeYerel += miktar * u4DovizCevir(pcns, kYerel, true, satTarih, fiyat, 0, 0, 0, 0);
            if (c != kYerel) listeDoviz += miktar * u4DovizCevir(pcns, c, true, satTarih, fiyat, 0, 0, 0, 0);
        }
    }
    const double a = fisten("ARATUTAR").toDouble();
    // Decides which side ARATUTAR stands for; the other is derived. With a foreign currency, a
    // rate of 40 and a total of 8000, an invoice with rated lines gives 8000 local and 200
    // foreign, and one without gives 8000 foreign and 320000 local.
    if (c == kYerel || dovizli) {
        yaz(d, "FATURATUTARTL", a);
        yaz(d, "FATURATUTARD", a / r);
    } else {
        yaz(d, "FATURATUTARD", a);
        yaz(d, "FATURATUTARTL", a * r);
    }
    if (c != kYerel) {
        yaz(d, "LISTESATTUTARTL", listeDoviz * r);
        yaz(d, "LISTESATTUTARD", listeDoviz);
    } else {
        yaz(d, "LISTESATTUTARTL", listeYerel);
        yaz(d, "LISTESATTUTARD", 0.0);
    }
    // Called directly because the form's handlers are muted during the read and would not run it.
    PrimHesapla(d);
}

// Treats the foreign amounts as fixed and rederives the local ones: 200 at a rate of 41 becomes
// 8200. With no positive rate the local amounts stay as they were.
void TLTutarHesapla(DataSet& d)
{
    const double kur = sayi(d, "FATDOVKUR");
    if (!(kur > 0)) return;
    yaz(d, "FATURATUTARTL", sayi(d, "FATURATUTARD") * kur);
    yaz(d, "LISTESATTUTARTL", sayi(d, "LISTESATTUTARD") * kur);
}

void VadeHesapla(DataSet& d)
{
    const QDateTime sat = d.FieldByName(QStringLiteral("SATTARIH")).asDateTime();
    const QDateTime hak = d.FieldByName(QStringLiteral("HAKEDISTARIH")).asDateTime();
    double vade = 0;
    // Milliseconds to days, fractions kept: 1 June to 16 July gives 45, the PARVADE2 bracket. A
    // due date missing, or not later than the sale, gives 0.
    if (sat.isValid() && hak.isValid() && hak > sat) vade = double(sat.msecsTo(hak)) / 86400000.0;
    yaz(d, "VADE", vade);
}

// Needs a positive FATNO, otherwise the record is left untouched. It writes none of the fields
// whose changes call it, so it cannot set itself off again; keep that so when adding results.
void PrimHesapla(DataSet& d)
{
    if (!(sayi(d, "FATNO") > 0)) return;
    const double net = sayi(d, "FATURATUTARTL") - sayi(d, "SATKOMTUTAR") - sayi(d, "PROMOSYON");
    yaz(d, "NETSATTUTAR", net);
    const double liste = sayi(d, "LISTESATTUTARTL");
    // An invoice of 1000 less 50 and 30 nets 920; against a list amount of 1150 that is a 20
    // percent discount, so PARSATINDIRIM2. Without a list amount INDIRIMORAN keeps its value, and
    // that value picks the coefficient.
    if (liste > 0) yaz(d, "INDIRIMORAN", (1 - net / liste) * 100);
    const double ik = indirimKatsayisi(sayi(d, "INDIRIMORAN"));
    const double vk = vadeKatsayisi(sayi(d, "VADE"));
    yaz(d, "INDIRIMKSAY", ik);
    yaz(d, "VADEKSAY", vk);
    // The product of the coefficients is itself a percentage: 2 times 1.5 gives 3 percent, so 27.6
    // on a net of 920.
    const double oran = ik * vk;
    const double prim = net * oran / 100;
    yaz(d, "PRIMORAN", oran);
    yaz(d, "TOPLAMPRIMTUTAR", prim);
    // A second salesperson splits the commission by the percentages PARSAT1 and PARSAT2: 27.6 at
    // 60 and 40 gives 16.56 and 11.04. Nothing here makes the two add up to 100.
    if (!d.FieldByName(QStringLiteral("SATICI2")).asString().trimmed().isEmpty()) {
        yaz(d, "SATICIPRIM1", prim * primParametresi(QStringLiteral("PARSAT1")) / 100);
        yaz(d, "SATICIPRIM2", prim * primParametresi(QStringLiteral("PARSAT2")) / 100);
    } else {
        yaz(d, "SATICIPRIM1", prim);
        yaz(d, "SATICIPRIM2", 0.0);
    }
}

// --- The form ---------------------------------------------------------------------------

const FormDeclaration& Tfprimtakibi::declaration()
{
    static const FormDeclaration d{.formClass = QStringLiteral("Tfprimtakibi"),
                                   .table = kTablo,
                                   .module = QStringLiteral("M_PRIMTAKIBI"),
                                   .screen = QStringLiteral("1390"),
                                   .caption = QStringLiteral("Prim Takibi"),
                                   .returnField = QStringLiteral("REFNO"),
                                   .menuCodes = {QStringLiteral("0711")}};
    return d;
}

Tfprimtakibi::Tfprimtakibi(QWidget* parent) : TfBaseFormDBM(parent)
{
    takeDeclaration(declaration());
    PopupMenu1 = addOperationsMenu("PopupMenu1", sbIslemler);
    CariKart1 = addOperation(PopupMenu1, "Cari Kart", QKeySequence(Qt::Key_F5), [this] { CariKart1Click(); });
    Fatura1 = addOperation(PopupMenu1, "Fatura", QKeySequence(), [this] { Fatura1Click(); });
    DBGrid1->setRowColorHook([this](const RowValues& r) { return DBGrid1DrawColumnCell(r); });
}

void Tfprimtakibi::MasterShow()
{
    TfBaseFormDBM::MasterShow();
    setWindowTitle(declaration().caption);
    // Record and invoice numbers are whole numbers.
    for (const char* a : {"REFNO", "FATNO"})
        if (auto* e = qobject_cast<DBNumberEdit*>(u4EkranKontrolBul(GirisPaneli, QLatin1String(a)))) e->setDecimals(0);
    // Ties a field to one computation, skipped while an invoice is being read.
    const auto izle = [this](const char* alan, void (*hesap)(DataSet&)) {
        dSet.FieldByName(QLatin1String(alan)).OnChange = [this, hesap](Field&) {
            if (!m_okunuyor) hesap(dSet);
        };
    };
    dSet.FieldByName(QStringLiteral("FATNO")).OnChange = [this](Field&) {
        if (m_okunuyor) return;
        m_okunuyor = true;
        // Clears the flag on every way out, exceptions included; left set, it would mute all these
        // handlers for as long as the form lives.
        const auto birak = qScopeGuard([this] { m_okunuyor = false; });
        FaturaBilgiOku(dSet, *Baglanti);
    };
    for (const char* a : {"VADE", "PROMOSYON", "SATKOMTUTAR", "SATICI2", "FATURATUTARTL"}) izle(a, PrimHesapla);
    izle("FATDOVKUR", TLTutarHesapla);
    // Either date rewrites VADE, whose own handler then recalculates the commission.
    izle("SATTARIH", VadeHesapla);
    izle("HAKEDISTARIH", VadeHesapla);
}

void Tfprimtakibi::dSetNewRecord()
{
    TfBaseFormDBM::dSetNewRecord();
    dSet.FieldByName(QStringLiteral("REFNO")).setValue(u4NumaraAl(QStringLiteral("PRIMTAKIBIREFNO"), kTablo, QStringLiteral("REFNO")));
}

void Tfprimtakibi::dSetBeforePost()
{
    TfBaseFormDBM::dSetBeforePost();
    // SATICI is filled from the invoice's salesperson code, so a code without a personnel row is
    // stopped here unless a name is entered.
    if (dSet.FieldByName(QStringLiteral("SATICI")).asString().trimmed().isEmpty()) {
        u4Uyari(QStringLiteral("Prim uygulanacak personel belirlenmemiş."));
        Abort();
    }
    // Limited to inserts because an edited record would find its own row and be refused.
    if (dSet.State() == DataSetState::Insert
        && Baglanti->scalar(QStringLiteral("SELECT COUNT(*) FROM PRIMTAKIBI WHERE FATNO=:FATNO"),
                            {{QStringLiteral("FATNO"), dSet.FieldByName(QStringLiteral("FATNO")).asFloat()}})
                   .toInt()
               > 0) {
        u4Uyari(QStringLiteral("Bu faturaya daha önce prim uygulanmış. Farklı bir satura seçiniz."));
        Abort();
    }
}

std::optional<RowColors> Tfprimtakibi::DBGrid1DrawColumnCell(const RowValues& row) const
{
    if (row.value(QStringLiteral("ODENDI")).toString() == QLatin1String("E")) return RowColors{Qt::green, Qt::white};
    return std::nullopt;
}

void Tfprimtakibi::CariKart1Click()
{
    // With no open dataset the card form gets an empty key.
    const QString kodu = dSet.Active() ? dSet.FieldByName(QStringLiteral("KODU")).asString() : QString();
    openDeclaredForm(QStringLiteral("Tfcarikart2"),
                     oneRecord(QStringLiteral("KODU"), kodu,
                               {.owner = this, .ek = {{QStringLiteral("kartTipi"), QStringLiteral("K")}}}));
}

void Tfprimtakibi::Fatura1Click()
{
    const double fatno = dSet.Active() ? dSet.FieldByName(QStringLiteral("FATNO")).asFloat() : 0;
    // Opened by class name through the registry, so this code does not depend on the invoice
    // form's header.
    openDeclaredForm(QStringLiteral("Turetimhar"),
                     {.owner = this, .tur = QStringLiteral("04"), .ekran = QStringLiteral("0050"), .no = fatno});
}

Tfprimtakibi* primtakibiAc(bool SorguModu, bool YeniKayitModu, const QString& SabitFiltre, const QString&)
{
    return openForm<Tfprimtakibi>({.sorgu = SorguModu, .yeni = YeniKayitModu, .filtre = SabitFiltre});
}

void declarePrimtakibi()
{
    declareForm<Tfprimtakibi>();
}

} // namespace vx
