/*
 * Fills a board of columns with customer activities and carries out the commands on them. A column
 * is either a state column, with EkipIslah set, or a step column, found by its step number;
 * kolonSorgusu builds a different condition for each, and kolonAcildi finishes the column once its
 * data is open. The start and end commands write through damgala, which then reads the active
 * column again. When the activity form closes, gorusmeKapandi picks the columns to refresh. The
 * codes cArtKod, cBekKod and cBitKod limit what the columns show, so they must be loaded before a
 * query is built.
 */
#include "fieldteams/akttakip.h"

#include "core/db/query.h"
#include "core/dict/tabledef.h"
#include "core/params.h"
#include "core/u4yetki.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "fieldteams/aktsteplist.h"
#include "fieldteams/calendartext.h"
#include "fieldteams/ekiptakip.h"
#include "fieldteams/numericparameter.h"
#include "framework/formopen.h"
#include "framework/formregistry.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QToolButton>

namespace vx {

namespace {

const QString kGorusmeler = QStringLiteral("GORUSMELER");
const QString kGorusNo = QStringLiteral("GORUSNO");

// Null and blank text both count as empty, because a time column may hold either.
bool bos(const QVariant& v)
{
    return v.isNull() || v.toString().trimmed().isEmpty();
}

// An unset parameter gives nullopt instead of a number, so that a stored 0 stays usable as a
// colour. Negative values also count as unset.
std::optional<unsigned> renkParametresi(const QString& kod)
{
    if (u4ParamOku(kod).trimmed().isEmpty()) return std::nullopt;
    const double n = boardParameter(kod, -1);
    if (n < 0) return std::nullopt;
    // The step through qint64 matters: converting a double straight to unsigned is undefined when
    // the value does not fit, while the integer conversion wraps.
    return unsigned(qint64(n));
}

// Fifteen digits keep a record number whole: 1234567 stays "1234567", where the default precision
// of six would give "1.23457e+06" and break the filter text built from it.
QString sayiMetni(double n)
{
    return QString::number(n, 'g', 15);
}

} // namespace

// Static because its result is passed to the base constructor, before any member of this class
// exists.
PanoAyari TfAktTakip::aktAyari()
{
    PanoAyari a;
    a.tablo = kGorusmeler;
    a.durumIndeksi = QStringLiteral("IX_GORUSMELER_ISLAH_EKIPNO");
    a.anahtar = kGorusNo;
    a.asamaTablo = QStringLiteral("AKTSTEP");
    a.ekranTablo = QStringLiteral("AKTSTEPEKR");
    a.detayTablo = QStringLiteral("AKTSTEPH");
    a.parametreOnEki = QStringLiteral("AKT");
    a.yeniKodAdi = QStringLiteral("YENIKOD");
    a.secimDosyasi = QStringLiteral("DefEkr.txt");
    a.tarihAlani = QStringLiteral("RTARIH");
    a.ekipNoMetin = false;
    a.gosterilenAlan = QStringLiteral("KODU");
    a.ekipAlanlari = true;
    a.tarihHerKolonda = false;
    a.uzunAdMetni = QStringLiteral("12 karakter giriniz");
    // Each pair is a menu caption and its column hint. A column used in a hint must also be in the
    // list in siraIfadesi, or the whole hint is dropped and the order falls back to GORUSNO.
    a.siralama = {{QStringLiteral("Görüşme No"), QStringLiteral("GORUSNO")},
                  {QStringLiteral("C.H.Kodu"), QStringLiteral("KODU")},
                  {QStringLiteral("Görüşme Tarihi"), QStringLiteral("TARIH,BASSAAT")},
                  {QStringLiteral("Ran.Tarihi"), QStringLiteral("RTARIH,RSAAT")},
                  {QStringLiteral("İş Sıra No"), QStringLiteral("ISSIRANO")}};
    a.aramaBaslik = QStringLiteral("Aktivite/Görüşme Arama");
    a.aramaSoru = QStringLiteral("Aranacak kodu giriniz");
    return a;
}

TfAktTakip::TfAktTakip(QWidget* parent) : TakipPanosu(parent, aktAyari())
{
    setObjectName(QStringLiteral("TfAktTakip"));
    setWindowTitle(QStringLiteral("Aktivite Takip Ekranı"));
    // This is a second name for the base's button, not a new widget; the same holds for IsDokumu1
    // and AktiviteAra1 below. A change through one name shows through the other.
    tbEkipIslem = tbEkipList;
    tbEkipIslem->setText(QStringLiteral("Ekip İşlem"));
    // "İş Planı" and the hidden "Ekipler" lead the bar.
    QAction* ilk = ToolBar2->actions().value(0);
    // The tool bar appends a new button, so its action is looked up, taken out and put back before
    // the action that was first at the start. As that action stays the same for both calls, the
    // buttons end up in call order. The returned action is null if the search finds none.
    auto oneEkle = [&](const char* ad, const QString& baslik) {
        QToolButton* b = ToolBar2->addTextButton(ad, baslik, QSize(70, 40));
        for (QAction* a : ToolBar2->actions())
            if (ToolBar2->widgetForAction(a) == b) {
                ToolBar2->removeAction(a);
                ToolBar2->insertAction(ilk, a);
                return std::pair{b, a};
            }
        return std::pair{b, static_cast<QAction*>(nullptr)};
    };
    auto [plan, planEylem] = oneEkle("tbIsPlani", QStringLiteral("İş Planı"));
    tbIsPlani = plan;
    tbIsPlani->setToolTip(QStringLiteral("Standart Ekran"));
    connect(tbIsPlani, &QToolButton::clicked, this, guarded(this, &TfAktTakip::tbIsPlaniClick));
    auto [ekipler, ekiplerEylem] = oneEkle("tbEkipler", QStringLiteral("Ekipler"));
    tbEkipler = ekipler;
    // The action is hidden rather than the button, because a QToolBar shows or hides an added
    // widget through its action.
    if (ekiplerEylem) ekiplerEylem->setVisible(false);
    Q_UNUSED(planEylem)
    tbCikis->setToolTip(QStringLiteral("Kaydetmeden çık"));
    // The base's handler is removed first; with both connected, one click would run the two of
    // them.
    disconnect(ToolButton7, &QToolButton::clicked, nullptr, nullptr);
    connect(ToolButton7, &QToolButton::clicked, this, guarded(this, &TfAktTakip::EkrIptalClick));

    IsDokumu1 = AsamaSec1;
    IsDokumu1->setText(QStringLiteral("İş Dökümü"));
    AktiviteAra1 = ServisFiiAra1;
    AktiviteAra1->setText(QStringLiteral("Aktivite Ara"));
    StdEkran1->setVisible(true);
    // Builds one context menu entry. With `once` given, the entry goes before that action, so the
    // first three stand ahead of AracCubugu1 in call order; with null it goes to the end of the
    // menu.
    auto eylem = [this](const char* ad, const QString& baslik, void (TfAktTakip::*click)(), QAction* once) {
        auto* a = new QAction(baslik, EkipMenu);
        a->setObjectName(QString::fromLatin1(ad));
        if (once) EkipMenu->insertAction(once, a);
        else EkipMenu->addAction(a);
        connect(a, &QAction::triggered, this, guarded(this, click));
        return a;
    };
    IslemBasladi1 = eylem("IslemBasladi1", QStringLiteral("İşlem Başladı"), &TfAktTakip::IslemBasladi1Click, AracCubugu1);
    IslemBitti1 = eylem("IslemBitti1", QStringLiteral("İşlem Bitti"), &TfAktTakip::IslemBitti1Click, AracCubugu1);
    StandartEkran1 = eylem("StandartEkran1", QStringLiteral("Standart Ekran"), &TfAktTakip::StdEkran1Click, AracCubugu1);
    KodDegistir1 = eylem("KodDegistir1", QStringLiteral("Kod Değiştir"), &TfAktTakip::KodDegistir1Click, nullptr);
    Gonder1 = eylem("Gonder1", QStringLiteral("Gönder"), &TfAktTakip::Gonder1Click, nullptr);
}

TfAktTakip::~TfAktTakip() = default;

// --- Parameters and columns -----------------------------------------------------------

void TfAktTakip::parametreleriOku()
{
    TakipPanosu::parametreleriOku();
    for (int i = 0; i < 3; ++i) {
        const QString n = QString::number(i + 1);
        EkipColName[i] = u4ParamOku(QStringLiteral("AEKIPCOLNAME") + n).trimmed().toUpper();
        // Only the first column has a non-zero default width. With no parameters set, the board
        // shows KODU at 100 and the other two get width 0.
        EkipColWidth[i] = int(boardParameter(QStringLiteral("AEKIPCOLWIDTH") + n, i == 0 ? 100 : 0));
    }
    if (EkipColName[0].isEmpty()) EkipColName[0] = QStringLiteral("KODU");
    CalisRenk = renkParametresi(QStringLiteral("AKTCALISRENK"));
}

GridDef TfAktTakip::kolonTanimi() const
{
    return ekipKolonTanimi(EkipColName, EkipColWidth);
}

// Turns a hint into sorted columns in three steps: check each name against the list, add the
// record number, then put the alias in front. For example "RTARIH,RSAAT" with alias G sorts by
// RTARIH, RSAAT and GORUSNO, each written after "G.".
QString TfAktTakip::siraIfadesi(const QString& ipucu, const QString& alias) const
{
    static const QStringList bilinen{QStringLiteral("GORUSNO"), QStringLiteral("KODU"),   QStringLiteral("TARIH"),
                                     QStringLiteral("BASSAAT"), QStringLiteral("RTARIH"), QStringLiteral("RSAAT"),
                                     QStringLiteral("ISSIRANO")};
    const QString on = alias.isEmpty() ? QString() : alias + u'.';
    QStringList alanlar;
    for (const QString& a : ipucu.split(u',')) {
        const QString ad = a.trimmed().toUpper();
        // Only the menu's columns reach the statement.
        if (!bilinen.contains(ad)) {
            // One unknown name discards the whole hint, including names already accepted:
            // "TARIH,XYZ" leaves GORUSNO alone.
            alanlar.clear();
            break;
        }
        alanlar << ad;
    }
    // The record number breaks ties, so rows with the same date keep the same order from one read
    // to the next. It is not added twice when the hint already has it.
    if (!alanlar.contains(kGorusNo)) alanlar << kGorusNo;
    QStringList out;
    for (const QString& a : alanlar) out << on + q(a);
    return out.join(QStringLiteral(", "));
}

void TfAktTakip::kolonSorgusu(TVortaEkip5* p)
{
    const QString g = q(kGorusmeler);
    // The dates and times typed as the dictionary has them, on every engine.
    if (!p->EkipQuery.FindField(QStringLiteral("RTARIH"))) {
        const TableDef t = readTableDef(db(), kGorusmeler);
        for (const FieldDef& f : t.fields)
            if (f.type() == u'D') p->EkipQuery.addField(f.name, f.type(), f.width);
    }
    Params params{{QStringLiteral("K1"), cArtKod}, {QStringLiteral("K2"), cBekKod}, {QStringLiteral("K3"), cBitKod}};
    QStringList kosul{QStringLiteral("ISLAH IN (:K1, :K2, :K3)")};
    // A state column takes only activities without a step. One that has a step appears in the
    // step's column instead, so it does not show up twice.
    if (!p->EkipIslah.trimmed().isEmpty()) {
        kosul << QStringLiteral("ISLAH=:ISLAH") << QStringLiteral("(EKIPNO IS NULL OR EKIPNO=0)");
        params.push_back({QStringLiteral("ISLAH"), p->EkipIslah});
    } else {
        kosul << QStringLiteral("EKIPNO=:EKIPNO");
        params.push_back({QStringLiteral("EKIPNO"), p->EkipNo()});
        // The appointment day holds for the step columns only.
        if (const QDate gun = QDate::fromString(tarihSecimi(), QStringLiteral("dd.MM.yyyy")); gun.isValid()) {
            kosul << QStringLiteral("RTARIH>=:T1 AND RTARIH<:T2");
            params.push_back({QStringLiteral("T1"), QDateTime(gun, QTime(0, 0))});
            params.push_back({QStringLiteral("T2"), QDateTime(gun.addDays(1), QTime(0, 0))});
        }
    }
    if (const QString y = u4YetkiFiltre(QString()).trimmed(); !y.isEmpty()) kosul << y;
    // The firm comes from a subquery, not a join. The conditions use bare names such as ISLAH and
    // EKIPNO, and columns of KART in the same scope could make those ambiguous.
    p->EkipQuery.SQL = QStringLiteral("SELECT %1.*, (SELECT K.FIRMA FROM KART K WHERE K.KODU=%1.KODU) AS FIRMA FROM %4 "
                                      "WHERE %2 ORDER BY %3")
                           .arg(g, kosul.join(QStringLiteral(" AND ")), siraIfadesi(siraAlani()), acikBelgeler());
    p->EkipQuery.Parameters = params;
}

void TfAktTakip::kolonAcildi(TVortaEkip5* p)
{
    p->EkipHucreSecimi = true;
    if (Field* f = p->EkipQuery.FindField(QStringLiteral("RSAAT"))) f->DisplayFormat = QStringLiteral("hh:mm");
    EkipSemtBul(p);
}

// Shows the district of the customer being worked on now: the first row with a start time and no
// end time. It needs the column's query to be open, which is why kolonAcildi calls it.
void TfAktTakip::EkipSemtBul(TVortaEkip5* p)
{
    // Cleared before the search, so a column whose job has ended does not keep the old district.
    p->setEkipSemt(QString());
    DataSet& d = p->EkipQuery;
    if (!d.Active() || d.IsEmpty()) return;
    const Field& bas = d.FieldByName(QStringLiteral("BASSAAT"));
    const Field& bit = d.FieldByName(QStringLiteral("BITSAAT"));
    const Field& kodu = d.FieldByName(QStringLiteral("KODU"));
    for (int i = 0; i < d.RecordCount(); ++i) {
        if (bos(d.rowValue(i, bas)) || !bos(d.rowValue(i, bit))) continue;
        p->setEkipSemt(db().scalar(QStringLiteral("SELECT SEMT FROM KART WHERE KODU=:K"), {{QStringLiteral("K"), d.rowValue(i, kodu)}})
                           .toString());
        return;
    }
}

void TfAktTakip::SevkTarihListesiDoldur()
{
    // Only activities with a step supply days for this menu, in line with kolonSorgusu, which
    // applies the chosen day to step columns only.
    QStringList kosul{QStringLiteral("RTARIH IS NOT NULL"), QStringLiteral("EKIPNO IS NOT NULL"), QStringLiteral("EKIPNO<>0")};
    if (const QString y = u4YetkiFiltre(QString()).trimmed(); !y.isEmpty()) kosul << y;
    randevuMenusuDoldur(*this, db(), kosul, {}, QDate(1900, 1, 1), false);
}

std::optional<RowColors> TfAktTakip::VortaEkipDrawColumnCell(TVortaEkip5* p, const RowValues& r) const
{
    // The same test as in EkipSemtBul: started but not ended. The two should stay alike, or the
    // coloured row and the district shown would disagree.
    const bool calisiyor = !bos(r.value(QStringLiteral("BASSAAT"))) && bos(r.value(QStringLiteral("BITSAAT")));
    return ekipSatirRengi(*this, p, calisiyor, CalisRenk, r);
}

// A state column as target adds no fields. For a step, a blank name is left out instead of being
// passed on as empty text.
void TfAktTakip::asamaAlanlari(TVortaEkip5* hedef, Params& alanlar) const
{
    // A step's people reach the activity only where the step has them.
    if (!hedef->EkipIslah.trimmed().isEmpty()) return;
    if (!hedef->EkipTekn1().trimmed().isEmpty()) alanlar.push_back({QStringLiteral("GORUSEN"), hedef->EkipTekn1()});
    if (!hedef->EkipTekn2().trimmed().isEmpty()) alanlar.push_back({QStringLiteral("GORUSEN2"), hedef->EkipTekn2()});
}

// Reads again every column with this step number, not just the first. The qualified call picks the
// base's overload that takes a column.
void TfAktTakip::EkipYenile(double EkipNo)
{
    for (TVortaEkip5* p : kolonlar())
        if (p->EkipNo() == EkipNo) TakipPanosu::EkipYenile(p);
}

// --- Commands --------------------------------------------------------------------------

bool TfAktTakip::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        TVortaEkip5* p = TVortaEkip5::ofGrid(o);
        // The view comparison limits this to keys pressed in the grid itself, not in another
        // widget of the column. Returning true consumes the key, so the grid does not handle it as
        // well.
        if ((k == Qt::Key_Return || k == Qt::Key_Enter) && p && p->EkipGrid->view() == o) {
            runGuarded([&] { VortaEkipDblClick(o); });
            return true;
        }
    }
    return TakipPanosu::eventFilter(o, e);
}

