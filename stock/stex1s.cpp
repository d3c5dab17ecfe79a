/*
 * Builds a stock movement statement and shows it as a report. stokEkstreSatirlari reads the
 * movements in one ordered query and hands them, card by card, to a KartGecisi: ekle takes one
 * movement and appends a row unless it lies before the from-date, and bitir goes back over the
 * card's rows once its last movement is in. The window Tfstex1s gathers its filters into a
 * StokEkstreIstegi, fills its ekstre dataset and passes that to the report. StokKod and Finansal
 * must be set before MasterShow runs, which is the order stex1sAc keeps.
 */
#include "stock/stex1s.h"

#include "framework/ortala.h"
#include "framework/plainform.h"
#include "core/raporyazdir.h"
#include "core/db/query.h"
#include "core/db/turkish.h"
#include "core/dmderi.h"
#include "framework/formregistry.h"
#include "core/session.h"
#include "core/u4sqlfonk.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/dblookupedit.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/menu.h"
#include "framework/querypanel.h"
#include "framework/unboundedits.h"
#include "stock/currencyconverter.h"
#include "stock/fifovaluator.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

namespace vx {

namespace {

// Codes and types are compared through this, so letter case and outer blanks make no difference: "
// g " counts as "G".
QString upper(const QString& s)
{
    return turkishUpper(s).trimmed();
}

// boy is the length of a text column; date and number columns carry 0. KartGecisi sets the values
// by these names, so a name changed here must change in ekle and bitir too.
struct Sutun {
    const char* ad;
    QChar tip;
    int boy;
};
// The statement's columns, those of every variant first.
const Sutun kSutunlar[] = {
    {"STOKKOD", u'V', 30},   {"CINSI", u'V', 255},    {"SGRUP1", u'V', 30},    {"KODU", u'V', 20},
    {"CFIRMA", u'V', 100},   {"TARIH", u'D', 0},      {"GC", u'V', 1},         {"ACIKLAMA", u'V', 100},
    {"REFNO", u'F', 0},      {"DEPOKOD", u'V', 15},   {"MIKTAR", u'F', 0},     {"NETTUTARD", u'F', 0},
    {"DOVKOD", u'V', 3},     {"NETTUTAR", u'F', 0},   {"MIKG", u'F', 0},       {"MIKC", u'F', 0},
    {"TUTARD", u'F', 0},     {"FEVRAKNO", u'V', 30},  {"IEVRAKNO", u'V', 30},  {"EVRAKNO", u'V', 30},
    {"DEVIR", u'F', 0},      {"GIRMIKTAR", u'F', 0},  {"CIKMIKTAR", u'F', 0},  {"BAKIYE", u'F', 0},
    {"MALIYET", u'F', 0},    {"BAKIYETUT", u'F', 0},  {"GIRTUTAR", u'F', 0},   {"CIKTUTAR", u'F', 0},
    {"MALIYETTUTAR", u'F', 0}, {"BIRIMMALIYET", u'F', 0}, {"BAKIYETUTARI", u'F', 0},
};

// One movement as the pass reads it.
struct Satir {
    // h is filled by fifoHareketOku, the other members by position from the same query row.
    FifoHareket h;
    QString stokKod, cinsi, sgrup, kodu, firma, aciklama, depo, fevrak, ievrak;
    double nettutar = 0;
};

// What the pass keeps of one card while it goes through its movements.
class KartGecisi {
public:
    // The request and the converter are kept by reference and must outlive this object. An invalid
    // from-date leaves m_bas invalid, and then no movement counts as opening.
    KartGecisi(const StokEkstreIstegi& istek, CurrencyConverter& kur)
        : m_istek(istek), m_kur(kur), m_fifo(kur, istek.doviz),
          m_bas(istek.tarih1.isValid() ? istek.tarih1.startOfDay() : QDateTime())
    {
    }

