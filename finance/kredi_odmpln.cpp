/*
 * Computes, edits and stores the repayment plan of one bank loan. Free functions hold the
 * arithmetic, the checks and the database write; the window keeps the rows in the memory dataset
 * dxTmp and converts them to and from KrediTaksit lists with satirlar and satirlariYaz. SorguAc
 * brings KRM and KRH into the edits and the grid, KrediHesap or typing changes the rows, and
 * krediPlaniKaydet writes them back. While Okunuyor is set, the field guards and the change flag
 * Degisti ignore what is written to dxTmp. KrediKodu must be set before mastershow, which reads
 * the loan by it.
 */
#include "finance/kredi_odmpln.h"
#include "finance/listwindow.h"

#include "core/dataset/field.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "core/u4alan.h"
#include "core/u4liste.h"
#include "core/u4numara.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/datagrid.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "framework/reportform.h"
#include "framework/unboundedits.h"
#include "reporting/ultimdbreport.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMap>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace vx {

namespace {

// Name of an extra dxTmp column that marks a row typed by hand with "E". It is not among the
// columns krediPlaniKaydet inserts, so after a save and the reload that follows, such a row is
// locked like a computed one.
const QString kHand = QStringLiteral("XELLE");

// The first entry of the session's currency list counts as the local currency, so that list must
// not be empty here.
QString localCurrency()
{
    return session().DovizKodlari[0];
}

} // namespace

double Kredi_Hesapla(double Tutar, double Faiz, int Vade, double Bsmv, double Kkdf)
{
    const double r = Faiz * (1 + Bsmv + Kkdf) / 100;
    return Tutar * r / (1 - 1 / std::pow(1 + r, Vade));
}

// Works by counting cents: 518.0711 becomes 51807.11, then 51807, then 518.07. The plan and the
// save both round through here, so a computed figure is stored as it was shown.
double krediYuvarla(double v)
{
    // nearbyint follows the default rounding mode: to nearest, halves to even.
    return std::nearbyint(v / 0.01) * 0.01;
}

// Guards the division in Kredi_Hesapla and bounds the loop in krediPlani to 999 rows. The tax
// fractions are not tested, so a loan with both at 0 can still be computed.
bool krediHesaplanabilir(const KrediBilgisi& k)
{
    return k.tutar > 0 && k.vade > 0 && k.faiz > 0 && k.vade <= 999;
}

// Walks the months with the unrounded balance and rounds only the copies put into the rows, so
// cents lost in one row do not carry into the next. With the 1000 loan above, month 1 has interest
// 20, taxes 3 and 1, principal 494.07 and balance 505.93; month 2 brings the balance to 0. New
// rows keep the struct's defaults: REFNO 0, not paid, rate 1.
QList<KrediTaksit> krediPlani(const KrediBilgisi& k, const QList<KrediTaksit>& eski)
{
    QList<KrediTaksit> out;
    if (!krediHesaplanabilir(k)) return out;
    // Keyed by instalment number, so it holds one paid row per number; a later paid row with the
    // same number replaces the earlier one.
    QMap<int, KrediTaksit> odenen;
    for (const KrediTaksit& t : eski)
        if (t.paid()) odenen.insert(t.TAKSITNO, t);
    const int n = int(k.vade);
    const double a = Kredi_Hesapla(k.tutar, k.faiz, n, k.bsmv, k.kkdf);
    double bakiye = k.tutar;
    for (int i = 1; i <= n; ++i) {
        // Interest is due on what is still owed, and both taxes are fractions of that interest.
        // What remains of the fixed instalment pays off principal, which is why the principal part
        // grows from month to month.
        const double faiz = k.faiz * bakiye / 100;
        const double kkdf = k.kkdf * faiz, bsmv = k.bsmv * faiz;
        const double anapara = a - faiz - kkdf - bsmv;
        bakiye -= anapara;
        // The skip comes after the balance has been reduced. Moved above that step, it would leave
        // the principal of a paid month in the balance and raise the interest of the months after
        // it.
        if (odenen.contains(i)) continue;
        KrediTaksit t;
        t.TAKSITNO = i;
        // Each due date from the start date, so a 31st comes back after a shorter month.
        t.VADE = k.bastar.addMonths(i);
        t.TAKSITTUTARI = krediYuvarla(a);
        t.TAKSITANAPARA = krediYuvarla(anapara);
        t.TAKSITFAIZ = krediYuvarla(faiz);
        t.KKDF = krediYuvarla(kkdf);
        t.BSMV = krediYuvarla(bsmv);
        t.ANAPARABAKIYE = krediYuvarla(bakiye);
        t.DOVKOD = k.dovkod;
        out << t;
    }
    // All paid rows are added, including those numbered beyond the new term: with instalment 14
    // paid and the term cut to 12, number 14 still follows number 12. The sort then puts them back
    // among the computed rows.
    for (const KrediTaksit& t : odenen) out << t;
    std::stable_sort(out.begin(), out.end(), [](const KrediTaksit& x, const KrediTaksit& y) { return x.TAKSITNO < y.TAKSITNO; });
    return out;
}