void TfAktTakip::VortaEkipDblClick(QObject* Sender)
{
    TVortaEkip5* p = TVortaEkip5::ofGrid(Sender);
    const QVariant no = gecerliNo(p);
    if (no.isNull()) return;
    openDeclaredForm(QStringLiteral("Tfgorusmeler"),
                     {.filtre = QStringLiteral("GORUSNO=") + sayiMetni(no.toDouble()),
                      .liste = QStringLiteral("1"),
                      .kod = p->EkipQuery.FieldByName(QStringLiteral("KODU")).asString(),
                      .owner = this});
}

void TfAktTakip::YeniKayit1Click()
{
    openDeclaredForm(QStringLiteral("Tfgorusmeler"), {.yeni = true, .owner = this});
}

void TfAktTakip::AsamaSec()
{
    // The steps belong to a named screen, so without a name there is nothing to choose for.
    if (ekranAdi().isEmpty()) return;
    Tfaktsteplist d(this);
    asamaSecimi(d);
}

void TfAktTakip::StdEkran1Click()
{
    standartEkranDiz(*this);
}

void TfAktTakip::tbIsPlaniClick()
{
    openDeclaredForm(QStringLiteral("TfEkipTakipPlan"),
                     {.owner = this, .ek = {{QStringLiteral("Tur"), QStringLiteral("A")}}});
}

