/*
 * Lists a customer's waybills that have no FATFISNO yet and lets the user mark some for transfer.
 * The marks live in the OKUNDU column of the in-memory list, which Sorguac refills, so a new query
 * drops them. The transfer button only sets m_aktarildi and closes the form; closeEvent then
 * collects the marked numbers and hands them to the owning Turetimhar. CariKod and FisTuru must be
 * set before Sorguac runs.
 */
#include "stockdocs/irsaktar.h"

#include "framework/plainform.h"
#include "core/db/query.h"
#include "core/dmderi.h"
#include "core/ui/u4fmsg.h"
#include "framework/datagrid.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "framework/unboundedits.h"
#include "framework/reportform.h"
#include "stock/stoksorguliste.h"
#include "stockdocs/uretimhar.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

namespace {

// Field name, caption and width for each grid column; the width is kept as text and turned into a
// number when the grid is built.
const char* const kSutunlar[][3] = {
    {"FISNO", "Fiş No", "70"},         {"KODU", "Müşt.Kodu", "90"},  {"TARIH", "Tarih", "80"},
    {"EVRAKNO", "Evrak No", "110"},     {"OK1", "Özel Kod", "80"},    {"ACIKLAMA", "Açıklama", "180"},
    {"GENTOP", "Tutar", "90"},         {"DOVKOD", "P.Cinsi", "50"},  {"GENTOPC", "Ch.Gen.Toplam", "110"},
};

} // namespace

void irsaliyeListesiOku(DataSet& liste, const QString& KODU, const QString& FISTURU, const QDate& tarih1,
                        const QDate& tarih2)
{
    // The columns are defined on the first call only; later calls reuse them and replace the rows.
    if (liste.fieldCount() == 0) {
        liste.addField(QStringLiteral("OKUNDU"), u'V', 1);
        liste.addField(QStringLiteral("TISKONTO"), u'F');
        liste.addField(QStringLiteral("FISNO"), u'F');
        liste.addField(QStringLiteral("KODU"), u'V', 20);
        liste.addField(QStringLiteral("TARIH"), u'D');
        for (const char* a : {"EVRAKNO", "OK1", "ACIKLAMA"}) liste.addField(QLatin1String(a), u'V', 100);
        liste.addField(QStringLiteral("GENTOP"), u'F');
        liste.addField(QStringLiteral("DOVKOD"), u'V', 3);
        liste.addField(QStringLiteral("GENTOPC"), u'F');
        liste.FieldByName(QStringLiteral("FISNO")).DisplayFormat = QStringLiteral("0");
        for (const char* a : {"GENTOP", "GENTOPC"}) liste.FieldByName(QLatin1String(a)).DisplayFormat = QStringLiteral(",0.00");
    }
    if (!liste.Active()) liste.Open();
    liste.DisableControls();
    liste.clearRows();
    // A discount left empty counts as none, so one given discount always shows.
    QString sql = QStringLiteral(
        "SELECT (COALESCE(A.FISKONTO,0)+COALESCE(A.FISKONTO2,0)+COALESCE(A.FISKONTO3,0)+COALESCE(A.FISKONTO4,0)"
        "+COALESCE(A.FISKONTO5,0)+COALESCE(A.SISKONTO,0)) as TISKONTO,A.FISNO,A.KODU,A.TARIH,A.EVRAKNO,A.OK1,"
        "A.ACIKLAMA,A.GENTOP,A.DOVKOD,A.GENTOPC FROM IRSM A where A.KODU=:KODU and COALESCE(A.FATFISNO,0)=0 "
        "and A.FISTURU=:FISTURU");
    Params p{{QStringLiteral("KODU"), KODU}, {QStringLiteral("FISTURU"), FISTURU}};
    // An invalid date leaves its side of the range open.
    if (tarih1.isValid()) {
        sql += QStringLiteral(" AND A.TARIH>=:TARIH1");
        p.emplace_back(QStringLiteral("TARIH1"), tarih1.startOfDay());
    }
    if (tarih2.isValid()) {
        sql += QStringLiteral(" AND A.TARIH<:TARIH2");
        // The upper bound is the start of the next day, exclusive, so a waybill with a time on the
        // last day is included: for the 15th the test is before the 16th at 00:00.
        p.emplace_back(QStringLiteral("TARIH2"), tarih2.addDays(1).startOfDay());
    }
    sql += QStringLiteral(" ORDER BY A.TARIH,A.FISNO");
    Query q(dbDeri().connection(), sql);
    q.bind(p);
    q.exec();
    while (q.next()) {
        // Rows are filled by position: the blank is OKUNDU, and the query's columns must follow in
        // the order of the addField calls above. A column added to one needs its match in the
        // other.
        DataRow r{QStringLiteral(" ")};
        for (int i = 0; i < q.columnCount(); ++i) r.push_back(q.value(i));
        liste.appendRow(r);
    }
    liste.EnableControls();
    liste.First();
}

