/*
 * Turns the filter panel into SQL over STKFIS and prints the result as a monthly analysis with a
 * bar chart or as a list of documents. One condition builder serves both statements, and each
 * loader fills a data set that the form passes to the report by pointer. The form's kind must be
 * set before it is shown, because it decides which controls are visible, which filters count and
 * which report the button runs. Totals are summed in C++ while the rows are read: by month for the
 * analysis, by document for the list.
 */
#include "quotations/fatanaliz.h"

#include "core/db/database.h"
#include "core/db/dialect.h"
#include "core/db/query.h"
#include "core/db/scanrow.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "core/u4alan.h"
#include "framework/dblookupedit.h"
#include "framework/guarded.h"
#include "framework/u4pencere.h"
#include "framework/unboundedits.h"
#include "quotations/analizkosul.h"
#include "stock/stoksorguliste.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QBuffer>
#include <QChart>
#include <QCheckBox>
#include <QComboBox>
#include <QGraphicsScene>
#include <QHash>
#include <QHBoxLayout>
#include <QImage>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QValueAxis>

#include <tuple>

namespace vx {

namespace {

// The chart cuts three letters from position 3 of these texts, so the two digits and the dash must
// stay in front. The literals are UTF-8 and have to be read with fromUtf8, or the Turkish letters
// break.
const char* const kAylar[] = {"01-Ocak", "02-Şubat", "03-Mart", "04-Nisan", "05-Mayıs", "06-Haziran",
                              "07-Temmuz", "08-Ağustos", "09-Eylül", "10-Ekim", "11-Kasım", "12-Aralık"};

// Answers whether the statement needs the account card at all. It has to look at the same fields
// that fatKosulu turns into B conditions; a field left out here would give a statement that names
// B without joining it.
bool hesapOzelKoduVar(const FatAnalizFiltre& f)
{
    // Text in any of them joins the card, even a blank that filters nothing.
    for (const QString* s : {&f.OzelKod11, &f.OzelKod12, &f.OzelKod21, &f.OzelKod22, &f.OzelKod31, &f.OzelKod32})
        if (!s->isEmpty()) return true;
    return false;
}

// The document kinds that the CASE sums of fatAnalizSorgusu compare with FISTURU, bound as values.
// Their names must stay different from the parameter names of fatKosulu, since both sets are bound
// to one statement.
Params kindParams()
{
    return {{QStringLiteral("ALIS"), QStringLiteral("Alış")},
            {QStringLiteral("SATIS"), QStringLiteral("Satış")},
            {QStringLiteral("IADEA"), QStringLiteral("İade alınan")},
            {QStringLiteral("IADEV"), QStringLiteral("İade verilen")}};
}

} // namespace

// Returns the text from FROM to the last condition, with neither columns nor grouping, so that
// callers put their own SELECT in front and their own ending behind. WHERE 1=1 is there so that
// the filter text can follow in any combination, even when it is empty.
StockReportSql fatKosulu(const FatAnalizFiltre& f, bool liste)
{
    QString from = QStringLiteral(" FROM STKFIS A");
    // The inner join also drops documents whose KODU has no card, so it is made just when an
    // account code is asked for. Without such a filter those documents stay in the result.
    from += hesapOzelKoduVar(f) ? QStringLiteral(" JOIN KART B ON A.KODU=B.KODU WHERE 1=1") : QStringLiteral(" WHERE 1=1");
    QueryFilter q;
    q.dates(QStringLiteral("A.TARIH"), QStringLiteral("TARIH1"), QStringLiteral("TARIH2"), f.Tarih1, f.Tarih2);
    q.dates(QStringLiteral("A.SEVKTAR"), QStringLiteral("TARIH3"), QStringLiteral("TARIH4"), f.SevkTarih1, f.SevkTarih2);
    acikUstAralik(q, QStringLiteral("A.EVRAKNO"), QStringLiteral("EVRAKNO1"), QStringLiteral("EVRAKNO2"), f.EvrakNo1, f.EvrakNo2);
    acikUstAralik(q, QStringLiteral("A.OK1"), QStringLiteral("OK11"), QStringLiteral("OK12"), f.Ok11, f.Ok12);
    acikUstAralik(q, QStringLiteral("A.OK2"), QStringLiteral("OK21"), QStringLiteral("OK22"), f.Ok21, f.Ok22);
    acikUstAralik(q, QStringLiteral("A.KODU"), QStringLiteral("KODU1"), QStringLiteral("KODU2"), f.Kodu1, f.Kodu2);
    // These three ranges name the card B, which is in the FROM clause only when hesapOzelKoduVar
    // found text. A further account filter added here needs its fields added there too.
    acikUstAralik(q, QStringLiteral("B.OZELKOD1"), QStringLiteral("OZELKOD11"), QStringLiteral("OZELKOD12"), f.OzelKod11,
                  f.OzelKod12);
    acikUstAralik(q, QStringLiteral("B.OZELKOD2"), QStringLiteral("OZELKOD21"), QStringLiteral("OZELKOD22"), f.OzelKod21,
                  f.OzelKod22);
    acikUstAralik(q, QStringLiteral("B.OZELKOD3"), QStringLiteral("OZELKOD31"), QStringLiteral("OZELKOD32"), f.OzelKod31,
                  f.OzelKod32);
    acikUstAralik(q, QStringLiteral("A.OZELKOD"), QStringLiteral("FATOZELKOD1"), QStringLiteral("FATOZELKOD2"),
                  f.FatOzelKod1, f.FatOzelKod2);
    q.equals(QStringLiteral("A.DOVKOD"), QStringLiteral("DOVKOD"), f.ParaCinsi.trimmed());
    // The analysis splits its totals by FISTURU itself; a kind filter there would leave the
    // columns of the other kinds at zero.
    if (liste) q.equals(QStringLiteral("A.FISTURU"), QStringLiteral("FISTURU"), f.FaturaCinsi.trimmed());
    const QString kdv = f.KdvOrani.trimmed();
    // The check is on the text: blank and "0" both filter nothing, while "18" binds 18.0 and keeps
    // the documents whose FKDV is 18.
    if (!kdv.isEmpty() && kdv != QLatin1String("0")) {
        bool sayi = false;
        const double oran = kdv.toDouble(&sayi);
        // The rate column is a number: a rate that is none matches no document.
        if (sayi)
            q.add(QStringLiteral("A.FKDV=:FKDV"), {{QStringLiteral("FKDV"), oran}});
        else
            q.add(QStringLiteral("1=0"));
    }
    return {from + q.sql, q.params};
}

// Two different splits run side by side: the VAT sums go by direction (GC), the four totals by
// document kind (FISTURU). A document of some other kind with GC='G' therefore adds to GKDV but to
// none of the totals.
StockReportSql fatAnalizSorgusu(const FatAnalizFiltre& f)
{
    const StockReportSql k = fatKosulu(f, false);
    // The chosen column feeds all four totals: ARATUTAR when VAT is left out, GENTOP otherwise.
    // The two VAT sums do not depend on it.
    const QString tutar = f.KdvHaric ? QStringLiteral("COALESCE(A.ARATUTAR,0)") : QStringLiteral("COALESCE(A.GENTOP,0)");
    // arg fills each %1 in this literal before the conditions are appended, so the text of the
    // filter is never searched for placeholders.
    const QString sql = QStringLiteral("SELECT A.TARIH,"
                                       " SUM(CASE WHEN A.GC='G' THEN COALESCE(A.KDVTOP,0) ELSE 0 END) AS GKDV,"
                                       " SUM(CASE WHEN A.GC='C' THEN COALESCE(A.KDVTOP,0) ELSE 0 END) AS CKDV,"
                                       " SUM(CASE WHEN A.FISTURU=:ALIS THEN %1 ELSE 0 END) AS GTOP,"
                                       " SUM(CASE WHEN A.FISTURU=:IADEA THEN %1 ELSE 0 END) AS GITOP,"
                                       " SUM(CASE WHEN A.FISTURU=:SATIS THEN %1 ELSE 0 END) AS CTOP,"
                                       " SUM(CASE WHEN A.FISTURU=:IADEV THEN %1 ELSE 0 END) AS CITOP")
                            .arg(tutar)
                        + k.sql + QStringLiteral(" GROUP BY A.TARIH");
    Params p = kindParams();
    p.insert(p.end(), k.params.begin(), k.params.end());
    return {sql, p};
}

// Fills the data set from zero with one row per month that has documents. Months are told apart by
// number alone, so with a range over two years both Januaries are added into the same row.
void fatAnalizYukle(DataSet& d, Database& db, const FatAnalizFiltre& f)
{
    // The days come grouped from the server; their months are summed here (a month
    // expression per document would cost more than the grouping).
    struct Ay {
        // Set by the first day read for the month. A month whose sums come to zero thus still gets
        // its row, and a month without documents gets none.
        bool var = false;
        double GKDV = 0, CKDV = 0, GTOP = 0, GITOP = 0, CTOP = 0, CITOP = 0;
    };
    Ay aylar[13]; // 0: documents without a date
    const StockReportSql s = fatAnalizSorgusu(f);
    Query q(db, s.sql);
    q.bind(s.params);
    q.setStreaming(true);
    q.exec();
    while (q.next()) {
        const QVariant t = q.value(0);
        int ay = 0;
        if (!t.isNull()) {
            // The date can arrive as a date-time, as a date or as text, so the value's own type
            // picks the conversion. Asking text for toDate directly would bypass parseDateText and
            // the formats it reads.
            const int tip = t.metaType().id();
            const QDate gun = tip == QMetaType::QDateTime ? t.toDateTime().date()
                              : tip == QMetaType::QDate   ? t.toDate()
                                                          : parseDateText(t.toString()).date();
            // A date that cannot be read joins the undated documents in slot 0, so its amounts are
            // not lost from the report.
            ay = gun.isValid() ? gun.month() : 0;
        }
        Ay& a = aylar[ay];
        a.var = true;
        a.GKDV += q.value(1).toDouble();
        a.CKDV += q.value(2).toDouble();
        a.GTOP += q.value(3).toDouble();
        a.GITOP += q.value(4).toDouble();
        a.CTOP += q.value(5).toDouble();
        a.CITOP += q.value(6).toDouble();
    }
    // The form loads the same data set again at each press of the button. The old fields are
    // cleared while it is closed; otherwise a second run would add the columns twice.
    d.Close();
    d.clearFields();
    d.addField(QStringLiteral("AYNO"), u'I');
    d.addField(QStringLiteral("AY"), u'V', 20);
    for (const char* n : {"GKDV", "CKDV", "FKDV", "GTOP", "GITOP", "CTOP", "CITOP", "FTOP"}) d.addField(QLatin1String(n), u'F');
    d.Open();
    // Month order; undated documents last.
    for (int i : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0}) {
        const Ay& a = aylar[i];
        if (!a.var) continue;
        // The values follow the order of the addField calls above. FTOP is sales less purchases
        // and leaves the returns out: CTOP 1000, GTOP 400 and GITOP 50 give 600. Slot 0 has no
        // number and no name, hence the two nulls.
        d.appendRow({i ? QVariant(i) : QVariant(), i ? QVariant(QString::fromUtf8(kAylar[i - 1])) : QVariant(), a.GKDV, a.CKDV,
                     a.CKDV - a.GKDV, a.GTOP, a.GITOP, a.CTOP, a.CITOP, a.CTOP - a.GTOP});
    }
    d.First();
}

