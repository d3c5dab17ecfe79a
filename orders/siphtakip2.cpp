/*
 * Turns the order lines marked in the operations list into one new document. siphtakip2Ac sets
 * Liste and Mod and then calls mastershow, whose SorguAc copies the marked lines into satirlar
 * with an editable quantity, MIKTAR2. The grid works on that set, and PngBitBtn1Click checks the
 * date, the account and the quantities before Mod leads to Siparis_Ekle or Irsaliye_Ekle. Both
 * take the quantities from satirlar and read the order line itself again from SIPH. On closing,
 * kapaniyor reloads the list.
 */
#include "orders/siphtakip2.h"

#include "core/dataset/dbdataset.h"
#include "core/db/dberror.h"
#include "core/db/query.h"
#include "core/dmderi.h"
#include "core/params.h"
#include "core/session.h"
#include "core/u4alan.h"
#include "core/u4takip.h"
#include "core/ui/u4fmsg.h"
#include "framework/datagrid.h"
#include "framework/dblookupedit.h"
#include "framework/guarded.h"
#include "framework/menu.h"
#include "framework/querypanel.h"
#include "framework/unboundedits.h"
#include "orders/siparis.h"
#include "orders/siparisgecis.h"
#include "orders/siphtakip.h"
#include "stockdocs/irsaliye.h"

#include <QHBoxLayout>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