void TfAktTakip::EkrIptalClick()
{
    const QString ad = ekranAdi();
    if (ad.isEmpty()) return;
    // Any answer but yes leaves both the stored set and the panels as they are.
    if (u4Mesaj(QStringLiteral("Seçili ekran ayarı silinecektir emin misiniz?"), QStringLiteral("Ekran Sil"), 1) != mrYes) return;
    EkranSil(ad);
    PanelleriSil();
}

// `set` is the assignment list of the UPDATE and goes into the statement as text, so callers pass
// fixed SQL and put their values in `degerler`. The name NO is added here for the record number
// and must not be used by a caller. The column is read again only when the locked write reports
// success.
void TfAktTakip::damgala(const QString& set, Params degerler)
{
    TVortaEkip5* p = aktifKolon();
    const QVariant no = gecerliNo(p);
    if (no.isNull()) return;
    degerler.push_back({QStringLiteral("NO"), no});
    if (kilitleYaz({no}, [&] {
            db().exec(QStringLiteral("UPDATE %1 SET %2 WHERE GORUSNO=:NO").arg(q(kGorusmeler), set), degerler);
        }))
        TakipPanosu::EkipYenile(p);
}

// Starting an activity that had already ended clears its end time, so it counts as running again
// in the row colour and the district.
void TfAktTakip::IslemBasladi1Click()
{
    // The end time is emptied: the column's date type keeps no empty text.
    damgala(QStringLiteral("BASSAAT=:B, BITSAAT=:E"), {{QStringLiteral("B"), timeValue(QTime::currentTime())},
                                                       {QStringLiteral("E"), QVariant(QMetaType(QMetaType::QDateTime))}});
}

