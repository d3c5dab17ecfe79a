/*
 * Turns the filters of the waybill list into one SQL condition, loads accounts, waybills and lines
 * with it, and hands the result to the report engine. The same condition and parameters serve both
 * the account query and the waybill query, so an account is listed only if it has a waybill that
 * passes the filters. The form only collects the filters: pressing the list button takes one
 * snapshot of them, refills the datasets through doldur and then builds the print request from the
 * same snapshot. The datasets must be filled before the request is made, because the request only
 * points at them.
 */
#include "stockdocs/irsanaliz.h"

#include "core/db/query.h"
#include "core/dmderi.h"
#include "framework/formregistry.h"
#include "core/u4alan.h"
#include "framework/dblookupedit.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "framework/querypanel.h"
#include "framework/u4pencere.h"
#include "stock/stoksorguliste.h"
#include "framework/unboundedits.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

namespace {

// The day an empty date counts as.
const QDate kBosTarih(1899, 12, 30);

// Returns the where clause and appends its values to p, so the text and p must travel together.
// The columns are written with the alias A, which both queries in doldur give to IRSM.
QString irsaliyeKosulu(const IrsAnalizFiltre& f, Params& p)
{
    // The 1=1 lets each later piece start with " and", including the :KODU condition doldur adds
    // to the waybill query.
    QString w = QStringLiteral(" where 1=1");
    if (!f.cariKodu.trimmed().isEmpty()) {
        // The parameter is not called KODU because the waybill query also holds :KODU for the
        // current account, and the two values must stay apart.
        w += QStringLiteral(" and A.KODU=:CARIKODU");
        p.push_back({QStringLiteral("CARIKODU"), f.cariKodu.trimmed()});
    }
    if (f.bas.isValid() || f.bit.isValid()) {
        // The to-date counts its whole day.
        const QDate bas = f.bas.isValid() ? f.bas : kBosTarih;
        const QDate bit = f.bit.isValid() ? f.bit : kBosTarih;
        w += QStringLiteral(" and A.TARIH>=:TARIH1 and A.TARIH<:TARIH2");
        p.push_back({QStringLiteral("TARIH1"), QDateTime(bas, QTime(0, 0))});
        // The upper bound is midnight of the next day and is itself left out. For a to-date of
        // 31.03.2024 it is 01.04.2024 00:00, so a waybill stamped 31.03.2024 17:45 is still in.
        p.push_back({QStringLiteral("TARIH2"), QDateTime(bit.addDays(1), QTime(0, 0))});
    }
    if (!f.cinsi.trimmed().isEmpty()) {
        w += QStringLiteral(" and A.FISTURU=:FISTURU");
        p.push_back({QStringLiteral("FISTURU"), f.cinsi.trimmed()});
    }
    return w;
}

// Writes a date for the report heading; a blank one prints as 30.12.1899.
QString tarihMetni(const QDate& d)
{
    return (d.isValid() ? d : kBosTarih).toString(QStringLiteral("dd.MM.yyyy"));
}

} // namespace

// The accounts are held in memory and opened once here, and doldur only swaps their rows. The
// other two datasets get their rows from SQL on each run.
IrsAnalizVerisi::IrsAnalizVerisi(Database& db) : irsaliyeler(&db), satirlar(&db), m_db(db)
{
    hesaplar.addField(QStringLiteral("KODU"), u'V', 30);
    hesaplar.addField(QStringLiteral("FIRMA"), u'V', 120);
    hesaplar.Open();
    // SQLite hands dates back as text: the field is a date before the first read.
    irsaliyeler.addField(QStringLiteral("TARIH"), u'D');
    // The left join keeps lines whose stock code has no STOK row; their CINSI is then null. The
    // parameter is named FISNO to match the link's binding, though the column it is compared with
    // is IFISNO.
    satirlar.SQL = QStringLiteral(
        "select A.STOKKOD,B.CINSI,A.MIKTAR,A.FIYAT,A.TUTARTL,A.ACIKLAMA from STOKHAR A"
        " left join STOK B on B.STOKKOD=A.STOKKOD where A.IFISNO=:FISNO order by A.REFNO");
}

IrsAnalizVerisi::~IrsAnalizVerisi()
{
    // The links refer to the datasets, so they go first, the inner one before the outer.
    m_satirLink.reset();
    m_irsLink.reset();
}