// fatListYukle reads these columns by position, from 0 for TARIH to 9 for DOVKOD, so a new column
// belongs at the end. The sort names A.TARIH, the stored column and not the day shown under the
// same name; FISNO orders documents of equal date.
StockReportSql fatListSorgusu(Database& db, const FatAnalizFiltre& f)
{
    const StockReportSql k = fatKosulu(f, true);
    // The list shows the day: PostgreSQL hands it over as a date, with no time zone to apply.
    const QString tarih = db.dialect().dayOnly(QStringLiteral("A.TARIH")) + QStringLiteral(" AS TARIH");
    return {QStringLiteral("SELECT ") + tarih + QStringLiteral(", A.EVRAKNO, A.FISTURU, A.KODU, A.FKDV, A.KDVTOP, A.GC, A.ARATUTAR, A.GENTOPC, A.DOVKOD")
                + k.sql + QStringLiteral(" ORDER BY A.TARIH, A.FISNO"),
            k.params};
}

// Works in two passes: first the account names into a hash, then the documents, whose rows and
// totals are made together. The returned sums therefore cover exactly the rows that were appended.
FatListToplam fatListYukle(DataSet& d, Database& db, const FatAnalizFiltre& f, const QString (&kodlar)[4])
{
    const StockReportSql s = fatListSorgusu(db, f);
    // The names of the listed accounts, read once each rather than joined to every document.
    QHash<QString, QVariant> adlar;
    {
        // The inner query repeats the list's own conditions, so the parameters of the list
        // statement fit it as they are. Both must be built from the same filter with the list flag
        // on. An account without a card is not in the hash and shows an empty name.
        Query q(db, QStringLiteral("SELECT K.KODU, K.FIRMA FROM KART K WHERE K.KODU IN (SELECT A.KODU") + fatKosulu(f, true).sql
                        + u')');
        q.bind(s.params);
        q.exec();
        while (q.next()) adlar.insert(q.value(0).toString(), q.value(1));
    }
    d.Close();
    d.clearFields();
    d.addField(QStringLiteral("TARIH"), u'D');
    for (const char* n : {"EVRAKNO", "FISTURU", "KODU", "FIRMA"}) d.addField(QLatin1String(n), u'V');
    for (const char* n : {"FKDV", "KDVTOP", "ALISFAT", "SATISFAT", "ARATUTAR", "GENTOPC"}) d.addField(QLatin1String(n), u'F');
    d.addField(QStringLiteral("DOVKOD"), u'V');
    d.Open();
    FatListToplam t;
    d.DisableControls();
    // A forward read of the documents: only the columns the rows keep become values.
    QString sonKod;  // the account of the document before and its name
    QVariant sonAd;
    db.scan(s.sql, s.params, [&](const ScanRow& q) {
        // Incoming documents' amounts negated; the subtotal split into purchases and sales.
        const std::string_view gc = q.utf8(6);
        const bool giris = gc == "G";
        // A document whose GC is neither letter goes into neither of the two split columns, yet
        // keeps its subtotal and grand total with a plus sign.
        const bool cikis = !giris && gc == "C";
        const double ara = q.toDouble(7), genc = q.toDouble(8);
        // With GC='G', a subtotal of 100 and a grand total of 118, the row gets ALISFAT 100,
        // SATISFAT 0, ARATUTAR -100 and GENTOPC -118.
        const double isaretli = giris ? -genc : genc;
        const QVariant kdv = q.value(5), dov = q.value(9), kodu = q.value(3);
        const QString kod = kodu.toString();
        // Consecutive documents of one account reuse the name found before. The null test also
        // forces a lookup on the first row, where an empty code would otherwise equal the empty
        // start value.
        if (kod != sonKod || sonAd.isNull()) {
            sonKod = kod;
            sonAd = adlar.value(kod);
        }
        DataSet::Row row;
        row.reserve(12);
        // Twelve values in the order of the fields defined above. KDVTOP goes in as stored,
        // without the sign change that the subtotal and the grand total get.
        row << q.value(0) << q.value(1) << q.value(2) << kodu << sonAd << q.value(4) << kdv
            << QVariant(giris ? ara : 0.0) << QVariant(cikis ? ara : 0.0) << QVariant(giris ? -ara : ara) << QVariant(isaretli)
            << dov;
        d.appendRow(row);
        const QString dk = dov.toString();
        // An empty currency is kept out because an unused slot in kodlar is empty as well and
        // would match it. The break means a code configured twice adds to its first slot alone.
        for (int i = 0; i < 4; ++i)
            if (!dk.isEmpty() && dk == kodlar[i]) {
                t.Doviz[i] += isaretli;
                break;
            }
        // VAT is added without regard to direction, as the column shows it: 18 incoming and 36
        // outgoing make 54. The subtotal below is netted instead.
        t.Kdv += q.toDouble(5);
        t.Alis += giris ? ara : 0.0;
        t.Satis += cikis ? ara : 0.0;
        t.AraTutar += giris ? -ara : ara;
    });
    d.EnableControls();
    d.First();
    return t;
}