// The first failing check decides the message, and the caller saves only on an empty result. KKDF,
// BSMV and ANAPARABAKIYE may be zero: a loan can be free of tax, and the last instalment leaves no
// balance.
QString krediPlaniKontrol(double tutar, const QList<KrediTaksit>& plan)
{
    if (tutar <= 0) return QStringLiteral("Kredi tutarı giriniz");
    if (plan.isEmpty()) return QStringLiteral("Kredi taksidi giriniz");
    for (const KrediTaksit& t : plan)
        if (t.TAKSITNO == 0 || !t.VADE.isValid() || t.TAKSITTUTARI == 0 || t.TAKSITANAPARA == 0 || t.TAKSITFAIZ == 0
            || t.ODENDI.trimmed().isEmpty())
            return QStringLiteral("Kredi bilgilerini tam giriniz");
    return QString();
}

// Deletes the loan's rows and inserts the whole list again, so instalments removed in the grid
// disappear from KRH without being tracked one by one. Amounts are rounded here as well, since
// rows typed by hand have not passed through krediPlani.
void krediPlaniKaydet(Database& db, const QString& krediKodu, const KrediBilgisi& k, QList<KrediTaksit>& plan)
{
    // A blank currency counts as local. For a local loan the local amount is the instalment itself
    // and the rate is 1; for a foreign one both are taken from the row.
    const bool yerel = k.dovkod.trimmed().isEmpty() || k.dovkod == localCurrency();
    Transaction t(db);
    const Params kod{{QStringLiteral("KREDIKODU"), krediKodu}};
    db.exec(QStringLiteral("DELETE FROM KRH WHERE KREDIKODU=:KREDIKODU"), kod);
    // The numbers wait here until the commit, so a failed save leaves the REFNO values in plan as
    // they were.
    QList<double> numbers;
    for (const KrediTaksit& r : plan) {
        // A row that already has a number keeps it through the delete and insert. Only new rows,
        // which carry 0, draw from the counter.
        const double refno = r.REFNO >= 1 ? r.REFNO
                                          : u4NumaraAlBag(QStringLiteral("KRHREFNO"), QStringLiteral("KRH"),
                                                          QStringLiteral("REFNO"), db);
        numbers << refno;
        db.exec(QStringLiteral("INSERT INTO KRH (REFNO,KREDIKODU,TAKSITNO,VADE,TAKSITTUTARI,TAKSITANAPARA,TAKSITFAIZ,KKDF,"
                               "BSMV,ANAPARABAKIYE,ODENDI,TAKSITTUTARTL,DOVKOD,DOVKUR) VALUES (:REFNO,:KREDIKODU,:TAKSITNO,"
                               ":VADE,:TAKSITTUTARI,:TAKSITANAPARA,:TAKSITFAIZ,:KKDF,:BSMV,:ANAPARABAKIYE,:ODENDI,"
                               ":TAKSITTUTARTL,:DOVKOD,:DOVKUR)"),
                {{QStringLiteral("REFNO"), refno},
                 {QStringLiteral("KREDIKODU"), krediKodu},
                 {QStringLiteral("TAKSITNO"), r.TAKSITNO},
                 {QStringLiteral("VADE"), QDateTime(r.VADE, QTime(0, 0))},
                 {QStringLiteral("TAKSITTUTARI"), krediYuvarla(r.TAKSITTUTARI)},
                 {QStringLiteral("TAKSITANAPARA"), krediYuvarla(r.TAKSITANAPARA)},
                 {QStringLiteral("TAKSITFAIZ"), krediYuvarla(r.TAKSITFAIZ)},
                 {QStringLiteral("KKDF"), krediYuvarla(r.KKDF)},
                 {QStringLiteral("BSMV"), krediYuvarla(r.BSMV)},
                 {QStringLiteral("ANAPARABAKIYE"), krediYuvarla(r.ANAPARABAKIYE)},
                 {QStringLiteral("ODENDI"), r.ODENDI},
                 {QStringLiteral("TAKSITTUTARTL"), yerel ? krediYuvarla(r.TAKSITTUTARI) : krediYuvarla(r.TAKSITTUTARTL)},
                 {QStringLiteral("DOVKOD"), k.dovkod},
                 {QStringLiteral("DOVKUR"), yerel ? 1.0 : krediYuvarla(r.DOVKUR)}});
    }
    // The card takes over the figures the plan was computed from, so SorguAc fills the edits with
    // the same values next time. The term is cut to whole months, as krediPlani does.
    db.exec(QStringLiteral("UPDATE KRM SET KREDITUTARI=:KREDITUTARI, VADEAY=:VADEAY, FAIZ=:FAIZ, BSMV=:BSMV, KKDF=:KKDF, "
                           "MASRAF=0 WHERE KREDIKODU=:KREDIKODU"),
            {{QStringLiteral("KREDITUTARI"), k.tutar},
             {QStringLiteral("VADEAY"), int(k.vade)},
             {QStringLiteral("FAIZ"), k.faiz},
             {QStringLiteral("BSMV"), k.bsmv},
             {QStringLiteral("KKDF"), k.kkdf},
             {QStringLiteral("KREDIKODU"), krediKodu}});
    // The commit comes first: from here on the numbers belong to stored rows and may be handed
    // back to the caller.
    t.commit();
    for (int i = 0; i < plan.size(); ++i) plan[i].REFNO = numbers[i];
}

