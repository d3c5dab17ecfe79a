/*
 * Asks for quotation filters, reads the matching quotations and hands them to the cube view. The
 * opener sets Tur before MasterShow, which reads it for the title and fills in the date range.
 * ToolButton3Click then collects the edits with istek(), has teklifAnalizSorgusu turn them into
 * SQL with bound values, and passes the loaded rows on with the column lists of
 * teklifAnalizAlanlari. The field names in those lists must exist in the SELECT, so the two
 * functions have to be changed together. The form owns the rows, as the cube call gets a plain
 * pointer.
 */
#include "quotations/teklifanalizsor.h"

#include "core/db/database.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "core/ui/u4fmsg.h"
#include "framework/dblookupedit.h"
#include "framework/unboundedits.h"
#include "quotations/analizkosul.h"
#include "stock/stoksorguliste.h"

#include <QComboBox>

#include <tuple>

namespace vx {

namespace {

// The two-digit prefix makes plain text order equal calendar order: "09-EYLÜL" sorts before
// "10-EKİM". The position matters too, as entry i is month i + 1.
const char* const kTeklifAylari[] = {"01-OCAK", "02-ŞUBAT", "03-MART", "04-NİSAN", "05-MAYIS", "06-HAZİRAN",
                                     "07-TEMMUZ", "08-AĞUSTOS", "09-EYLÜL", "10-EKİM", "11-KASIM", "12-ARALIK"};

} // namespace

// Values are bound, and only fixed column names and the dialect's year and month expressions go
// into the text. Parameters added here and those of the filter end up in one list, so their names
// must not collide.
StockReportSql teklifAnalizSorgusu(Database& db, const TeklifAnalizIstegi& r)
{
    const Dialect& d = db.dialect();
    Params p{{QStringLiteral("FISTURU"), r.Tur}};
    // The first flag that is set names the status; a null flag counts as not set.
    QString durum = QStringLiteral("CASE");
    const std::pair<const char*, const char*> bayraklar[] = {{"TAKIPTE", "TAKİPTE"},
                                                             {"VAZGECILDI", "VAZGEÇİLDİ"},
                                                             {"RAKIPSAT", "RAKİP SATTI"},
                                                             {"TEKKABUL", "SATILDI"},
                                                             {"ESTEKLIF", "EŞ TEKLİF"}};
    // The order of the table decides the status, because CASE stops at the first match: with both
    // TAKIPTE and TEKKABUL at 'E' the row reads "TAKİPTE". Each flag adds a branch and its text,
    // such as :DTAKIPTE. A row with no flag at 'E' gets an empty text.
    for (const auto& [alan, metin] : bayraklar) {
        durum += QStringLiteral(" WHEN T.%1='E' THEN :D%1").arg(QLatin1String(alan));
        p.push_back({QStringLiteral("D") + QLatin1String(alan), QString::fromUtf8(metin)});
    }
    durum += QStringLiteral(" ELSE '' END");
    QString ay = QStringLiteral("CASE ") + d.monthOf(QStringLiteral("T.TARIH"));
    // Both places of %1 take the month number, so i = 2 adds "WHEN 3 THEN :AY3" and binds AY3 to
    // "03-MART".
    for (int i = 0; i < 12; ++i) {
        ay += QStringLiteral(" WHEN %1 THEN :AY%1").arg(i + 1);
        p.push_back({QStringLiteral("AY%1").arg(i + 1), QString::fromUtf8(kTeklifAylari[i])});
    }
    ay += QStringLiteral(" END");
    QueryFilter f;
    acikUstAralik(f, QStringLiteral("T.KODU"), QStringLiteral("KOD1"), QStringLiteral("KOD2"), r.Kod1, r.Kod2);
    f.dates(QStringLiteral("T.TARIH"), QStringLiteral("TARIH1"), QStringLiteral("TARIH2"), r.Tarih1, r.Tarih2);
    f.equals(QStringLiteral("T.HAZIRLAYAN"), QStringLiteral("HAZIRLAYAN"), r.Hazirlayan);
    f.equals(QStringLiteral("T.TEKLIFKONU"), QStringLiteral("TEKLIFKONU"), r.Konu);
    f.equals(QStringLiteral("T.OK1"), QStringLiteral("OK1"), r.OzelKod);
    f.dates(QStringLiteral("T.GECERTAR"), QStringLiteral("GECTAR1"), QStringLiteral("GECTAR2"), r.GecTarih1, r.GecTarih2);
    p.insert(p.end(), f.params.begin(), f.params.end());
    // The left joins keep quotations whose person codes have no PERS row; their names are null.
    // The filter text is appended straight after the FISTURU condition, so each condition in it
    // has to bring its own AND.
    const QString sql =
        QStringLiteral("SELECT T.FISNO, T.KODU, T.HAZIRLAYAN, T.HAZIRLAYA2, T.TEKLIFKONU, T.OK1, T.GENTOP, T.GENTOPC, T.DOVKOD, ")
        + d.yearOf(QStringLiteral("T.TARIH"))
        + QStringLiteral(" AS YIL, P1.ADSOYAD AS HAZADSOYAD, P2.ADSOYAD AS HAZ2ADSOYAD, ") + durum + QStringLiteral(" AS TEKDURUM, ")
        + ay
        + QStringLiteral(" AS AY FROM TEKLIF T LEFT JOIN PERS P1 ON P1.PKODU=T.HAZIRLAYAN LEFT JOIN PERS P2 ON P2.PKODU=T.HAZIRLAYA2"
                         " WHERE T.FISTURU=:FISTURU")
        + f.sql + QStringLiteral(" ORDER BY T.FISNO");
    return {sql, p};
}

KupAlanlari teklifAnalizAlanlari(const QString& RaporTipi)
{
    // Each test excludes only the opposite type, so "Miktar ve Tutar" turns both on.
    const bool miktar = RaporTipi != QLatin1String("Tutar");
    const bool tutar = RaporTipi != QLatin1String("Miktar");
    KupAlanlari k;
    // The five lists are read by common index, so both helpers append exactly one entry to each.
    // Only TEKDURUM starts on the rows; the other dimensions start as page fields.
    const auto boyut = [&k](const char* alan, const char* baslik) {
        k.alanlar << QLatin1String(alan);
        k.basliklar << QString::fromUtf8(baslik);
        k.roller << dsDimension;
        k.yerler << (qstrcmp(alan, "TEKDURUM") == 0 ? dgRow : dgPage);
        k.islevler << ftCount;
    };
    const auto olcu = [&k](const char* alan, const char* baslik, TFunctionTipleri islev) {
        k.alanlar << QLatin1String(alan);
        k.basliklar << QString::fromUtf8(baslik);
        k.roller << dsSummary;
        k.yerler << dgRow;
        k.islevler << islev;
    };
    boyut("KODU", "Kod");
    boyut("YIL", "Yıl");
    boyut("AY", "Ay");
    boyut("TEKDURUM", "Teklif Durum");
    boyut("HAZIRLAYAN", "M.Temsilcisi");
    boyut("HAZADSOYAD", "M.Tems.Ad Soyad");
    boyut("HAZIRLAYA2", "Hazırlayan");
    boyut("HAZ2ADSOYAD", "Haz.Ad Soyad");
    boyut("TEKLIFKONU", "T.Konusu");
    boyut("OK1", "Özel Kod");
    if (miktar) olcu("FISNO", "Teklif", ftCount);
    // The currency code is offered only along with the amounts. "Miktar" gives 11 entries (10
    // dimensions and the count), "Tutar" 13 and "Miktar ve Tutar" 14.
    if (tutar) {
        olcu("GENTOP", "Tutar TL", ftSum);
        olcu("GENTOPC", "Tutar", ftSum);
        boyut("DOVKOD", "Dov.Kod");
    }
    return k;
}

Tfteklifanalizsor::Tfteklifanalizsor(QWidget* parent)
    : StockQueryForm("fteklifanalizsor", QStringLiteral("Satış Teklif Analizi"), parent)
{
    // Closing destroys the form and the rows it owns, so the pointer from teklifanalizsorAc must
    // not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    std::tie(edKod1, edKod2) = panel->addRange(QStringLiteral("Cari Kodu"), "edKod1", "edKod2",
                                               {.table = QStringLiteral("KART"), .key = QStringLiteral("KODU")});
    std::tie(edTarih1, edTarih2) = panel->addDates(QStringLiteral("Teklif Tarihi"), "edTarih1", "edTarih2");
    edHazirlayan = panel->addCode(QStringLiteral("Hazırlayan"), "edHazirlayan",
                                  {.table = QStringLiteral("PERS"), .key = QStringLiteral("PKODU"),
                                   .filter = QStringLiteral("SATELEMAN='E'")});
    edKonu = panel->addCode(QStringLiteral("Teklif Konusu"), "edKonu", stokOzelKodArama("TEKLIFKONU"));
    edOzelKod = panel->addCode(QStringLiteral("Teklif Özel Kod"), "edOzelKod", stokOzelKodArama("TEKLIFOK1"));
    std::tie(edGecTarih1, edGecTarih2) = panel->addDates(QStringLiteral("Teklif Geç.Tarihi"), "edGecTarih1", "edGecTarih2");
    cmbRaporTipi = panel->addChoice(QStringLiteral("Rapor Tipi"), "cmbRaporTipi",
                                    {QStringLiteral("Miktar"), QStringLiteral("Tutar"), QStringLiteral("Miktar ve Tutar")});
    resize(560, 360);
}