Tfirsaktar::Tfirsaktar(QWidget* parent) : ReportForm("firsaktar", QStringLiteral("İrsaliye Aktar"), Shape::Flush, parent)
{
    setListColour(*this);
    setToolBar({ReportButton::liste("btnListe").runs([this] { Sorguac(); }).into(&btnListe),
                ReportButton::own("btnAktar", QStringLiteral("Aktar"), QStyle::SP_DialogApplyButton,
                                  [this] { irsaliye_aktar(); })
                    .into(&btnAktar),
                ReportButton::cikis("btnCikis").afterSeparator().into(&btnCikis)});

    auto* tarihler = new QHBoxLayout;
    tarihler->setContentsMargins(8, 6, 8, 6);
    tarihler->addWidget(new QLabel(QStringLiteral("İrsaliyeTarihi"), this));
    edTarih1 = new TaDateEdit(this, "edTarih1");
    edTarih2 = new TaDateEdit(this, "edTarih2");
    tarihler->addWidget(edTarih1);
    tarihler->addWidget(new QLabel(QStringLiteral("-"), this));
    tarihler->addWidget(edTarih2);
    tarihler->addStretch(1);

    DBGrid1 = new DataGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // Gives the list its columns before the grid is bound to it; the customer's rows come later
    // through Sorguac.
    irsaliyeListesiOku(liste, QString(), QString(), QDate(), QDate());
    GridDef sekil;
    for (const auto& s : kSutunlar) {
        GridColumnDef c;
        c.fieldName = QLatin1String(s[0]);
        c.caption = QString::fromUtf8(s[1]);
        c.width = QByteArray(s[2]).toInt();
        sekil.columns << c;
    }
    DBGrid1->setGridDef(sekil);
    DBGrid1->setEditable(false);
    DBGrid1->setDataSet(&liste);
    DBGrid1->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setRowColorHook([](const RowValues& r) -> std::optional<RowColors> {
        // A marked row shows in red with white text; the colour comes from OKUNDU alone, so a
        // toggle needs no other state.
        if (r.value(QStringLiteral("OKUNDU")).toString() == QLatin1String("E")) return RowColors{QColor(255, 0, 0), Qt::white};
        return std::nullopt;
    });

    body()->addLayout(tarihler);
    body()->addWidget(DBGrid1, 1);
    resize(860, 420);

    connect(DBGrid1, &DataGrid::activated, this, guarded([this] { irssecim(); }));
}

Tfirsaktar::~Tfirsaktar()
{
    // The grid is a child widget and is destroyed by the base class, after this class's own
    // members; it lets go of the list while the list still exists.
    DBGrid1->setDataSet(nullptr);
}

void Tfirsaktar::Sorguac()
{
    irsaliyeListesiOku(liste, CariKod, FisTuru, edTarih1->date(), edTarih2->date());
}