// --- the form -------------------------------------------------------------------------

TfKredi_OdmPln::TfKredi_OdmPln(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("fKredi_OdmPln"));
    setWindowTitle(QStringLiteral("Geri Ödeme Planı"));
    // The window deletes itself once closed, so a pointer to it must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* bar = new BilgiGirisBar(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    // The into calls store each created button in its member. The handlers capture this, and the
    // buttons are made for this window.
    addBarButtons(bar, this,
                  {ReportButton::own("btnHesapla", QStringLiteral("Kredi Hesapla"), QStyle::SP_BrowserReload,
                                     [this] { KrediHesap(); })
                       .into(&btnHesapla),
                   ReportButton::own("btnYeni", QStringLiteral("Yeni Kayıt"), QStyle::SP_FileIcon,
                                     [this] { YeniKayitClick(false); })
                       .afterSeparator()
                       .into(&btnYeni),
                   ReportButton::own("btnAraya", QStringLiteral("Yeni Kayıt (Araya)"), QStyle::SP_FileLinkIcon,
                                     [this] { YeniKayitClick(true); })
                       .into(&btnAraya),
                   ReportButton::own("btnIptal", QStringLiteral("İptal"), QStyle::SP_TrashIcon, [this] { IptalClick(); })
                       .into(&btnIptal),
                   ReportButton::own("btnOdendi", QStringLiteral("Ödeme Durumu"), QStyle::SP_DialogApplyButton,
                                     [this] { OdendiClick(); })
                       .into(&btnOdendi),
                   ReportButton::own("ToolButton2", QStringLiteral("Kaydet"), QStyle::SP_DialogSaveButton,
                                     [this] { ToolButton2Click(); })
                       .into(&ToolButton2)});
    addBarButtons(bar, this, outputButtons(this));

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    auto* grid = new QGridLayout(panel);
    const auto calc = [panel](const char* name) {
        auto* e = new TaCalcEdit(panel);
        e->setObjectName(QLatin1String(name));
        e->setFixedWidth(130);
        return e;
    };
    const auto result = [panel](const char* name) {
        auto* l = new QLabel(panel);
        l->setObjectName(QLatin1String(name));
        l->setMinimumWidth(120);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setFrameShape(QFrame::StyledPanel);
        return l;
    };
    KrediTutari = calc("KrediTutari");
    VadeSayisi = calc("VadeSayisi");
    FaizOrani = calc("FaizOrani");
    bsmv = calc("bsmv");
    kkdf = calc("kkdf");
    bastar = new TaDateEdit(panel, "bastar");
    bastar->setFixedWidth(130);
    aylilkTaksit = result("aylilkTaksit");
    toplamodeme = result("toplamodeme");
    toplamfaiz = result("toplamfaiz");
    toplamBSMV = result("toplamBSMV");
    toplamkkdf = result("toplamkkdf");
    // Caption and widget pairs give the row order of the two columns. The captions hold Turkish
    // letters in plain char literals, hence the fromUtf8 below.
    const std::pair<const char*, QWidget*> left[] = {{"Kredi Tutarı", KrediTutari}, {"Vade (Ay)", VadeSayisi},
                                                     {"Faiz Oranı (Aylık)", FaizOrani}, {"BSMV", bsmv},
                                                     {"KKDF", kkdf},         {"Başlama Tarihi", bastar}};
    const std::pair<const char*, QWidget*> right[] = {{"Aylık Tutar", aylilkTaksit}, {"Toplam Tutar", toplamodeme},
                                                      {"Toplam Faiz", toplamfaiz},   {"Toplam BSMV", toplamBSMV},
                                                      {"Toplam KKDF", toplamkkdf}};
    int row = 0;
    for (const auto& [caption, w] : left) {
        grid->addWidget(new QLabel(QString::fromUtf8(caption), panel), row, 0);
        grid->addWidget(w, row++, 1);
    }
    row = 0;
    for (const auto& [caption, w] : right) {
        grid->addWidget(new QLabel(QString::fromUtf8(caption), panel), row, 3);
        grid->addWidget(w, row++, 4);
    }
    grid->setColumnMinimumWidth(2, 40);
    grid->setColumnStretch(5, 1);

    cxGrid1 = new DataGrid(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(bar);
    lay->addWidget(panel);
    lay->addWidget(cxGrid1, 1);

}