void TfAktTakip::IslemBitti1Click()
{
    // The end time and the finished state go in one UPDATE, so neither is stored without the
    // other.
    damgala(QStringLiteral("BITSAAT=:E, ISLAH=:I"),
            {{QStringLiteral("E"), timeValue(QTime::currentTime())}, {QStringLiteral("I"), cBitKod}});
}

void TfAktTakip::KodDegistir1Click()
{
    TVortaEkip5* p = aktifKolon();
    panoKodDegistir(*this, p, gecerliNo(p));
}

void TfAktTakip::Gonder1Click()
{
    TVortaEkip5* p = aktifKolon();
    if (!p) return;
    // With no current activity the null number converts to 0, and the window still opens with the
    // column's step.
    ekipgonderAc(this, gecerliNo(p).toDouble(), p->EkipNo());
}

// --- Hand-backs ------------------------------------------------------------------------

void TfAktTakip::YeniKayit_Refresh(double GorusNo)
{
    // Zero means no record was saved, so there is nothing to show.
    if (GorusNo == 0) return;
    // The state is read from the database, because the new record is not in any column yet. The
    // first column with that state is read again and the search ends.
    const QString durum = durumOku(GorusNo).trimmed();
    for (TVortaEkip5* p : kolonlar())
        if (p->EkipIslah.trimmed() == durum) {
            TakipPanosu::EkipYenile(p);
            return;
        }
}