Tfteklifanalizsor::~Tfteklifanalizsor() = default;

TeklifAnalizIstegi Tfteklifanalizsor::istek() const
{
    TeklifAnalizIstegi r;
    r.Tur = Tur;
    r.Kod1 = edKod1->text();
    r.Kod2 = edKod2->text();
    r.Tarih1 = edTarih1->date();
    r.Tarih2 = edTarih2->date();
    r.Hazirlayan = edHazirlayan->text();
    r.Konu = edKonu->text();
    r.OzelKod = edOzelKod->text();
    r.GecTarih1 = edGecTarih1->date();
    r.GecTarih2 = edGecTarih2->date();
    return r;
}

void Tfteklifanalizsor::MasterShow()
{
    // Any kind other than "Verilen" gets the purchase title. The title also goes to the cube in
    // ToolButton3Click.
    setWindowTitle(Tur == QLatin1String("Verilen") ? QStringLiteral("Satış Teklif Analizi")
                                                   : QStringLiteral("Satınalma Teklif Analizi"));
    // The range is the whole year of the session's date, not of the computer's clock.
    const int yil = session().OturumTarihi.date().year();
    edTarih1->setDate(QDate(yil, 1, 1));
    edTarih2->setDate(QDate(yil, 12, 31));
}

void Tfteklifanalizsor::ToolButton3Click()
{
    Database& db = dbDeri().connection();
    // The rows are loaded into a local dataset first, so a query without results leaves the
    // earlier m_sorgu in place.
    auto sorgu = std::make_unique<DataSet>();
    loadRows(*sorgu, db, teklifAnalizSorgusu(db, istek()),
             {QStringLiteral("FISNO"), QStringLiteral("GENTOP"), QStringLiteral("GENTOPC"), QStringLiteral("YIL")});
    if (sorgu->RecordCount() == 0) {
        u4Uyari(QStringLiteral("Şartlara uygun kayıt bulunamadı"));
        return;
    }
    m_sorgu = std::move(sorgu);
    const KupAlanlari k = teklifAnalizAlanlari(cmbRaporTipi->currentText());
    cubeAnalizAcSeam()(m_sorgu.get(), windowTitle(), k.alanlar, k.basliklar, k.roller, k.yerler, k.islevler, this);
}

Tfteklifanalizsor* teklifanalizsorAc(const QString& Tur)
{
    auto* f = new Tfteklifanalizsor;
    f->Tur = Tur;
    f->MasterShow();
    showStockQueryForm(*f);
    return f;
}

} // namespace vx
