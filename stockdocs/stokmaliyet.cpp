/*
 * Works out what the goods on a document cost and what they earn, and shows it in a dialog.
 * stokMaliyetHesapla does the arithmetic: it gathers the item codes of the lines, reads cards and
 * purchases in batches, converts the amounts to the report currency and gives one result row per
 * line. The dialog passes it the chosen method and currency, copies the rows into its grid's
 * dataset and keeps them in sonuc, from which two footer ratios are worked out. stokmaliyetAc
 * fills the request from the caller's options and shows the dialog.
 */
#include "stockdocs/stokmaliyet.h"
#include "stockdocs/belgeortak.h"

#include "core/db/database.h"
#include "core/db/query.h"
#include "core/dmderi.h"
#include "core/formoptions.h"
#include "core/params.h"
#include "core/session.h"
#include "core/u4liste.h"
#include "core/u4yetki.h"
#include "core/ui/dialoghost.h"
#include "framework/datagrid.h"
#include "framework/dblookupedit.h"
#include "framework/formseams.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "framework/reportform.h"
#include "stock/currencyconverter.h"
#include "stock/stokfistip.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHash>
#include <QLabel>
#include <QLocale>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace vx {

Tfstokmaliyet* fstokmaliyet = nullptr;

namespace {

// Codes compare as the server compares them: blanks at the end and the case do not count.
QString kodAnahtari(const QString& kod)
{
    // Turkish upper case pairs i with İ and ı with I, so "abi " and "ABİ" share one key. Leading
    // blanks still count. The hashes below are all keyed this way, so a lookup has to use the same
    // key.
    static const QLocale tr(QLocale::Turkish, QLocale::Turkey);
    QString k = kod;
    while (!k.isEmpty() && k.back().isSpace()) k.chop(1);
    return tr.toUpper(k);
}

// What the cost needs of an item card. girfiyat stays a QVariant so that a null or non-numeric
// price can be told from a real 0.
struct Kart {
    QString cinsi;
    double aliskatsayi = 0, masrafyuzde = 0;
    QVariant girfiyat;
    QString girpcns;
};

struct Alislar {
    double miktar = 0, tutar = 0; // quantity in base units, cost in the report currency
};

// "name0,name1,..." and their values, for an IN list of codes bound one by one.
QString inListesi(const QStringList& kodlar, int bas, int adet, Params& p)
{
    // The names restart at S0 for each batch, so each batch needs a fresh Params. For bas = 400
    // and adet = 2 the list is ":S0,:S1", bound to the codes at index 400 and 401.
    QStringList adlar;
    for (int i = 0; i < adet; ++i) {
        const QString ad = QStringLiteral("S%1").arg(i);
        adlar << u':' + ad;
        p.emplace_back(ad, kodlar[bas + i]);
    }
    return adlar.join(u',');
}

constexpr int kParca = 400; // codes per statement

} // namespace

const QStringList& stokMaliyetYontemleri()
{
    // The position in this list is the yontem number, 0 to 3, that stokMaliyetHesapla tests, so
    // the order must stay. The texts are compared whole with the STK_MALIYET parameter, the blank
    // at the end of the second included.
    static const QStringList y{QStringLiteral("Ortalama (Tamamı)"), QStringLiteral("Ortalama (Tarih Kontrol) "),
                               QStringLiteral("Stok Kart Alış Fiyatı"), QStringLiteral("Hareket Bazlı Alış Fiyat")};
    return y;
}

