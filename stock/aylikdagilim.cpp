/*
 * Builds and prints reports that spread one year's stock movements over twelve month columns, by
 * item, by account or by account group. Two modal windows share a base form that holds the common
 * fields and the print step. Each window turns its fields into a request; one function turns that
 * request into a grouped SQL statement with bound parameters. The loaded rows then go to the
 * report design that the window names.
 */
#include "stock/aylikdagilim.h"

#include "core/raporyazdir.h"
#include "core/dataset/dataset.h"
#include "core/dmderi.h"
#include "core/queryfilter.h"
#include "core/session.h"
#include "framework/dblookupedit.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "reporting/modalform.h"
#include "stock/stoksorguliste.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>

#include <tuple>

namespace vx {

Tfstok_ayliksatrap* fstok_ayliksatrap = nullptr;
Tfstok_aylikrap_cari* fstok_aylikrap_cari = nullptr;

namespace {

// These names become SQL column aliases and are also passed to loadRows, so a change here reaches
// both, and any design that refers to the columns.
const char* const kAylar[] = {"OCAK", "SUBAT", "MART", "NISAN", "MAYIS", "HAZIRAN",
                              "TEMMUZ", "AGUSTOS", "EYLUL", "EKIM", "KASIM", "ARALIK"};

// The match is exact: a small "a" or an empty string takes the sales side, both in the counted
// kinds and in the titles.
bool alim(const QString& tur)
{
    return tur == QLatin1String("A");
}

} // namespace

QString AyAdi(int Ay)
{
    return QLatin1String(Ay >= 1 && Ay <= 12 ? kAylar[Ay - 1] : kAylar[11]);
}

// The texts are compared with H.FISTURU in the query, so they must match the stored values letter
// by letter.
AylikTurler aylikTurler(const QString& Tur)
{
    if (alim(Tur)) return {QStringLiteral("Alış"), QStringLiteral("İade verilen")};
    return {QStringLiteral("Satış"), QStringLiteral("İade alınan")};
}

StockReportSql aylikDagilimSorgusu(const AylikDagilimIstegi& r)
{
    const AylikTurler t = aylikTurler(r.tur);
    const QString deger = r.baz == AylikSatirBazi::Stok && r.miktar ? QStringLiteral("H.MIKTAR * H.BCARPAN")
                                                                     : QStringLiteral("H.NETTUTAR");
    Params p{{QStringLiteral("ARTI"), t.arti}, {QStringLiteral("EKSI"), t.eksi}};
    // Each month is a range of dates, so the lines' index on the date serves every engine.
    const auto fark = [&](const QString& kosul) {
        return QStringLiteral("SUM(CASE WHEN H.FISTURU = :ARTI%1 THEN %2 ELSE 0 END)"
                              " - SUM(CASE WHEN H.FISTURU = :EKSI%1 THEN %2 ELSE 0 END)")
            .arg(kosul, deger);
    };
    QString kolonlar;
    for (int ay = 1; ay <= 12; ++ay) {
        const QString a = QStringLiteral("AY%1A").arg(ay), b = QStringLiteral("AY%1B").arg(ay);
        // The end is exclusive: December 2024 runs from 2024-12-01 up to, but not including,
        // 2025-01-01. A line late on the last day still counts, and no line falls into two months.
        p.emplace_back(a, QDateTime(QDate(r.yil, ay, 1), QTime(0, 0)));
        p.emplace_back(b, QDateTime(QDate(r.yil, ay, 1).addMonths(1), QTime(0, 0)));
        kolonlar += QStringLiteral(", ") + fark(QStringLiteral(" AND H.TARIH >= :%1 AND H.TARIH < :%2").arg(a, b))
                    + QStringLiteral(" AS ") + AyAdi(ay);
    }
    // Needs no date condition of its own, because the WHERE clause below already limits the lines
    // to the year.
    kolonlar += QStringLiteral(", ") + fark(QString()) + QStringLiteral(" AS TOPLAM");

    QueryFilter f;
    f.add(QStringLiteral("H.FISTURU IN (:ARTI, :EKSI)"));
    f.add(QStringLiteral("H.TARIH >= :YIL1 AND H.TARIH < :YIL2"),
          {{QStringLiteral("YIL1"), QDateTime(QDate(r.yil, 1, 1), QTime(0, 0))},
           {QStringLiteral("YIL2"), QDateTime(QDate(r.yil + 1, 1, 1), QTime(0, 0))}});
    // The salesperson is looked up in the document header. EXISTS, unlike a join, cannot multiply
    // a line and so inflate the sums. With the field empty, lines without a document count as
    // well.
    if (!r.temsilci.trimmed().isEmpty())
        f.add(QStringLiteral("H.FISNO > 0 AND EXISTS (SELECT 1 FROM STKFIS F WHERE F.FISNO = H.FISNO AND F.PKODU = :PKODU)"),
              {{QStringLiteral("PKODU"), r.temsilci.trimmed()}});

    QString anahtar, kaynak, grup, sira;
    // Each case must fill all four strings. The key columns serve both as select list and as GROUP
    // BY, which keeps the two identical.
    switch (r.baz) {
    case AylikSatirBazi::Stok:
        anahtar = QStringLiteral("S.STOKKOD, S.CINSI");
        // The inner join drops movements whose code has no STOK row; the KART joins below do the
        // same for accounts.
        kaynak = QStringLiteral(" FROM STOKHAR H JOIN STOK S ON S.STOKKOD = H.STOKKOD");
        f.equals(QStringLiteral("H.DEPOKOD"), QStringLiteral("DEPOKOD"), r.depo.trimmed());
        f.ends(QStringLiteral("S.STOKKOD"), QStringLiteral("SKOD1"), QStringLiteral("SKOD2"), r.stokKod1, r.stokKod2);
        f.equals(QStringLiteral("S.SGRUP1"), QStringLiteral("SGRUP1"), r.stokGrup.trimmed());
        grup = anahtar;
        sira = QStringLiteral(" ORDER BY S.STOKKOD");
        break;
    case AylikSatirBazi::Cari:
        anahtar = QStringLiteral("K.KODU, K.FIRMA");
        kaynak = QStringLiteral(" FROM STOKHAR H JOIN KART K ON K.KODU = H.KODU");
        f.equals(QStringLiteral("K.GRKOD"), QStringLiteral("GRKOD"), r.cariGrup.trimmed());
        f.ends(QStringLiteral("K.KODU"), QStringLiteral("KODU1"), QStringLiteral("KODU2"), r.cariKod1, r.cariKod2);
        grup = anahtar;
        sira = QStringLiteral(" ORDER BY K.KODU");
        break;
    case AylikSatirBazi::CariGrup:
        anahtar = QStringLiteral("K.GRKOD");
        kaynak = QStringLiteral(" FROM STOKHAR H JOIN KART K ON K.KODU = H.KODU");
        // Without this, accounts that have an empty group code would add a nameless row to the
        // report.
        f.add(QStringLiteral("K.GRKOD IS NOT NULL AND K.GRKOD <> ''"));
        f.equals(QStringLiteral("K.GRKOD"), QStringLiteral("GRKOD"), r.cariGrup.trimmed());
        grup = anahtar;
        sira = QStringLiteral(" ORDER BY K.GRKOD");
        break;
    }
    // Filter and month parameters share one set of names, so a filter must not reuse ARTI, EKSI or
    // an AY name.
    p.insert(p.end(), f.params.begin(), f.params.end());
    // An item with 5 sold and 5 returned keeps its row with a TOPLAM of 0 when counting
    // quantities, while one that has only returns is dropped by HAVING.
    const QString sql = QStringLiteral("SELECT ") + anahtar + kolonlar + kaynak + QStringLiteral(" WHERE 1 = 1") + f.sql
                        + QStringLiteral(" GROUP BY ") + grup
                        + QStringLiteral(" HAVING SUM(CASE WHEN H.FISTURU = :ARTI THEN 1 ELSE 0 END) > 0") + sira;
    return {sql, p};
}

// --- The windows -----------------------------------------------------------------------

AylikDagilimFormu::AylikDagilimFormu(const char* name, QWidget* parent) : StockQueryForm(name, QString(), parent) {}

// Defined here because the header only forward-declares QueryDataSet, and unique_ptr needs the
// complete type to delete it.
AylikDagilimFormu::~AylikDagilimFormu() = default;

// The derived constructors call this once their own filter rows are added. It creates the three
// shared widgets, whose pointers are unset before that, so it must come before FormShow or istek.
void AylikDagilimFormu::ortakAlanlar(const QStringList& raporTurleri)
{
    DateEdit1 = new QDateEdit(this);
    DateEdit1->setObjectName(QStringLiteral("DateEdit1"));
    // The editor shows only the year but holds a full date; istek reads just the year from it.
    DateEdit1->setDisplayFormat(QStringLiteral("yyyy"));
    panel->addRow(QStringLiteral("Yıl"), DateEdit1);
    ComboBox1 = panel->addChoice(QStringLiteral("Rapor Türü"), "ComboBox1", raporTurleri);
    edTemsilci = panel->addCode(QStringLiteral("Müşteri Temsilcisi"), "edTemsilci",
                                {.table = QStringLiteral("PERS"), .key = QStringLiteral("PKODU")});
}

// Called from FormShow and not from the constructor, because baslik is virtual and depends on Tur,
// which is set after construction. A session date of 2024-05-17 gives 2024-01-01.
void AylikDagilimFormu::yilAyarla()
{
    setListColour(*this);
    DateEdit1->setDate(QDate(session().OturumTarihi.date().year(), 1, 1));
    setWindowTitle(baslik());
}

// Reads the fields once through the derived window's istek, so the query and the printed YIL agree
// even if a field changes later.
void AylikDagilimFormu::ToolButton3Click()
{
    const AylikDagilimIstegi r = istek();
    QStringList sayilar;
    for (int ay = 1; ay <= 12; ++ay) sayilar << AyAdi(ay);
    sayilar << QStringLiteral("TOPLAM");
    auto rapor = std::make_unique<DataSet>();
    loadRows(*rapor, dbDeri().connection(), aylikDagilimSorgusu(r), sayilar);
    // Replaced only after loading has succeeded: if loadRows throws, rapor() still returns the
    // previous result. The member keeps the rows available after printing.
    m_rapor = std::move(rapor);
    printDesign(dizayn(), *m_rapor,
                {{QStringLiteral("YIL"), r.yil}, {QStringLiteral("BASLIK"), raporBasligi()}});
}

Tfstok_ayliksatrap::Tfstok_ayliksatrap(QWidget* parent) : AylikDagilimFormu("fstok_ayliksatrap", parent)
{
    edDepo = panel->addCode(QStringLiteral("Depo Kodu"), "edDepo", {.table = QStringLiteral("DEPO"), .key = QStringLiteral("DEPOKOD")});
    std::tie(edStokKod1, edStokKod2) = panel->addRange(QStringLiteral("Stok Kodu"), "edStokKod1", "edStokKod2",
                                                       {.table = QStringLiteral("STOK"), .key = QStringLiteral("STOKKOD")});
    edGrup = panel->addCode(QStringLiteral("Stok Grup"), "edGrup", stokOzelKodArama("SGRUP"));
    // The order matters, since istek recognises the amount report by index 1.
    ortakAlanlar({QStringLiteral("Miktar Bazlı"), QStringLiteral("Tutar Bazlı")});
    auto* not_ = new QLabel(QStringLiteral("-> Fatura da belirttiğiniz müşteri temsilcisi alanına göre sorgular"), this);
    not_->setObjectName(QStringLiteral("Label8"));
    not_->setContentsMargins(12, 4, 12, 8);
    addBelowPanel(not_);
    resize(560, 360);
}

void Tfstok_ayliksatrap::FormShow()
{
    yilAyarla();
    ComboBox1->setCurrentIndex(0);
}

AylikDagilimIstegi Tfstok_ayliksatrap::istek() const
{
    AylikDagilimIstegi r;
    r.tur = Tur;
    r.yil = DateEdit1->date().year();
    r.baz = AylikSatirBazi::Stok;
    // Anything but index 1 means quantity, including -1 for no selection.
    r.miktar = ComboBox1->currentIndex() != 1;
    r.temsilci = edTemsilci->text();
    r.depo = edDepo->text();
    r.stokKod1 = edStokKod1->text();
    r.stokKod2 = edStokKod2->text();
    r.stokGrup = edGrup->text();
    return r;
}

QString Tfstok_ayliksatrap::dizayn() const
{
    return QString::fromLatin1(kAylikStokDizayn);
}

QString Tfstok_ayliksatrap::baslik() const
{
    return alim(Tur) ? QStringLiteral("Aylık Alım Raporu") : QStringLiteral("Aylık Satış Raporu");
}

Tfstok_aylikrap_cari::Tfstok_aylikrap_cari(QWidget* parent) : AylikDagilimFormu("fstok_aylikrap_cari", parent)
{
    std::tie(edCari1, edCari2) = panel->addRange(QStringLiteral("Cari Kodu"), "edCari1", "edCari2",
                                                 {.table = QStringLiteral("KART"), .key = QStringLiteral("KODU")});
    edGrup = panel->addCode(QStringLiteral("Cari Grup"), "edGrup", stokOzelKodArama("CKARTGRUP"));
    ortakAlanlar({QStringLiteral("Cari Kod Bazlı"), QStringLiteral("Cari Grup Kod Bazlı")});
    // activated fires on a user's choice only, not on setCurrentIndex, which is why FormShow calls
    // ComboBox1Click itself.
    connect(ComboBox1, qOverload<int>(&QComboBox::activated), this, guarded([this] { ComboBox1Click(); }));
    resize(560, 300);
}

void Tfstok_aylikrap_cari::FormShow()
{
    yilAyarla();
    ComboBox1->setCurrentIndex(0);
    ComboBox1Click();
}

void Tfstok_aylikrap_cari::ComboBox1Click()
{
    const bool grup = ComboBox1->currentIndex() == 1;
    // Disabling alone would not do, because istek reads the text of disabled fields too. Codes
    // cleared here do not come back when the user returns to the account report.
    if (grup) {
        edCari1->setText(QString());
        edCari2->setText(QString());
    }
    edCari1->setEnabled(!grup);
    edCari2->setEnabled(!grup);
}

AylikDagilimIstegi Tfstok_aylikrap_cari::istek() const
{
    AylikDagilimIstegi r;
    r.tur = Tur;
    r.yil = DateEdit1->date().year();
    r.baz = ComboBox1->currentIndex() == 1 ? AylikSatirBazi::CariGrup : AylikSatirBazi::Cari;
    r.miktar = false;
    r.temsilci = edTemsilci->text();
    r.cariKod1 = edCari1->text();
    r.cariKod2 = edCari2->text();
    r.cariGrup = edGrup->text();
    return r;
}

// Tests the same index as istek, so design and query stay in step: group rows have GRKOD but
// neither KODU nor FIRMA.
QString Tfstok_aylikrap_cari::dizayn() const
{
    return QString::fromLatin1(ComboBox1->currentIndex() == 1 ? kAylikCariGrupDizayn : kAylikCariDizayn);
}

QString Tfstok_aylikrap_cari::baslik() const
{
    return alim(Tur) ? QStringLiteral("Cari Bazlı Aylık Alım Raporu") : QStringLiteral("Cari Bazlı Aylık Satış Raporu");
}

QString Tfstok_aylikrap_cari::raporBasligi() const
{
    const QString b = alim(Tur) ? QStringLiteral("Aylık Alım Raporu") : QStringLiteral("Aylık Satış Raporu");
    return ComboBox1->currentIndex() == 1 ? b + QStringLiteral(" (Cari Bazlı)") : b;
}

// Tur has to be set before FormShow, which builds the window title from it. The form lives on the
// stack and is gone when this routine returns.
void stok_ayliksatrapAc(const QString& Tur)
{
    Tfstok_ayliksatrap form;
    form.Tur = Tur;
    form.FormShow();
    showModal(QStringLiteral("Tfstok_ayliksatrap"), form, fstok_ayliksatrap);
}

void stok_aylikrap_cariAc(const QString& Tur)
{
    Tfstok_aylikrap_cari form;
    form.Tur = Tur;
    // Besides the title, this sets whether the account range is enabled, so it must run before the
    // window is shown.
    form.FormShow();
    showModal(QStringLiteral("Tfstok_aylikrap_cari"), form, fstok_aylikrap_cari);
}

} // namespace vx