// Can be called again for new filters: it takes the old links and results down, then builds from
// the accounts inwards. In the waybill query GC decides the sign. An ARATUTAR of 500 with GC 'G'
// gives ALISFAT 500, SATISFAT 0 and ARATUTAR -500; with 'C' it gives 0, 500 and 500. Adding up
// ARATUTAR or GENTOP therefore nets the two directions, while KDVTOP is passed on unsigned.
void IrsAnalizVerisi::doldur(const IrsAnalizFiltre& f)
{
    // With the links gone, emptying and refilling the accounts below cannot drive the detail
    // datasets of the previous run.
    m_satirLink.reset();
    m_irsLink.reset();
    satirlar.Close();
    irsaliyeler.Close();
    hesaplar.clearRows();
    Params p;
    const QString kosul = irsaliyeKosulu(f, p);
    // Each account once, in code order.
    {
        // MAX picks one name per account, so grouping by KODU alone is enough. An account without
        // a KART row still appears, without a name. The name is cut to 120 characters, the width
        // given to FIRMA in the constructor.
        Query q(m_db, QStringLiteral("select A.KODU,MAX(B.FIRMA) AS FIRMA from IRSM A left join KART B on B.KODU=A.KODU")
                          + kosul + QStringLiteral(" group by A.KODU order by A.KODU"));
        q.bind(p);
        q.exec();
        hesaplar.DisableControls();
        while (q.next()) hesaplar.appendRow({q.value(0), q.text(QStringLiteral("FIRMA")).left(120)});
        hesaplar.EnableControls();
    }
    // Appending leaves the position to the last rows, so the accounts are put back on the first
    // one before the waybills are linked to them.
    hesaplar.First();
    // The notes of the filter.
    irsaliyeler.SQL =
        QStringLiteral("select A.FISNO,A.TARIH,A.EVRAKNO,A.FISTURU,A.KODU,B.FIRMA,A.FKDV,A.KDVTOP,A.ACIKLAMA,"
                       " CASE WHEN A.GC='G' THEN COALESCE(A.ARATUTAR,0) ELSE 0 END AS ALISFAT,"
                       " CASE WHEN A.GC='C' THEN COALESCE(A.ARATUTAR,0) ELSE 0 END AS SATISFAT,"
                       " CASE WHEN A.GC='G' THEN -COALESCE(A.ARATUTAR,0) ELSE COALESCE(A.ARATUTAR,0) END AS ARATUTAR,"
                       " CASE WHEN A.GC='G' THEN -COALESCE(A.GENTOP,0) ELSE COALESCE(A.GENTOP,0) END AS GENTOP,"
                       " A.DOVKOD from IRSM A left join KART B on B.KODU=A.KODU")
        + kosul + QStringLiteral(" and A.KODU=:KODU order by A.KODU,A.TARIH,A.FISNO");
    // These are the filter values only; :KODU is not among them and comes from the link or from
    // the setParam below.
    irsaliyeler.Parameters = p;
    m_irsLink = std::make_unique<MasterDetailLink>(hesaplar, irsaliyeler, MasterDetailLink::Binding{{"KODU", "KODU"}});
    // Covers the case where making the link has not opened the waybills: the account is then set
    // by hand. The lines get the same treatment further down.
    if (!irsaliyeler.Active()) {
        irsaliyeler.setParam(QStringLiteral("KODU"), hesaplar.FieldByName(QStringLiteral("KODU")).value());
        irsaliyeler.Open();
    }
    u4AlanFormatla(irsaliyeler);
    // Made only now because it takes FISNO from the current waybill, so the waybills have to be
    // open first.
    m_satirLink = std::make_unique<MasterDetailLink>(irsaliyeler, satirlar, MasterDetailLink::Binding{{"FISNO", "FISNO"}});
    if (!satirlar.Active()) {
        satirlar.setParam(QStringLiteral("FISNO"), irsaliyeler.FieldByName(QStringLiteral("FISNO")).value());
        satirlar.Open();
    }
}