// Draws the chart in a scene without any window and returns it as a PNG in memory. It reads the AY
// column and the four total columns, so the data set must be one filled by fatAnalizYukle.
QByteArray fatAnalizGrafigi(DataSet& analiz, QSize boyut)
{
    const std::pair<const char*, const char*> seriler[] = {
        {"CTOP", "Satış Fat."}, {"GTOP", "Alış Faturası"}, {"GITOP", "İade Alınan"}, {"CITOP", "İade Verilen"}};
    auto* seri = new QBarSeries;
    QStringList aylar;
    const Field& ay = analiz.FieldByName(QStringLiteral("AY"));
    // "01-Ocak" as "Oca": twelve labels fit under the bars.
    for (int r = 0; r < analiz.RecordCount(); ++r) aylar << analiz.rowValue(r, ay).toString().mid(3, 3);
    // Both bounds start at 0, which keeps the base line of the bars on the axis whatever the
    // values are.
    double enBuyuk = 0, enKucuk = 0;
    for (const auto& [alan, ad] : seriler) {
        auto* set = new QBarSet(QString::fromUtf8(ad));
        const Field& f = analiz.FieldByName(QLatin1String(alan));
        for (int r = 0; r < analiz.RecordCount(); ++r) {
            const double v = analiz.rowValue(r, f).toDouble();
            enBuyuk = std::max(enBuyuk, v);
            enKucuk = std::min(enKucuk, v);
            *set << v;
        }
        seri->append(set);
    }
    QGraphicsScene sahne;
    // The chart takes over the series and the axes, and addItem hands the chart to the scene. The
    // scene is a local object, so all of them are freed when the function returns.
    auto* grafik = new QChart;
    grafik->addSeries(seri);
    auto* x = new QBarCategoryAxis;
    x->append(aylar);
    grafik->addAxis(x, Qt::AlignBottom);
    // An axis can be attached to a series only after the chart has it, so addAxis comes first both
    // here and for the value axis.
    seri->attachAxis(x);
    auto* y = new QValueAxis;
    // Leaves five percent of air above the tallest bar: 1000 gives a top of 1050. With no rows or
    // all zeros the range becomes 0 to 1, since an axis of zero length could not be drawn.
    y->setRange(enKucuk, enBuyuk > enKucuk ? enBuyuk * 1.05 : enKucuk + 1);
    y->setLabelFormat(QStringLiteral("%.0f"));
    grafik->addAxis(y, Qt::AlignLeft);
    seri->attachAxis(y);
    grafik->legend()->setAlignment(Qt::AlignBottom);
    // The picture is taken at once; with animation on, the bars would be caught at the start of
    // their movement.
    grafik->setAnimationOptions(QChart::NoAnimation);
    sahne.addItem(grafik);
    // No view sizes the chart, so it gets the size of the image here and is rendered one to one.
    grafik->setGeometry(QRectF(QPointF(0, 0), QSizeF(boyut)));
    QImage resim(boyut, QImage::Format_ARGB32);
    resim.fill(Qt::white);
    {
        // The inner block ends the painter before the image is saved.
        QPainter p(&resim);
        p.setRenderHint(QPainter::Antialiasing);
        sahne.render(&p, QRectF(QPointF(0, 0), QSizeF(boyut)), QRectF(QPointF(0, 0), QSizeF(boyut)));
    }
    QByteArray png;
    QBuffer b(&png);
    b.open(QIODevice::WriteOnly);
    resim.save(&b, "PNG");
    return png;
}

