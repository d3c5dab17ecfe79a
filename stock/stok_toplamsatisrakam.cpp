/*
 * Turns a layout's select list and the choices on the query panel into one grouped SQL statement
 * of net sales, and shows its rows in a grid. istek gathers the panel into a request,
 * toplamSatisSorgusu makes the statement and its parameters from it, and sorguac loads the result
 * into sonuc. The report type in ComboBox1 picks both the layout code and the grouping, so
 * listeKodu and istek must read its index the same way. mastershow sets the dates and prepares the
 * layout, and runs before the window is shown.
 */
#include "stock/stok_toplamsatisrakam.h"

#include "core/db/database.h"
#include "core/db/query.h"
#include "core/db/sqltext.h"
#include "core/dataset/dbdataset.h"
#include "core/dmderi.h"
#include "core/queryfilter.h"
#include "core/session.h"
#include "core/u4alan.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/datagrid.h"
#include "framework/dblookupedit.h"
#include "framework/formseams.h"
#include "framework/guarded.h"
#include "framework/unboundedits.h"

#include <QComboBox>
#include <QToolButton>

#include <tuple>

namespace vx {

namespace {

// The entries of a select list, split at the commas outside parentheses and quotes.
QStringList sahalar(const QString& liste)
{
    QStringList out;
    int derinlik = 0;
    // A null QChar means outside quotes; otherwise it holds the quote that opened, so an
    // apostrophe within double quotes does not end them.
    QChar tirnak;
    qsizetype bas = 0;
    for (qsizetype i = 0; i < liste.size(); ++i) {
        const QChar c = liste[i];
        if (!tirnak.isNull()) {
            if (c == tirnak) tirnak = QChar();
        } else if (c == u'\'' || c == u'"') {
            tirnak = c;
        } else if (c == u'(') {
            ++derinlik;
        } else if (c == u')') {
            --derinlik;
        } else if (c == u',' && derinlik == 0) {
            // In "A,F(B,C)" the comma at index 1 cuts off "A"; the one at index 5 is met at depth
            // 1 and stays, which leaves "F(B,C)" as the second entry.
            out << liste.mid(bas, i - bas);
            bas = i + 1;
        }
    }
    // The last entry has no comma after it. An empty list therefore gives one empty entry, which
    // toplamSatisSahalari drops.
    out << liste.mid(bas);
    return out;
}

bool hesaplanan(const QString& saha)
{
    const QString s = saha.trimmed().toUpper();
    return s == QLatin1String("XMIKTAR") || s == QLatin1String("XTUTAR");
}

} // namespace

QString toplamSatisSahalari(const QString& sahaListesi)
{
    QStringList kalan;
    for (const QString& s : sahalar(sahaListesi)) {
        // The two totals are dropped because toplamSatisSorgusu adds its own expressions under
        // these names. Empty entries go too, or a trailing comma would leave a gap in the SQL.
        if (s.trimmed().isEmpty() || hesaplanan(s)) continue;
        // The entries become part of the SQL text and cannot be bound as parameters, so each one
        // is checked by itself before it is kept.
        if (!detail::isSelfContainedCondition(s)) {
            u4Uyari(QStringLiteral("Hatalı bilgi girdiniz.\r\n\"") + s.trimmed()
                    + QStringLiteral("\" sütunu bu listenin tablosunda bir alan ya da tanımlı bir hesaplanan sütun değil."));
            Abort();
        }
        kalan << s.trimmed();
    }
    return kalan.join(u',');
}

StockReportSql toplamSatisSorgusu(const QString& sahaListesi, const ToplamSatisIstegi& r)
{
    QString liste = toplamSatisSahalari(sahaListesi);
    // A layout of only "XMIKTAR,XTUTAR" leaves nothing, and the select would start with a comma.
    // The item code can stand in because both groupings contain it.
    if (liste.isEmpty()) liste = QStringLiteral("STOKHAR.STOKKOD");
    // Sales of 10 and returns of 3 give 7. A line of another FISTURU adds 0 to both sums, but its
    // item still gets a row.
    const auto fark = [](const char* deger) {
        return QStringLiteral("SUM(CASE WHEN STOKHAR.FISTURU = :SATIS THEN %1 ELSE 0 END)"
                              " - SUM(CASE WHEN STOKHAR.FISTURU = :IADE THEN %1 ELSE 0 END)")
            .arg(QLatin1String(deger));
    };
    QueryFilter f;
    f.add(QStringLiteral("STOKHAR.KAYNAK = :KAYNAK"), {{QStringLiteral("KAYNAK"), QStringLiteral("F")}});
    f.dates(QStringLiteral("STOKHAR.TARIH"), QStringLiteral("TARIH1"), QStringLiteral("TARIH2"), r.tarih1, r.tarih2);
    f.ends(QStringLiteral("STOKHAR.STOKKOD"), QStringLiteral("SKOD1"), QStringLiteral("SKOD2"), r.stokKod1, r.stokKod2);
    f.equals(QStringLiteral("STOK.SGRUP1"), QStringLiteral("SGRUP1"), r.stokGrup.trimmed());
    // The same list serves GROUP BY and the end of ORDER BY, so rows with equal quantities still
    // come in a fixed order.
    const QString grup = r.musteriBazli ? QStringLiteral("STOKHAR.STOKKOD, STOKHAR.KODU") : QStringLiteral("STOKHAR.STOKKOD");
    // The 1 = 1 lets the filter conditions follow directly. A line without an account card stays
    // through the left join, while one without a stock card drops out.
    const QString sql =
        QStringLiteral("SELECT ") + liste + QStringLiteral(", ") + fark("STOKHAR.MIKTAR * STOKHAR.BCARPAN")
        + QStringLiteral(" AS XMIKTAR, ") + fark("STOKHAR.NETTUTAR")
        + QStringLiteral(" AS XTUTAR FROM STOKHAR JOIN STOK ON STOK.STOKKOD = STOKHAR.STOKKOD"
                         " LEFT JOIN KART ON KART.KODU = STOKHAR.KODU WHERE 1 = 1")
        + f.sql + QStringLiteral(" GROUP BY ") + grup + QStringLiteral(" ORDER BY XMIKTAR DESC, ") + grup;
    Params p{{QStringLiteral("SATIS"), QStringLiteral("Satış")}, {QStringLiteral("IADE"), QStringLiteral("İade alınan")}};
    p.insert(p.end(), f.params.begin(), f.params.end());
    return {detail::oneStatement(sql, Engine::SQLite), p};
}

// --- The window ------------------------------------------------------------------------

Tfstok_toplamsatisrakam::Tfstok_toplamsatisrakam(QWidget* parent)
    : StokSorguListeFormu("fstok_toplamsatisrakam", QStringLiteral("Toplam Satış Rakamları"), QStringLiteral("Excel"), true,
                          QStringLiteral("Çıkış"), parent)
{
    tbRapor1->setText(QStringLiteral("    Rapor    "));
    tbExcel->setObjectName(QStringLiteral("tbRapor3"));
    tbDizayn->setObjectName(QStringLiteral("tbdizayn"));
    dizaynBasligi = windowTitle() + QStringLiteral(" Liste Dizaynı");
    dizaynListede = true;
    std::tie(edStokKod1, edStokKod2) = panel->addRange(QStringLiteral("Stok Kodu"), "edStokKod1", "edStokKod2",
                                                       {.table = QStringLiteral("STOK"), .key = QStringLiteral("STOKKOD")});
    std::tie(edTarih1, edTarih2) = panel->addDates(QStringLiteral("Tarih"), "edTarih1", "edTarih2");
    edGrup = panel->addCode(QStringLiteral("Stok Gr. Kod"), "edGrup", stokOzelKodArama("SGRUP"));
    ComboBox1 = panel->addChoice(QStringLiteral("Rapor Tipi"), "ComboBox1",
                                 {QStringLiteral("Müşteri Bazlı"), QStringLiteral("Stok Bazlı")});
    // Set before the connect, so the default does not run ComboBox1Change during construction.
    // Index 1 is the item report, whose layout mastershow prepares.
    ComboBox1->setCurrentIndex(1);
    connect(ComboBox1, qOverload<int>(&QComboBox::currentIndexChanged), this, guarded([this] { ComboBox1Change(); }));
    resize(900, 600);
}

QString Tfstok_toplamsatisrakam::listeKodu() const
{
    return QString::fromLatin1(ComboBox1->currentIndex() == 0 ? kToplamSatisCariListe : kToplamSatisStokListe);
}

void Tfstok_toplamsatisrakam::mastershow()
{
    const QDate bugun = session().OturumTarihi.date();
    // The range is the whole month of the session date: 15 February 2024 gives 1 to 29 February.
    edTarih1->setDate(QDate(bugun.year(), bugun.month(), 1));
    edTarih2->setDate(QDate(bugun.year(), bugun.month(), bugun.daysInMonth()));
    listeHazirla(QString::fromLatin1(kToplamSatisStokListe));
}

void Tfstok_toplamsatisrakam::ComboBox1Change()
{
    // The grid lets go of sonuc before its fields are cleared, since the other layout brings its
    // own columns. The old rows are gone until the list is run again.
    cxGrid1->setDataSet(nullptr);
    sonuc.Close();
    sonuc.clearFields();
    listeHazirla(listeKodu());
}

ToplamSatisIstegi Tfstok_toplamsatisrakam::istek() const
{
    ToplamSatisIstegi r;
    r.tarih1 = edTarih1->date();
    r.tarih2 = edTarih2->date();
    r.stokKod1 = edStokKod1->text();
    r.stokKod2 = edStokKod2->text();
    r.stokGrup = edGrup->text();
    r.musteriBazli = ComboBox1->currentIndex() == 0;
    return r;
}

void Tfstok_toplamsatisrakam::listeOncesi()
{
    // Only the from-date is required. The user has been told by the time SilentAbort is thrown, so
    // it carries no message.
    if (edTarih1->date().isValid()) return;
    u4Mesaj(QStringLiteral("Rapor tarihi giriniz"), QStringLiteral("Uyarı"), 2);
    throw SilentAbort();
}

void Tfstok_toplamsatisrakam::sorguac()
{
    // The fields follow the layout's select list; the computed two are numbers on every engine.
    cxGrid1->setDataSet(nullptr);
    // loadRows closes sonuc and defines its fields anew, so the grid is detached before this and
    // attached only after the fields are formatted.
    loadRows(sonuc, dbDeri().connection(), toplamSatisSorgusu(sahaListesi(), istek()),
             {QStringLiteral("XMIKTAR"), QStringLiteral("XTUTAR")});
    u4AlanFormatla(sonuc);
    cxGrid1->setDataSet(&sonuc);
    sonuc.First();
}

void Tfstok_toplamsatisrakam::SorguAc()
{
    // The load comes first because the record count is taken from the result.
    sorguac();
    kayitSayisiGoster();
}

void Tfstok_toplamsatisrakam::tbRapor1Click()
{
    formSeams().DBGridYazdir(cxGrid1, windowTitle(), QString());
}

void Tfstok_toplamsatisrakam::cxGrid1DblClick()
{
    satirinStokKartiniAc();
}

Tfstok_toplamsatisrakam* stok_toplamsatisrakamAc()
{
    auto* f = new Tfstok_toplamsatisrakam;
    f->mastershow();
    stokRaporuGoster(*f);
    return f;
}

} // namespace vx
