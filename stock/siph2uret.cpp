/*
 * Tracks customer-order lines against production and delivery, and in picker mode hands one of
 * them to the form that opened the window. siph2uretAc builds the dialog and calls FormShow, which
 * lays out the grids and runs SiparisListele; that fills liste through siparisUretimListesiDoldur.
 * Outside a fill, moving the cursor in liste refreshes depolar with the depot balances of that
 * line. SiparisSec keeps the choice in the row's SECILDI cell, where AktarClick looks for it, so
 * refilling the list drops the choice.
 */
#include "stock/siph2uret.h"

#include "core/db/database.h"
#include "core/db/dialect.h"
#include "core/db/query.h"
#include "core/dmderi.h"
#include "framework/formregistry.h"
#include "core/u4liste.h"
#include "core/ui/dialoghost.h"
#include "framework/datagrid.h"
#include "framework/formseams.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "framework/reportform.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QSplitter>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace vx {

Tfsiph2uret* fsiph2uret = nullptr;

namespace {

// Dates up to and including this day count as not set; 1899-12-31 is the first one tarihSonra lets
// through.
const QDate kSifirTarih(1899, 12, 30);

QVariant tarihSonra(const QVariant& v)
{
    // SQLite hands computed dates back as text.
    const QDateTime t = v.typeId() == QMetaType::QString ? parseDateText(v.toString()) : v.toDateTime();
    return !v.isNull() && t.isValid() && t.date() > kSifirTarih ? QVariant(t) : QVariant();
}

// Signed quantity of a group: "G" rows add, "C" rows subtract, other rows count 0. A G row of 10 ×
// 2 and a C row of 5 × 1 give 15. The caller has to bind :G and :C, and the alias goes into the
// SQL text as it is.
QString bakiyeIfadesi(const char* alias)
{
    return QStringLiteral("sum(case when %1.GC=:G then %1.MIKTAR*%1.BCARPAN when %1.GC=:C then -%1.MIKTAR*%1.BCARPAN"
                          " else 0 end)")
        .arg(QLatin1String(alias));
}

} // namespace

void siparisUretimListesiKur(DataSet& d)
{
    // Both the form's constructor and siparisUretimListesiDoldur call this, so a second call must
    // not add the fields again.
    if (d.fieldCount() > 0) return;
    // The order matters: siparisUretimListesiDoldur appends its rows by position, so a field moved
    // or inserted here needs the same change there.
    const struct {
        const char* ad;
        QChar tip;
        int boy;
    } alanlar[] = {{"SECILDI", u'V', 1},   {"SIPHNO", u'F', 0},      {"KODU", u'V', 20},        {"FIRMA", u'V', 50},
                   {"STOKKOD", u'V', 30},  {"CINSI", u'V', 50},      {"RENKKOD", u'V', 15},     {"RENKADI", u'V', 50},
                   {"MIKTAR", u'F', 0},    {"URETMIK", u'F', 0},     {"TESLIMMIK", u'F', 0},    {"KALAN", u'F', 0},
                   {"KAPALI", u'V', 1},    {"UREBITTAR", u'D', 0},   {"TARIH", u'D', 0},        {"UREFNO", u'F', 0},
                   {"SIPMACIKLAMA", u'V', 100}, {"SIPMEVRAKNO", u'V', 15}};
    for (const auto& a : alanlar) d.addField(QLatin1String(a.ad), a.tip, a.boy);
    for (const char* a : {"SIPHNO", "UREFNO"}) d.FieldByName(QLatin1String(a)).DisplayFormat = QStringLiteral("0");
}