std::vector<StokMaliyetSatiri> stokMaliyetHesapla(Database& db, const DataSet& lines, const StokMaliyetIstegi& r)
{
    const auto alan = [&lines](const char* a) -> const Field& { return lines.FieldByName(QLatin1String(a)); };
    const Field &fStok = alan("STOKKOD"), &fMiktar = alan("MIKTAR"), &fTutar = alan("TUTAR"), &fDov = alan("DOVKOD"),
                &fIndirim = alan("INDIRIM"), &fNet = alan("NETFIYAT"), &fDipFiyat = alan("DIPFIYAT"),
                &fDipTutar = alan("DIPTUTAR");
    // GIRFIYAT, GIRPCNS and ALISKATSAYI are looked up on the lines only for this method; for the
    // others the pointers stay null and are not used.
    const bool hareket = r.yontem == 3;
    const Field* fGirFiyat = hareket ? &alan("GIRFIYAT") : nullptr;
    const Field* fGirPcns = hareket ? &alan("GIRPCNS") : nullptr;
    const Field* fKatsayi = hareket ? &alan("ALISKATSAYI") : nullptr;
    const Field* fGirIskonto = lines.FindField(QStringLiteral("GIRISKONTO"));

    const int n = lines.rowsAtHand();
    QStringList kodlar;
    QHash<QString, QString> gorulen; // key -> code as first met
    for (int i = 0; i < n; ++i) {
        const QString kod = lines.rowValue(i, fStok).toString();
        const QString k = kodAnahtari(kod);
        // An item is queried once however often it stands on the document; blank codes are left
        // out, having no card to look up.
        if (!k.trimmed().isEmpty() && !gorulen.contains(k)) {
            gorulen.insert(k, kod);
            kodlar << kod;
        }
    }

    CurrencyConverter kur(db);
    const QString dovkod1 = session().DovizKodlari[0];
    const QString hedef = r.raporDoviz;
    // The document's own rates for "D", "E", "S" and "Y", then KUR when asked to, else 1.
    const auto verilen = [&r](const QString& kod) {
        const QString k = kod.trimmed().toUpper();
        const double v = k == QLatin1String("D")   ? r.usdKur
                         : k == QLatin1String("E") ? r.eurKur
                         : k == QLatin1String("S") ? r.gbpKur
                         : k == QLatin1String("Y") ? r.jpyKur
                                                   : 0;
        return v > 0 ? v : 0;
    };
    // Multiplies by the source rate and divides by the target rate: 110 in D at 30 into E at 33
    // gives 110 * 30 / 33 = 100. KUR is asked only for a rate the document does not give, and a
    // rate still 0 after that counts as 1.
    const auto belgeKuruyla = [&](const QString& kaynak, double tutar) {
        double a = verilen(kaynak), b = verilen(hedef);
        if (r.kurBul) {
            if (a == 0) a = kur.kurOku(kaynak, r.tarih);
            if (b == 0) b = kur.kurOku(hedef, r.tarih);
        }
        return tutar * (a == 0 ? 1 : a) / (b == 0 ? 1 : b);
    };
    // Purchases, entry prices and floor prices go by the rate of a date, not by the document's own
    // rates that the sale uses.
    const auto gunKuruyla = [&](const QString& kaynak, const QDateTime& t, double tutar) {
        return kur.dovizCevir(kaynak, hedef, t, tutar);
    };

    // The item cards, then the purchases, each a few statements for the whole document.
    QHash<QString, Kart> kartlar;
    QHash<QString, Alislar> alislar;
    struct AlisSatiri {
        QString kod, dovkod;
        QDateTime tarih;
        double miktar, tutar;
    };
    std::vector<AlisSatiri> alisSatirlari;
    // 1000 codes run as batches of 400, 400 and 200, and each entry of kodlar sits in exactly one
    // batch.
    for (int bas = 0; bas < kodlar.size(); bas += kParca) {
        const int adet = std::min(kParca, int(kodlar.size()) - bas);
        Params p;
        const QString liste = inListesi(kodlar, bas, adet, p);
        Query k(db, QStringLiteral("SELECT STOKKOD,CINSI,ALISKATSAYI,MASRAFYUZDE,GIRFIYAT,GIRPCNS FROM STOK WHERE STOKKOD IN (")
                        + liste + u')');
        k.bind(p);
        k.exec();
        while (k.next()) {
            const QString key = kodAnahtari(k.text(QStringLiteral("STOKKOD")));
            if (kartlar.contains(key)) continue;
            kartlar.insert(key, Kart{k.text(QStringLiteral("CINSI")), k.value(QStringLiteral("ALISKATSAYI")).toDouble(),
                                     k.value(QStringLiteral("MASRAFYUZDE")).toDouble(), k.value(QStringLiteral("GIRFIYAT")),
                                     k.text(QStringLiteral("GIRPCNS"))});
        }
        // Methods 2 and 3 take their price from the card or the line, so the purchases are not
        // read for them.
        if (r.yontem != 0 && r.yontem != 1) continue;
        // One row per item, day and currency: each converted at its own date as the rows are.
        QString sql = QStringLiteral("SELECT STOKKOD,TARIH,DOVKOD,SUM(MIKTAR*BCARPAN) AS MIKTAR,SUM(TUTAR) AS TUTAR "
                                     "FROM STOKHAR WHERE STOKKOD IN (")
                      + liste + QStringLiteral(") AND GC=:GC AND FISTURU=:FISTURU AND FISNO > 0");
        p.emplace_back(QStringLiteral("GC"), QStringLiteral("G"));
        p.emplace_back(QStringLiteral("FISTURU"), fisturu::alis());
        // Method 1 counts only purchases not dated after r.tarih; method 0 takes them whatever
        // their date.
        if (r.yontem == 1) {
            sql += QStringLiteral(" AND TARIH <= :TARIH");
            p.emplace_back(QStringLiteral("TARIH"), r.tarih);
        }
        sql += QStringLiteral(" GROUP BY STOKKOD,TARIH,DOVKOD");
        Query q(db, sql);
        q.bind(p);
        q.exec();
        while (q.next())
            alisSatirlari.push_back({kodAnahtari(q.text(QStringLiteral("STOKKOD"))), q.text(QStringLiteral("DOVKOD")),
                                     dateOfValue(q.value(QStringLiteral("TARIH"))),
                                     q.value(QStringLiteral("MIKTAR")).toDouble(), q.value(QStringLiteral("TUTAR")).toDouble()});
    }
    // The rates are read once the results are closed: one statement at a time on the connection.
    for (const AlisSatiri& a : alisSatirlari) {
        // Rows of one item add up here, quantities in base units and costs after conversion: 10
        // units for 100 and 30 for 500 make miktar 40 and tutar 600.
        Alislar& t = alislar[a.kod];
        t.miktar += a.miktar;
        t.tutar += gunKuruyla(a.dovkod, a.tarih, a.tutar);
    }

    std::vector<StokMaliyetSatiri> out;
    out.reserve(size_t(n));
    // A bolenYuzde of 20 gives 1.2, so a sale of 120 shows a TUTAR of 100; 0 gives 1 and changes
    // nothing.
    const double bolen = (100 + r.bolenYuzde) / 100;
    for (int i = 0; i < n; ++i) {
        const auto v = [&](const Field& f) { return lines.rowValue(i, f); };
        StokMaliyetSatiri s;
        s.STOKKOD = v(fStok).toString();
        const QString key = kodAnahtari(s.STOKKOD);
        const Kart kart = kartlar.value(key);
        s.MIKTAR = v(fMiktar).toDouble();
        // Quantity, cost and discount of the purchases, by the cost method.
        double Q = 0, C = 0, D = 0;
        const double girIskonto = fGirIskonto ? v(*fGirIskonto).toDouble() : 0;
        if (r.yontem == 0 || r.yontem == 1) {
            // C / Q is the average unit cost: 600 over 40 is 15, so a line of 4 costs 60. Without
            // purchases Q is 0 and the cost stays 0.
            const Alislar a = alislar.value(key);
            Q = a.miktar;
            C = a.tutar;
        } else if (r.yontem == 2) {
            if (!s.STOKKOD.trimmed().isEmpty()) {
                // sayi stays false for a null or unreadable price, and 1 is then used as the
                // price; a stored 0 stays 0.
                bool sayi = false;
                const double f = kart.girfiyat.isNull() ? 0 : kart.girfiyat.toString().trimmed().toDouble(&sayi);
                C = gunKuruyla(kart.girpcns, r.tarih, sayi ? f : 1);
                Q = 1;
                if (fGirIskonto) D = girIskonto * s.MIKTAR * C / 100;
            }
        } else if (r.yontem == 3) {
            C = gunKuruyla(v(*fGirPcns).toString(), r.tarih, v(*fGirFiyat).toDouble());
            Q = 1;
            if (fGirIskonto) D = girIskonto * s.MIKTAR * C / 100;
        }
        s.CINSI = kart.cinsi;
        // The request's expense rate goes before the card's; a rate that is not above 0 counts as
        // none.
        const double P = r.masrafYuzde > 0 ? r.masrafYuzde : kart.masrafyuzde > 0 ? kart.masrafyuzde : 0;
        // The purchase cost of the quantity sold.
        s.ALISTUTAR = Q > 0 ? s.MIKTAR * C / Q : 0;
        // With a cost of 100, a discount D of 10 and P = 5, the expense is (100 - 10) * 5 / 100 =
        // 4.5 and ALISNET is 100 + 4.5 - 10 = 94.5.
        s.ALISINDIRIM = D;
        s.ALISMASRAF = (s.ALISTUTAR - D) * P / 100;
        s.ALISNET = Q > 0 ? s.ALISTUTAR + s.ALISMASRAF - D : 0;
        // A cost by coefficient.
        const double K = r.yontem == 2 ? kart.aliskatsayi : r.yontem == 3 ? v(*fKatsayi).toDouble() : 0;
        s.ALISKATSAYI = s.MIKTAR * K;
        // The sale at the document's rate.
        const double S = belgeKuruyla(v(fDov).toString(), v(fTutar).toDouble());
        // The discount is converted from the session's first currency, not from the line's DOVKOD
        // as TUTAR is.
        const double I = belgeKuruyla(dovkod1, v(fIndirim).toDouble());
        s.TUTAR = S / bolen;
        s.INDIRIM = I / bolen;
        s.NETFIYAT = S - I;
        s.NETFIYAT2 = v(fNet).toDouble();
        // A line without quantity has no unit figures.
        s.BIRIMSFIYAT = s.MIKTAR != 0 ? (s.TUTAR - s.INDIRIM) / s.MIKTAR : 0;
        s.BIRIMAFIYAT = s.MIKTAR != 0 ? s.ALISTUTAR / s.MIKTAR : 0;
        // The profit on the purchase cost.
        if (K == 0) {
            // Reached only without a coefficient. A net sale of 100 on a net cost of 80 gives a
            // KAR of 20 and a KARY of 25; without a net cost above 0, KARY is set to 100 instead
            // of dividing.
            s.KAR = s.NETFIYAT - s.ALISNET;
            s.KARY = s.ALISNET > 0 ? s.KAR / s.ALISNET * 100 : 100;
        }
        // The floor price at the day's rate.
        s.DIPFIYAT = gunKuruyla(dovkod1, r.tarih, v(fDipFiyat).toDouble());
        s.DIPTUTAR = gunKuruyla(dovkod1, r.tarih, v(fDipTutar).toDouble());
        s.SAT_DIP = s.DIPTUTAR > 0 ? s.NETFIYAT / s.DIPTUTAR : 0;
        out.push_back(s);
    }
    return out;
}