    // Must be called in date order, because the opening sums go into the balance at the first
    // listed row. Entries of 10 and exits of 4 before the from-date give MIKG 10, MIKC 4 and DEVIR
    // 6; a first listed exit of 2 then shows BAKIYE 4.
    void ekle(const Satir& s, DataSet& out)
    {
        const FifoHareket& h = s.h;
        // A movement that is neither G nor C is still listed, but it moves no balance.
        const bool giris = upper(h.gc) == QLatin1String("G"), cikis = upper(h.gc) == QLatin1String("C");
        // Quantity in base units: 3 with a factor of 12 counts as 36. If either value is missing
        // the quantity is 0.
        const double adet = h.miktar && h.bcarpan ? *h.miktar * *h.bcarpan : 0;
        // Only these two kinds of entry, and only with a positive fisNo, feed the average cost.
        // Other entries raise the quantity and leave the average alone.
        const bool maliyetGirisi = giris && h.fisNo > 0
                                   && (upper(h.fisTuru) == upper(QStringLiteral("Alış"))
                                       || upper(h.fisTuru) == upper(QStringLiteral("Üretim işlem")));
        const double tutar = m_kur.paracevir(h.dovKod, m_istek.doviz, h.tarih, h.netTutarD.value_or(0));
        // Must stay above the early return, so that m_fifo also receives the movements before the
        // from-date; later exits use up that stock.
        const double fifoMaliyet = m_istek.fifo ? m_fifo.add(h) : 0;
        const bool once = m_bas.isValid() && h.tarih.isValid() && h.tarih < m_bas;
        if (once) {
            // The opening counts what the list would show before the from-date.
            if (giris) m_mikg += adet;
            if (cikis) m_mikc += adet;
            if (maliyetGirisi) {
                m_onceGirisAdet += adet;
                m_onceGirisTutar += tutar;
            }
            // An exit without a positive fisNo counts in m_mikc but does not lower the opening
            // value of the average.
            if (cikis && h.fisNo > 0) m_onceCikisAdet += adet;
        }
        // Earlier and listed entries both go in, so the average on a row covers everything up to
        // and including that row. 10 for 50 and then 10 for 70 give 120 / 20 = 6.
        if (maliyetGirisi) {
            m_girisAdet += adet;
            m_girisTutar += tutar;
        }
        // A card whose movements all lie before the from-date therefore gets no row at all.
        if (once) return;

        // At the first listed row the opening sums are complete. For the average, 10 bought for 50
        // and 4 issued give an opening value of (10 - 4) * (50 / 10) = 30.
        if (m_satirlar == 0) {
            m_bakiye = m_mikg - m_mikc;
            // The opening value of the average: no cost entry before the from-date leaves it empty.
            if (!m_istek.fifo && m_onceGirisAdet != 0)
                m_acilisDegeri = (m_onceGirisAdet - m_onceCikisAdet) * (m_onceGirisTutar / m_onceGirisAdet);
        }
        ++m_satirlar;
        m_bakiye += giris ? adet : (cikis ? -adet : 0);

        out.Append();
        const auto set = [&out](const char* f, const QVariant& v) { out.FieldByName(QLatin1String(f)).setValue(v); };
        set("STOKKOD", s.stokKod);
        set("CINSI", s.cinsi);
        set("SGRUP1", s.sgrup);
        set("KODU", s.kodu);
        set("CFIRMA", s.firma);
        set("TARIH", h.tarih);
        set("GC", h.gc);
        set("ACIKLAMA", s.aciklama);
        set("REFNO", h.refno);
        set("DEPOKOD", s.depo);
        set("MIKTAR", adet);
        set("NETTUTARD", h.netTutarD ? QVariant(*h.netTutarD) : QVariant());
        set("DOVKOD", h.dovKod);
        set("NETTUTAR", s.nettutar);
        set("MIKG", m_mikg);
        set("MIKC", m_mikc);
        set("TUTARD", tutar);
        set("FEVRAKNO", s.fevrak);
        set("IEVRAKNO", s.ievrak);
        set("EVRAKNO", s.fevrak.trimmed().isEmpty() ? s.ievrak : s.fevrak);
        set("DEVIR", m_mikg - m_mikc);
        set("GIRMIKTAR", giris ? adet : 0.0);
        set("CIKMIKTAR", cikis ? adet : 0.0);
        set("BAKIYE", m_bakiye);
        if (m_istek.finansal) {
            set("GIRTUTAR", giris ? tutar : 0.0);
            set("CIKTUTAR", cikis ? tutar : 0.0);
            // FIFO yields the cost of the whole exit, so the unit cost is divided out of it: an
            // exit of 4 costing 22 has a unit cost of 5.5. The average works the other way round
            // and multiplies the unit cost by the quantity.
            if (m_istek.fifo) {
                set("MALIYET", fifoMaliyet);
                set("BIRIMMALIYET", cikis && adet != 0 ? fifoMaliyet / adet : 0.0);
                set("MALIYETTUTAR", cikis ? fifoMaliyet : 0.0);
            } else {
                // The running average; over no quantity it is 0.
                const double ortalama = m_girisAdet != 0 ? m_girisTutar / m_girisAdet : 0;
                set("MALIYET", ortalama);
                set("BIRIMMALIYET", ortalama);
                set("MALIYETTUTAR", cikis ? ortalama * adet : 0.0);
                set("BAKIYETUT", m_acilisDegeri ? QVariant(*m_acilisDegeri) : QVariant());
            }
        }
        out.Post();
        // Notes the row's zero-based position and the two amounts bitir needs. The cost is read
        // back from MALIYETTUTAR, so both cost methods arrive through the same field.
        m_kayitlar.push_back({out.RecordCount() - 1, h.refno, giris ? tutar : 0.0,
                              cikis ? out.FieldByName(QStringLiteral("MALIYETTUTAR")).asFloat() : 0.0});
    }