// Replaces the rows of d. The produced quantity adds up only the depots with a positive balance:
// depots at 8 and -3 give 8, not 5, so goods moved out of one depot do not lower what another one
// holds.
void siparisUretimListesiDoldur(Database& db, DataSet& d, bool kapalilarDahil)
{
    siparisUretimListesiKur(d);
    if (!d.Active()) d.Open();
    // The work orders, the deliveries and the produced quantities are each read grouped
    // once for every line, not looked up line by line.
    QString sql = QStringLiteral(
        "select H.SIPHNO, H.KODU, K.FIRMA, H.STOKKOD, S.CINSI, H.MIKTAR, H.KAPALI, H.TARIH, M.ACIKLAMA, M.EVRAKNO,"
        " E.UREFNO, E.UREBITTAR, T.TESLIMMIK, U.URETMIK"
        " from SIPH H left join KART K on K.KODU=H.KODU left join STOK S on S.STOKKOD=H.STOKKOD"
        " left join SIPM M on M.SIPNO=H.SIPNO"
        " left join (select SIPHNO, min(UREFNO) as UREFNO,"
        " min(case when BITTARIH>:SIFIR then TARIH end) as UREBITTAR from EMIR group by SIPHNO) E on E.SIPHNO=H.SIPHNO"
        " left join (select X.SIPHNO, X.STOKKOD, sum(X.MIKTAR*X.BCARPAN) as TESLIMMIK from STOKHAR X"
        " where X.FISTURU=:SATIS and X.SIPHNO in (select SIPHNO from SIPH where FISTURU=:AL)"
        " group by X.SIPHNO, X.STOKKOD) T on T.SIPHNO=H.SIPHNO and T.STOKKOD=H.STOKKOD"
        " left join (select Y.SIPHNO, Y.STOKKOD, sum(case when Y.B>0 then Y.B else 0 end) as URETMIK from"
        " (select D.SIPHNO, D.STOKKOD, D.DEPOKOD, %1 as B from STOKHAR D"
        " where D.SIPHNO in (select SIPHNO from SIPH where FISTURU=:AL) group by D.SIPHNO, D.STOKKOD, D.DEPOKOD) Y"
        " group by Y.SIPHNO, Y.STOKKOD) U on U.SIPHNO=H.SIPHNO and U.STOKKOD=H.STOKKOD"
        " where H.FISTURU=:AL")
                      .arg(bakiyeIfadesi("D"));
    // Values are bound by name, so :AL is given once though the SQL uses it three times. SIFIR is
    // the limit above which a work order's BITTARIH counts as filled in; an empty BITTARIH fails
    // the comparison and adds no date to the minimum.
    Params p{{QStringLiteral("SIFIR"), QDateTime(QDate(1900, 1, 1), QTime(0, 0))},
             {QStringLiteral("SATIS"), QStringLiteral("Satış")},
             {QStringLiteral("AL"), QStringLiteral("Alınan")},
             {QStringLiteral("G"), QStringLiteral("G")},
             {QStringLiteral("C"), QStringLiteral("C")}};
    // An empty KAPALI is read as "H", so the line counts as open; a bare comparison with NULL
    // would drop it. :H and :E occur only in this clause and are therefore bound only here.
    if (!kapalilarDahil) {
        sql += QStringLiteral(" and coalesce(H.KAPALI,:H)<>:E");
        p.emplace_back(QStringLiteral("H"), QStringLiteral("H"));
        p.emplace_back(QStringLiteral("E"), QStringLiteral("E"));
    }
    sql += QStringLiteral(" order by H.SIPHNO");
    Query q(db, sql);
    q.bind(p);
    q.exec();
    // The old rows go only after the query has run, so a query that throws leaves the previous
    // list in place.
    d.DisableControls();
    d.clearRows();
    while (q.next()) {
        const double miktar = q.value(5).toDouble(), teslim = q.value(12).toDouble();
        d.appendRow({QStringLiteral("H"), q.value(0), q.value(1), q.value(2), q.value(3), q.value(4), QVariant(), QVariant(),
                     miktar, q.value(13).toDouble(), teslim, miktar - teslim, q.value(6), tarihSonra(q.value(11)),
                     tarihSonra(q.value(7)), q.value(10), q.value(8), q.value(9)});
    }
    d.EnableControls();
    d.First();
}