// Taken from the totals, not as a mean of the lines' percentages: a profit of 50 on 100 and one of
// 10 on 900 make 60 on 1000, so 6. Without a net cost it gives 100.
double stokMaliyetKarYuzdesi(const std::vector<StokMaliyetSatiri>& rows)
{
    double kar = 0, net = 0;
    for (const StokMaliyetSatiri& s : rows) {
        kar += s.KAR;
        net += s.ALISNET;
    }
    return net > 0 ? kar / net * 100 : 100;
}

// A line without a floor price is left out of both sums, so its sale does not lift the ratio: nets
// 120 and 50 with floors 100 and 0 give 1.2, not 1.7.
double stokMaliyetSatisDip(const std::vector<StokMaliyetSatiri>& rows)
{
    double net = 0, dip = 0;
    for (const StokMaliyetSatiri& s : rows)
        if (s.DIPTUTAR > 0) {
            net += s.NETFIYAT;
            dip += s.DIPTUTAR;
        }
    return dip > 0 ? net / dip : 0;
}

// --- The window ------------------------------------------------------------------------

namespace {

// Each name must be a field that the constructor adds to dbMaliyet, since the money format is set
// on it by name.
const char* const kParaSutunlari[] = {"TUTAR",  "INDIRIM", "NETFIYAT", "ALISTUTAR", "ALISINDIRIM", "ALISMASRAF",
                                      "ALISNET", "KAR",    "KARY",     "DIPFIYAT",  "DIPTUTAR",    "SAT_DIP"};

QString tutarBicimi()
{
    return QStringLiteral(",0.") + QString(session().TutarOndalik, u'#');
}

QString tutarYazisi(double v)
{
    return QLocale(QLocale::Turkish, QLocale::Turkey).toString(v, 'f', session().TutarOndalik);
}

} // namespace