void Tfirsaktar::irssecim()
{
    if (!liste.Active() || liste.IsEmpty()) return;
    // TISKONTO is the sum of the header's percentages and its fixed discount, so it serves only as
    // a test for having one, not as an amount.
    if (liste.FieldByName(QStringLiteral("TISKONTO")).asFloat() > 0) {
        u4Uyari(QStringLiteral("İrsaliye master iskonto var, aktarım için seçemessiniz"));
        return;
    }
    if (liste.FieldByName(QStringLiteral("FISNO")).asFloat() <= 0) return;
    Field& m = liste.FieldByName(QStringLiteral("OKUNDU"));
    liste.Edit();
    // Anything but "E" becomes "E": a fresh blank turns to "E", then to "H", then back to "E".
    m.setValue(m.asString() == QLatin1String("E") ? QStringLiteral("H") : QStringLiteral("E"));
    liste.Post();
}

QList<double> Tfirsaktar::secilenler() const
{
    QList<double> out;
    const Field& m = liste.FieldByName(QStringLiteral("OKUNDU"));
    const Field& f = liste.FieldByName(QStringLiteral("FISNO"));
    // Reads the rows by index, so the cursor stays where it is and the numbers come out in list
    // order, by date and then FISNO.
    for (int r = 0; r < liste.rowsAtHand(); ++r)
        if (liste.rowValue(r, m).toString() == QLatin1String("E")) out << liste.rowValue(r, f).toDouble();
    return out;
}

void Tfirsaktar::irsaliye_aktar()
{
    // Set before the close, because closeEvent takes it as the sign that the form was closed for a
    // transfer and not merely left.
    m_aktarildi = true;
    closeForm(*this);
}

void Tfirsaktar::closeEvent(QCloseEvent* e)
{
    // The marks are copied before the base class handles the close, and from then on only local
    // copies are used, so the transfer does not depend on the form.
    const QList<double> secilen = m_aktarildi ? secilenler() : QList<double>();
    QPointer<Turetimhar> sahip = Sahip;
    // With a Mod other than "S", no owner or nothing marked, the form just closes.
    const bool aktar = m_aktarildi && Mod == QLatin1String("S") && sahip && !secilen.isEmpty();
    // Cleared so that a later close of the same form does not transfer again.
    m_aktarildi = false;
    QWidget::closeEvent(e);
    // The owner moves the lines with its save; its messages say how that went.
    if (aktar) guarded([sahip, secilen] {
            // Checked again at the point of use; the QPointer turns null if the owner was
            // destroyed during the close.
            if (sahip) sahip->irsaliyeleriAktar(secilen);
        })();
}

void Tfirsaktar::keyPressEvent(QKeyEvent* e)
{
    guarded([this, e] {
        // Enter toggles the mark only while the grid has the focus; elsewhere it goes on to
        // QWidget.
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && DBGrid1->view()->hasFocus()) {
            irssecim();
            return;
        }
        // Ctrl+Delete ends here and is not passed on to the base class.
        if (e->key() == Qt::Key_Delete && (e->modifiers() & Qt::ControlModifier)) return;
        if (e->key() == Qt::Key_Escape) {
            closeForm(*this);
            return;
        }
        QWidget::keyPressEvent(e);
    })();
}

Tfirsaktar* irsaktarAc(const QString& Mod, const QString& CariKod, const QString& FisTuru, double FatFisNo,
                       Turetimhar* Sahip)
{
    // Refused before a form is created, so callers must expect a null result.
    if (CariKod.trimmed().isEmpty()) {
        u4Uyari(QStringLiteral("Müşteri kodu boş"));
        return nullptr;
    }
    auto* f = new Tfirsaktar;
    f->Mod = Mod;
    f->CariKod = CariKod;
    f->FisTuru = FisTuru;
    f->FatFisNo = FatFisNo;
    f->Sahip = Sahip;
    // Runs after the fields above are set, since the query takes its customer and kind from them,
    // and before the form is shown, so it opens with its rows.
    f->Sorguac();
    stokRaporuGoster(*f);
    return f;
}

} // namespace vx