// Unlike the list's URETMIK, negative depots are returned too: balances of 8 and -3 come back as
// two rows.
QList<DepoUretimi> siparisDepoDagilimi(Database& db, double SIPHNO, const QString& STOKKOD)
{
    Query q(db, QStringLiteral("select D.DEPOKOD, P.DEPOADI, %1 from STOKHAR D left join DEPO P on P.DEPOKOD=D.DEPOKOD"
                               " where D.SIPHNO=:SIPHNO and D.STOKKOD=:STOKKOD group by D.DEPOKOD, P.DEPOADI"
                               " order by D.DEPOKOD")
                    .arg(bakiyeIfadesi("D")));
    q.bind({{QStringLiteral("G"), QStringLiteral("G")},
            {QStringLiteral("C"), QStringLiteral("C")},
            {QStringLiteral("SIPHNO"), SIPHNO},
            {QStringLiteral("STOKKOD"), STOKKOD}});
    q.exec();
    QList<DepoUretimi> out;
    while (q.next()) {
        const double b = q.value(2).toDouble();
        // Adding and subtracting fractions can leave a tiny remainder, as 0.1 + 0.2 - 0.3 does in
        // doubles, so the zero test needs a tolerance.
        if (std::abs(b) < 1e-9) continue;
        out.push_back({q.value(0).toString(), q.value(1).toString(), b});
    }
    return out;
}