Tfstokmaliyet::Tfstokmaliyet(const QString& caption, DataSet& lines, const StokMaliyetIstegi& istek, QWidget* parent)
    : ReportDialog("fstokmaliyet", caption, Shape::Paged, parent), m_caption(caption), m_lines(lines), m_istek(istek)
{
    setListColour(*this);
    layoutCode = QString::fromLatin1(kStokMaliyetListe);
    dizaynBasligi = QStringLiteral("Stok Maliyet");
    setToolBar({ReportButton::liste("tbListe").on(ButtonPage::Query).runs([this] { tbListeClick(); }).into(&tbListe),
                ReportButton::rapor("tbRapor", QStringLiteral("&Rapor")).afterSeparator().on(ButtonPage::List).into(&tbRapor),
                ReportButton::listeDizayni("tbDizayn", QStringLiteral("Liste &Dizaynı")).on(ButtonPage::List).into(&tbDizayn)});
    toolBar()->addSeparator();
    toolBar()->addWidget(new QLabel(QStringLiteral(" Maliyet Hesabı "), toolBar()));
    cbMaliyet = new QComboBox(toolBar());
    cbMaliyet->setObjectName(QStringLiteral("cbMaliyet"));
    cbMaliyet->addItems(stokMaliyetYontemleri());
    cbMaliyet->setMinimumWidth(190);
    toolBar()->addWidget(cbMaliyet);
    // The exit after the method's choice.
    setToolBar({ReportButton::cikis("tbCikis").afterSeparator().runs([this] { tbCikisClick(); }).into(&tbCikis)});

    auto* sorgu = new QWidget(this);
    auto* form = new QFormLayout(sorgu);
    form->setContentsMargins(0, 0, 0, 0);
    edDoviz = new TaComboEdit(sorgu);
    edDoviz->setObjectName(QStringLiteral("edDoviz"));
    edDoviz->XlTable = QStringLiteral("DOVIZ");
    edDoviz->XlKey = QStringLiteral("DOVKOD");
    edDoviz->setMaximumWidth(120);
    form->addRow(QStringLiteral("Rapor Döviz Cinsi"), edDoviz);
    addBelowPanel(sorgu);

    cxGrid1 = resultGrid();
    cxGrid1->setObjectName(QStringLiteral("dbMaliyet"));
    PageControl1 = pages();

    // The fields are added in the order in which hesapla passes the values to appendRow; a new
    // field has to go in at the same place in both.
    for (const char* a : {"STOKKOD", "CINSI"}) dbMaliyet.addField(QLatin1String(a), u'V', a[0] == 'S' ? 30 : 255);
    for (const char* a : {"MIKTAR", "ALISKATSAYI", "TUTAR", "INDIRIM", "NETFIYAT", "NETFIYAT2", "ALISTUTAR",
                          "ALISINDIRIM", "ALISMASRAF", "ALISNET", "KAR", "KARY", "DIPFIYAT", "DIPTUTAR", "SAT_DIP",
                          "BIRIMSFIYAT", "BIRIMAFIYAT"})
        dbMaliyet.addField(QLatin1String(a), u'F');
    dbMaliyet.addField(QStringLiteral("CTR"), u'I');
    for (const char* a : kParaSutunlari) dbMaliyet.FieldByName(QLatin1String(a)).DisplayFormat = tutarBicimi();
    dbMaliyet.FieldByName(QStringLiteral("ALISKATSAYI")).DisplayFormat = QStringLiteral(",0.####");
    dbMaliyet.Open();

    GridDef sekil;
    QString baslik, saha;
    u4cxListeSahaYap(&sekil, nullptr, QString::fromLatin1(kStokMaliyetListe), baslik, saha);
    cxGrid1->setGridDef(sekil);
    cxGrid1->setEditable(false);
    cxGrid1->setDataSet(&dbMaliyet);
    cxGrid1->setFooterVisible(true);
    // Percentages and ratios cannot be summed down a column, so these two footers are worked out
    // anew from the rows in sonuc.
    cxGrid1->setFooterTextHook(QStringLiteral("KARY"),
                               [this](const FooterCell&) { return tutarYazisi(stokMaliyetKarYuzdesi(sonuc)); });
    cxGrid1->setFooterTextHook(QStringLiteral("SAT_DIP"), [this](const FooterCell&) {
        // The ratio is shown only when both columns it is made of are in the layout; otherwise the
        // footer reads 0.
        const bool ikisi = cxGrid1->columnOf(QStringLiteral("NETFIYAT")) >= 0 && cxGrid1->columnOf(QStringLiteral("DIPTUTAR")) >= 0;
        const double v = ikisi ? stokMaliyetSatisDip(sonuc) : 0;
        return v == 0 ? QStringLiteral("0") : tutarYazisi(v);
    });

    edDoviz->setText(session().DovizKodlari[0]);
    // A stored text that matches no method gives -1: nothing is selected, and a calculation then
    // leaves the purchase costs at 0.
    cbMaliyet->setCurrentIndex(int(stokMaliyetYontemleri().indexOf(u4ParamOku(QStringLiteral("STK_MALIYET")))));
    resize(1000, 560);
    sorguDurumu();

    // Connected after the first choice is set, so the preset triggers nothing. On the query page a
    // change waits for tbListe; on the list page it recalculates at once.
    connect(cbMaliyet, &QComboBox::currentIndexChanged, this, guarded([this] {
                if (PageControl1->currentIndex() == 1) hesapla();
            }));
}