// The request holds the addresses of this object's datasets, so this object must outlive its use.
// The lines are loaded whatever f.detay says; the flag reaches the design only as the `detay`
// parameter.
RaporYazdirIstegi IrsAnalizVerisi::istek(const IrsAnalizFiltre& f, QWidget* owner)
{
    RaporYazdirIstegi r;
    r.RaporAdi = QStringLiteral("İrsaliye Listesi");
    r.DizaynKodu = QStringLiteral("irs_irslistesi");
    r.Veriler = {{QStringLiteral("frxDB1"), &hesaplar}, {QStringLiteral("frxDB2"), &irsaliyeler},
                 {QStringLiteral("frxDB3"), &satirlar}};
    r.Parametreler = {{QStringLiteral("detay"), f.detay ? QStringLiteral("E") : QStringLiteral("H")},
                      {QStringLiteral("TARIHARALIGI"),
                       QStringLiteral("Tarih Aralığı : ") + tarihMetni(f.bas) + QStringLiteral(" / ") + tarihMetni(f.bit)}};
    r.Owner = owner;
    return r;
}

TfIrsAnaliz::TfIrsAnaliz(QWidget* parent)
    : ReportForm("fIrsAnaliz", QStringLiteral("İrsaliye Listesi"), Shape::Flush, parent), veri(dbDeri().connection())
{
    setListColour(*this);
    setToolBar({ReportButton::liste("btnListe", QStringLiteral("     &Liste     ")).runs([this] { IrsList(); })
                    .into(&btnListe),
                ReportButton::cikis("btnCikis", QStringLiteral("Çı&kış")).afterSeparator().runs([this] { close(); })
                    .into(&btnCikis)});

    QueryPanel* panel = queryPanel();
    const auto tarihler = panel->addDates(QStringLiteral("Tarih"), "edtTarih1", "edtTarih2");
    edtTarih1 = tarihler.first;
    edtTarih2 = tarihler.second;
    edtCariKodu = panel->addCode(QStringLiteral("Cari Kodu"), "edtCariKodu",
                                 {.table = QStringLiteral("KART"), .key = QStringLiteral("KODU"),
                                  .filter = QStringLiteral("CKP='K'")});
    // The chosen text itself is compared with FISTURU, so these entries must match the stored
    // values letter for letter. The blank first entry means no condition on the kind.
    cmbCinsi = panel->addChoice(QStringLiteral("İrsaliye Cinsi"), "cmbCinsi",
                                {QString(), QStringLiteral("Alış"), QStringLiteral("Satış"), QStringLiteral("Konsinye giriş"),
                                 QStringLiteral("Konsinye çıkış"), QStringLiteral("İade alınan"),
                                 QStringLiteral("İade verilen")});
    chkDetay = new QCheckBox(QStringLiteral("İrsaliye Detay"), this);
    chkDetay->setObjectName(QStringLiteral("chkDetay"));
    panel->addRow(QString(), chkDetay);

    body()->addStretch(1);
}

TfIrsAnaliz::~TfIrsAnaliz() = default;

IrsAnalizFiltre TfIrsAnaliz::filtre() const
{
    // Filled by position. The two dates and the two texts have the same types, so reordering the
    // members of IrsAnalizFiltre would still compile and silently swap them.
    return {edtTarih1->date(), edtTarih2->date(), edtCariKodu->text(), cmbCinsi->currentText(), chkDetay->isChecked()};
}

void TfIrsAnaliz::MasterShow()
{
    u4FormDiziEkle(&TfIrsAnaliz::staticMetaObject);
}

void TfIrsAnaliz::IrsList()
{
    const IrsAnalizFiltre f = filtre();
    veri.doldur(f);
    raporYazdirSeam()(veri.istek(f, this));
}


// Opens the form with the account filled in but does not run the list; that waits for the button.
// A blank code leaves the account filter off.
TfIrsAnaliz* IrsAnalizAc(const QString& AccountCode)
{
    auto* f = new TfIrsAnaliz;
    f->edtCariKodu->setText(AccountCode);
    f->MasterShow();
    f->resize(520, 300);
    stokRaporuGoster(*f);
    return f;
}

void declareIrsAnaliz()
{
    // The waybills of the account in `kod` (blank: every account).
    declareForm(DeclaredForm{{.formClass = QStringLiteral("TfIrsAnaliz")},
                             [](const FormOptions& o) -> QWidget* { return IrsAnalizAc(o.kod); }});
}

} // namespace vx