// The form deletes itself when closed. The panel rows are built for both kinds; MasterShow then
// hides what the current kind does not use.
TfFatAnaliz::TfFatAnaliz(QWidget* parent) : StockQueryForm("fFatAnaliz", QStringLiteral("Fatura Analizi"), parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // Makes a row of two plain edits for a range that has no lookup. The object names are set by
    // hand because addRow receives just the wrapping widget.
    const auto cift = [this](const QString& baslik, const char* a, const char* b) {
        auto* w = new QWidget(this);
        auto* l = new QHBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        auto* e1 = new QLineEdit(w);
        auto* e2 = new QLineEdit(w);
        e1->setObjectName(QLatin1String(a));
        e2->setObjectName(QLatin1String(b));
        l->addWidget(e1);
        l->addWidget(e2);
        panel->addRow(baslik, w);
        return std::pair{e1, e2};
    };
    std::tie(edTarih1, edTarih2) = panel->addDates(QStringLiteral("Tarih"), "edTarih1", "edTarih2");
    std::tie(edSevkTarih1, edSevkTarih2) = panel->addDates(QStringLiteral("SevkTarih"), "edSevkTarih1", "edSevkTarih2");
    std::tie(edEvrakNo1, edEvrakNo2) = cift(QStringLiteral("Fatura No"), "edEvrakNo1", "edEvrakNo2");
    std::tie(edOk11, edOk12) = panel->addRange(QStringLiteral("Fatura Özel Kod 1"), "edOk11", "edOk12", stokOzelKodArama("MOKOD1"));
    std::tie(edOk21, edOk22) = panel->addRange(QStringLiteral("Fatura Özel Kod 2"), "edOk21", "edOk22", stokOzelKodArama("MOKOD2"));
    std::tie(edKodu1, edKodu2) = panel->addRange(QStringLiteral("Cari Kodu"), "edKodu1", "edKodu2",
                                                 {.table = QStringLiteral("KART"), .key = QStringLiteral("KODU"),
                                                  .filter = QStringLiteral("CKP='K'")});
    std::tie(edOzelKod11, edOzelKod12) =
        panel->addRange(QStringLiteral("C. Özel Kod 1"), "edOzelKod11", "edOzelKod12", stokOzelKodArama("MOZELKOD1"));
    std::tie(edOzelKod21, edOzelKod22) =
        panel->addRange(QStringLiteral("C. Özel Kod 2"), "edOzelKod21", "edOzelKod22", stokOzelKodArama("MOZELKOD2"));
    std::tie(edOzelKod31, edOzelKod32) =
        panel->addRange(QStringLiteral("C. Özel Kod 3"), "edOzelKod31", "edOzelKod32", stokOzelKodArama("MOZELKOD3"));
    std::tie(edFatOzelKod1, edFatOzelKod2) =
        panel->addRange(QStringLiteral("C.H. Özel Kod"), "edFatOzelKod1", "edFatOzelKod2", stokOzelKodArama("CARIHAR"));
    edParaCinsi = panel->addCode(QStringLiteral("Para Cinsi"), "edParaCinsi",
                                 {.table = QStringLiteral("DOVIZ"), .key = QStringLiteral("DOVKOD")});
    // The chosen text is compared with FISTURU as it stands, so these entries must equal the
    // stored kinds letter for letter. The blank first entry means no kind filter.
    cmbFaturaCinsi = panel->addChoice(QStringLiteral("Fatura Cinsi"), "cmbFaturaCinsi",
                                      {QString(), QStringLiteral("Alış"), QStringLiteral("Satış"),
                                       QStringLiteral("Konsinye giriş"), QStringLiteral("Konsinye çıkış"),
                                       QStringLiteral("İade alınan"), QStringLiteral("İade verilen")});
    // The label the panel put before the drop-down, hidden with it in the analysis.
    lblFaturaCinsi = nullptr;
    // Finds the label by its caption, which must stay the same as the one given to addChoice. If
    // none matches, the pointer stays null and MasterShow leaves it alone.
    for (QLabel* l : panel->findChildren<QLabel*>())
        if (l->text() == QLatin1String("Fatura Cinsi")) lblFaturaCinsi = l;
    edKdv = new QLineEdit(this);
    edKdv->setObjectName(QStringLiteral("edKdv"));
    edKdv->setMaxLength(2);
    edKdv->setValidator(new QIntValidator(0, 99, edKdv));
    edKdv->setMaximumWidth(40);
    panel->addRow(QStringLiteral("Kdv Oranı"), edKdv);
    chkKdvHaric = new QCheckBox(QStringLiteral("Kdv Hariç"), this);
    chkKdvHaric->setObjectName(QStringLiteral("chkKdvHaric"));
    panel->addRow(QString(), chkKdvHaric);
    resize(620, 560);
}

