/*
 * Turns a computed account statement into printable in-memory datasets, and runs the dialog that
 * asks for its range and options. The dialog gathers its fields into StatementOptions,
 * runStatement makes a StatementResult from them, and StatementPrint reshapes that result into
 * four datasets and a parameter list for the preview or for statementPdf. Movements and their
 * invoice lines are tied by a running number, XSIRA. The print request holds plain pointers into
 * StatementPrint, which therefore has to outlive the printing. Reconciliation letters start from
 * the same options but are built without StatementPrint.
 */
#include "accounts/sorcekstre.h"

#include "framework/formregistry.h"
#include "framework/plainform.h"
#include "core/dataset/dbdataset.h"
#include "core/dataset/masterlink.h"
#include "core/dmderi.h"
#include "core/fixedcolumns.h"
#include "core/session.h"
#include "core/u4alan.h"
#include "core/ui/u4fmsg.h"
#include "core/u4kontrol.h"
#include "core/ui/dialoghost.h"
#include "framework/datagrid.h"
#include "framework/dblookupedit.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "framework/querypanel.h"
#include "framework/unboundedits.h"
#include "reporting/modalform.h"
#include "reporting/reportengine.h"

#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPdfWriter>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <map>
#include <tuple>

namespace vx {

Tfsorcekstre* fsorcekstre = nullptr;

namespace {

// Opening balance fields, in the index order of StatementAccount::devir. The same index picks
// XALACAK, XBORC and XBAKIYE, so reordering this list would set openings beside another currency's
// totals.
const char* const kDevir[] = {"DEVL", "DEVD", "DEVM", "DEVE"};

// Numbers the per-currency fields from 0: ek("XBORC", 2) is "XBORC2".
QString ek(const char* name, int i) { return QLatin1String(name) + QString::number(i); }

// The invoice lines of one movement: a caption row, the lines and a totals row, which the
// design's three line bands pick by their flags.
class StatementLines : public DataSet {
public:
    // Keyed by the movement's XSIRA. Movements that are not invoices have no entry.
    std::map<int, std::vector<Row>> rows;
    void setParam(const QString& name, const QVariant& value) override
    {
        // Only remembers the key; the rows change at the next open. Other parameter names are
        // ignored. A value that is not a number becomes 0, which matches nothing because XSIRA
        // starts at 1.
        if (name.compare(QLatin1String("XSIRA"), Qt::CaseInsensitive) == 0) m_key = value.toInt();
    }

protected:
    void doOpen() override
    {
        // Looked up with find, since operator[] would add an empty entry for every movement
        // without an invoice. A key that is not there leaves the dataset empty, so such a movement
        // prints no lines.
        const auto it = rows.find(m_key);
        if (it == rows.end()) return;
        for (const Row& r : it->second) appendRow(r);
    }

private:
    // Matches no movement until the first setParam.
    int m_key = -1;
};

// Declares the columns that the account and movement datasets have in common. setAccountValues
// looks each of them up by name, so a column added to one function has to be added to the other.
// The balances are text because balanceText formats them beforehand.
void addAccountFields(DataSet& d)
{
    for (const char* n : kDevir) d.addField(QLatin1String(n), u'F').DisplayFormat = QStringLiteral(",0.00");
    d.addField(QStringLiteral("DEVTL"), u'F').DisplayFormat = QStringLiteral(",0.00");
    for (int i = 0; i < 4; ++i) {
        d.addField(ek("XALACAK", i), u'F').DisplayFormat = QStringLiteral(",0.00");
        d.addField(ek("XBORC", i), u'F').DisplayFormat = QStringLiteral(",0.00");
        d.addField(ek("XBAKIYE", i), u'V', 40);
    }
    d.addField(QStringLiteral("XBAKIYETL"), u'V', 40);
    d.addField(QStringLiteral("XADET"), u'I');
}

// Positions are looked up in `d` because the same column sits elsewhere in each dataset: DEVL is
// column 2 of the accounts but column 17 of the movements. `row` must already have the field count
// of `d`.
void setAccountValues(DataSet& d, const StatementAccount& a, DataSet::Row& row)
{
    const auto put = [&](const QString& f, const QVariant& v) { row[d.FieldByName(f).index()] = v; };
    for (int i = 0; i < 4; ++i) {
        put(QLatin1String(kDevir[i]), a.devir[size_t(i)]);
        put(ek("XALACAK", i), a.alacak[size_t(i)]);
        put(ek("XBORC", i), a.borc[size_t(i)]);
        put(ek("XBAKIYE", i), balanceText(a.balance(i), 2));
    }
    put(QStringLiteral("DEVTL"), a.devTL);
    // The local balance follows the session's decimals when that setting is above zero and
    // otherwise uses 2, so a setting of 0 also prints two decimals. The four currency balances are
    // fixed at 2.
    put(QStringLiteral("XBAKIYETL"), balanceText(a.bakiyeTL, session().TutarOndalik > 0 ? session().TutarOndalik : 2));
    put(QStringLiteral("XADET"), int(a.movements.size()));
}

QString yesNo(bool on) { return on ? QStringLiteral("E") : QStringLiteral("H"); }

} // namespace

// Fills everything up front from `r`: one row per account, one or more movement rows per account,
// and the invoice lines grouped by movement number. The result is copied into the datasets and
// parameters, so printing does not go back to `r`.
StatementPrint::StatementPrint(const StatementResult& r)
    : m_rapord(std::make_unique<DataSet>()), m_moves(std::make_unique<DataSet>()), m_firma(std::make_unique<DataSet>())
{
    // Held as the derived type until it is filled, because `rows` cannot be reached through the
    // DataSet pointer that m_lines is.
    auto lines = std::make_unique<StatementLines>();
    // KODU and FIRMA must stay the first two fields, as the account rows below set them by
    // position 0 and 1.
    m_rapord->addField(QStringLiteral("KODU"), u'V', 20);
    m_rapord->addField(QStringLiteral("FIRMA"), u'V', 100);
    addAccountFields(*m_rapord);
    m_rapord->Open();

    DataSet& m = *m_moves;
    const char* const texts[] = {"KODU", "FIRMA", "CEVRAK", "ICINSI", "CACIKLAMA", "DOVKOD", "PCINSI", "XHAREKET"};
    m.addField(QStringLiteral("XSIRA"), u'I');
    for (const char* t : texts) m.addField(QLatin1String(t), u'V', 255);
    m.addField(QStringLiteral("HTARIH"), u'D');
    m.addField(QStringLiteral("CVADE"), u'D');
    for (const char* n : {"BORC", "ALACAK", "BAKIYE", "TUTAR", "TUTARTL"})
        m.addField(QLatin1String(n), u'F').DisplayFormat = QStringLiteral(",0.00");
    m.addField(QStringLiteral("FISNO"), u'F');
    addAccountFields(m);
    m.Open();

    // Only the fields are declared here, without an Open. That is enough for fieldCount and
    // FieldByName to shape the rows stored in the map.
    DataSet& s = *lines;
    for (const char* t : {"XBASLIK", "XSATIR", "XTOPLAM", "STOKKOD", "CINSI", "ACIKLAMA"}) s.addField(QLatin1String(t), u'V', 255);
    for (const char* n : {"MIKTAR", "FIYAT", "TUTARTL", "TOPTUTAR", "ISKTOP", "KDVTOP"})
        s.addField(QLatin1String(n), u'F').DisplayFormat = QStringLiteral(",0.00");

    const auto at = [&m](const char* f) { return m.FieldByName(QLatin1String(f)).index(); };
    // Column positions are resolved once rather than by name for every movement. The initialisers
    // must follow the member order exactly: all members are int, so a swapped pair would still
    // compile and put values in the wrong columns.
    const struct {
        int sira, hareket, htarih, cvade, cevrak, icinsi, aciklama, dovkod, pcinsi, borc, alacak, bakiye, tutar, tutartl, fisno;
    } col{at("XSIRA"), at("XHAREKET"), at("HTARIH"), at("CVADE"), at("CEVRAK"), at("ICINSI"), at("CACIKLAMA"), at("DOVKOD"),
          at("PCINSI"), at("BORC"), at("ALACAK"), at("BAKIYE"), at("TUTAR"), at("TUTARTL"), at("FISNO")};
    // Runs on across accounts instead of restarting, because it is the key of the invoice lines
    // and two movements must not share a number. If the first account has three movements they get
    // 1 to 3, and a second account with only an opening gets 4.
    int sira = 0;
    for (const StatementAccount& a : r.accounts) {
        DataSet::Row acc(m_rapord->fieldCount());
        acc[0] = a.kodu;
        acc[1] = a.firma;
        setAccountValues(*m_rapord, a, acc);
        m_rapord->appendRow(acc);

        // The account's columns are the same on each of its rows: made once, copied per row.
        DataSet::Row base(m.fieldCount());
        base[m.FieldByName(QStringLiteral("KODU")).index()] = a.kodu;
        base[m.FieldByName(QStringLiteral("FIRMA")).index()] = a.firma;
        setAccountValues(m, a, base);
        // An account with only an opening still prints its heading and totals.
        if (a.movements.empty()) {
            DataSet::Row row = base;
            row[col.sira] = ++sira;
            // "H" tells this placeholder row from a real movement, which carries "E". Its date,
            // text and amount columns stay unset.
            row[col.hareket] = QStringLiteral("H");
            m.appendRow(row);
            continue;
        }
        for (size_t i = 0; i < a.movements.size(); ++i) {
            const StatementMovement& mv = a.movements[i];
            DataSet::Row row = base;
            row[col.sira] = ++sira;
            row[col.hareket] = QStringLiteral("E");
            row[col.htarih] = mv.tarih;
            row[col.cvade] = mv.vade;
            row[col.cevrak] = mv.cevrak;
            row[col.icinsi] = mv.icinsi;
            row[col.aciklama] = mv.aciklama;
            row[col.dovkod] = mv.dovkod;
            row[col.pcinsi] = mv.rowCurrency;
            row[col.borc] = mv.borc;
            row[col.alacak] = mv.alacak;
            row[col.bakiye] = mv.bakiye;
            row[col.tutar] = mv.tutar;
            row[col.tutartl] = mv.tutarTL;
            row[col.fisno] = mv.fisno;
            m.appendRow(row);
            if (!mv.invoice) continue;
            // The number is new for each movement, so this list starts empty. Rows are pushed in
            // print order: an invoice with two stock lines gives four rows, namely heading, line,
            // line and totals. One without stock lines still gets its heading and totals.
            std::vector<DataSet::Row>& out = lines->rows[sira];
            // Sets a single flag and leaves the other two unset, so that a row belongs to one band
            // only.
            const auto lineRow = [&](const char* flag) {
                DataSet::Row l(s.fieldCount());
                l[s.FieldByName(QLatin1String(flag)).index()] = QStringLiteral("E");
                return l;
            };
            out.push_back(lineRow("XBASLIK"));
            // stockLines runs parallel to movements: entry i must exist for every movement marked
            // as an invoice.
            for (const StatementStockLine& sl : a.stockLines[i]) {
                DataSet::Row l = lineRow("XSATIR");
                l[s.FieldByName(QStringLiteral("STOKKOD")).index()] = sl.stokKod;
                l[s.FieldByName(QStringLiteral("CINSI")).index()] = sl.cinsi;
                l[s.FieldByName(QStringLiteral("ACIKLAMA")).index()] = sl.aciklama;
                l[s.FieldByName(QStringLiteral("MIKTAR")).index()] = sl.miktar;
                l[s.FieldByName(QStringLiteral("FIYAT")).index()] = sl.fiyat;
                l[s.FieldByName(QStringLiteral("TUTARTL")).index()] = sl.tutarTL;
                out.push_back(l);
            }
            DataSet::Row t = lineRow("XTOPLAM");
            // The totals come from the movement itself and are not added up from the lines above.
            t[s.FieldByName(QStringLiteral("TOPTUTAR")).index()] = mv.topTutar;
            t[s.FieldByName(QStringLiteral("ISKTOP")).index()] = mv.iskTop;
            t[s.FieldByName(QStringLiteral("KDVTOP")).index()] = mv.kdvTop;
            out.push_back(t);
        }
    }
    m_rapord->First();
    m.First();
    // Moving the pointer does not move the dataset, so `s` stays valid. The link is made last,
    // once the lines are filled and the movement cursor is on its first row; it ties the
    // movement's XSIRA to the key that StatementLines::setParam takes.
    m_lines = std::move(lines);
    m_link = std::make_unique<MasterDetailLink>(m, *m_lines, MasterDetailLink::Binding{{"XSIRA", "XSIRA"}});

    for (const char* f : {"FIRMAADI", "FIRTEL", "FIRFAX", "FIREMAIL"}) m_firma->addField(QLatin1String(f), u'V', 100);
    m_firma->Open();
    // The values are positional and must follow the order of the field names in the loop above.
    m_firma->appendRow({u4ServisAlanOku(QStringLiteral("FIRMAADI")), u4ServisAlanOku(QStringLiteral("FIRTEL")),
                        u4ServisAlanOku(QStringLiteral("FIRFAX")), u4ServisAlanOku(QStringLiteral("FIREMAIL"))});
    m_firma->First();

    // What the report's script was given as declarations, as typed parameters.
    const StatementOptions& o = r.options;
    // Ordered by currency slot, not by the digit in the name: currencies[2] goes out as DOVKOD4
    // and currencies[3] as DOVKOD3. Sorting the names would swap the two codes the design
    // receives.
    const char* const dovNames[] = {"DOVKOD1", "DOVKOD2", "DOVKOD4", "DOVKOD3"};
    for (int i = 0; i < 4; ++i) m_params.append({QLatin1String(dovNames[i]), r.currencies[size_t(i)]});
    m_params.append({QStringLiteral("FIRMA"), u4ServisAlanOku(QStringLiteral("FIRMAADI"))});
    m_params.append({QStringLiteral("DETAY"), yesNo(o.invoiceDetail)});
    m_params.append({QStringLiteral("TEKDOV"), yesNo(o.singleCurrency)});
    m_params.append({QStringLiteral("TEKDOVKOD"), o.singleCurrency ? o.reportCurrency : QStringLiteral(" ")});
    m_params.append({QStringLiteral("ACIKLAMA"), yesNo(o.fullDescriptions)});
    // The complement of ACIKLAMA, so exactly one of the two is "E".
    m_params.append({QStringLiteral("KISAACIKLAMA"), yesNo(!o.fullDescriptions)});
    m_params.append({QStringLiteral("BASLIK"), o.singleCurrency
                                                   ? QStringLiteral("Cari Hesap Ekstresi(") + r.reportCurrencyName + u')'
                                                   : QStringLiteral("Cari Hesap Ekstresi")});
}

// Defined here because the header only forward-declares MasterDetailLink, and unique_ptr needs the
// full type to delete it. The link refers to two of the datasets, so it is dropped before them
// whatever the order of the members.
StatementPrint::~StatementPrint()
{
    m_link.reset();
}

// The dataset names are the ones the design binds to, so renaming one here means changing the
// design as well. Owner is left to the caller; btnRaporClick sets it.
RaporYazdirIstegi StatementPrint::request() const
{
    RaporYazdirIstegi q;
    q.RaporAdi = QStringLiteral("carihesapekstre");
    q.DizaynKodu = QString::fromLatin1(kCariEkstreDizayn);
    q.Veriler = {{QStringLiteral("rapord"), m_rapord.get()},
                 {QStringLiteral("frxDBDataset1"), m_moves.get()},
                 {QStringLiteral("frxDBDataset2"), m_lines.get()},
                 {QStringLiteral("frxDBFirma"), m_firma.get()}};
    q.Parametreler = m_params;
    return q;
}

std::unique_ptr<DataSet> reconciliationDataSet(const std::vector<ReconciliationLetter>& letters)
{
    auto d = std::make_unique<DataSet>();
    d->addField(QStringLiteral("KODU"), u'V', 120);
    d->addField(QStringLiteral("FIRMA"), u'V', 120);
    d->addField(QStringLiteral("BTARIH1"), u'D');
    d->addField(QStringLiteral("BTARIH2"), u'D');
    d->addField(QStringLiteral("XBAKIYE"), u'V', 60);
    d->addField(QStringLiteral("FAXNO"), u'V', 60);
    d->addField(QStringLiteral("GONDEREN"), u'V', 120);
    d->addField(QStringLiteral("BORCALACAK"), u'V', 20);
    d->addField(QStringLiteral("FIRTEL"), u'V', 30);
    d->addField(QStringLiteral("FIRFAX"), u'V', 30);
    d->addField(QStringLiteral("FIREMAIL"), u'V', 50);
    d->Open();
    // The values follow the order of the addField calls. Both dates are rebuilt at midnight, so an
    // end of 23:59:59 would come out as 00:00 of the same day.
    for (const ReconciliationLetter& l : letters)
        d->appendRow({l.kodu, l.firma, QDateTime(l.btarih1.date(), QTime(0, 0)), QDateTime(l.btarih2.date(), QTime(0, 0)), l.xbakiye, l.faxno, l.gonderen, l.borcAlacak, l.firTel,
                      l.firFax, l.firEmail});
    d->First();
    return d;
}

void statementPdf(const StatementResult& r, const QString& file, const QString& subject)
{
    // Has to live until render is done, since q.Veriler points at its datasets.
    const StatementPrint p(r);
    const RaporYazdirIstegi q = p.request();
    const RaporDizayni design = raporDizayniOku(dbDeri().connection(), q.DizaynKodu);
    // Checked before the writer is created, so a missing design is reported without an output file
    // having been opened.
    if (design.Bantlar.isEmpty()) {
        u4Uyari(raporDizayniYokMesaji(q.DizaynKodu));
        Abort();
    }
    ReportEngine engine(design, q.Veriler, q.Parametreler);
    engine.build();
    QPdfWriter w(file);
    // The layout must be in place before painting begins, because the first page takes its size
    // from it.
    w.setPageLayout(engine.pageLayout());
    w.setCreator(QString()); // no author and no creator: the firm's statement, not the program's
    // The subject is placed inside XML, where a bare ampersand or angle bracket in a firm name
    // would break the packet.
    const QString esc = subject.toHtmlEscaped();
    w.setDocumentXmpMetadata(
        QStringLiteral("<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>"
                       "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
                       "<rdf:Description rdf:about='' xmlns:dc='http://purl.org/dc/elements/1.1/'>"
                       "<dc:description><rdf:Alt><rdf:li xml:lang='x-default'>%1</rdf:li></rdf:Alt></dc:description>"
                       "</rdf:Description></rdf:RDF></x:xmpmeta><?xpacket end='w'?>")
            .arg(esc)
            .toUtf8());
    engine.render(w, false);
}

// "Rapor" is the list the statement runs: Enter presses it.
Tfsorcekstre::Tfsorcekstre(QWidget* parent)
    : ReportDialog("fsorcekstre", QStringLiteral("Cari Hesap Ekstre"), Shape::Body, parent)
{
    setToolBar({ReportButton::liste("btnRapor", QStringLiteral("&Rapor")).runs([this] { btnRaporClick(); })
                    .into(&btnRapor),
                ReportButton::own("btnMail", QStringLiteral("&Mail Gönder"), QStyle::SP_DialogOkButton, [this] { btnMailClick(); })
                    .into(&btnMail),
                ReportButton::own("btnMutabakat", QStringLiteral("Mu&tabakat Formu"), QStyle::SP_FileIcon,
                                  [this] { btnMutabakatClick(); }).into(&btnMutabakat),
                ReportButton::cikis("btnCikis").afterSeparator().runs([this] { reject(); }).into(&btnCikis)});

    auto* panel = new QueryPanel(this);
    std::tie(aDateEdit1, aDateEdit2) = panel->addDates(QStringLiteral("Tarih"), "aDateEdit1", "aDateEdit2");
    std::tie(Edit1, Edit2) = panel->addRange(QStringLiteral("Cari Kodu"), "Edit1", "Edit2",
                                             {.table = QStringLiteral("KART"), .key = QStringLiteral("KODU")});
    std::tie(Edit4, Edit6) = panel->addRange(QStringLiteral("C.H.Öz.Kod"), "Edit4", "Edit6",
                                             {.table = QStringLiteral("OKOD"), .key = QStringLiteral("OKOD"),
                                              .filter = QStringLiteral("falan='CARIHAR'")});
    Edit5 = panel->addCode(QStringLiteral("P.Cinsi"), "Edit5",
                           {.table = QStringLiteral("DOVIZ"), .key = QStringLiteral("DOVKOD")});

    ChkFatDetay = new QCheckBox(QStringLiteral("&Fatura Detay"), this);
    ChkFatDetay->setObjectName(QStringLiteral("ChkFatDetay"));
    chaciklama = new QCheckBox(QStringLiteral("Açıklamaların Tamamı Görünsün"), this);
    chaciklama->setObjectName(QStringLiteral("chaciklama"));
    CheckBox1 = new QCheckBox(QStringLiteral("Tek &Dövizli Rapor"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));

    GroupBox1 = new QGroupBox(this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* g = new QGridLayout(GroupBox1);
    Label3 = new QLabel(QStringLiteral("Rapor P.Cinsi"), GroupBox1);
    Label3->setObjectName(QStringLiteral("Label3"));
    Edit3 = new TaComboEdit(GroupBox1);
    Edit3->setObjectName(QStringLiteral("Edit3"));
    Edit3->XlTable = QStringLiteral("DOVIZ");
    Edit3->XlKey = Edit3->XlOrder = QStringLiteral("DOVKOD");
    Edit3->setFixedWidth(120);
    Label5 = new QLabel(QStringLiteral("Döviz Kur Tarihi"), GroupBox1);
    Label5->setObjectName(QStringLiteral("Label5"));
    RadioGroup1 = new QGroupBox(GroupBox1);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    auto* rl = new QHBoxLayout(RadioGroup1);
    // The two buttons exclude each other because they share RadioGroup1 as parent. options() reads
    // only rbBugun, so the transaction date applies unless that one is picked.
    rbIslemTarihi = new QRadioButton(QStringLiteral("İşlem Tarihi"), RadioGroup1);
    rbBugun = new QRadioButton(QStringLiteral("Bugün"), RadioGroup1);
    rbIslemTarihi->setChecked(true);
    rl->addWidget(rbIslemTarihi);
    rl->addWidget(rbBugun);
    g->addWidget(Label3, 0, 0);
    g->addWidget(Edit3, 0, 1);
    g->addWidget(Label5, 1, 0);
    g->addWidget(RadioGroup1, 1, 1);

    auto* checks = new QHBoxLayout;
    checks->addWidget(ChkFatDetay);
    checks->addWidget(chaciklama);
    checks->addWidget(CheckBox1);
    checks->addStretch(1);

    pnlBakiye = new QWidget(this);
    pnlBakiye->setObjectName(QStringLiteral("pnlBakiye"));
    auto* bl = new QVBoxLayout(pnlBakiye);
    lblBakiye = new QLabel(pnlBakiye);
    lblBakiye->setObjectName(QStringLiteral("lblBakiye"));
    DBGrid1 = new DataGrid(pnlBakiye);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setEditable(false);
    DBGrid1->setGridDef(fixedColumns({{"XTUTAR", "Tutar", 120}, {"DOVKOD", "DovKod", 60}, {"TIP", "B/A", 40}}));
    DBGrid1->setMinimumHeight(110);
    bl->addWidget(lblBakiye);
    bl->addWidget(DBGrid1);

    body()->addWidget(panel);
    body()->addLayout(checks);
    body()->addWidget(GroupBox1);
    body()->addWidget(pnlBakiye, 1);
    resize(560, 520);
    // clicked comes only from the user, not from setChecked, which is why FormShow calls
    // CheckBox1Click itself after resetting the boxes.
    for (QCheckBox* c : {ChkFatDetay, chaciklama, CheckBox1})
        connect(c, &QCheckBox::clicked, this, guarded([this] { CheckBox1Click(); }));
}

Tfsorcekstre::~Tfsorcekstre()
{
    // The grid is a child widget and is deleted by the base class after m_qryBak has gone, so it
    // is detached from that dataset first.
    DBGrid1->setDataSet(nullptr);
}

// Expects Kodu to be set already and runs before the dialog is visible.
void Tfsorcekstre::FormShow()
{
    setListColour(*this);
    // Both ends get the same code, which narrows the range to that one account; a blank Kodu
    // leaves the range open.
    Edit1->setText(Kodu);
    Edit2->setText(Kodu);
    Edit3->setText(session().DovizKodlari[0]);
    CheckBox1->setChecked(false);
    ChkFatDetay->setChecked(false);
    CheckBox1Click();
    // The default period is the whole calendar year of the session date, not of today's date.
    const int year = session().OturumTarihi.date().year();
    aDateEdit1->setDate(QDate(year, 1, 1));
    aDateEdit2->setDate(QDate(year, 12, 31));
    bakiyeGoster();
}

// Shows the account's balance in local currency above a grid with one row per currency. Without an
// account the whole panel is hidden.
void Tfsorcekstre::bakiyeGoster()
{
    if (Kodu.trimmed().isEmpty()) {
        pnlBakiye->hide();
        return;
    }
    pnlBakiye->show();
    const double b = u4CariBakiye(Kodu);
    // The sign is shown as a letter: -150 reads as 150 with (B), while zero and above read as (A).
    lblBakiye->setText(amountText(std::abs(b), session().TutarOndalik) + u' ' + session().DovizKodlari[0] + u' ' +
                       (b < 0 ? QStringLiteral("(B)") : QStringLiteral("(A)")));
    // The grid lets go of the old query here, because assigning m_qryBak below destroys the
    // dataset it would still point to.
    DBGrid1->setDataSet(nullptr);
    // Credits minus debits. The outer brackets are needed because ABS%1 uses them as its call
    // brackets, and arg fills both places. With A 100 and B 250 the difference is -150, giving
    // XTUTAR 150 and TIP 'B'.
    const QString fark = QStringLiteral("(SUM(CASE WHEN BA='A' THEN TUTAR ELSE 0 END)-SUM(CASE WHEN BA='B' THEN TUTAR ELSE 0 END))");
    m_qryBak = std::make_unique<QueryDataSet>(
        &dbDeri().connection(),
        QStringLiteral("SELECT DOVKOD,ABS%1 AS XTUTAR,CASE WHEN %1<0 THEN 'B' ELSE 'A' END AS TIP FROM CARIHAR "
                       "WHERE KODU=:KODU GROUP BY DOVKOD ORDER BY DOVKOD")
            .arg(fark));
    m_qryBak->Parameters = {{QStringLiteral("KODU"), Kodu}};
    m_qryBak->addField(QStringLiteral("DOVKOD"), u'V', 3);
    m_qryBak->addField(QStringLiteral("XTUTAR"), u'F');
    m_qryBak->addField(QStringLiteral("TIP"), u'V', 1);
    m_qryBak->Open();
    u4AlanFormatla(*m_qryBak);
    DBGrid1->setDataSet(m_qryBak.get());
}

void Tfsorcekstre::CheckBox1Click()
{
    const bool on = CheckBox1->isChecked();
    // Read before the widgets are switched, so focus jumps to Edit3 only when the box goes from
    // off to on. Clicking one of the other two check boxes while it is on leaves the focus alone.
    const bool was = Edit3->isEnabled();
    for (QWidget* w : std::initializer_list<QWidget*>{Label3, Label5, Edit3, RadioGroup1, GroupBox1}) w->setEnabled(on);
    if (on && !was && isVisible()) Edit3->setFocus();
}

StatementOptions Tfsorcekstre::options() const
{
    StatementOptions o;
    o.kodFrom = Edit1->text();
    o.kodTo = Edit2->text();
    o.ozelFrom = Edit4->text();
    o.ozelTo = Edit6->text();
    // Currency codes are trimmed and upper-cased, whereas account and special codes go through as
    // typed.
    o.currency = Edit5->text().trimmed().toUpper();
    o.singleCurrency = CheckBox1->isChecked();
    // Filled even when the single-currency box is off, so readers must look at singleCurrency
    // first, as StatementPrint does.
    o.reportCurrency = Edit3->text().trimmed().toUpper();
    o.rateToday = rbBugun->isChecked();
    // An invalid date leaves the option at its default. The end is set to 23:59:59 so that
    // movements entered during the last day still count; midnight would cut them off.
    if (aDateEdit1->date().isValid()) o.from = QDateTime(aDateEdit1->date(), QTime(0, 0));
    if (aDateEdit2->date().isValid()) o.to = QDateTime(aDateEdit2->date(), QTime(23, 59, 59));
    o.invoiceDetail = ChkFatDetay->isChecked();
    o.fullDescriptions = chaciklama->isChecked();
    return o;
}

void Tfsorcekstre::btnRaporClick()
{
    // options() normalises the code anyway; writing it back makes the field show the code that is
    // used.
    Edit5->setText(Edit5->text().trimmed().toUpper());
    m_sonuc = std::make_unique<StatementResult>(runStatement(dbDeri().connection(), options()));
    // Local to this click, so the report call below must be finished with the datasets by the time
    // it returns.
    const StatementPrint p(*m_sonuc);
    RaporYazdirIstegi q = p.request();
    q.Owner = this;
    raporYazdirSeam()(q);
}

void Tfsorcekstre::btnMailClick()
{
    Edit5->setText(Edit5->text().trimmed().toUpper());
    m_sonuc = std::make_unique<StatementResult>(runStatement(dbDeri().connection(), options()));
    const QString firma = u4ServisAlanOku(QStringLiteral("FIRMAADI"));
    // mkpath creates missing parent folders too and succeeds when the folder already exists.
    QDir().mkpath(session().MailTempKlasoru);
    // The name is fixed, so each mailing overwrites the previous PDF.
    const QString file = QDir(session().MailTempKlasoru).filePath(QStringLiteral("ce-1.pdf"));
    statementPdf(*m_sonuc, file, firma + QStringLiteral("Cari Hesap Ekstresi"));
    QString email;
    // One PDF covers all accounts of the run, and the address is that of the first one. When the
    // run found no account the address stays blank and the composer opens all the same.
    if (!m_sonuc->accounts.empty())
        email = dbDeri()
                    .connection()
                    .scalar(QStringLiteral("SELECT EMAIL FROM KART WHERE KODU=:KODU"),
                            {{QStringLiteral("KODU"), m_sonuc->accounts.front().kodu}})
                    .toString();
    openDeclaredForm(QStringLiteral("Tfmailsend"),
                     {.owner = this,
                      .ek = {{QStringLiteral("Kodlar"), QStringList{Kodu}},
                             {QStringLiteral("Adlar"), QStringList{Kodu}},
                             {QStringLiteral("Adresler"), QStringList{email}},
                             {QStringLiteral("Konu"), firma + QStringLiteral(" Cari Hesap Ekstresi")},
                             {QStringLiteral("KartTipi"), QStringLiteral("K")},
                             {QStringLiteral("EkDosya"), file}}});
    accept();
}

void Tfsorcekstre::btnMutabakatClick()
{
    // Runs its own calculation from the current fields and leaves m_sonuc as the last statement
    // set it. `letters` owns the rows the request points to, so it has to stay alive through the
    // report call.
    const auto letters = reconciliationDataSet(reconciliationLetters(dbDeri().connection(), options()));
    RaporYazdirIstegi q;
    q.RaporAdi = QStringLiteral("kart_mutabakat");
    q.DizaynKodu = QString::fromLatin1(kMutabakatDizayn);
    q.Veriler = {{QStringLiteral("frxDB1"), letters.get()}};
    q.Owner = this;
    raporYazdirSeam()(q);
}

// The order matters: Kodu first, since FormShow fills the range and the balance panel from it,
// then the modal loop. The form lives on the stack and is destroyed on return.
void sorcekstreAc(const QString& Kodu)
{
    Tfsorcekstre form;
    form.Kodu = Kodu;
    form.FormShow();
    showModal(QStringLiteral("Tfsorcekstre"), form, fsorcekstre);
}

} // namespace vx