// dxTmp is a member and is destroyed before the QWidget base deletes its child widgets. The grid
// would then outlive the dataset it shows, so it is detached here.
TfKredi_OdmPln::~TfKredi_OdmPln()
{
    cxGrid1->setDataSet(nullptr);
}

// Prepares the dataset once, applies the list design to the grid and loads the loan. Fields and
// handlers are set up only while dxTmp has no fields, so another call just refreshes the grid
// settings and reads the plan again.
void TfKredi_OdmPln::mastershow()
{
    setListColour(*this);
    Database& db = dbDeri().connection();
    if (dxTmp.fieldCount() == 0) {
        u4AlanlariYapBag(QStringLiteral("KRH"), dxTmp, db);
        dxTmp.addField(kHand, u'C', 1).Visible = false;
        for (const char* f : {"REFNO", "TAKSITNO"}) dxTmp.FieldByName(QLatin1String(f)).DisplayFormat = QStringLiteral("0");
        // A computed or stored row keeps its figures; only its payment mark changes.
        for (int i = 0; i < dxTmp.fieldCount(); ++i) {
            Field& f = dxTmp.field(i);
            if (!f.isData() || f.FieldName == QLatin1String("ODENDI") || f.FieldName == kHand) continue;
            // Abort refuses the change while the user is on a row without the hand mark. Loading
            // passes because Okunuyor is set. ODENDI and the mark itself were skipped above, so
            // any row can be marked paid and a new row can receive its mark.
            f.OnValidate = [this](Field&) {
                if (!Okunuyor && !elle()) Abort();
            };
        }
        dxTmp.AfterPost = [this](DataSet&) {
            if (!Okunuyor) Degisti = true;
        };
        dxTmp.AfterDelete = [this](DataSet&) {
            if (!Okunuyor) Degisti = true;
        };
        dxTmp.Open();
    }
    GridDef shape;
    QString title, columns;
    u4ListeSahaYapBag(&shape, QStringLiteral("L_KRH"), title, columns, db);
    // Without a stored design for L_KRH the grid keeps the shape it has.
    if (!shape.columns.isEmpty()) cxGrid1->setGridDef(shape);
    cxGrid1->setColumnChoices(QStringLiteral("ODENDI"), [](int, const QString&) {
        return QStringList{QStringLiteral("E"), QStringLiteral("H")};
    });
    cxGrid1->setColumnImages(QStringLiteral("ODENDI"), evetHayirResimleri());
    cxGrid1->setDataSet(&dxTmp);
    cxGrid1->setEditable(true);
    SorguAc();
}