TfFatAnaliz::~TfFatAnaliz() = default;

// Takes a copy of the panel, so a report works on one state of the edits from its statement to its
// date heading.
FatAnalizFiltre TfFatAnaliz::filtre() const
{
    FatAnalizFiltre f;
    f.Tarih1 = edTarih1->date();
    f.Tarih2 = edTarih2->date();
    f.SevkTarih1 = edSevkTarih1->date();
    f.SevkTarih2 = edSevkTarih2->date();
    f.EvrakNo1 = edEvrakNo1->text();
    f.EvrakNo2 = edEvrakNo2->text();
    f.Ok11 = edOk11->text();
    f.Ok12 = edOk12->text();
    f.Ok21 = edOk21->text();
    f.Ok22 = edOk22->text();
    f.Kodu1 = edKodu1->text();
    f.Kodu2 = edKodu2->text();
    f.OzelKod11 = edOzelKod11->text();
    f.OzelKod12 = edOzelKod12->text();
    f.OzelKod21 = edOzelKod21->text();
    f.OzelKod22 = edOzelKod22->text();
    f.OzelKod31 = edOzelKod31->text();
    f.OzelKod32 = edOzelKod32->text();
    f.FatOzelKod1 = edFatOzelKod1->text();
    f.FatOzelKod2 = edFatOzelKod2->text();
    f.ParaCinsi = edParaCinsi->text();
    // A control hidden for the current kind must not filter, so its value is replaced by the
    // neutral one: no document kind in the analysis, and no VAT exclusion in the list.
    f.FaturaCinsi = Tur == QLatin1String("L") ? cmbFaturaCinsi->currentText() : QString();
    f.KdvOrani = edKdv->text();
    f.KdvHaric = Tur != QLatin1String("L") && chkKdvHaric->isChecked();
    return f;
}