    // The FIFO opening value needs every line of the from-date; the value on hand follows.
    void bitir(DataSet& out)
    {
        // Runs once per card, after its last ekle. With an opening value of 30, an entry worth 20
        // and then an exit costing 10, BAKIYETUTARI shows 50 and then 40.
        if (!m_istek.finansal || m_kayitlar.empty()) return;
        // The running value starts at the opening value of the card's first listed line.
        std::optional<double> deger;
        for (const Kayit& k : m_kayitlar) {
            // satir counts from 0, the record number from 1.
            out.setRecNo(k.satir + 1);
            out.Edit();
            Field& acilis = out.FieldByName(QStringLiteral("BAKIYETUT"));
            // Like the opening quantity, the opening value counts only what lies before the from-date.
            if (m_istek.fifo) acilis.setValue(m_bas.isValid() ? m_fifo.acilisDegeri(m_bas) : 0.0);
            // Taken from the first row only; an empty opening value starts the running value at 0.
            if (!deger) deger = acilis.isNull() ? 0.0 : acilis.asFloat();
            *deger += k.giris - k.maliyet;
            out.FieldByName(QStringLiteral("BAKIYETUTARI")).setValue(*deger);
            out.Post();
        }
    }

private:
    struct Kayit {
        int satir;
        double refno, giris, maliyet;
    };
    const StokEkstreIstegi& m_istek;
    CurrencyConverter& m_kur;
    FifoValuator m_fifo;
    QDateTime m_bas;
    // m_mikg and m_mikc are the opening entries and exits and stop changing once rows are listed;
    // m_bakiye is the quantity that runs on from their difference.
    double m_mikg = 0, m_mikc = 0, m_bakiye = 0;
    // The m_once sums stop at the from-date and value the opening. m_girisAdet and m_girisTutar go
    // on through the listed rows for the running average.
    double m_onceGirisAdet = 0, m_onceGirisTutar = 0, m_onceCikisAdet = 0;
    double m_girisAdet = 0, m_girisTutar = 0;
    // Stays unset without a cost entry before the from-date; in the average variant BAKIYETUT is
    // then null rather than 0.
    std::optional<double> m_acilisDegeri;
    int m_satirlar = 0;
    std::vector<Kayit> m_kayitlar;
};

} // namespace

// Each part begins with AND, so the text has to follow an existing condition. Alias "A" with depot
// "01" and no shelf gives " AND A.DEPOKOD = :DEPOKOD" and one parameter; two blank values give an
// empty text and leave params alone.
QString deporaffiltre(const QString& alias, const QString& depo, const QString& raf, Params& params)
{
    const QString p = alias.trimmed().isEmpty() ? QString() : alias.trimmed() + u'.';
    QString sart;
    if (!depo.trimmed().isEmpty()) {
        sart += QStringLiteral(" AND ") + p + QStringLiteral("DEPOKOD = :DEPOKOD");
        params.emplace_back(QStringLiteral("DEPOKOD"), depo.trimmed());
    }
    if (!raf.trimmed().isEmpty()) {
        sart += QStringLiteral(" AND ") + p + QStringLiteral("RAFKODU = :RAFKODU");
        params.emplace_back(QStringLiteral("RAFKODU"), raf.trimmed());
    }
    return sart;
}

// The columns are dropped and defined anew on each call, so the same dataset can serve run after
// run.
void stokEkstreSatirlari(Database& db, const StokEkstreIstegi& istek, DataSet& satirlar)
{
    satirlar.Close();
    satirlar.clearFields();
    const Session& ses = session();
    for (const Sutun& s : kSutunlar) {
        Field& f = satirlar.addField(QLatin1String(s.ad), s.tip, s.boy);
        // Two decimals give the format ",0.00", none gives ",0". REFNO is numeric but no amount,
        // so it is left out.
        if (s.tip == u'F' && QLatin1String(s.ad) != QLatin1String("REFNO"))
            f.DisplayFormat = ses.TutarOndalik > 0 ? QStringLiteral(",0.") + QString(ses.TutarOndalik, u'0') : QStringLiteral(",0");
    }
    satirlar.Open();

    Params p;
    // The column order matters: the loop below reads columns 10 to 19 by position. STOK is an
    // inner join, so a movement without its card drops out, while the left joins keep movements
    // that have no match in KART, STKFIS or IRSM.
    QString sql = QStringLiteral(
        "SELECT A.TARIH, A.REFNO, A.GC, A.FISTURU, A.FISNO, A.MIKTAR, A.BCARPAN, A.DOVKOD, A.NETFIYATD, A.NETTUTARD, "
        "A.STOKKOD, B.CINSI, B.SGRUP1, A.KODU, K.FIRMA, A.ACIKLAMA, A.DEPOKOD, F.EVRAKNO, I.EVRAKNO, A.NETTUTAR "
        "FROM STOKHAR A JOIN STOK B ON B.STOKKOD = A.STOKKOD "
        "LEFT JOIN KART K ON K.KODU = A.KODU "
        "LEFT JOIN STKFIS F ON F.FISNO = A.FISNO AND A.FISNO > 0 "
        "LEFT JOIN IRSM I ON I.FISNO = A.IFISNO AND A.IFISNO > 0 WHERE 1 = 1");
    // Adds a condition together with its parameter, or neither when the value is blank. WHERE 1 =
    // 1 lets each condition begin with AND.
    const auto kosul = [&](const QString& deger, const char* ifade, const char* ad) {
        if (deger.trimmed().isEmpty()) return;
        sql += QStringLiteral(" AND ") + QLatin1String(ifade);
        p.emplace_back(QLatin1String(ad), deger.trimmed());
    };
    kosul(istek.stokKod1, "A.STOKKOD >= :STOKKOD1", "STOKKOD1");
    kosul(istek.stokKod2, "A.STOKKOD <= :STOKKOD2", "STOKKOD2");
    kosul(istek.grup1, "B.SGRUP1 >= :GRUP1", "GRUP1");
    kosul(istek.grup2, "B.SGRUP1 <= :GRUP2", "GRUP2");
    sql += deporaffiltre(QStringLiteral("A"), istek.depo, istek.raf, p);
    // The earlier lines make the opening and the costs; the to-date counts with its whole day.
    if (istek.tarih2.isValid()) {
        // The bound value is midnight after the to-date, so a movement at 17:30 on the last day is
        // still included.
        sql += QStringLiteral(" AND A.TARIH < :TARIH2");
        p.emplace_back(QStringLiteral("TARIH2"), istek.tarih2.addDays(1).startOfDay());
    }
    // The pass relies on this order: a card's movements must stand together, with those before the
    // from-date first.
    sql += QStringLiteral(" ORDER BY A.STOKKOD, A.TARIH, A.REFNO");

    Query q(db, sql);
    q.setStreaming(true);
    q.bind(p);
    CurrencyConverter kur(db);
    // Called before q.exec, since the conversions run while the streamed result is still being
    // read from the same database.
    kur.tumKurlariOku();
    q.exec();
    std::unique_ptr<KartGecisi> kart;
    QString kartKodu;
    while (q.next()) {
        Satir s;
        s.h = fifoHareketOku(q);
        s.stokKod = q.value(10).toString();
        s.cinsi = q.value(11).toString();
        s.sgrup = q.value(12).toString();
        s.kodu = q.value(13).toString();
        s.firma = q.value(14).toString();
        s.aciklama = q.value(15).toString();
        s.depo = q.value(16).toString();
        s.fevrak = q.value(17).toString();
        s.ievrak = q.value(18).toString();
        s.nettutar = q.value(19).toDouble();
        // A new code finishes the card before it and starts the next with fresh sums.
        if (!kart || upper(s.stokKod) != kartKodu) {
            if (kart) kart->bitir(satirlar);
            kart = std::make_unique<KartGecisi>(istek, kur);
            kartKodu = upper(s.stokKod);
        }
        kart->ekle(s, satirlar);
    }
    // The loop finishes a card only when another follows, so the last one is finished here.
    if (kart) kart->bitir(satirlar);
    satirlar.First();
}

QString stokEkstreDizaynKodu(const StokEkstreIstegi& istek)
{
    if (!istek.finansal) return QStringLiteral("StokEkstre");
    return istek.fifo ? QStringLiteral("StokEkstreFIFO") : QStringLiteral("StokEkstreORT");
}

QString stokEkstreBaslik(const StokEkstreIstegi& istek)
{
    return istek.finansal ? QStringLiteral("Finansal Stok Ekstresi(") + istek.doviz + u')'
                          : QStringLiteral("Stok Ekstre Listesi (") + istek.doviz + u')';
}

// --- The window ------------------------------------------------------------------------

Tfstex1s::Tfstex1s(QWidget* parent) : ReportForm("fstex1s", QString(), Shape::Flush, parent)
{
    setToolBar({ReportButton::liste("ToolButton3", QStringLiteral("     &Liste    ")).runs([this] { ToolButton3Click(); })
                    .into(&ToolButton3),
                ReportButton::cikis("ToolButton4", QStringLiteral("Çı&kış")).afterSeparator().runs([this] {
                    ToolButton4Click();
                }).into(&ToolButton4)});

    QueryPanel* panel = queryPanel();
    std::tie(edStokKod1, edStokKod2) =
        panel->addRange(QStringLiteral("Stok Kodu"), "edStokKod1", "edStokKod2", {.field = QStringLiteral("STOKHAR.STOKKOD")});
    std::tie(edGrup1, edGrup2) = panel->addRange(QStringLiteral("Grup Kodu"), "edGrup1", "edGrup2",
                                                 {.table = QStringLiteral("OKOD"), .key = QStringLiteral("OKOD"),
                                                  .filter = QStringLiteral("FALAN='SGRUP'")});
    edDepo = panel->addCode(QStringLiteral("Depo Kodu"), "edDepo", {.table = QStringLiteral("DEPO"), .key = QStringLiteral("DEPOKOD")});
    edRaf = panel->addCode(QStringLiteral("Raf Kodu"), "edRaf", {.table = QStringLiteral("STOKRAF"), .key = QStringLiteral("RAFKODU")});
    std::tie(edTarih1, edTarih2) = panel->addDates(QStringLiteral("Tarih"), "edTarih1", "edTarih2");
    edDoviz = panel->addCode(QStringLiteral("Rapor P.Cinsi"), "edDoviz", {.table = QStringLiteral("DOVIZ"), .key = QStringLiteral("DOVKOD")});

    auto* maliyet = new QWidget(this);
    auto* row = new QHBoxLayout(maliyet);
    row->setContentsMargins(8, 2, 8, 2);
    lblMaliyet = boldLabel(QStringLiteral("Maliyet Türü"), maliyet);
    rgMaliyet = new QGroupBox(maliyet);
    rgMaliyet->setObjectName(QStringLiteral("rgMaliyet"));
    auto* radios = new QHBoxLayout(rgMaliyet);
    rbOrtalama = new QRadioButton(QStringLiteral("Ortalama"), rgMaliyet);
    rbFifo = new QRadioButton(QStringLiteral("Fifo"), rgMaliyet);
    rbOrtalama->setChecked(true);
    radios->addWidget(rbOrtalama);
    radios->addWidget(rbFifo);
    row->addWidget(lblMaliyet);
    row->addWidget(rgMaliyet);
    row->addStretch(1);

    body()->addWidget(maliyet);
    body()->addStretch(1);
    resize(520, 330);
}

Tfstex1s::~Tfstex1s() = default;

// Presets the dates to the whole year of the session date and the currency to the session's first
// one.
void Tfstex1s::MasterShow()
{
    setListColour(*this);
    const Session& s = session();
    const int yil = s.OturumTarihi.date().year();
    edTarih1->setDate(QDate(yil, 1, 1));
    edTarih2->setDate(QDate(yil, 12, 31));
    edDoviz->setText(s.DovizKodlari[0]);
    setWindowTitle(Finansal ? QStringLiteral("Stok Ekstre (Finansal)") : QStringLiteral("Stok Ekstre"));
    lblMaliyet->setVisible(Finansal);
    rgMaliyet->setVisible(Finansal);
    // Both ends get the same code, which narrows the range to that one item.
    if (!StokKod.trimmed().isEmpty()) {
        edStokKod1->setText(StokKod);
        edStokKod2->setText(StokKod);
    }
}

StokEkstreIstegi Tfstex1s::istek() const
{
    StokEkstreIstegi r;
    r.stokKod1 = edStokKod1->text();
    r.stokKod2 = edStokKod2->text();
    r.grup1 = edGrup1->text();
    r.grup2 = edGrup2->text();
    r.depo = edDepo->text();
    r.raf = edRaf->text();
    r.tarih1 = edTarih1->date();
    r.tarih2 = edTarih2->date();
    r.doviz = turkishUpper(edDoviz->text()).trimmed();
    r.finansal = Finansal;
    // The radio button keeps its state while hidden, so Finansal has to be tested as well.
    r.fifo = Finansal && rbFifo->isChecked();
    return r;
}

// A failed check warns and returns. The currency checks come before ekstre is touched; the last
// check looks at the rows just built.
void Tfstex1s::ekstrehazirla()
{
    const auto uyar = [](const char* text) {
        u4Mesaj(QString::fromUtf8(text), QStringLiteral("Uyarı"), 2);
    };
    if (edDoviz->text().trimmed().isEmpty()) {
        uyar("Rapor para cinsi belirtilmemiş");
        return;
    }
    edDoviz->setText(turkishUpper(edDoviz->text()));
    const StokEkstreIstegi r = istek();
    Database& db = dbDeri().connection();
    // The functions belong to the firm database; nothing is created per run.
    u4ParaCevirOlustur();
    if (r.fifo) u4FifoOrtFiyatOlustur(r.depo, r.raf, r.doviz);
    // An unknown currency stops the run before any amount is converted into it.
    if (db.scalar(QStringLiteral("select COUNT(*) from DOVIZ where DOVKOD=:DOVKOD"), {{QStringLiteral("DOVKOD"), r.doviz}})
            .toInt()
        == 0) {
        uyar("Belirtilen döviz kodu bulunamadı");
        return;
    }
    stokEkstreSatirlari(db, r, ekstre);
    if (ekstre.RecordCount() == 0) {
        uyar("Şartlara uygun kayıt bulunamadı");
        return;
    }
    RaporYazdirIstegi rapor;
    rapor.RaporAdi = stokEkstreDizaynKodu(r);
    rapor.DizaynKodu = stokEkstreDizaynKodu(r);
    // The report receives a pointer to the member, not a copy, so ekstre must stay as it is while
    // the report reads it.
    rapor.Veriler = {{QStringLiteral("frxDBDataset1"), &ekstre}};
    const QString kisa = QStringLiteral("dd.MM.yyyy");
    rapor.Parametreler = {{QStringLiteral("BASLIK"), stokEkstreBaslik(r)},
                          {QStringLiteral("TARIHARALIGI"), r.tarih1.toString(kisa) + QStringLiteral(" - ") + r.tarih2.toString(kisa)},
                          {QStringLiteral("RAFKODU"), r.raf.trimmed()}};
    rapor.Owner = this;
    raporYazdirSeam()(rapor);
}

void Tfstex1s::ToolButton3Click()
{
    ekstrehazirla();
}

void Tfstex1s::ToolButton4Click()
{
    closeForm(*this);
}

// Under a Tfmenu main window the form becomes an MDI child that keeps its own size; otherwise it
// shows as a window of its own.
Tfstex1s* stex1sAc(const QString& StokKod, bool Finansal)
{
    auto* f = new Tfstex1s;
    f->StokKod = StokKod;
    f->Finansal = Finansal;
    f->MasterShow();
    if (auto* menu = qobject_cast<Tfmenu*>(fmenu)) {
        menu->addMdiChild(f)->resize(f->size());
    } else {
        f->show();
    }
    ortala(*f);
    return f;
}

void declareStex1s()
{
    // The statement of the item in `kod` (blank: none); "Finansal" its financial variant.
    declareForm(DeclaredForm{{.formClass = QStringLiteral("Tfstex1s")}, [](const FormOptions& o) -> QWidget* {
                                 return stex1sAc(o.kod, o.ek.value(QStringLiteral("Finansal")).toBool());
                             }});
}

} // namespace vx