// The empty test comes before the field is read, as there is no current row to ask in an empty
// plan.
bool TfKredi_OdmPln::elle() const
{
    return dxTmp.Active() && !dxTmp.IsEmpty() && dxTmp.FieldByName(kHand).asString() == QLatin1String("E");
}

// The values are matched by position, so their order must follow the fields of KrediBilgisi. The
// currency has no edit in this window; it is the one SorguAc read from the card.
KrediBilgisi TfKredi_OdmPln::bilgi() const
{
    return {KrediTutari->value(), VadeSayisi->value(), FaizOrani->value(), bsmv->value(),
            kkdf->value(),        bastar->date(),      KrediDovizKodu};
}

// Reads by row index and leaves the current row where it is. A row still being edited should be
// posted first, as the callers that compute or save do.
QList<KrediTaksit> TfKredi_OdmPln::satirlar() const
{
    QList<KrediTaksit> out;
    const auto v = [this](int r, const char* f) { return dxTmp.rowValue(r, dxTmp.FieldByName(QLatin1String(f))); };
    for (int r = 0; r < dxTmp.RecordCount(); ++r) {
        KrediTaksit t;
        t.REFNO = v(r, "REFNO").toDouble();
        t.TAKSITNO = v(r, "TAKSITNO").toInt();
        t.VADE = v(r, "VADE").toDateTime().date();
        t.TAKSITTUTARI = v(r, "TAKSITTUTARI").toDouble();
        t.TAKSITANAPARA = v(r, "TAKSITANAPARA").toDouble();
        t.TAKSITFAIZ = v(r, "TAKSITFAIZ").toDouble();
        t.KKDF = v(r, "KKDF").toDouble();
        t.BSMV = v(r, "BSMV").toDouble();
        t.ANAPARABAKIYE = v(r, "ANAPARABAKIYE").toDouble();
        t.ODENDI = v(r, "ODENDI").toString();
        t.TAKSITTUTARTL = v(r, "TAKSITTUTARTL").toDouble();
        t.DOVKOD = v(r, "DOVKOD").toString();
        t.DOVKUR = v(r, "DOVKUR").toDouble();
        out << t;
    }
    return out;
}

