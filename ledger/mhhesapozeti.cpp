/*
 * Sums up an account or a cost centre by month in two dialogs, and lists a cost centre's lines
 * with a running balance for printing. Each calculation first finds the code's level in its tree,
 * since the level decides whose lines count. For the summaries aylikOzet reads the sums into
 * fifteen fixed rows and ozetDoldur puts them, with balances, into the memory dataset behind the
 * grid; the year is that of the session date. The statement reads its lines with one query into a
 * dataset of its own, which is filled again before it goes to the report.
 */
#include "ledger/mhhesapozeti.h"

#include "core/raporyazdir.h"
#include "core/dataset/dataset.h"
#include "core/dataset/dbdataset.h"
#include "core/db/query.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "core/u4alan.h"
#include "core/ui/dialoghost.h"
#include "framework/datagrid.h"
#include "framework/datasetmodel.h"
#include "framework/dblookupedit.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "framework/querypanel.h"
#include "framework/unboundedits.h"
#include "framework/reportform.h"
#include "ledger/codetree.h"

#include <QCheckBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <tuple>

#include <algorithm>

namespace vx {

namespace {

const char* const kAylar[] = {"OCAK",   "ŞUBAT",   "MART",  "NISAN", "MAYIS", "HAZİRAN",
                              "TEMMUZ", "AĞUSTOS", "EYLÜL", "EKİM",  "KASIM", "ARALIK"};
// Row positions in the summary. Months 1 to 12 sit at their own number, so the month read from a
// date is the row index; the total comes last so that the summing loop can stop just before it.
constexpr int kAcilis = 0, kKapanis = 13, kToplam = 14;

// Puts the tree's table and column names into an SQL template, which lets one query serve both
// accounts and cost centres. Names go in as text; the codes themselves are bound as parameters.
QString fmt(const QString& s, const CodeTree& t)
{
    return QString(s).replace(QStringLiteral("{code}"), t.code)
        .replace(QStringLiteral("{parent}"), t.parent)
        .replace(QStringLiteral("{main}"), t.main)
        .replace(QStringLiteral("{table}"), t.table)
        .replace(QStringLiteral("{view}"), t.view)
        .replace(QStringLiteral("{line}"), t.lineColumn);
}

// Which codes' lines a code covers, by its level mark: main, intermediate, posting, none.
enum class Seviye { Ana, Ara, Alt, Yok };

// The first non-empty mark decides, in the order ANA, ARA, ALT. A code that is not in the view, or
// has no mark, gives Yok, and the callers then read no lines for it.
Seviye seviyesi(Database& db, const CodeTree& t, const QString& kod)
{
    Query q(db, fmt(QStringLiteral("select ANA, ARA, ALT from {view} where {code}=:KOD"), t));
    q.bind(QStringLiteral("KOD"), kod);
    q.exec();
    if (!q.next()) return Seviye::Yok;
    if (!q.value(0).toString().isEmpty()) return Seviye::Ana;
    if (!q.value(1).toString().isEmpty()) return Seviye::Ara;
    if (!q.value(2).toString().isEmpty()) return Seviye::Alt;
    return Seviye::Yok;
}

// The lines' condition for the code's level, B being MHFISH and A the code table.
QString kapsam(Seviye s, const CodeTree& t)
{
    switch (s) {
    case Seviye::Ana: return fmt(QStringLiteral(" A.{main}=:KOD"), t);
    case Seviye::Ara: return fmt(QStringLiteral(" A.{parent}=:KOD"), t);
    // Yok would end up here too, so the caller tests for it before asking for a condition.
    default: return fmt(QStringLiteral(" B.{line}=:KOD"), t);
    }
}

} // namespace

// The zero test comes first, so a balance that sifirTutar counts as zero gets no letter. 250 gives
// "B" and -250 gives "A".
QString borcAlacakIsareti(double bakiye)
{
    if (sifirTutar(bakiye)) return QString();
    return bakiye > 0 ? QStringLiteral("B") : QStringLiteral("A");
}

// Returns fifteen rows whatever the code: for one without a level they carry their captions and
// zero amounts. A posting code counts only its own lines, while a main or intermediate code counts
// those of the codes that name it as their main or parent.
std::vector<OzetSatiri> aylikOzet(Database& db, const CodeTree& t, const QString& kod, int yil)
{
    std::vector<OzetSatiri> out(15);
    out[kAcilis].aylar = QStringLiteral("Açılış");
    for (int m = 0; m < 12; ++m) out[size_t(m + 1)].aylar = QString::fromUtf8(kAylar[m]);
    out[kKapanis].aylar = QStringLiteral("Kapanış");
    out[kToplam].aylar = QStringLiteral("TOPLAM");
    const Seviye s = seviyesi(db, t, kod);
    if (s != Seviye::Yok) {
        // The codes whose lines count, read first so that the lines are sought through the
        // line's code index (a join lets the server read every line of the year).
        QStringList kodlar;
        if (s == Seviye::Alt) {
            kodlar << kod;
        } else {
            Query k(db, fmt(s == Seviye::Ana ? QStringLiteral("select {code} from {table} where {main}=:KOD")
                                             : QStringLiteral("select {code} from {table} where {parent}=:KOD"),
                            t));
            k.bind(QStringLiteral("KOD"), kod);
            k.exec();
            while (k.next()) kodlar << k.value(0).toString();
        }
        // Relies on the dialect's date text starting with year and month: in 2024-03-15 the two
        // characters from the sixth are 03, which is row 3.
        const QString ay = QStringLiteral("SUBSTR(%1, 6, 2)").arg(db.dialect().dateTimeText(QStringLiteral("B.TARIH")));
        // Databases limit how many values one statement may take, so the codes go in parts. 1200
        // codes make three queries of 500, 500 and 200, whose sums meet in the same rows.
        constexpr qsizetype kParca = 500;
        for (qsizetype bas = 0; bas < kodlar.size(); bas += kParca) {
            // The query takes dates strictly below TARIH2, so that bound has to lie past the last
            // day for 31 December to count.
            Params p = tarihAraligi(QDate(yil, 1, 1), QDate(yil, 12, 31));
            QStringList adlar;
            for (qsizetype i = bas; i < std::min(kodlar.size(), bas + kParca); ++i) {
                // Numbering starts again in each part: the code at index 500 is K0 of the second
                // query.
                const QString ad = QStringLiteral("K%1").arg(i - bas);
                adlar << u':' + ad;
                p.push_back({ad, kodlar[i]});
            }
            Query q(db, fmt(QStringLiteral("select B.FISTURU, %1, sum(B.BORCTL), sum(B.ALACAKTL) from MHFISH B where B.{line} in (%2)"
                                           " and B.TARIH >= :TARIH1 and B.TARIH < :TARIH2 group by B.FISTURU, %1")
                                .arg(ay, adlar.join(QStringLiteral(", "))),
                            t));
            q.bind(p);
            q.exec();
            while (q.next()) {
                const QString tur = q.value(0).toString();
                size_t satir = 0;
                // The type outranks the date: an opening voucher (51) dated in January goes to the
                // opening row and not to OCAK, and a closing one (69) to the closing row. Type 55
                // is counted for a posting code only and skipped for main and intermediate codes.
                if (tur == QLatin1String("51")) satir = kAcilis;
                else if (tur == QLatin1String("69")) satir = kKapanis;
                else if (tur == QLatin1String("55") && s != Seviye::Alt) continue;
                else satir = size_t(q.value(1).toInt());
                // Keeps an odd month number out of the total row at 14 and from writing past the
                // end of the vector.
                if (satir > 13) continue;
                // Added, not assigned, because several groups share a row: types 52 and 54 in
                // March both go to row 3, and so do the March sums of later parts.
                out[satir].borc += q.value(2).toDouble();
                out[satir].alacak += q.value(3).toDouble();
            }
        }
    }
    // The opening and closing rows are part of the total, not just the twelve months.
    for (size_t i = 0; i < kToplam; ++i) {
        out[kToplam].borc += out[i].borc;
        out[kToplam].alacak += out[i].alacak;
    }
    return out;
}

// Replaces the dataset's rows, adding each row's balance and the running one. An opening debit of
// 100 shows 100 B in both; a January with 30 debit and 80 credit then shows a balance of -50 with
// A and a running balance of 50 with B.
void ozetDoldur(DataSet& d, const std::vector<OzetSatiri>& satirlar)
{
    // Attached controls stay quiet while the rows are replaced; EnableControls below has to match
    // this call.
    d.DisableControls();
    d.clearRows();
    double kumulatif = 0;
    for (size_t i = 0; i < satirlar.size(); ++i) {
        const OzetSatiri& s = satirlar[i];
        const double bakiye = s.borc - s.alacak;
        const bool toplam = i == size_t(kToplam);
        // The total row already contains the rows above it. Adding it would count them twice, so
        // it is left out and its running cells stay empty.
        if (!toplam) kumulatif += bakiye;
        d.appendRow({s.aylar, s.borc, s.alacak, bakiye, borcAlacakIsareti(bakiye),
                     toplam ? QVariant() : QVariant(kumulatif), toplam ? QString() : borcAlacakIsareti(kumulatif)});
    }
    d.EnableControls();
    d.First();
}

// Common part of the two summary dialogs: it builds the dataset and the grid but neither places
// the grid nor opens the dataset. The derived constructors add their toolbar, put cxGrid1 into a
// layout, set AfterOpen and then call Open.
OzetFormu::OzetFormu(const QString& kumulatifBaslik, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Hesap Özeti"));
    resize(640, 470);
    m_ozet = std::make_unique<DataSet>();
    // ozetDoldur fills rows by position, so the order of these fields must match the list it
    // passes to appendRow.
    m_ozet->addField(QStringLiteral("AYLAR"), u'V', 20);
    m_ozet->addField(QStringLiteral("BORC"), u'F');
    m_ozet->addField(QStringLiteral("ALACAK"), u'F');
    m_ozet->addField(QStringLiteral("BAKIYE"), u'F');
    m_ozet->addField(QStringLiteral("BA1"), u'V', 1);
    m_ozet->addField(QStringLiteral("KBAKIYE"), u'F');
    m_ozet->addField(QStringLiteral("BA2"), u'V', 1);

    cxGrid1 = new DataGrid(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    GridDef d;
    for (auto [caption, field, width] :
         {std::tuple{QStringLiteral("Aylar"), "AYLAR", 90}, std::tuple{QStringLiteral("Borç"), "BORC", 100},
          std::tuple{QStringLiteral("Alacak"), "ALACAK", 100}, std::tuple{QStringLiteral("Bakiye"), "BAKIYE", 100},
          std::tuple{QStringLiteral("B/A"), "BA1", 35}, std::tuple{kumulatifBaslik, "KBAKIYE", 100},
          std::tuple{QStringLiteral("B/A"), "BA2", 35}}) {
        GridColumnDef c;
        c.caption = caption;
        c.fieldName = QLatin1String(field);
        c.width = width;
        d.columns << c;
    }
    cxGrid1->setGridDef(d);
    cxGrid1->setEditable(false);
    cxGrid1->groupPanel()->hide();
    cxGrid1->setDataSet(m_ozet.get());
}

OzetFormu::~OzetFormu()
{
    // The grid is a child widget and is deleted by the QWidget base, after the member m_ozet has
    // already gone. Detaching it here keeps it from holding a pointer to a destroyed dataset.
    cxGrid1->setDataSet(nullptr);
}

TfmhHesapOzeti::TfmhHesapOzeti(const QString& kod, QWidget* parent)
    : OzetFormu(QStringLiteral("Küm. Bakiye"), parent), HesapKodu(kod)
{
    setObjectName(QStringLiteral("TfmhHesapOzeti"));
    auto* bar = new BilgiGirisBar(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    addBarButtons(bar, this,
                  {ReportButton::own("ToolButton1", QStringLiteral("Tamam"), QStyle::SP_DialogOkButton, {})
                       .into(&ToolButton1),
                   ReportButton::cikis("ToolButton3", QStringLiteral("      Çıkış      "))
                       .runs([this] { ToolButton3Click(); })
                       .into(&ToolButton3)});
    btnCikis = ToolButton3;
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(bar);
    l->addWidget(cxGrid1, 1);
    // Set before Open, which is what triggers it; the field formats would otherwise be missing on
    // the first opening.
    m_ozet->AfterOpen = [this](DataSet&) { hozetAfterOpen(); };
    m_ozet->Open();
}

void TfmhHesapOzeti::hozetAfterOpen()
{
    u4AlanFormatla(*m_ozet);
}

void TfmhHesapOzeti::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Qt does not support exceptions leaving an event handler, so the database work of FormShow
    // runs under the guard.
    runGuarded([this] { FormShow(); });
}

void TfmhHesapOzeti::FormShow()
{
    setListColour(*this);
    // Calculated afresh on each showing.
    ozetDoldur(*m_ozet, aylikOzet(dbDeri().connection(), accountTree(), HesapKodu,
                                  session().OturumTarihi.date().year()));
}

void TfmhHesapOzeti::ToolButton3Click()
{
    reject();
}

TfMasrafHesapOzeti::TfMasrafHesapOzeti(QWidget* parent) : OzetFormu(QStringLiteral("Küm.Bakiye"), parent)
{
    setObjectName(QStringLiteral("TfMasrafHesapOzeti"));
    auto* bar = new BilgiGirisBar(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    addBarButtons(bar, this,
                  {ReportButton::cikis("BitBtn2").runs([this] { BitBtn2Click(); }).into(&BitBtn2)});
    btnCikis = BitBtn2;
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(bar);
    l->addWidget(cxGrid1, 1);
    setListColour(*this);
    m_ozet->AfterOpen = [this](DataSet&) { hesapozetAfterOpen(); };
    m_ozet->Open();
}

void TfMasrafHesapOzeti::hesapozetAfterOpen()
{
    u4AlanFormatla(*m_ozet);
}

// This dialog does not calculate when shown: the caller passes the code here first. It can be
// called again with another code, since ozetDoldur clears the old rows.
void TfMasrafHesapOzeti::Hesapla(const QString& kod)
{
    ozetDoldur(*m_ozet, aylikOzet(dbDeri().connection(), costCentreTree(), kod, session().OturumTarihi.date().year()));
}

void TfMasrafHesapOzeti::BitBtn2Click()
{
    reject();
}

void mhHesapOzetiAc(const QString& HesapKodu, QWidget* Sahip)
{
    TfmhHesapOzeti f(HesapKodu, Sahip);
    dialogHost().modal(QStringLiteral("TfmhHesapOzeti"), [&f] { return f.exec(); });
}

void mhMasrafHesapOzetiAc(const QString& MasMerKod, QWidget* Sahip)
{
    TfMasrafHesapOzeti f(Sahip);
    // Has to come before the dialog is shown, as nothing fills the grid afterwards.
    f.Hesapla(MasMerKod);
    dialogHost().modal(QStringLiteral("TfMasrafHesapOzeti"), [&f] { return f.exec(); });
}

// A type outside the table gives an empty name.
QString fisTuruAdi(const QString& tur)
{
    static const QHash<QString, QString> adlar{
        {QStringLiteral("51"), QStringLiteral("Açılış Fişi")},   {QStringLiteral("52"), QStringLiteral("Tahsil Fişi")},
        {QStringLiteral("53"), QStringLiteral("Tediye Fişi")},   {QStringLiteral("54"), QStringLiteral("Mahsup Fişi")},
        {QStringLiteral("55"), QStringLiteral("Özel Fiş")},      {QStringLiteral("56"), QStringLiteral("Kur Farkı Fişi")},
        {QStringLiteral("69"), QStringLiteral("Kapanış Fişi")}};
    return adlar.value(tur);
}

// The balance as text, which is why the statement's BAKIYE is a text field. The sign is dropped
// because the letter carries it: -50 is shown as the amount 50 followed by (A).
QString yuruyenBakiye(double bakiye)
{
    if (sifirTutar(bakiye)) return QStringLiteral("0,00");
    const QString tutar = DataSetModel::displayText(std::abs(bakiye), u'F', QStringLiteral(",0.00"));
    return tutar + (bakiye > 0 ? QStringLiteral(" (B)") : QStringLiteral(" (A)"));
}

TfMasrafEkstresi::TfMasrafEkstresi(const QString& kod, QWidget* parent)
    : LedgerRaporDiyalogu("TfMasrafEkstresi", QStringLiteral("Masraf Merkezi Ekstresi"), parent), MasMerKod(kod)
{
    QueryPanel* panel = this->panel();
    std::tie(aDateEdit1, aDateEdit2) = panel->addDates(QStringLiteral("Tarih"), "aDateEdit1", "aDateEdit2");
    std::tie(Edit1, Edit2) = panel->addRange(QStringLiteral("Hesap Kodu"), "Edit1", "Edit2",
                                             {.table = QStringLiteral("MHHESAPPLAN"), .key = QStringLiteral("HESAPKODU")});
    ozelfis = new QCheckBox(QStringLiteral("Özel Fişler Görünsün"), this);
    ozelfis->setObjectName(QStringLiteral("ozelfis"));
    ozelfis->setChecked(true);
    kutular({ozelfis});

    // Hesapla appends its rows by position, so these twelve fields must stay in the order of its
    // list.
    m_satirlar = std::make_unique<DataSet>();
    for (auto [name, type, size] : {std::tuple{"TARIH", u'D', 0}, std::tuple{"FISTURU", u'V', 2},
                                    std::tuple{"FISTURUADI", u'V', 20}, std::tuple{"HESAPKODU", u'V', 20},
                                    std::tuple{"BORCTL", u'F', 0}, std::tuple{"ALACAKTL", u'F', 0},
                                    std::tuple{"BAKIYE", u'V', 30}, std::tuple{"ACIKLAMA", u'V', 255},
                                    std::tuple{"FISNO", u'F', 0}, std::tuple{"DOVKOD", u'V', 3},
                                    std::tuple{"MASMERKOD", u'V', 20}, std::tuple{"YETKIKODU", u'V', 20}})
        m_satirlar->addField(QLatin1String(name), QChar(type), size);
    m_satirlar->Open();
    u4AlanFormatla(*m_satirlar);
    // Comes after the general formatting so that the format without decimals is the one that
    // remains for voucher numbers.
    m_satirlar->FieldByName(QStringLiteral("FISNO")).DisplayFormat = QStringLiteral("0");
}

// Defined here, where the dataset types are complete, as the unique_ptr members need for deleting
// them.
TfMasrafEkstresi::~TfMasrafEkstresi() = default;

// Fills the statement's rows for the chosen dates and account range. The old rows go first, so a
// code without a level leaves the statement empty instead of showing earlier results.
void TfMasrafEkstresi::Hesapla()
{
    Database& db = dbDeri().connection();
    const CodeTree& t = costCentreTree();
    m_satirlar->DisableControls();
    m_satirlar->clearRows();
    const Seviye s = seviyesi(db, t, MasMerKod);
    if (s != Seviye::Yok) {
        QString sql = QStringLiteral(
            "select B.TARIH, B.FISTURU, B.HESAPKODU, B.BORCTL, B.ALACAKTL, B.ACIKLAMA, B.FISNO, B.DOVKOD,"
            " B.MASMERKOD, A.YETKIKODU from MHMASRAF A inner join MHFISH B on A.MASMERKOD=B.MASMERKOD where");
        // For a posting code kapsam puts the condition on the line's column. The join makes both
        // columns equal, so moving it to the code table selects the same lines. The conditions of
        // the other levels are already on A and pass unchanged.
        sql += kapsam(s, t).replace(QStringLiteral("B.MASMERKOD"), QStringLiteral("A.MASMERKOD"));
        sql += QStringLiteral(" and B.TARIH >= :TARIH1 and B.TARIH < :TARIH2");
        Params p = tarihAraligi(aDateEdit1->date(), aDateEdit2->date());
        p.push_back({QStringLiteral("KOD"), MasMerKod});
        // A blank edit leaves its end of the range open.
        if (!Edit1->text().trimmed().isEmpty()) {
            sql += QStringLiteral(" and B.HESAPKODU >= :FROMKOD");
            p.push_back({QStringLiteral("FROMKOD"), Edit1->text()});
        }
        if (!Edit2->text().trimmed().isEmpty()) {
            // Codes are compared as text: with 120 as the end, 120.01 sorts after it and is left
            // out.
            sql += QStringLiteral(" and B.HESAPKODU <= :TOKOD");
            p.push_back({QStringLiteral("TOKOD"), Edit2->text()});
        }
        // A null type compared with '55' gives unknown, not true, and the line would be lost;
        // COALESCE keeps lines without a type.
        if (!ozelfis->isChecked()) sql += QStringLiteral(" and COALESCE(B.FISTURU,'') <> '55'");
        // The running balance depends on this order; REFNO settles it among the lines of one
        // voucher.
        sql += QStringLiteral(" order by B.TARIH, B.FISNO, B.REFNO");
        Query q(db, sql);
        q.bind(p);
        q.exec();
        double bakiye = 0;
        while (q.next()) {
            const double borc = q.value(3).toDouble(), alacak = q.value(4).toDouble();
            // Starts from zero at the first line read, so nothing from before the first date is
            // carried in. A debit of 100 followed by a credit of 150 shows 100 (B), then 50 (A).
            bakiye += borc - alacak;
            const QString tur = q.value(1).toString();
            m_satirlar->appendRow({q.value(0), tur, fisTuruAdi(tur), q.value(2), borc, alacak, yuruyenBakiye(bakiye),
                                   q.value(5), q.value(6), q.value(7), q.value(8), q.value(9)});
        }
    }
    m_satirlar->EnableControls();
    m_satirlar->First();
}

void TfMasrafEkstresi::ToolButton1Click()
{
    // Read again on each click, so that the printout follows the dates, the range and the check
    // box as they now stand.
    Hesapla();
    Database& db = dbDeri().connection();
    m_merkez = std::make_unique<QueryDataSet>(
        &db, QStringLiteral("select MASMERKOD, MASMERADI, MASMEROK1, YETKIKODU from MHMASRAF where MASMERKOD=:KOD"));
    m_merkez->Parameters = {{QStringLiteral("KOD"), MasMerKod}};
    m_merkez->Open();
    RaporYazdirIstegi r;
    r.RaporAdi = QStringLiteral("muh_Masraf_Ekstre");
    r.DizaynKodu = QStringLiteral("R_MUH_MASRAF_EKSTRE");
    // The request takes plain pointers, so both datasets are members of the dialog and outlive
    // this method. m_merkez is replaced only by the next click.
    r.Veriler = {{QStringLiteral("frxDBDataset1"), m_satirlar.get()}, {QStringLiteral("frxDBDataset2"), m_merkez.get()}};
    r.Owner = this;
    raporYazdirSeam()(r);
}

void masrafEkstresiAc(const QString& MasMerKod, QWidget* Sahip)
{
    TfMasrafEkstresi f(MasMerKod, Sahip);
    dialogHost().modal(QStringLiteral("TfMasrafEkstresi"), [&f] { return f.exec(); });
}

} // namespace vx