// Refreshes after an edit. The column that showed the record is read first; if the record came
// from a state column and its state is one of the board's three, the column of the new state
// follows. An activity moved from cArtKod to cBitKod thus leaves one column and appears in the
// other.
void TfAktTakip::Kayit_Refresh(const QString& SabitFiltre, double GorusNo)
{
    const std::optional<double> no = sabitFiltreNo(SabitFiltre, kGorusNo);
    if (!no) return;
    const QString durum = durumOku(*no).trimmed();
    TVortaEkip5* bulunan = KayitBul(kGorusNo, *no);
    // Checks that the column's current row really is the edited record before anything is read
    // again.
    if (!bulunan || gecerliNo(bulunan).toDouble() != *no) return;
    TakipPanosu::EkipYenile(bulunan);
    const bool bilinen = durum == cArtKod.trimmed() || durum == cBekKod.trimmed() || durum == cBitKod.trimmed();
    // A step column shows the three states together, so a change of state keeps the record where
    // it is and one read is enough.
    if (!bilinen || GorusNo <= 0 || bulunan->EkipIslah.trimmed().isEmpty()) return;
    for (TVortaEkip5* p : kolonlar())
        if (p != bulunan && p->EkipIslah.trimmed() == durum) {
            TakipPanosu::EkipYenile(p);
            return;
        }
}

void TfAktTakip::gorusmeKapandi(bool YeniKayitModu, const QString& SabitFiltre, double SonGorusNo, double GorusNo)
{
    Q_UNUSED(GorusNo)
    if (YeniKayitModu) YeniKayit_Refresh(SonGorusNo);
    else Kayit_Refresh(SabitFiltre, SonGorusNo);
}

TfAktTakip* AktTakipAc()
{
    return openMdiForm<TfAktTakip>(nullptr);
}

} // namespace vx