// Needs Tur to be set. It presets the document dates to the whole current year, 1 January to 31
// December, and overwrites whatever dates were there.
void TfFatAnaliz::MasterShow()
{
    const int yil = QDate::currentDate().year();
    edTarih1->setDate(QDate(yil, 1, 1));
    edTarih2->setDate(QDate(yil, 12, 31));
    const bool liste = Tur == QLatin1String("L");
    setWindowTitle(liste ? QStringLiteral("Fatura Listesi") : QStringLiteral("Fatura Analizi"));
    cmbFaturaCinsi->setVisible(liste);
    if (lblFaturaCinsi) lblFaturaCinsi->setVisible(liste);
    chkKdvHaric->setVisible(!liste);
}

void TfFatAnaliz::ToolButton3Click()
{
    if (Tur == QLatin1String("L"))
        FatList();
    else
        FatAnaliz();
}

// The order matters: the chart is drawn from the month rows, so they are loaded first, and its PNG
// then becomes the single row of the second data set.
void TfFatAnaliz::FatAnaliz()
{
    const FatAnalizFiltre f = filtre();
    Database& db = dbDeri().connection();
    fatAnalizYukle(veri, db, f);
    u4AlanFormatla(veri);
    grafik.Close();
    grafik.clearFields();
    grafik.addField(QStringLiteral("GRAFIK"), u'R');
    grafik.Open();
    grafik.appendRow({fatAnalizGrafigi(veri)});
    grafik.First();
    veri.First();
    RaporYazdirIstegi r;
    r.RaporAdi = QStringLiteral("fat_fatanaliz");
    r.DizaynKodu = QStringLiteral("R_FAT_FATANALIZ");
    // The report gets pointers to members of the form and not to local copies, so the data lives
    // as long as the form does.
    r.Veriler = {{QStringLiteral("frxDB1"), &veri}, {QStringLiteral("frxDBGrafik"), &grafik}};
    r.Parametreler = {{QStringLiteral("TARIHARALIGI"),
                       QStringLiteral("Tarih Aralığı : ") + kisaTarih(f.Tarih1) + QStringLiteral(" - ") + kisaTarih(f.Tarih2)}};
    r.Owner = this;
    raporYazdirSeam()(r);
}