Tfsiph2uret::Tfsiph2uret(bool secimModu, QWidget* sahip, QWidget* parent)
    : ReportDialog("fsiph2uret", QStringLiteral("Sipariş/Üretim Takibi"), Shape::Flush, parent), m_secim(secimModu),
      m_sahip(sahip)
{
    setToolBar({ReportButton::own("tbListe", QStringLiteral(" Sipariş Liste "), QStyle::SP_FileIcon,
                                  [this] { SiparisListeClick(); })
                    .into(&tbListe),
                ReportButton::own("tbAktar", QStringLiteral("Aktar"), QStyle::SP_ArrowRight, [this] { AktarClick(); })
                    .into(&tbAktar),
                ReportButton::own("tbKapali", QStringLiteral("Kapalı Sip.Liste"), QStyle::SP_FileDialogDetailedView,
                                  [this] { KapaliClick(); })
                    .into(&tbKapali),
                ReportButton::cikis("tbCikis").afterSeparator().runs([this] { reject(); }).into(&tbCikis)});

    cxGrid1 = new DataGrid(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid2 = new DataGrid(this);
    cxGrid2->setObjectName(QStringLiteral("cxGrid2"));
    auto* bolme = new QSplitter(Qt::Vertical, this);
    bolme->addWidget(cxGrid1);
    bolme->addWidget(cxGrid2);
    bolme->setStretchFactor(0, 3);
    bolme->setStretchFactor(1, 1);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->showMessage(QStringLiteral("Üretim sipariş takibi sipariş kalem bazında yapılmaktadır"));
    body()->addWidget(bolme, 1);
    body()->addWidget(StatusBar1);

    ppMenu = new QMenu(this);
    ppMenu->setObjectName(QStringLiteral("ppMenu"));
    Sec1 = ppMenu->addAction(QStringLiteral("Seç"));
    Sec1->setObjectName(QStringLiteral("Sec1"));
    SiparisFisi1 = ppMenu->addAction(QStringLiteral("Sipariş Fişi"));
    SiparisFisi1->setObjectName(QStringLiteral("SiparisFisi1"));
    cxGrid1->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area this signal gives the point in viewport coordinates, so the viewport has
    // to map it to the screen.
    connect(cxGrid1->view(), &QWidget::customContextMenuRequested, this,
            guarded([this](const QPoint& p) { ppMenu->popup(cxGrid1->view()->viewport()->mapToGlobal(p)); }));
    connect(Sec1, &QAction::triggered, this, guarded([this] { SiparisSec(); }));
    connect(SiparisFisi1, &QAction::triggered, this, guarded([this] { SiparisFisiClick(); }));
    connect(cxGrid1, &DataGrid::activated, this, guarded([this] { SiparisSec(); }));

    siparisUretimListesiKur(liste);
    for (const char* a : {"DEPOKOD", "DEPOADI"}) depolar.addField(QLatin1String(a), u'V', 50);
    depolar.addField(QStringLiteral("URETMIK"), u'F');
    depolar.FieldByName(QStringLiteral("DEPOKOD")).DisplayLabel = QStringLiteral("Depo Kod");
    depolar.FieldByName(QStringLiteral("DEPOADI")).DisplayLabel = QStringLiteral("Depo Adı");
    depolar.FieldByName(QStringLiteral("URETMIK")).DisplayLabel = QStringLiteral("Üret.Mik");
    depolar.Open();
    // A fill moves the cursor as well; the flag keeps those moves from querying the depots while
    // the list is half built.
    liste.AfterScroll = [this](DataSet&) {
        if (!m_dolduruluyor) depoDagilimiGoster();
    };
    cxGrid1->setRowColorHook([](const RowValues& r) -> std::optional<RowColors> {
        if (r.value(QStringLiteral("SECILDI")).toString() == QLatin1String("E")) return RowColors{QColor(), Qt::red};
        return std::nullopt;
    });
    resize(1100, 620);
}

Tfsiph2uret::~Tfsiph2uret()
{
    // liste and depolar are members and are destroyed before the QWidget base deletes its child
    // grids, so the grids must let go of them first.
    cxGrid1->setDataSet(nullptr);
    cxGrid2->setDataSet(nullptr);
}

void Tfsiph2uret::FormShow()
{
    m_kapalilar = false;
    tbAktar->setVisible(m_secim);
    tbKapali->setVisible(m_secim);
    setListColour(*this);
    GridDef sekil;
    QString baslik, saha;
    u4ListeSahaYap(&sekil, QString::fromLatin1(kSiparisUretimListe), baslik, saha);
    // siparisUretimListesiDoldur leaves both colour fields empty, so their columns are taken out
    // of the layout before the grid gets it.
    sekil.columns.erase(std::remove_if(sekil.columns.begin(), sekil.columns.end(),
                                       [](const GridColumnDef& c) {
                                           return c.fieldName.compare(QLatin1String("RENKKOD"), Qt::CaseInsensitive) == 0
                                                  || c.fieldName.compare(QLatin1String("RENKADI"), Qt::CaseInsensitive) == 0;
                                       }),
                        sekil.columns.end());
    cxGrid1->setGridDef(sekil);
    cxGrid1->setEditable(false);
    cxGrid2->setEditable(false);
    cxGrid2->setDataSet(&depolar);
    SiparisListele();
}

void Tfsiph2uret::SiparisListele()
{
    // Set before the fill and cleared on both ways out. If it stayed set after an exception, the
    // depot grid would no longer follow the cursor; the catch block also gives that grid its data
    // back before passing the error on.
    m_dolduruluyor = true;
    cxGrid2->setDataSet(nullptr);
    try {
        siparisUretimListesiDoldur(dbDeri().connection(), liste, m_kapalilar);
    } catch (...) {
        m_dolduruluyor = false;
        cxGrid2->setDataSet(&depolar);
        throw;
    }
    m_dolduruluyor = false;
    // The list is attached after the first fill and stays attached for later ones.
    if (!cxGrid1->dataSet()) cxGrid1->setDataSet(&liste);
    cxGrid2->setDataSet(&depolar);
    liste.First();
    // Called directly so that an empty list also clears the depots shown for the earlier rows.
    depoDagilimiGoster();
}

void Tfsiph2uret::depoDagilimiGoster()
{
    depolar.DisableControls();
    depolar.clearRows();
    if (liste.Active() && !liste.IsEmpty())
        for (const DepoUretimi& d :
             siparisDepoDagilimi(dbDeri().connection(), liste.FieldByName(QStringLiteral("SIPHNO")).asFloat(),
                                 liste.FieldByName(QStringLiteral("STOKKOD")).asString()))
            depolar.appendRow({d.DEPOKOD, d.DEPOADI, d.URETMIK});
    depolar.EnableControls();
    depolar.First();
}

// Toggles the mark on the current row and keeps at most one row marked, which AktarClick relies
// on. Does nothing when the window was opened only for viewing.
void Tfsiph2uret::SiparisSec()
{
    if (!m_secim || !liste.Active() || liste.IsEmpty()) return;
    const Field& sec = liste.FieldByName(QStringLiteral("SECILDI"));
    // RecNo counts from 1, rowValue from 0.
    const int cur = liste.RecNo() - 1;
    int isaretli = 0;
    bool buSatir = false;
    for (int r = 0; r < liste.RecordCount(); ++r)
        if (liste.rowValue(r, sec).toString() == QLatin1String("E")) {
            ++isaretli;
            buSatir = buSatir || r == cur;
        }
    // Goes on only if nothing is marked or the one marked row is the current one. With row 2
    // marked and the cursor on row 5, isaretli is 1 and buSatir false, so nothing changes until
    // row 2 is unmarked.
    if (!(isaretli == 0 || (isaretli == 1 && buSatir))) return;
    // A line with nothing left to deliver, or delivered in excess, cannot be picked.
    if (!(liste.FieldByName(QStringLiteral("KALAN")).asFloat() > 0)) return;
    const QString yeni = sec.asString() == QLatin1String("E") ? QStringLiteral("H") : QStringLiteral("E");
    // refreshCurrentRow is given a whole row, so the other cells are copied over unchanged.
    DataRow satir(liste.fieldCount());
    for (int i = 0; i < liste.fieldCount(); ++i) satir[i] = liste.field(i).value();
    satir[sec.index()] = yeni;
    liste.refreshCurrentRow(satir);
}

void Tfsiph2uret::KapaliClick()
{
    m_kapalilar = !m_kapalilar;
    // The caption names the list the next click brings, not the one on show.
    tbKapali->setText(m_kapalilar ? QStringLiteral("Açık Sip.Liste  ") : QStringLiteral("Kapalı Sip.Liste"));
    SiparisListele();
}

void Tfsiph2uret::SiparisListeClick()
{
    formSeams().DBGridYazdir(cxGrid1, windowTitle(), QString());
}

void Tfsiph2uret::SiparisFisiClick()
{
    if (!liste.Active() || liste.IsEmpty()) return;
    // The list carries the line's key SIPHNO, while the order form is opened by the order number
    // SIPNO, so that is looked up first.
    const QVariant sipno = dbDeri().connection().scalar(QStringLiteral("select SIPNO from SIPH where SIPHNO=:S"),
                                                        {{QStringLiteral("S"), liste.FieldByName(QStringLiteral("SIPHNO")).asFloat()}});
    if (sipno.isNull()) return;
    openDeclaredForm(QStringLiteral("Tfsiparis"), {.owner = this, .tur = QStringLiteral("Alınan"), .no = sipno.toDouble()});
}

void Tfsiph2uret::AktarClick()
{
    if (!m_secim) return;
    // The owner may be null or a form that does not take order lines; the cast then gives null and
    // the window closes without a transfer.
    auto* alici = dynamic_cast<SiparisSatiriAlici*>(m_sahip);
    if (alici && liste.Active()) {
        const Field& sec = liste.FieldByName(QStringLiteral("SECILDI"));
        for (int r = 0; r < liste.RecordCount(); ++r) {
            if (liste.rowValue(r, sec).toString() != QLatin1String("E")) continue;
            const double siphno = liste.rowValue(r, liste.FieldByName(QStringLiteral("SIPHNO"))).toDouble();
            const double kalan = liste.rowValue(r, liste.FieldByName(QStringLiteral("KALAN"))).toDouble();
            // The unit is not in the list, so the line is read again by its key. The quantity
            // passed on is KALAN as of the last fill; it is not worked out anew.
            Query q(dbDeri().connection(), QStringLiteral("select SIPHNO, STOKKOD, BIRIM, KODU from SIPH where SIPHNO=:S"));
            q.bind(QStringLiteral("S"), siphno);
            q.exec();
            if (q.next())
                alici->siparisSatiriAktar(q.value(0).toDouble(), q.value(1).toString(), q.value(2).toString(),
                                          q.value(3).toString(), kalan);
            break;
        }
    }
    // Also reached when no row is marked, so an accepted dialog does not prove that a line was
    // handed over.
    accept();
}

int siph2uretAc(bool SecimModu, double, QWidget* Sahip)
{
    Tfsiph2uret f(SecimModu, Sahip);
    f.FormShow();
    // Clears the global pointer even if the modal call throws. Being declared after f, it is
    // destroyed before f, so the pointer does not outlive the window.
    struct Birak {
        ~Birak() { fsiph2uret = nullptr; }
    } birak;
    fsiph2uret = &f;
    return dialogHost().modal(QStringLiteral("Tfsiph2uret"), [&f] { return f.exec(); });
}

} // namespace vx