Tfstokmaliyet::~Tfstokmaliyet()
{
    // dbMaliyet is a member and is destroyed before the base class and its child widgets, so the
    // grid releases it here.
    cxGrid1->setDataSet(nullptr);
}

void Tfstokmaliyet::sorguDurumu()
{
    showQueryPage();
    setWindowTitle(m_caption);
}

void Tfstokmaliyet::hesapla()
{
    if (edDoviz->text().trimmed().isEmpty()) edDoviz->setText(session().DovizKodlari[0]);
    // A line still being edited is posted first, so its latest values enter the calculation.
    if (m_lines.State() == DataSetState::Edit || m_lines.State() == DataSetState::Insert) m_lines.Post();
    StokMaliyetIstegi r = m_istek;
    r.yontem = cbMaliyet->currentIndex();
    r.raporDoviz = edDoviz->text().trimmed();
    sonuc = stokMaliyetHesapla(dbDeri().connection(), m_lines, r);
    dbMaliyet.DisableControls();
    dbMaliyet.clearRows();
    for (const StokMaliyetSatiri& s : sonuc)
        dbMaliyet.appendRow({s.STOKKOD, s.CINSI, s.MIKTAR, s.ALISKATSAYI, s.TUTAR, s.INDIRIM, s.NETFIYAT, s.NETFIYAT2,
                             s.ALISTUTAR, s.ALISINDIRIM, s.ALISMASRAF, s.ALISNET, s.KAR, s.KARY, s.DIPFIYAT, s.DIPTUTAR,
                             s.SAT_DIP, s.BIRIMSFIYAT, s.BIRIMAFIYAT, 0});
    dbMaliyet.EnableControls();
    dbMaliyet.First();
    if (m_lines.Active()) m_lines.First();
    setWindowTitle(m_caption + QStringLiteral(" - Maliyet hesabı: ") + cbMaliyet->currentText()
                   + QStringLiteral(" - Rapor Döviz Cinsi: ") + r.raporDoviz);
}