// Replaces all rows of dxTmp. The old value of Okunuyor is put back at the end instead of false,
// because SorguAc calls this in the middle of its own load and still needs the flag set. The grid
// is held still by DisableControls until the last row is in.
void TfKredi_OdmPln::satirlariYaz(const QList<KrediTaksit>& plan)
{
    const bool okunuyor = Okunuyor;
    Okunuyor = true;
    dxTmp.DisableControls();
    // An open edit belongs to a row about to vanish, so it is dropped, not posted.
    if (dxTmp.State() != DataSetState::Browse) dxTmp.Cancel();
    dxTmp.clearRows();
    for (const KrediTaksit& t : plan) {
        dxTmp.Append();
        const auto set = [this](const char* f, const QVariant& v) { dxTmp.FieldByName(QLatin1String(f)).setValue(v); };
        set("REFNO", t.REFNO);
        set("KREDIKODU", KrediKodu);
        set("TAKSITNO", t.TAKSITNO);
        set("VADE", t.VADE.isValid() ? QVariant(QDateTime(t.VADE, QTime(0, 0))) : QVariant());
        set("TAKSITTUTARI", t.TAKSITTUTARI);
        set("TAKSITANAPARA", t.TAKSITANAPARA);
        set("TAKSITFAIZ", t.TAKSITFAIZ);
        set("KKDF", t.KKDF);
        set("BSMV", t.BSMV);
        set("ANAPARABAKIYE", t.ANAPARABAKIYE);
        set("ODENDI", t.ODENDI);
        set("TAKSITTUTARTL", t.TAKSITTUTARTL);
        set("DOVKOD", t.DOVKOD);
        set("DOVKUR", t.DOVKUR);
        dxTmp.Post();
    }
    dxTmp.First();
    dxTmp.EnableControls();
    Okunuyor = okunuyor;
}

// Loads the card into the edits and the instalments into the grid, and ends with an unchanged
// form. Column indexes follow the order of each SELECT, so a column added in the middle shifts the
// ones after it.
void TfKredi_OdmPln::SorguAc()
{
    Okunuyor = true;
    Database& db = dbDeri().connection();
    Query k(db, QStringLiteral("SELECT VADEAY, BSMV, KKDF, FAIZ, KREDITUTARI, DOVKOD, BASTAR FROM KRM WHERE KREDIKODU=:KREDIKODU"));
    k.bind(QStringLiteral("KREDIKODU"), KrediKodu);
    k.exec();
    if (k.next()) {
        VadeSayisi->setValue(k.value(0).toInt());
        bsmv->setValue(k.value(1).toDouble());
        kkdf->setValue(k.value(2).toDouble());
        FaizOrani->setValue(k.value(3).toDouble());
        KrediTutari->setValue(k.value(4).toDouble());
        KrediDovizKodu = k.value(5).toString();
        bastar->setDate(k.value(6).toDateTime().date());
    }
    QList<KrediTaksit> plan;
    Query h(db, QStringLiteral("SELECT REFNO, TAKSITNO, VADE, TAKSITTUTARI, TAKSITANAPARA, TAKSITFAIZ, KKDF, BSMV, "
                               "ANAPARABAKIYE, ODENDI, TAKSITTUTARTL, DOVKOD, DOVKUR FROM KRH WHERE KREDIKODU=:KREDIKODU "
                               "ORDER BY TAKSITNO, REFNO"));
    h.bind(QStringLiteral("KREDIKODU"), KrediKodu);
    h.exec();
    while (h.next()) {
        KrediTaksit t;
        t.REFNO = h.value(0).toDouble();
        t.TAKSITNO = h.value(1).toInt();
        t.VADE = h.value(2).toDateTime().date();
        t.TAKSITTUTARI = h.value(3).toDouble();
        t.TAKSITANAPARA = h.value(4).toDouble();
        t.TAKSITFAIZ = h.value(5).toDouble();
        t.KKDF = h.value(6).toDouble();
        t.BSMV = h.value(7).toDouble();
        t.ANAPARABAKIYE = h.value(8).toDouble();
        t.ODENDI = h.value(9).toString();
        t.TAKSITTUTARTL = h.value(10).toDouble();
        t.DOVKOD = h.value(11).toString();
        t.DOVKUR = h.value(12).toDouble();
        plan << t;
    }
    satirlariYaz(plan);
    KrediHesap2();
    Okunuyor = false;
    Degisti = false;
}

