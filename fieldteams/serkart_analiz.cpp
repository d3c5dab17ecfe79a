/*
 * Gathers the figures of an authorised service for a printed sheet, and the rows of a service
 * performance pivot. For the sheet, yetkiliServisIstatistik runs the counts and chart queries, and
 * YetkiliServisBaskisi turns them into datasets, pictures and parameters that its istek hands to
 * the report seam. For the pivot, servisPerformansSorgusu builds one statement, whose rows
 * Tfyseranalizsor loads and passes to the cube seam. Filters are optional throughout: a blank code
 * adds neither a condition nor a bound value. The two forms only collect the input and start the
 * run.
 */
#include "fieldteams/serkart_analiz.h"

#include "core/db/database.h"
#include "core/db/query.h"
#include "core/dmderi.h"
#include "core/params.h"
#include "core/session.h"
#include "core/ui/u4fmsg.h"
#include "fieldteams/calendartext.h"
#include "fieldteams/chartpicture.h"
#include "framework/dblookupedit.h"
#include "framework/unboundedits.h"

#include <QDateTime>

#include <cmath>

namespace vx {

namespace {

// The filters of one statement: conditions joined after "WHERE 1=1" and their values.
struct Kosul {
    // Grows in step with `p`: each condition added brings its one value, so the statement never
    // holds a name without a value or the reverse.
    QString sql;
    Params p;
    // With " 120 " for A.YSKODU this adds " AND A.YSKODU=:YSKODU" and binds "120".
    void esit(const QString& alan, const QString& ad, const QString& deger)
    {
        if (deger.trimmed().isEmpty()) return;
        sql += QStringLiteral(" AND ") + alan + QStringLiteral("=:") + ad;
        p.push_back({ad, deger.trimmed()});
    }
    // For conditions that are more than a plain equality. The text is taken as it stands, so it
    // must itself contain the placeholder named by `ad`.
    void ekle(const QString& kosul, const QString& ad, const QString& deger)
    {
        if (deger.trimmed().isEmpty()) return;
        sql += QStringLiteral(" AND ") + kosul;
        p.push_back({ad, deger.trimmed()});
    }
};

int sayi(Database& db, const QString& sql, const Params& p)
{
    return db.scalar(sql, p).toInt();
}

// Category and value rows, the category cut to `uzunluk` characters (0: whole).
QList<IstatistikSatiri> satirlar(Database& db, const QString& sql, const Params& p, int uzunluk = 0)
{
    Query q(db, sql);
    q.bind(p);
    q.exec();
    QList<IstatistikSatiri> out;
    while (q.next()) {
        QString ckp = q.value(0).isNull() ? QString() : q.value(0).toString().trimmed();
        // Cut after trimming, so leading blanks don't use up the length.
        if (uzunluk > 0) ckp = ckp.left(uzunluk);
        out << IstatistikSatiri{ckp, q.value(1).toDouble()};
    }
    return out;
}

double yuzde(int pay, int payda)
{
    // Converts before dividing, or whole numbers would lose the fraction: 3 of 8 gives 37.5. A
    // zero total gives 0 instead of a division by zero. The result can pass 100 where the first
    // count is no part of the second.
    return payda == 0 ? 0 : double(pay) * 100.0 / double(payda);
}

void grafikVerisi(DataSet& d, const QList<IstatistikSatiri>& rows)
{
    // Meant for a fresh dataset, as the fields are added without clearing; they have to be there
    // before Open.
    d.addField(QStringLiteral("CKP"), u'V', 100);
    d.addField(QStringLiteral("ADET"), u'F');
    d.Open();
    for (const IstatistikSatiri& r : rows) d.appendRow({r.CKP, r.ADET});
    d.First();
}

// The sheet shows two decimals: the number is rounded to them and stays a number.
double ikiHane(double v)
{
    // 12.3456 becomes 1234.56, rounds to 1235 and comes back as 12.35.
    return std::round(v * 100.0) / 100.0;
}

QByteArray grafik(const QList<IstatistikSatiri>& rows)
{
    QList<ChartBar> bars;
    for (const IstatistikSatiri& r : rows) bars << ChartBar{r.CKP, r.ADET};
    return barChartPng(bars, QString(), {525, 225}); // half again the printed size, so the axes keep their labels
}

} // namespace

// Runs its statements one after another, each with a Kosul of its own because the table aliases
// differ. With both codes blank the figures cover all services. The percentages use counts taken
// earlier in the method, so the order of the steps matters.
YetkiliServisIstatistik yetkiliServisIstatistik(Database& db, const QString& YSKODU, const QString& BOLGEKOD)
{
    const Dialect& d = db.dialect();
    YetkiliServisIstatistik s;
    // Reads the region from the customer's card, so it fits only statements that join KART as K.
    const QString bolge = QStringLiteral("K.BOLGEKOD=:BOLGEKOD");

    Kosul arz;
    arz.esit(QStringLiteral("A.YSKODU"), QStringLiteral("YSKODU"), YSKODU);
    arz.ekle(bolge, QStringLiteral("BOLGEKOD"), BOLGEKOD);
    // The left join keeps slips whose card is missing, as long as no region is asked for; with a
    // region their K.BOLGEKOD is NULL and they drop out. The count of customers, the count of
    // slips and the yearly chart share this text and its values.
    const QString arzKaynak = QStringLiteral(" FROM ARZ A LEFT JOIN KART K ON K.KODU=A.KODU WHERE 1=1") + arz.sql;
    // Grouping inside the subquery leaves one row a customer, so a customer with five slips counts
    // once.
    s.MusteriAdedi = sayi(db, QStringLiteral("SELECT COUNT(*) FROM (SELECT A.KODU") + arzKaynak + QStringLiteral(" GROUP BY A.KODU) X"),
                          arz.p);
    s.ServisAdedi = sayi(db, QStringLiteral("SELECT COUNT(*)") + arzKaynak, arz.p);

    Kosul cihaz;
    // EXISTS rather than a join, so a device with several slips of the service is still counted
    // once.
    cihaz.ekle(QStringLiteral("EXISTS (SELECT 1 FROM ARZ A WHERE A.KODU=T.KODU AND A.SISNO=T.SISNO AND A.YSKODU=:YSKODU)"),
               QStringLiteral("YSKODU"), YSKODU);
    cihaz.ekle(bolge, QStringLiteral("BOLGEKOD"), BOLGEKOD);
    s.CihazAdedi = sayi(db, QStringLiteral("SELECT COUNT(*) FROM TEKNIKT T LEFT JOIN KART K ON K.KODU=T.KODU WHERE 1=1") + cihaz.sql,
                        cihaz.p);

    // Staff are narrowed by the service code alone. The schooling chart further down uses the same
    // condition.
    Kosul pers;
    pers.esit(QStringLiteral("P.YSKODU"), QStringLiteral("YSKODU"), YSKODU);
    s.PersonelAdedi = sayi(db, QStringLiteral("SELECT COUNT(*) FROM PERS P WHERE P.AKTIF='E'") + pers.sql, pers.p);

    Kosul konu;
    konu.esit(QStringLiteral("S.YSKODU"), QStringLiteral("YSKODU"), YSKODU);
    konu.ekle(bolge, QStringLiteral("BOLGEKOD"), BOLGEKOD);
    const QString konuKaynak = QStringLiteral(" FROM SIKAYET S LEFT JOIN KART K ON K.KODU=S.KODU WHERE 1=1") + konu.sql;
    s.KonuAdedi = sayi(db, QStringLiteral("SELECT COUNT(*)") + konuKaynak, konu.p);

    // No result date: none, or the server's day zero that an empty date edit writes.
    Kosul acik;
    acik.esit(QStringLiteral("S.YSKODU"), QStringLiteral("YSKODU"), YSKODU);
    // A copy, since this statement binds one value more than its filter does.
    Params acikP = acik.p;
    // Anything before 2 January 1900 counts as no date: 1 January 1900 at midnight is still open,
    // 2 January is not.
    acikP.push_back({QStringLiteral("SIFIRTAR"), QDateTime(QDate(1900, 1, 2), QTime(0, 0))});
    s.SonuclanmayanKonu = sayi(db,
                               QStringLiteral("SELECT COUNT(*) FROM SIKAYET S WHERE (S.SONUCTAR IS NULL OR S.SONUCTAR<:SIFIRTAR)")
                                   + acik.sql,
                               acikP);
    // The total is taken without any filter: 30 of 120 complaints make 25 percent.
    s.GenelKonuYuzde = yuzde(s.KonuAdedi, sayi(db, QStringLiteral("SELECT COUNT(*) FROM SIKAYET"), {}));
    // Complaints set against customers, not a share of them: 5 complaints from 4 customers make
    // 125.
    s.MusteriKonuYuzde = yuzde(s.KonuAdedi, s.MusteriAdedi);

    // Charts. A row without a date has no year: it is left out of the yearly charts.
    const QString arzYil = d.yearOf(QStringLiteral("A.GTARIH"));
    // Sorting by year downwards before the limit keeps the ten latest years that have slips,
    // newest first.
    s.ServisYillari = satirlar(db,
                               QStringLiteral("SELECT ") + arzYil + QStringLiteral(" AS CKP, COUNT(*) AS ADET") + arzKaynak
                                   + QStringLiteral(" AND A.GTARIH IS NOT NULL GROUP BY ") + arzYil
                                   + QStringLiteral(" ORDER BY 1 DESC LIMIT 10"),
                               arz.p);

    Kosul takip;
    takip.esit(QStringLiteral("A.YSKODU"), QStringLiteral("YSKODU"), YSKODU);
    // This statement has no KART join, so the region is looked up through the service's own card,
    // not the customer's.
    takip.ekle(QStringLiteral("A.YSKODU IN (SELECT KODU FROM KART WHERE BOLGEKOD=:BOLGEKOD)"), QStringLiteral("BOLGEKOD"), BOLGEKOD);
    {
        // The largest counts come first and the code settles ties, so the same ten are picked on
        // each run. A code missing from OKOD keeps its row through the left join, with an empty
        // description.
        Query q(db, QStringLiteral("SELECT A.ISLAH, B.ACIKLAMA, COUNT(*) AS ADET FROM ARZ A "
                                   "LEFT JOIN OKOD B ON B.FALAN='ISLAH' AND B.OKOD=A.ISLAH WHERE 1=1")
                        + takip.sql + QStringLiteral(" GROUP BY A.ISLAH, B.ACIKLAMA ORDER BY 3 DESC, 1 LIMIT 10"));
        q.bind(takip.p);
        q.exec();
        while (q.next()) {
            const QString etiket = q.value(0).toString().trimmed() + u'-' + q.value(1).toString().trimmed();
            // Ten characters for code, dash and description together: "05-Garanti Belgesi" becomes
            // "05-Garanti".
            s.TakipKodlari << IstatistikSatiri{etiket.left(10), q.value(2).toDouble()};
        }
    }

    // The labels are cut to ten characters after the grouping, so two values that look alike when
    // cut remain separate bars.
    s.OgrenimDurumlari = satirlar(db,
                                  QStringLiteral("SELECT P.OKUL, COUNT(*) AS ADET FROM PERS P WHERE P.AKTIF='E'") + pers.sql
                                      + QStringLiteral(" GROUP BY P.OKUL ORDER BY 2 DESC, 1"),
                                  pers.p, 10);

    const QString konuYil = d.yearOf(QStringLiteral("S.TARIH"));
    s.KonuYillari = satirlar(db,
                             QStringLiteral("SELECT ") + konuYil + QStringLiteral(" AS CKP, COUNT(*) AS ADET") + konuKaynak
                                 + QStringLiteral(" AND S.TARIH IS NOT NULL GROUP BY ") + konuYil + QStringLiteral(" ORDER BY 1 DESC"),
                             konu.p);

    // Averages the scores by year over the SORUFORMM rows marked ANKETMI 'H', leaving out those
    // without a date.
    Kosul form;
    form.esit(QStringLiteral("M.YSKODU"), QStringLiteral("YSKODU"), YSKODU);
    const QString formYil = d.yearOf(QStringLiteral("M.TARIH"));
    s.DenetlemePuanlari = satirlar(db,
                                   QStringLiteral("SELECT ") + formYil
                                       + QStringLiteral(" AS CKP, AVG(M.PUANTOPM) AS ADET FROM SORUFORMM M WHERE M.ANKETMI='H'"
                                                        " AND M.TARIH IS NOT NULL")
                                       + form.sql + QStringLiteral(" GROUP BY ") + formYil + QStringLiteral(" ORDER BY 1 DESC"),
                                   form.p);
    return s;
}

// With both codes given it reads "Yetkili Servis: 120  Bölge Kodu: 34"; a blank code leaves its
// part out, and two blanks give an empty title.
QString yetkiliServisBasligi(const QString& YSKODU, const QString& BOLGEKOD)
{
    QString t;
    if (!YSKODU.trimmed().isEmpty()) t += QStringLiteral("Yetkili Servis: ") + YSKODU.trimmed();
    if (!BOLGEKOD.trimmed().isEmpty()) t += QStringLiteral("  Bölge Kodu: ") + BOLGEKOD.trimmed();
    return t;
}

// Always leaves `d` open with its seven fields. A blank code brings no rows, yet the report still
// finds the columns.
void kontrolSorulariOku(DataSet& d, Database& db, const QString& YSKODU)
{
    d.Close();
    d.clearFields();
    // The order has to follow the SELECT below, since values are copied by position. Text fields
    // get a width of 255, the date 0.
    const std::pair<const char*, QChar> alanlar[] = {{"SORUKOD", u'V'}, {"SORU", u'V'},     {"VARYOK", u'V'}, {"SORUOKOD", u'V'},
                                                    {"TARIH", u'D'},   {"ACIKLAMA", u'V'}, {"KODU", u'V'}};
    for (const auto& [ad, tip] : alanlar) d.addField(QLatin1String(ad), tip, tip == u'V' ? 255 : 0);
    d.Open();
    if (!YSKODU.trimmed().isEmpty()) {
        Query q(db, QStringLiteral("SELECT KARTSORU.SORUKOD, KARTSORU.SORU, KARTSORU.VARYOK, KARTSORU.SORUOKOD, KARTSORU.TARIH, "
                                   "KARTSORU.ACIKLAMA, KARTSORU.KODU FROM KARTSORU JOIN KART ON KART.KODU=KARTSORU.KODU "
                                   "WHERE KARTSORU.KODU=:KODU ORDER BY KARTSORU.SORUKOD"));
        q.bind(QStringLiteral("KODU"), YSKODU.trimmed());
        q.exec();
        while (q.next()) {
            DataSet::Row r;
            for (int i = 0; i < 7; ++i) r.push_back(q.value(i));
            d.appendRow(r);
        }
    }
    d.First();
}

// Does all the reading at construction; istek afterwards only points at what is held here. Each
// statistic is kept twice, as rows for the sheet and as a picture.
YetkiliServisBaskisi::YetkiliServisBaskisi(Database& db, const QString& YSKODU, const QString& BOLGEKOD)
    : Istatistik(yetkiliServisIstatistik(db, YSKODU, BOLGEKOD)), m_baslik(yetkiliServisBasligi(YSKODU, BOLGEKOD)),
      m_servisVar(!YSKODU.trimmed().isEmpty())
{
    kontrolSorulariOku(kontrol, db, YSKODU);
    const YetkiliServisIstatistik& s = Istatistik;
    grafikVerisi(servisYillari, s.ServisYillari);
    grafikVerisi(takipKodlari, s.TakipKodlari);
    grafikVerisi(ogrenim, s.OgrenimDurumlari);
    grafikVerisi(konuYillari, s.KonuYillari);
    grafikVerisi(denetleme, s.DenetlemePuanlari);
    // The names stand in the order of the pictures in appendRow below; a change to one list has to
    // be made in the other.
    const char* const adlar[] = {"GRAFIK22", "GRAFIK33", "GRAFIK44", "GRAFIK55", "GRAFIK66"};
    for (const char* a : adlar) grafikler.addField(QLatin1String(a), u'B');
    grafikler.Open();
    grafikler.appendRow({grafik(s.ServisYillari), grafik(s.TakipKodlari), grafik(s.OgrenimDurumlari), grafik(s.KonuYillari),
                         grafik(s.DenetlemePuanlari)});
    grafikler.First();
}

// The request carries the addresses of this object's datasets, so the object must stay alive until
// the report has been produced.
RaporYazdirIstegi YetkiliServisBaskisi::istek()
{
    const YetkiliServisIstatistik& s = Istatistik;
    RaporYazdirIstegi r;
    r.RaporAdi = QStringLiteral("Yetkili Servis Firma İstatistikleri");
    r.DizaynKodu = QStringLiteral("serkart_analiz");
    r.Veriler = {{QStringLiteral("frxDB11"), &kontrol},     {QStringLiteral("frxDB22"), &servisYillari},
                 {QStringLiteral("frxDB33"), &takipKodlari}, {QStringLiteral("frxDB44"), &ogrenim},
                 {QStringLiteral("frxDB55"), &konuYillari},  {QStringLiteral("frxDB66"), &denetleme},
                 {QStringLiteral("frxGrafik"), &grafikler}};
    // Counts go out whole and the percentages rounded to two decimals. KONTROL tells the design
    // whether a service was given, the case in which the control questions are read.
    r.Parametreler = {{QStringLiteral("BASLIK"), m_baslik},
                      {QStringLiteral("KONUADEDI"), s.KonuAdedi},
                      {QStringLiteral("SONUCLANMAYAN"), s.SonuclanmayanKonu},
                      {QStringLiteral("GENELKONUYUZDE"), ikiHane(s.GenelKonuYuzde)},
                      {QStringLiteral("MUSTERIKONUYUZDE"), ikiHane(s.MusteriKonuYuzde)},
                      {QStringLiteral("MUSTERIADEDI"), s.MusteriAdedi},
                      {QStringLiteral("CIHAZADEDI"), s.CihazAdedi},
                      {QStringLiteral("PERSONELADEDI"), s.PersonelAdedi},
                      {QStringLiteral("SERVISADEDI"), s.ServisAdedi},
                      {QStringLiteral("KONTROL"), m_servisVar}};
    return r;
}

Tfserkart_analiz::Tfserkart_analiz(QWidget* parent)
    : StockQueryForm("fserkart_analiz", QStringLiteral("Yetkili Servis Firma İstatistikleri"), parent)
{
    edtYSKODU = panel->addCode(QStringLiteral("Yet.Servis Kodu"), "edtYSKODU",
                               {.table = QStringLiteral("KART"), .key = QStringLiteral("KODU"), .filter = QStringLiteral("CKP='S'")});
    edtBOLGEKOD = panel->addCode(QStringLiteral("Bölge Kodu"), "edtBOLGEKOD",
                                 {.table = QStringLiteral("OKOD"), .key = QStringLiteral("OKOD"),
                                  .filter = QStringLiteral("FALAN='BOLGE'")});
    resize(460, 180);
}

void Tfserkart_analiz::MasterShow()
{
    edtYSKODU->setFocus();
}

void Tfserkart_analiz::ToolButton3Click()
{
    // Built anew on each click, so the sheet shows the data of that moment. It is local and holds
    // the datasets `r` points at, so `r` is of no use once this method returns.
    YetkiliServisBaskisi b(dbDeri().connection(), edtYSKODU->text(), edtBOLGEKOD->text());
    RaporYazdirIstegi r = b.istek();
    r.Owner = this;
    raporYazdirSeam()(r);
}

Tfserkart_analiz* serkart_analizAc(const QString& YSKODU)
{
    auto* f = new Tfserkart_analiz;
    // A blank code, as the menu passes, leaves the field open for the user.
    f->edtYSKODU->setText(YSKODU);
    f->MasterShow();
    showStockQueryForm(*f);
    return f;
}

// Builds the statement without running it. The three status codes from the parameters are excluded
// in every case, while service and dates narrow the result only when given.
StockReportSql servisPerformansSorgusu(Database& db, const QString& YSKODU, const QDate& Tarih1, const QDate& Tarih2)
{
    const Dialect& d = db.dialect();
    StockReportSql q;
    q.params = {{QStringLiteral("BITKOD"), u4ParamOku(QStringLiteral("BITKOD"))},
                {QStringLiteral("BEKKOD"), u4ParamOku(QStringLiteral("BEKKOD"))},
                {QStringLiteral("ARTKOD"), u4ParamOku(QStringLiteral("ARTKOD"))}};
    // COALESCE keeps the joined text alive: with || a NULL on either side would make the whole
    // TAKIPKODU NULL. A code without a description reads "05-".
    q.sql = QStringLiteral("SELECT A.AFIS, A.KODU, A.TEKN, A.TEKN2, A.ARZKOD, COALESCE(A.YSKODU,'') AS YSKODU, "
                           "COALESCE(A.ISLAH,'') || '-' || COALESCE(B.ACIKLAMA,'') AS TAKIPKODU, ")
            + d.yearOf(QStringLiteral("A.GTARIH")) + QStringLiteral(" AS YIL, ") + monthLabelSql(d, QStringLiteral("A.GTARIH"))
            + QStringLiteral(" AS AY FROM ARZ A LEFT JOIN KART K ON K.KODU=A.KODU "
                             "LEFT JOIN OKOD B ON B.FALAN='ISLAH' AND B.OKOD=A.ISLAH "
                             "WHERE A.ISLAH<>:BITKOD AND A.ISLAH<>:BEKKOD AND A.ISLAH<>:ARTKOD");
    if (!YSKODU.trimmed().isEmpty()) {
        q.sql += QStringLiteral(" AND A.YSKODU=:YSKODU");
        q.params.push_back({QStringLiteral("YSKODU"), YSKODU.trimmed()});
    }
    // With neither date given the condition is left out, which also keeps slips whose GTARIH is
    // NULL; BETWEEN would drop them.
    if (Tarih1.isValid() || Tarih2.isValid()) {
        // An open end reaches as far as any date; the last day counts whole.
        q.sql += QStringLiteral(" AND A.GTARIH BETWEEN :GTARIH1 AND :GTARIH2");
        // Given only 1 March 2024 as start, the range runs from that midnight to 31 December 9999,
        // 23:59:59.
        q.params.push_back({QStringLiteral("GTARIH1"), QDateTime(Tarih1.isValid() ? Tarih1 : QDate(1900, 1, 1), QTime(0, 0))});
        q.params.push_back(
            {QStringLiteral("GTARIH2"), QDateTime(Tarih2.isValid() ? Tarih2 : QDate(9999, 12, 31), QTime(23, 59, 59))});
    }
    q.sql += QStringLiteral(" ORDER BY A.AFIS");
    return q;
}

Tfyseranalizsor::Tfyseranalizsor(QWidget* parent)
    : StockQueryForm("fyseranalizsor", QStringLiteral("Servis Performans Değerlendirme"), parent)
{
    edtYSKODU = panel->addCode(QStringLiteral("Servis Kodu"), "edtYSKODU",
                               {.table = QStringLiteral("KART"), .key = QStringLiteral("KODU"), .filter = QStringLiteral("CKP='S'")});
    std::tie(edtTarih1, edtTarih2) = panel->addDates(QStringLiteral("Tarih"), "edtTarih1", "edtTarih2");
    resize(460, 180);
}

Tfyseranalizsor::~Tfyseranalizsor() = default;

// Proposes the current year up to the session's date, not the computer's clock: a session on 15
// May 2024 gives 1 January to 15 May 2024.
void Tfyseranalizsor::MasterShow()
{
    const QDate bugun = session().OturumTarihi.date();
    edtTarih1->setDate(QDate(bugun.year(), 1, 1));
    edtTarih2->setDate(bugun);
}

void Tfyseranalizsor::ToolButton3Click()
{
    Database& db = dbDeri().connection();
    // Loaded into a new dataset, so a run that finds nothing leaves the rows of the previous one
    // in m_sorgu untouched.
    auto sorgu = std::make_unique<DataSet>();
    loadRows(*sorgu, db, servisPerformansSorgusu(db, edtYSKODU->text(), edtTarih1->date(), edtTarih2->date()),
             {QStringLiteral("AFIS"), QStringLiteral("YIL")});
    if (sorgu->RecordCount() == 0) {
        u4Uyari(QStringLiteral("Listelenecek kayıt bulunamadı"));
        return;
    }
    // The form keeps the rows, as the viewer is handed a bare pointer to them.
    m_sorgu = std::move(sorgu);
    // The five lists match by index, nine entries each. AFIS comes last as the only summary, so
    // the cells count slips.
    const QStringList alanlar{"KODU", "TEKN", "TEKN2", "ARZKOD", "YSKODU", "TAKIPKODU", "YIL", "AY", "AFIS"};
    const QStringList basliklar{"Kod", "Teknisyen 1", "Teknisyen 2", "Arıza Kodu", "Yet.Servis", "Takip Kodu", "Yıl", "Ay",
                                "Servis Fişi"};
    const QList<TDimSumType> roller{dsDimension, dsDimension, dsDimension, dsDimension, dsDimension,
                                    dsDimension, dsDimension, dsDimension, dsSummary};
    const QList<TDimGroup> yerler{dgPage, dgPage, dgPage, dgPage, dgRow, dgCol, dgPage, dgPage, dgRow};
    const QList<TFunctionTipleri> islevler{ftCount, ftCount, ftCount, ftCount, ftCount, ftCount, ftCount, ftCount, ftCount};
    cubeAnalizAcSeam()(m_sorgu.get(), windowTitle(), alanlar, basliklar, roller, yerler, islevler, this);
}

} // namespace vx
