/*
 * Shows open quotations as a board of group and state columns and lets the user open, regroup,
 * rearrange and print them. The settings from teklifAyari configure the shared board base, whose
 * overridden hooks here supply a column's grid, its query and the extra fields written on a move.
 * The column shown is resolved against the dictionary before the base is constructed, and grids,
 * queries and sort list then use that one name. Opening a quotation passes the board along, and
 * the refresh methods take record numbers back. The stage dialog sets a group's preparers and
 * calls the board for the printed list.
 */
#include "quotations/tekliftakip2.h"

#include "core/raporyazdir.h"
#include "core/dataset/datasource.h"
#include "core/dict/tabledef.h"
#include "core/dmderi.h"
#include "core/params.h"
#include "core/session.h"
#include "core/u4alan.h"
#include "core/u4genel.h"
#include "core/u4yetki.h"
#include "framework/dblookupedit.h"
#include "framework/formopen.h"
#include "framework/formregistry.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

#include <cmath>

namespace vx {

namespace {

const QString kTeklif = QStringLiteral("TEKLIF");
const QString kFisNo = QStringLiteral("FISNO");
const QString kFirma = QStringLiteral("FIRMA");
const QString kKodu = QStringLiteral("KODU");

// Fifteen significant digits keep a whole number out of exponent form: 1234567 stays "1234567",
// where the default six digits would put "1.23457e+06" into the filter.
QString sayiMetni(double n)
{
    return QString::number(n, 'g', 15);
}

} // namespace

QString teklifKolonAdi(Database& db, const QString& parametre)
{
    const QString ad = parametre.trimmed();
    if (ad.compare(kFirma, Qt::CaseInsensitive) == 0) return kFirma;
    // The parameter reaches the statements only as a column the dictionary knows.
    const TableDef teklif = readTableDef(db, kTeklif);
    // Upper case matters because later comparisons with kFisNo and kFirma are case-sensitive: a
    // dictionary name "fisno" would otherwise miss the extra account column in kolonTanimi. Blank
    // text skips the lookup and falls through to KODU.
    if (const FieldDef* f = ad.isEmpty() ? nullptr : teklif.field(ad)) return f->name.toUpper();
    return kKodu;
}

// Static because the constructor calls it for the base class argument, when no board object exists
// yet.
PanoAyari TfTeklifTakip2::teklifAyari(const QString& kolon)
{
    PanoAyari a;
    a.tablo = kTeklif;
    a.durumIndeksi = QStringLiteral("IX_TEKLIF_ISLAH");
    a.anahtar = kFisNo;
    a.asamaTablo = QStringLiteral("TEKSTEP2");
    a.ekranTablo = QStringLiteral("TEKSTEPEKR2");
    a.detayTablo = QStringLiteral("TEKSTEPH2");
    a.parametreOnEki = QStringLiteral("TEK2");
    a.secimDosyasi = QStringLiteral("DefEkrTekTakip2.txt");
    a.ekipNoMetin = false;
    a.gosterilenAlan = kKodu; // the search asks for an account code
    a.ekipAlanlari = true;
    // The order counts: the constructor reads the second pair back as the shown column, so a pair
    // inserted before it would change what the group columns display.
    a.siralama = {{QStringLiteral("Teklif No"), kFisNo},
                  {QStringLiteral("C.H.Kodu"), kolon},
                  {QStringLiteral("Tarih"), QStringLiteral("TARIH")},
                  {QStringLiteral("Geçerlilik Tarihi"), QStringLiteral("GECERTAR")},
                  {QStringLiteral("İş Sıra No"), QStringLiteral("ISSIRANO")}};
    a.aramaBaslik = QStringLiteral("Teklif Arama");
    a.aramaSoru = QStringLiteral("Aranacak cari kodu giriniz");
    return a;
}

TfTeklifTakip2::TfTeklifTakip2(QWidget* parent)
    : TakipPanosu(parent, teklifAyari(teklifKolonAdi(dbDeri().connection(), u4ParamOku(QStringLiteral("TEK2EKIPCOLNAME")))))
{
    setObjectName(QStringLiteral("TfTeklifTakip2"));
    setWindowTitle(QStringLiteral("Teklif Takip Ekranı"));
    EkipColName = ayar().siralama.at(1).second;

    tbDefEkr = ToolBar2->addTextButton("tbDefEkr", QStringLiteral("İş Planı"), QSize(70, 40));
    tbDefEkr->setToolTip(QStringLiteral("Standart Ekran"));
    connect(tbDefEkr, &QToolButton::clicked, this, guarded(this, &TfTeklifTakip2::tbDefEkrClick));
    // First on the bar.
    const QList<QAction*> eylemler = ToolBar2->actions();
    for (QAction* a : eylemler)
        if (ToolBar2->widgetForAction(a) == tbDefEkr && !eylemler.isEmpty()) {
            ToolBar2->removeAction(a);
            ToolBar2->insertAction(eylemler.front(), a);
        }
    tbEkipList->setText(QStringLiteral("Teklif Grupları"));
    tbEkipList->setToolTip(QStringLiteral("Ekip Listesi"));
    // The names the quotation board gives its move and delete buttons.
    ToolButton7->setObjectName(QStringLiteral("ToolButton5")); // "Ekr.İptal"
    // Only the Qt object name changes. The member ToolButton6 still points to the same button, so
    // a search for the object "ToolButton7" finds this one and not the member of that name.
    ToolButton6->setObjectName(QStringLiteral("ToolButton7")); // "Yukarı"
    ToolButton5->setObjectName(QStringLiteral("ToolButton8")); // "Aşağı"

    IsDokumu1 = AsamaSec1;
    IsDokumu1->setObjectName(QStringLiteral("IsDokumu1"));
    IsDokumu1->setText(QStringLiteral("İş Dökümü"));
    StdEkran1->setVisible(true);
    StandartEkran1 = new QAction(QStringLiteral("Standart Ekran"), EkipMenu);
    StandartEkran1->setObjectName(QStringLiteral("StandartEkran1"));
    EkipMenu->insertAction(AracCubugu1, StandartEkran1);
    connect(StandartEkran1, &QAction::triggered, this, guarded(this, &TfTeklifTakip2::StandartEkranYap));
}

// --- Columns ---------------------------------------------------------------------------

GridDef TfTeklifTakip2::kolonTanimi() const
{
    GridDef d;
    auto kolon = [&d](const QString& alan) {
        GridColumnDef c;
        c.caption = QStringLiteral("1"); // equal shares of the width
        c.fieldName = alan;
        d.columns << c;
    };
    kolon(EkipColName);
    if (EkipColName == kFisNo) kolon(kKodu);
    return d;
}

// Collects conditions and bound values in step, then joins the conditions with AND. A column for
// group 4 asks for EKIPNO=4 in the three listed states; a column for state "A" asks for ISLAH "A"
// among quotations whose EKIPNO is null or 0.
void TfTeklifTakip2::kolonSorgusu(TVortaEkip5* p)
{
    const QString t = q(kTeklif);
    QStringList secim{t + QStringLiteral(".*")};
    // As a subselect this keeps a quotation without an account card in the result, with a null
    // FIRMA. The alias also serves ORDER BY, since the sort list holds FIRMA only when the shown
    // column is FIRMA.
    if (EkipColName == kFirma) secim << QStringLiteral("(SELECT K.FIRMA FROM KART K WHERE K.KODU=%1.KODU) AS FIRMA").arg(t);
    Params params{{QStringLiteral("K1"), cArtKod}, {QStringLiteral("K2"), cBekKod}, {QStringLiteral("K3"), cBitKod}};
    QStringList kosul{QStringLiteral("ISLAH IN (:K1, :K2, :K3)")};
    // A state column searches under group 0, so a quotation that belongs to a group appears there
    // and not a second time under its state.
    const bool durum = !p->EkipIslah.trimmed().isEmpty();
    // Null counts as 0, written so that the index on state and group serves.
    const double grup = durum ? 0.0 : p->EkipNo();
    kosul << (grup == 0 ? QStringLiteral("(EKIPNO IS NULL OR EKIPNO=:EKIPNO)") : QStringLiteral("EKIPNO=:EKIPNO"));
    params.push_back({QStringLiteral("EKIPNO"), grup});
    if (durum) {
        kosul << QStringLiteral("ISLAH=:ISLAH");
        params.push_back({QStringLiteral("ISLAH"), p->EkipIslah});
    }
    if (const QString y = u4YetkiFiltre(t); !y.isEmpty()) kosul << y;
    p->EkipQuery.SQL = QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4, %5")
                           .arg(secim.join(QStringLiteral(", ")), acikBelgeler(), kosul.join(QStringLiteral(" AND ")),
                                q(siraAlani().isEmpty() ? kFisNo : siraAlani()), q(kFisNo));
    p->EkipQuery.Parameters = params;
}

// --- Writes ----------------------------------------------------------------------------

void TfTeklifTakip2::asamaAlanlari(TVortaEkip5* hedef, Params& alanlar) const
{
    // A group with preparers hands them to the quotation; a state column leaves them.
    if (!hedef->EkipIslah.trimmed().isEmpty()) return;
    // A blank code is not added, so moving to a group with only a first preparer leaves the
    // quotation's HAZIRLAYA2 as it was.
    if (!hedef->EkipTekn1().trimmed().isEmpty()) alanlar.push_back({QStringLiteral("HAZIRLAYAN"), hedef->EkipTekn1()});
    if (!hedef->EkipTekn2().trimmed().isEmpty()) alanlar.push_back({QStringLiteral("HAZIRLAYA2"), hedef->EkipTekn2()});
}

bool TfTeklifTakip2::TeklifAsamaYaz(TVortaEkip5* Hedef, double FisNo)
{
    if (!Hedef) return false;
    return kilitleYaz({FisNo}, [&] { asamaYaz(Hedef, FisNo, {}); });
}

// A column name cannot be a bound parameter, so the statement takes the name the dictionary
// returned and binds only the number. An unknown column gives an invalid value without querying
// the quotation.
QVariant TfTeklifTakip2::TeklifAlanOku(double FisNo, const QString& Alan) const
{
    const TableDef teklif = readTableDef(db(), kTeklif);
    const FieldDef* f = teklif.field(Alan.trimmed());
    if (!f) return {};
    return db().scalar(QStringLiteral("SELECT %1 FROM %2 WHERE FISNO=:K").arg(q(f->name), q(kTeklif)),
                       {{QStringLiteral("K"), FisNo}});
}

// --- Commands --------------------------------------------------------------------------

void TfTeklifTakip2::VortaEkipDblClick(QObject* Sender)
{
    const QVariant no = gecerliNo(TVortaEkip5::ofGrid(Sender));
    if (no.isNull()) return;
    const QString kosul = QStringLiteral("FISNO=") + sayiMetni(no.toDouble());
    // The quotation form checks its own rights.
    const QString tur = u4DegerOkuBag(kTeklif, QStringLiteral("FISTURU"), kosul, db());
    teklifAc(false, false, kosul, 0, QStringLiteral("1"), QString(), session().OturumTarihi, this, tur);
}

void TfTeklifTakip2::YeniKayit1Click()
{
    teklifAc(false, true, QString(), 0, QString(), QString(), session().OturumTarihi, this, QStringLiteral("Verilen"));
}

void TfTeklifTakip2::AsamaSec()
{
    if (ekranAdi().isEmpty()) return;
    Tfteksteplisth2 d(this);
    asamaSecimi(d);
}

void TfTeklifTakip2::tbDefEkrClick()
{
    openDeclaredForm(QStringLiteral("TfEkipTakipPlan"),
                     {.owner = this, .ek = {{QStringLiteral("Tur"), QStringLiteral("A")}}});
}

// On a ground of 1206 by 806, w is 1200 / 6 - 3 = 197 and h is 800 / 2 = 400. Group 3 lands at
// (397, 3), and group 7 at (200, 403) with height 233. The card goes to (3, 637), 591 wide and 167
// high, which leaves one pixel free under group 7.
QRect teklifStandartYeri(double N, const QString& S, bool kart, const QRect& simdiki, const QSize& zemin)
{
    const int w = (zemin.width() - 6) / 6 - 3, h = (zemin.height() - 6) / 2;
    if (kart) return QRect(3, 3 * (h / 2) + 37, 3 * w, h - h / 2 - 33);
    // A fractional number such as 2.5 becomes -1 instead of being cut to 2, so it cannot land on
    // the place of group 2.
    const bool tam = N == std::floor(N);
    const int n = tam ? int(N) : -1;
    int sol = simdiki.left(), ust = h + 3, yukseklik = h;
    if (n >= 1 && n <= 5) {
        sol = (n - 1) * w + 3;
        ust = 3;
    } else if (S == QLatin1String("A")) {
        // Starting at 23 instead of 3 sets the states 20 pixels apart from the groups, as group 5
        // reaches to 5 * w + 3.
        sol = 5 * w + 23;
        ust = 3;
    } else if (n >= 6 && n <= 8) {
        sol = (n - 6) * w + 3;
        yukseklik = h / 2 + 33;
    } else if (n == 9) {
        sol = 3 * w + 3;
    } else if (S == QLatin1String("*")) {
        sol = 4 * w + 23;
    } else if (S == QLatin1String("B")) {
        sol = 5 * w + 23;
    }
    return QRect(sol, ust, w, yukseklik);
}

void TfTeklifTakip2::StandartEkranYap()
{
    if (ekranAdi().isEmpty()) return;
    const QSize zemin = EkipZemin->size();
    EkipZemin->setUpdatesEnabled(false);
    for (EkipPaneli* p : paneller()) {
        auto* k = qobject_cast<TVortaEkip5*>(p);
        p->setGeometry(teklifStandartYeri(k ? k->EkipNo() : 0, k ? k->EkipIslah : QString(), !k, p->geometry(), zemin));
    }
    EkipZemin->setUpdatesEnabled(true);
}

void TfTeklifTakip2::TeklifListesi(double EkipNo)
{
    // KODU exists in both joined tables, so the sort column gets a table prefix below: FIRMA
    // becomes K.FIRMA and a quotation column such as TARIH is taken from T.
    const QString sira = siraAlani().isEmpty() ? kFisNo : siraAlani();
    QString sql = QStringLiteral("SELECT T.*, K.FIRMA, K.SEMT, K.SEHIR, K.ADRES, K.TELEFON FROM %1 LEFT JOIN KART K ON "
                                 "K.KODU=T.KODU WHERE T.EKIPNO=:EKIPNO AND T.ISLAH IN (:K1, :K2, :K3)")
                      .arg(acikBelgeler(QStringLiteral("T")));
    if (const QString y = u4YetkiFiltre(QStringLiteral("T")); !y.isEmpty()) sql += QStringLiteral(" AND ") + y;
    // The sort menu holds quotation columns and the account name.
    sql += QStringLiteral(" ORDER BY %1, T.FISNO")
               .arg(sira == kFirma ? QStringLiteral("K.FIRMA") : QStringLiteral("T.") + q(sira));
    QueryDataSet veri(&db(), sql);
    // Typed from the dictionary, so that dates print as dates on every engine.
    u4AlanlariYapBag(kTeklif, veri, db());
    veri.Parameters = {{QStringLiteral("EKIPNO"), EkipNo},
                       {QStringLiteral("K1"), cArtKod},
                       {QStringLiteral("K2"), cBekKod},
                       {QStringLiteral("K3"), cBitKod}};
    veri.Open();
    RaporYazdirIstegi r;
    r.RaporAdi = QStringLiteral("teklif_islistesi");
    r.DizaynKodu = QStringLiteral("R_TEKLIF_ISLISTESI");
    // The report gets a pointer to the local veri, so it has to be finished with the dataset when
    // the call below returns.
    r.Veriler = {{QStringLiteral("frxDBDataset1"), &veri}};
    r.Owner = this;
    raporYazdirSeam()(r);
}

// --- Hand-backs ------------------------------------------------------------------------

void TfTeklifTakip2::YeniKayit_Refresh(double FisNo)
{
    yeniKayitYenile(FisNo);
}

// Six characters are cut off for "FISNO=", then the text up to the first space is read, so
// "FISNO=1204 and FISTURU=..." gives 1204. Text without a number there refreshes nothing.
void TfTeklifTakip2::Kayit_Refresh(const QString& SabitFiltre, double SonFisNo)
{
    // "FISNO=<number>"; the form adds its kind after the number (" and FISTURU=...").
    const QString no = SabitFiltre.mid(6).trimmed().section(u' ', 0, 0);
    bool ok = false;
    const double gosterilen = no.toDouble(&ok);
    if (!ok) return;
    kayitYenile(gosterilen, SonFisNo);
}

TfTeklifTakip2* TeklifTakip2Ac()
{
    return openMdiForm<TfTeklifTakip2>(nullptr);
}

// --- The stage dialog ------------------------------------------------------------------

Tfteksteplisth2::Tfteksteplisth2(TfTeklifTakip2* pano)
    : TakipAsamaListesi(pano, QStringLiteral("TEKSTEP2"), QStringLiteral("Teklif Grubu İşlemleri"),
                        QStringLiteral("Ekip Takip ekranında görmek istediğiniz ekipleri çift tıklayarak seçiniz")),
      m_kaynak(std::make_unique<DataSource>(&Asamalar))
{
    setObjectName(QStringLiteral("Tfteksteplisth2"));
    btnListe->setText(QStringLiteral("Teklif Listesi"));
    btnListe->show();
    OnListe = [this, pano] {
        if (!asamaKolonu()) return;
        pano->TeklifListesi(Asamalar.FieldByName(QStringLiteral("EKIPNO")).asFloat());
    };
    auto hazirlayan = [this](const char* ad, const char* alan) {
        auto* e = new TQDXDBComEdit5(this);
        e->setObjectName(QString::fromLatin1(ad));
        e->XlTable = QStringLiteral("PERS");
        e->XlFilter = QStringLiteral("SATELEMAN='E'");
        e->XlOrder = QStringLiteral("PKODU");
        e->XlKey = QStringLiteral("PKODU");
        e->setDataSource(m_kaynak.get());
        e->setDataField(QString::fromLatin1(alan));
        e->wireLookup();
        return e;
    };
    edTekn1 = hazirlayan("edTekn1", "TEKN");
    edTekn2 = hazirlayan("edTekn2", "TEKN2");
    // Picks the grid layout that holds edBaslik and leaves the others alone. Row 3 gives up its
    // stretch because it now takes the first edit; row 5 gets it instead, so spare height stays
    // below the new rows.
    for (QGridLayout* g : findChildren<QGridLayout*>()) {
        if (g->indexOf(edBaslik) < 0) continue;
        g->setRowStretch(3, 0);
        g->addWidget(new QLabel(QStringLiteral("Hazırlayan 1"), this), 3, 0);
        g->addWidget(edTekn1, 3, 1);
        g->addWidget(new QLabel(QStringLiteral("Hazırlayan 2"), this), 4, 0);
        g->addWidget(edTekn2, 4, 1);
        g->setRowStretch(5, 1);
        break;
    }
    // After the base has moved the groups to the selected row.
    connect(Grid, &QTableWidget::currentCellChanged, this, guarded([this] { hazirlayanlariAyarla(); }));
}

// m_kaynak is destroyed right after this body, while the edits, being child widgets, live on until
// the QWidget part of the base goes.
Tfteksteplisth2::~Tfteksteplisth2()
{
    // The edits let go of the source before it goes.
    edTekn1->setDataSource(nullptr);
    edTekn2->setDataSource(nullptr);
}

void Tfteksteplisth2::hazirlayanlariAyarla()
{
    const bool kayit = Asamalar.Active() && !Asamalar.IsEmpty();
    const bool duz = kayit && asamaKolonu();
    if (kayit && !duz) {
        const Field& t1 = Asamalar.FieldByName(QStringLiteral("TEKN"));
        const Field& t2 = Asamalar.FieldByName(QStringLiteral("TEKN2"));
        // Writes only when a preparer is set, so merely moving through rows that are no plain
        // groups does not edit and post each of them.
        if (!t1.asString().isEmpty() || !t2.asString().isEmpty()) {
            Asamalar.Edit();
            Asamalar.FieldByName(QStringLiteral("TEKN")).setValue(QString(QLatin1String("")));
            Asamalar.FieldByName(QStringLiteral("TEKN2")).setValue(QString(QLatin1String("")));
            Asamalar.Post();
        }
    }
    edTekn1->setEnabled(duz);
    edTekn2->setEnabled(duz);
    btnListe->setEnabled(duz);
}

} // namespace vx