// Shows the sums of the rows on the right. The monthly figure is the amount of the last row in the
// grid, so after hand changes it need not match the others; an empty plan shows zeros. With 2
// decimals the pattern becomes ",0.00", with none ",0".
void TfKredi_OdmPln::KrediHesap2()
{
    double son = 0, toplam = 0, faiz = 0, vergi1 = 0, vergi2 = 0;
    for (const KrediTaksit& t : satirlar()) {
        son = t.TAKSITTUTARI;
        toplam += t.TAKSITTUTARI;
        faiz += t.TAKSITFAIZ;
        vergi1 += t.BSMV;
        vergi2 += t.KKDF;
    }
    const int d = session().TutarOndalik;
    const QString pattern = d > 0 ? QStringLiteral(",0.") + QString(d, u'0') : QStringLiteral(",0");
    aylilkTaksit->setText(formatNumber(son, pattern));
    toplamodeme->setText(formatNumber(toplam, pattern));
    toplamfaiz->setText(formatNumber(faiz, pattern));
    toplamBSMV->setText(formatNumber(vergi1, pattern));
    toplamkkdf->setText(formatNumber(vergi2, pattern));
    u4AlanFormatla(dxTmp);
}

void TfKredi_OdmPln::KrediHesap()
{
    const KrediBilgisi k = bilgi();
    if (!krediHesaplanabilir(k)) {
        u4Uyari(QStringLiteral("Kredi bilgilerini giriniz"));
        return;
    }
    // Posted before the rows are read, so that a payment mark still being edited is seen as paid
    // and its row survives.
    if (dxTmp.State() != DataSetState::Browse) dxTmp.Post();
    const QList<KrediTaksit> eski = satirlar();
    if (std::any_of(eski.begin(), eski.end(), [](const KrediTaksit& t) { return t.paid(); })
        && u4Mesaj(QStringLiteral("Ödeme yapılan taksit var. Devam edecek misiniz?"), QString(), 1) != mrYes)
        return;
    // Unpaid rows, hand-typed ones included, give way to computed ones. With instalments 1 to 3 of
    // 12 paid, those stay as they are and 4 to 12 are computed new.
    satirlariYaz(krediPlani(k, eski));
    KrediHesap2();
    // Set by hand, because satirlariYaz posts its rows under Okunuyor and AfterPost then leaves
    // the flag alone.
    Degisti = true;
}

void TfKredi_OdmPln::YeniKayitClick(bool araya)
{
    if (dxTmp.State() != DataSetState::Browse) dxTmp.Post();
    // Insert puts the row at the current position. In an empty plan there is no position, so both
    // buttons append.
    if (araya && !dxTmp.IsEmpty()) dxTmp.Insert();
    else dxTmp.Append();
    // The mark must be the first value set: until it is there, the guard from mastershow aborts
    // each of the assignments below.
    dxTmp.FieldByName(kHand).setValue(QStringLiteral("E"));
    dxTmp.FieldByName(QStringLiteral("REFNO")).setValue(0);
    dxTmp.FieldByName(QStringLiteral("KREDIKODU")).setValue(KrediKodu);
    dxTmp.FieldByName(QStringLiteral("ODENDI")).setValue(QStringLiteral("H"));
    dxTmp.FieldByName(QStringLiteral("DOVKOD")).setValue(KrediDovizKodu);
    dxTmp.FieldByName(QStringLiteral("DOVKUR")).setValue(1);
    // The row is posted with its number, date and amounts still to be typed. krediPlaniKontrol
    // refuses the save until they are filled in.
    dxTmp.Post();
    cxGrid1->setFocus();
}

void TfKredi_OdmPln::IptalClick()
{
    if (!dxTmp.Active() || dxTmp.IsEmpty()) return;
    if (u4Mesaj(QStringLiteral("Kayıt silinecek?"), QStringLiteral("Dikkat"), 1) != mrYes) return;
    // A row that was never posted is not in the dataset yet, so cancelling the insert is enough to
    // remove it.
    if (dxTmp.State() == DataSetState::Insert) dxTmp.Cancel();
    else dxTmp.Delete();
    KrediHesap2();
}