namespace vx {

// Subtracts the counter orders and the positive part of the stock from the open quantity, stopping
// at 0. With 10 open, 3 in stock and 4 on counter orders, 3 remain; with a stock of -5 instead, 6
// remain; with a stock of 8, the result is 0.
double siparisKarsilanmayan(double Miktar2, double StokBakiye, double KsMiktar)
{
    // A zero or negative open quantity comes back unchanged rather than as 0; the transfer loops
    // skip both alike.
    if (Miktar2 <= 0) return Miktar2;
    const double karsilanan = KsMiktar + std::max(0.0, StokBakiye);
    return Miktar2 <= karsilanan ? 0 : Miktar2 - karsilanan;
}

// Builds the widgets only. Nothing is loaded here, because Liste and Mod are set after
// construction and SorguAc depends on both.
Tfsiphtakip2::Tfsiphtakip2(QWidget* parent)
    : SiphListeFormu(parent, "fsiphtakip2", QStringLiteral("L_SIPDET4"),
                     QStringLiteral("Sipariş İşlemleri (İrsaliye/Sipariş Geçiş)"))
{
    auto* ust = new QWidget(this);
    ust->setObjectName(QStringLiteral("Panel1"));
    auto* panel = new QueryPanel(ust);
    edtKodu = panel->addCode(QStringLiteral("C.H.Kodu"), "edtKodu",
                             {.field = {}, .table = QStringLiteral("KART"), .key = QStringLiteral("KODU"),
                              .filter = QStringLiteral("CKP IN ('K','B')")});
    edtTarih = new TaDateEdit(ust, "edtTarih");
    panel->addRow(QStringLiteral("Tarih"), edtTarih);
    PngBitBtn1 = new QPushButton(QStringLiteral("Kaydet"), ust);
    PngBitBtn1->setObjectName(QStringLiteral("PngBitBtn1"));
    PngBitBtn1->setMinimumSize(100, 40);
    auto* ul = new QHBoxLayout(ust);
    ul->setContentsMargins(4, 2, 4, 2);
    ul->addWidget(panel);
    ul->addWidget(PngBitBtn1, 0, Qt::AlignBottom);
    ul->addStretch(1);
    // The cast is unchecked: it relies on the base form having installed a QVBoxLayout.
    auto* ana = static_cast<QVBoxLayout*>(layout());
    ana->addWidget(ust);
    ana->addWidget(grid, 1);
    // The whole grid is opened for editing; the ReadOnly flag SorguAc puts on the copied fields is
    // what leaves MIKTAR2 as the one to type into.
    grid->setEditable(true);
    connect(PngBitBtn1, &QPushButton::clicked, this, guarded([this] { PngBitBtn1Click(); }));
}

Tfsiphtakip2::~Tfsiphtakip2()
{
    // satirlar is a member of this class and is destroyed before the base part, so the grid must
    // let go of it first.
    grid->setDataSet(nullptr);
}

void Tfsiphtakip2::mastershow()
{
    edtTarih->setDate(session().OturumTarihi.date());
    sutunlariKur();
    SorguAc();
}

// Rebuilds satirlar from nothing: the grid is detached, the fields are cleared, the marked lines
// are read and then appended in the list's order. Quantities typed before a second call are lost.
void Tfsiphtakip2::SorguAc()
{
    grid->setDataSet(nullptr);
    satirlar.Close();
    satirlar.clearFields();
    // The line's columns, read-only, and the quantity to transfer.
    const auto alanlariKur = [this](const DataSet& oku) {
        for (int i = 0; i < oku.fieldCount(); ++i) {
            const Field& f = oku.field(i);
            satirlar.addField(f.FieldName, f.DataType, f.Size).ReadOnly = true;
        }
        // MIKTAR2 must stay the last field, because each row is the copied columns in query order
        // with the quantity pushed on at the end.
        satirlar.addField(QStringLiteral("MIKTAR2"), u'F').DisplayLabel = QStringLiteral("Miktar");
    };
    // Liste becomes null when the list window is destroyed; the window then opens empty, as if
    // nothing were marked.
    const QList<double> isaretli = Liste ? Liste->isaretliSatirlar() : QList<double>();
    // The marked lines, read in runs of bound numbers.
    QueryDataSet oku(&dbDeri().connection());
    // The rows are kept by SIPHNO because the query returns them in its own order, while the
    // window shows them in the order of the marks.
    QHash<double, DataRow> okunan;
    // Runs of 200 keep the number of bound values in one statement limited: 450 marks are read as
    // 200, 200 and 50.
    for (qsizetype bas = 0; bas < isaretli.size(); bas += 200) {
        QStringList adlar;
        Params p;
        for (qsizetype i = bas; i < std::min(isaretli.size(), bas + 200); ++i) {
            adlar << QStringLiteral(":N%1").arg(i);
            p.emplace_back(QStringLiteral("N%1").arg(i), isaretli[i]);
        }
        const SiphTakipSorgusu q =
            siphSatirlariSorgusu(QStringLiteral("H.SIPHNO IN (") + adlar.join(u',') + u')', p);
        oku.Close();
        oku.SQL = q.sql;
        oku.Parameters = q.params;
        // The date fields are added only while the set has no fields, so later runs don't add them
        // again.
        if (oku.fieldCount() == 0) tarihAlanlari(oku);
        oku.Open();
        // The first run settles the fields of satirlar; later runs read the same columns.
        if (satirlar.fieldCount() == 0) alanlariKur(oku);
        const Field& no = oku.FieldByName(QStringLiteral("SIPHNO"));
        for (int r = 0; r < oku.RecordCount(); ++r) {
            DataRow row;
            for (int i = 0; i < oku.fieldCount(); ++i) row.push_back(oku.rowValue(r, i));
            okunan.insert(oku.rowValue(r, no).toDouble(), row);
        }
    }
    if (satirlar.fieldCount() == 0) {
        // Nothing marked: an empty window with the line's columns.
        const SiphTakipSorgusu q = siphSatirlariSorgusu(QStringLiteral("1=0"), {});
        tarihAlanlari(oku);
        oku.SQL = q.sql;
        oku.Open();
        alanlariKur(oku);
    }
    satirlar.Open();
    const int kalan = satirlar.FieldByName(QStringLiteral("KALAN")).index();
    const int bakiye = satirlar.FieldByName(QStringLiteral("XSTOKBAKIYE")).index();
    const int ks = satirlar.FieldByName(QStringLiteral("KSMIKTAR")).index();
    for (double siphno : isaretli) {
        auto it = okunan.constFind(siphno);
        // A marked line that the query no longer returns is left out without a message.
        if (it == okunan.cend()) continue;
        DataRow row = *it;
        // Modes 1 and 2 offer the whole KALAN. In mode 0, a KALAN of 10 with a balance of 4 and 2
        // on counter orders gives 4.
        double miktar2 = row.value(kalan).toDouble();
        // Undelivered orders: what is left of the line.
        if (Mod == 0) miktar2 = siparisKarsilanmayan(miktar2, row.value(bakiye).toDouble(), row.value(ks).toDouble());
        row.push_back(miktar2);
        satirlar.appendRow(row);
    }
    u4AlanFormatla(satirlar);
    // These are identifying numbers, shown without decimals; set after u4AlanFormatla so that this
    // format is the one that stands.
    for (const char* a : {"SIPNO", "SIPHNO", "SIRANO", "KSIPHNO"})
        if (Field* k = satirlar.FindField(QLatin1String(a))) k->DisplayFormat = QStringLiteral("0");
    satirlar.First();
    grid->setDataSet(&satirlar);
}

// Runs the checks from cheap to costly and opens a document only when all of them pass; each
// failed one leaves the window and its quantities as they are.
void Tfsiphtakip2::PngBitBtn1Click()
{
    if (!satirlar.Active() || satirlar.IsEmpty()) return;
    // A value still being typed belongs to the open edit; posting it first makes the row reads
    // below see it.
    if (satirlar.State() == DataSetState::Edit) satirlar.Post();
    if (!edtTarih->date().isValid()) {
        u4Uyari(QStringLiteral("Tarih giriniz"));
        return;
    }
    const QString kodu = edtKodu->text().trimmed();
    if (kodu.isEmpty()) {
        u4Uyari(QStringLiteral("C.H. Kodu giriniz"));
        return;
    }
    QString sonuc;
    // An answer of "0" stops the save, and no further message is given here.
    u4KodKontrol(QStringLiteral("KART"), QStringLiteral("KODU"), QString(), QString(), QString(), QStringLiteral("0"),
                 kodu, sonuc);
    if (sonuc == QLatin1String("0")) return;
    // Some line must have a quantity.
    const Field& m2 = satirlar.FieldByName(QStringLiteral("MIKTAR2"));
    bool var = false;
    // One positive quantity is enough; rows at 0 or below are passed over later, when the document
    // is filled.
    for (int r = 0; r < satirlar.RecordCount() && !var; ++r) var = satirlar.rowValue(r, m2).toDouble() > 0;
    if (!var) {
        u4Uyari(QStringLiteral("Miktar giriniz"));
        return;
    }
    if (Mod == 0) Siparis_Ekle(QStringLiteral("Verilen"));
    else Irsaliye_Ekle(Mod == 1 ? QStringLiteral("Satış") : QStringLiteral("Alış"));
}

namespace {

// The order line of a transfer row, as stored (read whole, so that the statement is done
// before the target form runs its own).
struct SiparisSatiriOku {
    // Copies the row into a map keyed by upper-case column name, so values must be asked for in
    // upper case; an unknown name gives an empty QVariant. var stays false when the line no longer
    // exists.
    explicit SiparisSatiriOku(double siphno)
    {
        Query q(dbDeri().connection(), QStringLiteral("SELECT * FROM SIPH WHERE SIPHNO=:SIPHNO"));
        q.bind(QStringLiteral("SIPHNO"), siphno);
        q.exec();
        var = q.next();
        if (var)
            for (int i = 0; i < q.columnCount(); ++i) degerler.insert(q.columnName(i).toUpper(), q.value(i));
    }
    QVariant operator()(const QString& alan) const { return degerler.value(alan); }
    QHash<QString, QVariant> degerler;
    bool var = false;
};

} // namespace

// Opens a new order and adds a line for each row with a positive quantity. It ends at sipHesapla
// and makes no call to post, unlike Irsaliye_Ekle, so the order stays open for the user.
void Tfsiphtakip2::Siparis_Ekle(const QString& Tur)
{
    const QString kodu = edtKodu->text().trimmed();
    const QDateTime tarih(edtTarih->date(), QTime(0, 0));
    Tfsiparis* sip = siparisAc(true, false, false, 0, QString(), this, 0, Tur, false);
    OlusanSiparis = sip;
    if (!sip) return;
    // Drawn once, so all lines of the order carry the same tracking number.
    const QString takip = u4TakipRefNo(kodu);
    // A line for each row with a quantity.
    const Field& m2 = satirlar.FieldByName(QStringLiteral("MIKTAR2"));
    const Field& no = satirlar.FieldByName(QStringLiteral("SIPHNO"));
    const Field& musteri = satirlar.FieldByName(QStringLiteral("KODU"));
    for (int r = 0; r < satirlar.RecordCount(); ++r) {
        const double miktar = satirlar.rowValue(r, m2).toDouble();
        if (miktar <= 0) continue;
        const double siphno = satirlar.rowValue(r, no).toDouble();
        QString stokkod;
        {
            const SiparisSatiriOku satir(siphno);
            if (!satir.var) continue;
            stokkod = satir(QStringLiteral("STOKKOD")).toString();
        }
        // KODU is the account typed in this window, while KULLANICI takes the account of the
        // original line. KSIPHNO points back to that line, and it is the column the counter-order
        // list searches by.
        sip->SatirEkleSiparis({{{QStringLiteral("FISTURU"), Tur}, {QStringLiteral("TARIH"), tarih},
                                {QStringLiteral("TAKIPREFNO"), takip}, {QStringLiteral("KODU"), kodu}},
                               {{QStringLiteral("STOKKOD"), stokkod},
                                {QStringLiteral("KULLANICI"), satirlar.rowValue(r, musteri).toString()},
                                {QStringLiteral("MIKTAR"), miktar}, {QStringLiteral("KSIPHNO"), siphno}}});
    }
    sip->sipHesapla();
}

// Fills a new waybill from the rows and posts it at once through the form's own btnpostClick.
void Tfsiphtakip2::Irsaliye_Ekle(const QString& Tur)
{
    const QString kodu = edtKodu->text().trimmed();
    Tfirsaliye* irs = irsaliyeAc(Tur, true, false, QString(), QString(), this);
    OlusanIrsaliye = irs;
    if (!irs) return;
    const QString depo = u4ParamOku(QStringLiteral("STK_DEPO"));
    // The dispatch note's header.
    GecisBasligi b{{QStringLiteral("TARIH"), QDateTime(edtTarih->date(), QTime(0, 0))}, {QStringLiteral("KODU"), kodu}};
    // These dates take the session's date; only TARIH follows the date typed in the window.
    for (const char* a : {"SIPTARIH", "FVADE", "FTARIH", "SEVKTAR"}) b.set(QLatin1String(a), session().OturumTarihi);
    const Field& m2 = satirlar.FieldByName(QStringLiteral("MIKTAR2"));
    const Field& no = satirlar.FieldByName(QStringLiteral("SIPHNO"));
    {
        // Lives just for the row loop; the braces end it before faturaHesapla runs.
        const Tfirsaliye::TopluSatirKapsami toplu(*irs);
        for (int r = 0; r < satirlar.RecordCount(); ++r) {
            const double miktar = satirlar.rowValue(r, m2).toDouble();
            if (miktar <= 0) continue;
            const SiparisSatiriOku satir(satirlar.rowValue(r, no).toDouble());
            if (!satir.var) continue;
            irsaliyeyeSatirEkle(*irs, Tur, b, satir, depo, miktar);
        }
    }
    irs->faturaHesapla();
    irs->btnpostClick();
}

void Tfsiphtakip2::sutunSekli(GridDef& Sekil)
{
    // The one column to type into stands out in red.
    for (GridColumnDef& c : Sekil.columns)
        if (c.fieldName.compare(QLatin1String("MIKTAR2"), Qt::CaseInsensitive) == 0) {
            c.titleColor = 0x0000FFu;
            c.titleBold = true;
        }
}

// Reloads the list so that it reflects the transfer. A database error is swallowed, since a failed
// refresh must not get in the way of closing.
void Tfsiphtakip2::kapaniyor()
{
    if (!Liste) return;
    try {
        Liste->SorguAc();
    } catch (const DbError&) {
    }
}

// Liste and Mod must be set before mastershow, which reads the marks and works out the quantities
// from them. Without a main menu the form is shown as a window of its own.
Tfsiphtakip2* siphtakip2Ac(Tfsiphtakip* Liste, int Mod, const QString& Baslik)
{
    auto* f = new Tfsiphtakip2;
    f->Liste = Liste;
    f->Mod = Mod;
    f->setWindowTitle(Baslik);
    f->mastershow();
    if (fmenu) fmenu->addMdiChild(f)->resize(950, 560);
    else {
        f->resize(950, 560);
        f->show();
    }
    return f;
}

} // namespace vx