void Tfstokmaliyet::tbListeClick()
{
    hesapla();
    showListPage();
    cxGrid1->setFocus();
}

void Tfstokmaliyet::tbCikisClick()
{
    if (PageControl1->currentIndex() == 1) {
        sorguDurumu();
        return;
    }
    reject();
}

void Tfstokmaliyet::tbRaporClick()
{
    raporla();
}

void Tfstokmaliyet::tbDizaynClick()
{
    listeDizayni();
}

void stokmaliyetAc(const FormOptions& Options)
{
    DataSet* const lines = optionDataset(Options, QStringLiteral("Lines"));
    if (!lines) return;
    // A missing option reads as an empty QVariant, so rates and percentages become 0: the rate
    // counts as not given and the divisor is 1.
    const auto ek = [&](const char* name) { return Options.ek.value(QLatin1String(name)); };
    StokMaliyetIstegi r;
    r.kurBul = ek("KurBul").toBool();
    r.tarih = ek("Tarih").toDateTime();
    r.usdKur = ek("UsdKur").toDouble();
    r.eurKur = ek("EurKur").toDouble();
    r.gbpKur = ek("GbpKur").toDouble();
    r.jpyKur = ek("JpyKur").toDouble();
    r.masrafYuzde = ek("MasrafYuzde").toDouble();
    r.bolenYuzde = ek("BolenYuzde").toDouble();
    auto f = std::make_unique<Tfstokmaliyet>(ek("Caption").toString(), *lines, r);
    belgeDiyaloguGoster(QStringLiteral("Tfstokmaliyet"), *f, fstokmaliyet);
}

} // namespace vx