// Switches between "E" and "H"; any value other than "E", a blank too, becomes "E". This works on
// computed rows because ODENDI has no guard.
void TfKredi_OdmPln::OdendiClick()
{
    if (!dxTmp.Active() || dxTmp.IsEmpty()) return;
    if (dxTmp.State() == DataSetState::Browse) dxTmp.Edit();
    Field& f = dxTmp.FieldByName(QStringLiteral("ODENDI"));
    f.setValue(f.asString() == QLatin1String("E") ? QStringLiteral("H") : QStringLiteral("E"));
    dxTmp.Post();
}

// Posts the open row, checks, writes, then reads everything back, which also clears Degisti. A
// refused plan stays in the grid for correction.
void TfKredi_OdmPln::ToolButton2Click()
{
    if (dxTmp.State() != DataSetState::Browse) dxTmp.Post();
    QList<KrediTaksit> plan = satirlar();
    const QString red = krediPlaniKontrol(KrediTutari->value(), plan);
    if (!red.isEmpty()) {
        u4Uyari(red);
        return;
    }
    krediPlaniKaydet(dbDeri().connection(), KrediKodu, bilgi(), plan);
    // The plan as stored: its numbers and its local amounts.
    const int row = dxTmp.RecNo();
    // The reload ends on the first row, so the position taken before it is restored, provided that
    // row still exists.
    SorguAc();
    if (row > 0 && row <= dxTmp.RecordCount()) dxTmp.setRecNo(row);
    u4Mesaj(QStringLiteral("Kayıt tamamlanmıştır"), QString(), 2);
}

void TfKredi_OdmPln::RaporClick()
{
    cxGridYazdir(cxGrid1, windowTitle(), QString());
}

void TfKredi_OdmPln::ExcelClick()
{
    exportGridWithRight(cxGrid1);
}

void TfKredi_OdmPln::ListeDizayniClick()
{
    // Must name the same list as mastershow, otherwise the design edited here is not the one the
    // grid is given.
    designListWithRight(this, windowTitle(), QStringLiteral("L_KRH"));
}

// A close is refused during loading. Otherwise the open row is posted, and the user is asked only
// if something has changed. m_closing lets a further close event through without asking again.
void TfKredi_OdmPln::closeEvent(QCloseEvent* e)
{
    if (m_closing || Okunuyor) {
        if (Okunuyor) e->ignore();
        return;
    }
    bool kapat = true;
    runGuarded([&] {
        // Posting comes before the test of Degisti, since it is AfterPost that sets the flag for a
        // row still being typed.
        if (dxTmp.State() != DataSetState::Browse) dxTmp.Post();
        if (Degisti) kapat = u4Mesaj(QStringLiteral("Kaydetmeden çıkmak istiyormusunuz"), QStringLiteral("Dikkat"), 1) == mrYes;
    });
    if (!kapat) {
        e->ignore();
        return;
    }
    m_closing = true;
    e->accept();
}

// Escape goes through close, so the question about unsaved changes is asked there too. Insert adds
// a row at the current position and Ctrl+Delete removes the current one; other keys go to the base
// class.
void TfKredi_OdmPln::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    if (e->key() == Qt::Key_Insert) {
        guarded([this] { YeniKayitClick(true); })();
        return;
    }
    if (e->key() == Qt::Key_Delete && (e->modifiers() & Qt::ControlModifier)) {
        guarded(this, &TfKredi_OdmPln::IptalClick)();
        return;
    }
    QWidget::keyPressEvent(e);
}

TfKredi_OdmPln* Kredi_OdmPlnAc(const QString& KrediKodu)
{
    auto* f = new TfKredi_OdmPln;
    // Set before mastershow, which already queries the loan by this code.
    f->KrediKodu = KrediKodu;
    f->mastershow();
    showListWindow(f, QSize(1000, 600));
    return f;
}

} // namespace vx