// Prints the document rows; the totals go along as ready-formatted text parameters, with the
// session's number of decimals.
void TfFatAnaliz::FatList()
{
    const FatAnalizFiltre f = filtre();
    Database& db = dbDeri().connection();
    const Session& s = session();
    const FatListToplam t = fatListYukle(veri, db, f, s.DovizKodlari);
    veri.First();
    u4AlanFormatla(veri);
    const int d = s.TutarOndalik;
    RaporYazdirIstegi r;
    r.RaporAdi = QStringLiteral("fat_fatlistesi");
    r.DizaynKodu = QStringLiteral("R_FAT_FATLISTESI");
    r.Veriler = {{QStringLiteral("frxDB2"), &veri}};
    // Slot 0 becomes DOVKOD1 and DOVTOP1, slot 3 becomes DOVKOD4 and DOVTOP4. Code and sum share
    // one index, so they must come from the same array that fatListYukle was given.
    for (int i = 0; i < 4; ++i) {
        r.Parametreler.push_back({QStringLiteral("DOVKOD%1").arg(i + 1), s.DovizKodlari[i]});
        r.Parametreler.push_back({QStringLiteral("DOVTOP%1").arg(i + 1), binlikTutar(t.Doviz[i], d)});
    }
    r.Parametreler.push_back({QStringLiteral("KDVTOPLAM"), binlikTutar(t.Kdv, d)});
    r.Parametreler.push_back({QStringLiteral("ALISTOPLAM"), binlikTutar(t.Alis, d)});
    r.Parametreler.push_back({QStringLiteral("SATISTOPLAM"), binlikTutar(t.Satis, d)});
    r.Parametreler.push_back({QStringLiteral("ARATOPLAM"), binlikTutar(t.AraTutar, d)});
    r.Parametreler.push_back({QStringLiteral("TARIHARALIGI"), QStringLiteral("Tarih Aralığı : ") + kisaTarih(f.Tarih1)
                                                                   + QStringLiteral(" / ") + kisaTarih(f.Tarih2)});
    r.Owner = this;
    raporYazdirSeam()(r);
}

// Tur has to be assigned before MasterShow, which reads it. The returned form deletes itself on
// closing, so a caller that keeps the pointer must expect it to end.
TfFatAnaliz* FatAnalizAc(const QString& Tur)
{
    auto* f = new TfFatAnaliz;
    f->Tur = Tur;
    f->MasterShow();
    showStockQueryForm(*f);
    return f;
}

} // namespace vx
