// The dispatch board's job commands: selection, bulk send and close, check-in and check-out,
// the searches and the neighbouring tools.
#include "core/raporyazdir.h"
#include "core/dataset/dbdataset.h"
#include "core/db/query.h"
#include "core/dict/tabledef.h"
#include "core/dmderi.h"
#include "core/db/transaction.h"
#include "core/params.h"
#include "core/session.h"
#include "core/u4kilit.h"
#include "core/u4yetki.h"
#include "core/ui/u4fmsg.h"
#include "core/ui/u4inputbox.h"
#include "fieldteams/calendartext.h"
#include "fieldteams/ekiptakip.h"
#include "fieldteams/ekiptopluis.h"
#include "fieldteams/teamrights.h"
#include "framework/dblookupedit.h"
#include "framework/guarded.h"
#include "framework/unboundedits.h"
#include "framework/seams.h"
#include "framework/takipasamalistesi.h"
#include "reporting/modalform.h"
#include "reporting/rapordizayn.h"
#include "service/arz_t.h"
#include "service/arzguncelle.h"
#include "service/kodaktar.h"

#include <QAction>
#include <QKeyEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QPlainTextEdit>
#include <QSet>

#include <memory>

namespace vx {

namespace {

// The board busy while a command runs.
struct MesgulIken {
    bool& b;
    // The earlier value goes back at the end of the scope, also when a command throws, so a nested
    // use does not clear the flag for the outer one.
    bool eski;
    explicit MesgulIken(bool& m) : b(m), eski(m) { b = true; }
    ~MesgulIken() { b = eski; }
};

const QString kArz = QStringLiteral("ARZ");

// alan is read as Latin-1 and the three messages as UTF-8, so Turkish letters belong in the
// messages and not in the column name.
struct Arama {
    const char* alan;
    const char* soru;
    const char* yok;
    const char* hata; // null: not caught
};
// FisAra takes its row by position, and the menu actions pass 0, 1 and 2. A new search therefore
// goes at the end, or the numbers in komutlariKur change with it.
const Arama kAramalar[] = {
    {"KODU", "Aranacak kodu giriniz", "Aradığınız kod bulunamadı", nullptr},
    {"FIRMA", "Aranacak firma adını giriniz", "Aradığınız firma bulunamadı",
     "FIRMA alanını parametreler-ekip takip bölümünden ekleyiniz"},
    {"EVRAK", "Aranacak evrak no giriniz", "Aradığınız evrak no bulunamadı",
     "EVRAK alanını parametreler-ekip takip bölümünden ekleyiniz"},
};

QString atlananMetni(int n)
{
    return QStringLiteral("%1 fiş başka bir kullanıcı tarafından kullanıldığı için işlenmedi").arg(n);
}

} // namespace

// EkipMenu, Acil1 and ServisFiiAra1 have to exist before this runs, since they are used at once.
// One call per board is enough; a second would add the entries again.
void TfEkipTakip::komutlariKur()
{
    auto eylem = [this](const QString& ad, const QString& baslik, void (TfEkipTakip::*click)(),
                        const QKeySequence& kisa = {}) {
        auto* a = EkipMenu->addAction(baslik);
        a->setObjectName(ad);
        // The key is limited to the board and its child widgets. For that the action must belong
        // to the board as well as to the menu, hence the addAction.
        if (!kisa.isEmpty()) {
            a->setShortcut(kisa);
            a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            addAction(a);
        }
        connect(a, &QAction::triggered, this, guarded(this, click));
        return a;
    };
    // Space selects on this board; "Acil" has no key.
    Acil1->setShortcut(QKeySequence());
    // Sec1 gets Space further down. Two active actions with the same key in one place are
    // ambiguous to Qt, and neither would be triggered.
    removeAction(Acil1);
    CariKartAra1 = eylem(QStringLiteral("CariKartAra1"), QStringLiteral("Cari Kart Ara"),
                         static_cast<void (TfEkipTakip::*)()>(nullptr), QKeySequence(Qt::Key_F3));
    connect(CariKartAra1, &QAction::triggered, this, guarded([this] { KartAraAc(this); }));
    // Drops whatever was connected to this action before, so that one click starts one search.
    disconnect(ServisFiiAra1, &QAction::triggered, nullptr, nullptr);
    connect(ServisFiiAra1, &QAction::triggered, this, guarded([this] { FisAra(0); }));
    ServisFisiAraFirma1 = eylem(QStringLiteral("ServisFisiAraFirma1"), QStringLiteral("Servis Fişi Ara (Firma)"), nullptr,
                                QKeySequence(Qt::Key_F6));
    connect(ServisFisiAraFirma1, &QAction::triggered, this, guarded([this] { FisAra(1); }));
    ServisFisiAraEvrak1 = eylem(QStringLiteral("ServisFisiAraEvrak1"), QStringLiteral("Servis Fişi Ara (Evrak No)"),
                                nullptr, QKeySequence(Qt::Key_F7));
    connect(ServisFisiAraEvrak1, &QAction::triggered, this, guarded([this] { FisAra(2); }));
    Girdi1 = eylem(QStringLiteral("Girdi1"), QStringLiteral("Girdi"), &TfEkipTakip::Girdi1Click);
    Cikti1 = eylem(QStringLiteral("Cikti1"), QStringLiteral("Çıktı"), &TfEkipTakip::Cikti1Click);
    KodDeitir1 = eylem(QStringLiteral("KodDeitir1"), QStringLiteral("Kod Değiştir"), &TfEkipTakip::KodDeitir1Click);
    EkiplereIsDagitimi1 = eylem(QStringLiteral("EkiplereIsDagitimi1"), QStringLiteral("Ekiplere İş Dağıtımı"),
                                &TfEkipTakip::EkiplereIsDagitimi1Click);
    TalepGirisi1 = eylem(QStringLiteral("TalepGirisi1"), QStringLiteral("Talep Girişi"), &TfEkipTakip::talepgirisiClick);
    Sec1 = eylem(QStringLiteral("Sec1"), QStringLiteral("Seç"), &TfEkipTakip::Sec1Click, QKeySequence(Qt::Key_Space));
    TopluSecim1 = eylem(QStringLiteral("TopluSecim1"), QStringLiteral("Toplu Seçim"), &TfEkipTakip::TopluSecim1Click);
    AktifMusteriTopluSecim1 = eylem(QStringLiteral("AktifMusteriTopluSecim1"), QStringLiteral("Aktif Müşteri Toplu Seçim"),
                                    &TfEkipTakip::AktifMusteriTopluSecim1Click);
    SecilenleriAktar1 = eylem(QStringLiteral("SecilenleriAktar1"), QStringLiteral("Seçilenleri Aktar"),
                              &TfEkipTakip::SecilenleriAktar1Click);
    SecilenleriKapat1 = eylem(QStringLiteral("SecilenleriKapat1"), QStringLiteral("Seçilenleri Kapat"),
                              &TfEkipTakip::SecilenleriKapat1Click);
    SatrsaliyesiOlutur1 = eylem(QStringLiteral("SatrsaliyesiOlutur1"), QStringLiteral("Satış İrsaliyesi Oluştur"),
                                &TfEkipTakip::SatrsaliyesiOlutur1Click);
    SistemKartAktarm1 = eylem(QStringLiteral("SistemKartAktarm1"), QStringLiteral("Sistem Kart Aktarım"),
                              &TfEkipTakip::SistemKartAktarm1Click);
    connect(EkipMenu, &QMenu::aboutToShow, this, guarded(this, &TfEkipTakip::komutMenusuAciliyor));
}

// Runs each time the menu is about to open, because the active column can change in between.
// Check-in and check-out are offered with an active column and hidden without one.
void TfEkipTakip::komutMenusuAciliyor()
{
    const bool kolonda = aktifKolon() != nullptr;
    Girdi1->setVisible(kolonda);
    Cikti1->setVisible(kolonda);
}

// Enter on the grid of a column does the same as a double click. Returning true keeps the key from
// the grid, which would otherwise handle it as well; other keys and widgets go on to the base
// class.
bool TfEkipTakip::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        TVortaEkip5* p = TVortaEkip5::ofGrid(o);
        if ((k == Qt::Key_Return || k == Qt::Key_Enter) && p && p->EkipGrid->view() == o) {
            runGuarded([&] { VortaEkipDblClick(o); });
            return true;
        }
    }
    return TakipPanosu::eventFilter(o, e);
}

// --- Locks -----------------------------------------------------------------------------

QString TfEkipTakip::kilitAl(double Afis)
{
    // An empty result means the lock is held now, any other text is the reason for the refusal.
    // After an empty result kilitBirak must follow on each way out, including a throw.
    const Session& s = session();
    return tryRecordLock(db(), kArz, anahtarMetni(Afis), s.KullaniciKodu, s.OturumTarihi);
}

void TfEkipTakip::kilitBirak(double Afis)
{
    // Table and key text have to be the same as in kilitAl, so both build the key with
    // anahtarMetni.
    releaseRecordLock(kArz, anahtarMetni(Afis));
}

// --- Selection -------------------------------------------------------------------------

bool TfEkipTakip::Fis_Sec(const QString& Flag, double Afis)
{
    // The result tells whether a row was changed. False covers two cases the caller cannot tell
    // apart: the slip is selected by another user, or the database refused the update.
    const QString kullanici = session().KullaniciKodu;
    // Flag E enters the user's code in KNO and so makes the user the owner of the selection; with
    // H the code is not entered. secilenler later looks for exactly this pair of flag and owner.
    const bool sec = Flag.trimmed() == QLatin1String("E");
    // The condition keeps another user's selection: of two dispatchers only one gets a slip.
    try {
        return db().exec(QStringLiteral("UPDATE %1 SET TOPLUSECIM=:F, KNO=:K WHERE AFIS=:A "
                                        "AND (KNO IS NULL OR KNO='' OR KNO=:U)")
                             .arg(q(kArz)),
                         {{QStringLiteral("F"), Flag},
                          {QStringLiteral("K"), sec ? kullanici : QString(QLatin1String(""))},
                          {QStringLiteral("A"), Afis},
                          {QStringLiteral("U"), kullanici}})
               > 0;
    } catch (...) { // the slip stays as it was
        return false;
    }
}

void TfEkipTakip::Sec1Click()
{
    TVortaEkip5* p = aktifKolon();
    const QVariant no = gecerliNo(p);
    if (no.isNull()) return;
    // The toggle follows the row the column has loaded, not a fresh read: E becomes H, anything
    // else becomes E. The refresh afterwards shows what the table really holds, for instance when
    // Fis_Sec left another user's slip alone.
    const bool secili = p->EkipQuery.FieldByName(QStringLiteral("TOPLUSECIM")).asString().trimmed() == QLatin1String("E");
    if (kilitleYaz({no}, [&] { Fis_Sec(secili ? QStringLiteral("H") : QStringLiteral("E"), no.toDouble()); }))
        TakipPanosu::EkipYenile(p);
}

// With musteri, the slips with the current slip's customer code are taken, otherwise all rows of
// the column. Rows are read by index, so the current record does not move during the loop. If the
// current slip is in use by another user it is counted and skipped like the others.
void TfEkipTakip::TopluSecim(bool musteri)
{
    TVortaEkip5* p = aktifKolon();
    if (!p || !p->EkipQuery.Active()) return;
    const QVariant simdiki = gecerliNo(p);
    if (simdiki.toDouble() <= 0) return;
    DataSet& d = p->EkipQuery;
    const QString kodu = d.FieldByName(QStringLiteral("KODU")).asString();
    const Field& k = d.FieldByName(QStringLiteral("AFIS"));
    const Field& kf = d.FieldByName(QStringLiteral("KODU"));
    const Field& sf = d.FieldByName(QStringLiteral("TOPLUSECIM"));
    int atlanan = 0;
    {
        // The block ends before the refresh, so Mesgul has its earlier value again when EkipYenile
        // runs.
        MesgulIken m(TakipPanosu::Mesgul);
        for (int i = 0; i < d.RecordCount(); ++i) {
            // The customer selection takes slips whose flag is blank. A slip that Sec1Click has
            // deselected holds H and is passed over here, while the selection of the whole column
            // does take it.
            if (musteri && (d.rowValue(i, kf).toString() != kodu || !d.rowValue(i, sf).toString().trimmed().isEmpty()))
                continue;
            const double no = d.rowValue(i, k).toDouble();
            // The lock is held for one slip at a time. A slip in use elsewhere is counted for the
            // message at the end and does not stop the rest.
            if (!kilitAl(no).isEmpty()) {
                ++atlanan;
                continue;
            }
            Fis_Sec(QStringLiteral("E"), no);
            kilitBirak(no);
        }
    }
    TakipPanosu::EkipYenile(p);
    // The refresh can leave another record current, so the slip that was current before is looked
    // up again by its number.
    p->EkipQuery.Locate(QStringLiteral("AFIS"), simdiki);
    if (atlanan > 0) u4Uyari(atlananMetni(atlanan));
}

// The table says which slips the user has selected, the loaded column says which of them belong
// here. If 11, 12 and 15 are selected and the column holds 12, 15 and 20, the result is 12 and 15,
// in AFIS order. Selections in other columns are left out, and so are slips that came into this
// column after it was last loaded.
QList<double> TfEkipTakip::secilenler(TVortaEkip5* p) const
{
    QSet<double> kolonda;
    DataSet& d = p->EkipQuery;
    const Field& k = d.FieldByName(QStringLiteral("AFIS"));
    for (int i = 0; i < d.RecordCount(); ++i) kolonda << d.rowValue(i, k).toDouble();
    QList<double> out;
    Query r(db(), QStringLiteral("SELECT AFIS FROM %1 WHERE TOPLUSECIM='E' AND KNO=:U ORDER BY AFIS").arg(q(kArz)));
    r.bind(QStringLiteral("U"), session().KullaniciKodu);
    r.exec();
    while (r.next())
        if (kolonda.contains(r.value(0).toDouble())) out << r.value(0).toDouble();
    return out;
}

// --- Bulk send and close ---------------------------------------------------------------

void TfEkipTakip::SecilenleriAktar1Click()
{
    TVortaEkip5* kaynak = aktifKolon();
    if (!kaynak || !kaynak->EkipQuery.Active()) return;
    TfEkipTopluIsGonder dlg(this);
    if (showModal(QStringLiteral("TfEkipTopluIsGonder"), dlg, fEkipTopluIsGonder) != QDialog::Accepted) return;
    const double ekipNo = dlg.Sonuc;
    TVortaEkip5* hedef = kolon(ekipNo);
    // A team without a column on this board: its own rights list and people decide.
    std::unique_ptr<TVortaEkip5> gecici;
    if (!hedef) {
        Query r(db(), QStringLiteral("SELECT ISLAH, TEKN, TEKN2, EKIPISVER FROM EKIPM WHERE EKIPNO=:N"));
        r.bind(QStringLiteral("N"), ekipNo);
        r.exec();
        // A team that is no longer in EKIPM ends the command without a message, before any slip is
        // touched.
        if (!r.next()) return;
        // This column has no parent widget and belongs to gecici. hedef points into it, so gecici
        // has to live until the loop is done, which is why it is declared outside this block.
        gecici = std::make_unique<TVortaEkip5>(nullptr);
        gecici->EkipIslah = r.value(0).toString().trimmed();
        gecici->setEkipCompNo(ekipNo);
        gecici->setEkipTekn1(r.value(1).toString());
        gecici->setEkipTekn2(r.value(2).toString());
        gecici->EkipIsVer = teamListAllows(r.value(3).toString(), session().KullaniciKodu);
        hedef = gecici.get();
    }
    if (!hedef->EkipIsVer) {
        u4Uyari(QStringLiteral("Bu ekibe iş atama için yetkiniz yok"));
        return;
    }
    int atlanan = 0;
    {
        MesgulIken m(TakipPanosu::Mesgul);
        // The list is built once, before the first write. Clearing the selection of the slips
        // inside the loop therefore does not shorten it.
        for (double no : secilenler(kaynak)) {
            if (!kilitAl(no).isEmpty()) {
                ++atlanan;
                continue;
            }
            try {
                // The move and the end of the selection are committed together, so a slip cannot
                // arrive at the new team and still count as selected, ready to be sent again.
                Transaction t(db());
                asamaYaz(hedef, no, {});
                db().exec(QStringLiteral("UPDATE %1 SET TOPLUSECIM='', KNO='' WHERE AFIS=:A AND KNO=:U").arg(q(kArz)),
                          {{QStringLiteral("A"), no}, {QStringLiteral("U"), session().KullaniciKodu}});
                t.commit();
            } catch (...) {
                // The first error ends the whole command: slips committed before it stay with the
                // new team, this one and the rest stay where they were. Closing works differently
                // and goes on after an error.
                kilitBirak(no);
                throw;
            }
            kilitBirak(no);
        }
    }
    EkipAc2();
    if (atlanan > 0) u4Uyari(atlananMetni(atlanan));
}

void TfEkipTakip::SecilenleriKapat1Click()
{
    TVortaEkip5* p = aktifKolon();
    if (!p || !p->EkipQuery.Active()) return;
    TfEkipTopluIsKapat dlg(this);
    // The dialog gets the board's three state codes before it is shown.
    dlg.cArtKod = cArtKod;
    dlg.cBekKod = cBekKod;
    dlg.cBitKod = cBitKod;
    if (showModal(QStringLiteral("TfEkipTopluIsKapat"), dlg, fEkipTopluIsKapat) != QDialog::Accepted) return;
    const QString islah = dlg.edTakipKodu->text().trimmed(), netice = dlg.edSonuc->toPlainText(),
                  tekn = dlg.edTeknisyen->text().trimmed();
    // The closing date is stored as midnight of the chosen day; the same value goes to the slip
    // and to the system card.
    const QDateTime tarih(dlg.edTarih->date(), QTime(0, 0));
    const QString kullanici = session().KullaniciKodu;
    int atlanan = 0;
    QStringList hatalar;
    {
        MesgulIken m(TakipPanosu::Mesgul);
        for (double no : secilenler(p)) {
            if (!kilitAl(no).isEmpty()) {
                ++atlanan;
                continue;
            }
            // The slip and its effects on the system card and the contract visits together;
            // a failing slip is left as it was and the others go on.
            try {
                Transaction t(db());
                // EKIPNO=0 takes the slip away from its team, and the selection ends in the same
                // statement. The condition on flag and user keeps the update off a slip selected
                // by somebody else.
                db().exec(QStringLiteral("UPDATE %1 SET AKTAR='', AKTAR2='', TOPLUSECIM='', KNO='', TEKN=:T, ISLAH=:I, "
                                         "GTARIH=:G, NETICE=:N, EKIPNO=0 WHERE AFIS=:A AND TOPLUSECIM='E' AND KNO=:U")
                              .arg(q(kArz)),
                          {{QStringLiteral("T"), tekn}, {QStringLiteral("I"), islah}, {QStringLiteral("G"), tarih},
                           {QStringLiteral("N"), netice}, {QStringLiteral("A"), no}, {QStringLiteral("U"), kullanici}});
                // Read inside the transaction, after the update. A slip without a SISNO has no
                // system to bring up to date, so both system updates are left out for it, but
                // arz_bBakimKapat still runs.
                Query r(db(), QStringLiteral("SELECT KODU, SISNO FROM %1 WHERE AFIS=:A").arg(q(kArz)));
                r.bind(QStringLiteral("A"), no);
                r.exec();
                if (r.next() && !r.value(1).toString().trimmed().isEmpty()) {
                    arz_bTekniktGuncelle(db(), r.value(0).toString(), r.value(1).toString(), islah, tarih);
                    arz_bPeriyotGuncelle(db(), r.value(0).toString(), r.value(1).toString());
                }
                arz_bBakimKapat(db(), no);
                t.commit();
            } catch (const std::exception& e) {
                hatalar << QStringLiteral("%1: %2").arg(anahtarMetni(no), QString::fromUtf8(e.what()));
            }
            kilitBirak(no);
        }
    }
    TakipPanosu::EkipYenile(p);
    // One message for the whole run: the heading and a line for each failed slip, then the count
    // of the skipped ones. Nothing is shown when all went through.
    QStringList mesaj;
    if (!hatalar.isEmpty()) mesaj << QStringLiteral("Kapatılamayan fişler:") << hatalar;
    if (atlanan > 0) mesaj << atlananMetni(atlanan);
    if (!mesaj.isEmpty()) u4Uyari(mesaj.join(u'\n'));
}

// --- Check-in and check-out ------------------------------------------------------------

void TfEkipTakip::Girdi1Click()
{
    // Check-in stores the present time in VSAAT and sets ASAAT and CALSAAT to a zero duration, so
    // a second check-in starts the count afresh.
    TVortaEkip5* p = aktifKolon();
    const QVariant no = gecerliNo(p);
    if (no.isNull()) return;
    const QDateTime simdi = timeValue(QTime::currentTime());
    if (kilitleYaz({no}, [&] {
            // The text from bosalanEki stands directly behind the last assignment, so if it is not
            // empty it has to begin with a comma. The same holds for the check-out.
            db().exec(QStringLiteral("UPDATE %1 SET VSAAT=:V, ASAAT=:S, CALSAAT=:S%2 WHERE AFIS=:A").arg(q(kArz), bosalanEki()),
                      {{QStringLiteral("V"), simdi}, {QStringLiteral("S"), durationValue(0)}, {QStringLiteral("A"), no}});
        }))
        TakipPanosu::EkipYenile(p);
}

void TfEkipTakip::Cikti1Click()
{
    TVortaEkip5* p = aktifKolon();
    const QVariant no = gecerliNo(p);
    if (no.isNull()) return;
    const QDateTime simdi = timeValue(QTime::currentTime());
    // The start time comes from the loaded row, not from the table. In at 09:00 and out at 10:30
    // makes 90 minutes, which durationValue turns into the value for CALSAAT.
    const QVariant vsaat = p->EkipQuery.FieldByName(QStringLiteral("VSAAT")).value();
    const QDateTime sure = durationValue(durationMinutes(vsaat, simdi));
    if (kilitleYaz({no}, [&] {
            // Check-out also sets the state to cBitKod in the same statement, so the end time and
            // the state cannot differ.
            db().exec(QStringLiteral("UPDATE %1 SET ASAAT=:S, CALSAAT=:C, ISLAH=:I%2 WHERE AFIS=:A").arg(q(kArz), bosalanEki()),
                      {{QStringLiteral("S"), simdi}, {QStringLiteral("C"), sure}, {QStringLiteral("I"), cBitKod},
                       {QStringLiteral("A"), no}});
        }))
        TakipPanosu::EkipYenile(p);
}

// --- Searches --------------------------------------------------------------------------

void TfEkipTakip::FisAra(int tur)
{
    // tur is used as an index without a range check; the menu actions pass constants from 0 to 2.
    const Arama& a = kAramalar[tur];
    // The last text is offered again and is shared by the three searches. A blank answer ends the
    // search and keeps the old text.
    QString deger = AramaMetni, sonuc;
    u4InputBox(QStringLiteral("Servis Fişi Arama"), QString::fromUtf8(a.soru), deger, false, false, sonuc);
    if (sonuc.trimmed().isEmpty()) return;
    AramaMetni = sonuc;
    TVortaEkip5* bulunan = nullptr;
    if (!a.hata) bulunan = FisBul(QString::fromLatin1(a.alan), sonuc);
    else {
        // FIRMA and EVRAK are columns that the board's settings may lack. Any error in these two
        // searches is therefore shown as the hint to add the column, whatever its cause; an error
        // in the code search goes on to the guard around the action.
        try {
            bulunan = FisBul(QString::fromLatin1(a.alan), sonuc);
        } catch (...) {
            u4Uyari(QString::fromUtf8(a.hata));
            return;
        }
    }
    if (!bulunan) u4Uyari(QString::fromUtf8(a.yok));
}

// --- Neighbouring tools ----------------------------------------------------------------

void panoKodDegistir(TakipPanosu& pano, TVortaEkip5* p, const QVariant& no)
{
    // p is used after the test of no, so a caller without a column has to pass a null number along
    // with the null pointer. The column is refreshed even if the code was not changed in the form.
    if (!u4ModulYetkiKontrol(QStringLiteral("M_GNL_KODDEG"), true)) return;
    if (no.isNull()) return;
    cariKodDegistirAc(p->EkipQuery.FieldByName(QStringLiteral("KODU")).asString());
    pano.EkipYenile(p);
}

void TfEkipTakip::KodDeitir1Click()
{
    TVortaEkip5* p = aktifKolon();
    panoKodDegistir(*this, p, gecerliNo(p));
}

void TfEkipTakip::EkiplereIsDagitimi1Click()
{
    TVortaEkip5* p = aktifKolon();
    if (!p) return;
    // Without a valid slip the null value becomes 0, which the form takes as nothing cut: it opens
    // for looking and cutting, with the paste entry hidden.
    ekipgonderAc(this, gecerliNo(p).toDouble(), p->EkipNo());
}

void TfEkipTakip::talepgirisiClick()
{
    arz_tAc({.filtre = QStringLiteral("KAPALI<>'E'"), .owner = this});
}

void TfEkipTakip::SatrsaliyesiOlutur1Click()
{
    if (!u4ModulYetkiKontrol(QStringLiteral("M_IRSALIYE"), true)) return;
    seams().u4FormAc(QStringLiteral("Tfarz_irsyap3"), false);
}

void TfEkipTakip::SistemKartAktarm1Click()
{
    if (!u4ModulYetkiKontrol(QStringLiteral("M_GNL_SISAKTAR"), true)) return;
    seams().u4FormAc(QStringLiteral("Tfteknikaktar2"), true);
    // The active column is asked for after the form call has returned, so the one refreshed is the
    // one active at that moment.
    if (TVortaEkip5* p = aktifKolon()) TakipPanosu::EkipYenile(p);
}

// --- The team list's people -------------------------------------------------------------

namespace {

// Calls a function whenever the watched object is shown, and passes the event on unchanged. The
// parent owns it, so in ekipKisileriEkle it goes away together with the list whose reference the
// function holds.
class Gosterilince : public QObject {
public:
    Gosterilince(QObject* parent, std::function<void()> f) : QObject(parent), m_f(std::move(f)) {}
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show) runGuarded(m_f);
        return QObject::eventFilter(o, e);
    }

private:
    std::function<void()> m_f;
};

} // namespace

// Adds the two person fields to the team list, below the fields that are already there. The right
// layout is the one that holds edBaslik; if none does, the dialog stays as it is. The fields are
// not bound to the data: editingFinished writes them to the current row, and izle reads the row
// back into them.
void ekipKisileriEkle(TakipAsamaListesi& d, const QString& etiket1, const QString& etiket2, const QString& filtre)
{
    QGridLayout* sag = nullptr;
    for (QGridLayout* l : d.findChildren<QGridLayout*>())
        if (l->indexOf(d.edBaslik) >= 0) sag = l;
    if (!sag) return;
    TaComboEdit* e[2];
    const QString etiket[2] = {etiket1, etiket2};
    const QString alan[2] = {QStringLiteral("TEKN"), QStringLiteral("TEKN2")};
    for (int i = 0; i < 2; ++i) {
        e[i] = new TaComboEdit(&d);
        e[i]->setObjectName(i == 0 ? QStringLiteral("edTekn1") : QStringLiteral("edTekn2"));
        e[i]->XlTable = QStringLiteral("PERS");
        e[i]->XlKey = QStringLiteral("PKODU");
        e[i]->XlOrder = QStringLiteral("PKODU");
        e[i]->XlFilter = filtre;
        sag->addWidget(new QLabel(etiket[i], &d), 3 + i, 0);
        sag->addWidget(e[i], 3 + i, 1);
        // Runs on Enter and on loss of focus, so an unchanged text has to be sorted out first;
        // otherwise just tabbing through would edit and post the row.
        QObject::connect(e[i], &QLineEdit::editingFinished, &d, guarded([&d, ed = e[i], a = alan[i]] {
                             DataSet& t = d.Asamalar;
                             if (!t.Active() || t.IsEmpty() || t.FieldByName(a).asString() == ed->text()) return;
                             t.Edit();
                             t.FieldByName(a).setValue(ed->text());
                             t.Post();
                         }));
    }
    // Row 3 held the stretch and now holds a field, so the free space moves to row 5, below both.
    sag->setRowStretch(3, 0);
    sag->setRowStretch(5, 1);
    // Persons belong to team rows. On any other row values still present are emptied, with a post
    // just when there is something to clear, and both fields are disabled. setText does not raise
    // editingFinished, so filling the fields writes nothing back.
    auto izle = [&d, e0 = e[0], e1 = e[1], alan] {
        DataSet& t = d.Asamalar;
        if (!t.Active() || t.IsEmpty()) return;
        const bool ekip = d.asamaKolonu();
        if (!ekip) {
            bool dolu = false;
            for (const QString& a : alan) dolu = dolu || !t.FieldByName(a).asString().isEmpty();
            if (dolu) {
                t.Edit();
                for (const QString& a : alan) t.FieldByName(a).setValue(QString());
                t.Post();
            }
        }
        e0->setText(t.FieldByName(alan[0]).asString());
        e1->setText(t.FieldByName(alan[1]).asString());
        e0->setEnabled(ekip);
        e1->setEnabled(ekip);
    };
    QObject::connect(d.Grid, &QTableWidget::currentCellChanged, &d, guarded([izle] { izle(); }));
    // Showing the list need not change the current cell, so the fields are also filled when the
    // dialog appears.
    d.installEventFilter(new Gosterilince(&d, izle));
}

// --- The distribution form's caller ------------------------------------------------------

IsDagitimTablolari TfEkipTakip::dagitimTablolari() const
{
    return IsDagitimTablolari::servis();
}

void TfEkipTakip::EkipYenile(double EkipNo)
{
    // More than one column can show the same team, so the loop does not stop at the first match.
    // The base class must be named in the call, because this overload with a number hides the one
    // that takes a column.
    for (TVortaEkip5* p : kolonlar())
        if (p->EkipNo() == EkipNo) TakipPanosu::EkipYenile(p);
}

// --- The team list's job print ------------------------------------------------------------

IsListesiSorgusu TfEkipTakip::isListesiSorgusu(double EkipNo, bool ekip) const
{
    Database& d = db();
    // Every column of the slip, then those of the customer and the system the slip has not
    // (a name read twice would hide one of them), the system's district, city and phone
    // under names of their own, and the system state's text.
    QStringList secim{QStringLiteral("A.*")};
    // Names are compared in capitals. The slip has KODU, so neither K.KODU nor T.KODU is selected
    // again.
    QSet<QString> alinan;
    for (const FieldDef& f : readTableDef(d, QStringLiteral("ARZ")).fields) alinan << f.name.toUpper();
    // ACIKLAMA is the system state's text, before a customer's or a system's column of that name.
    const bool durumMetni = !alinan.contains(QStringLiteral("ACIKLAMA"));
    alinan << QStringLiteral("ACIKLAMA");
    // KART comes first, so a column that both tables have and the slip lacks is taken from the
    // customer.
    for (const auto& [tablo, takma] : {std::pair{"KART", "K"}, std::pair{"TEKNIKT", "T"}})
        for (const FieldDef& f : readTableDef(d, QLatin1String(tablo)).fields) {
            const QString ad = f.name.toUpper();
            if (alinan.contains(ad)) continue;
            alinan << ad;
            secim << QLatin1String(takma) + u'.' + q(ad);
        }
    secim << QStringLiteral("T.SEMT AS TSEMT") << QStringLiteral("T.SEHIR AS TSEHIR")
          << QStringLiteral("T.TELEFON AS TTELEFON");
    if (durumMetni) secim << QStringLiteral("O.ACIKLAMA");
    IsListesiSorgusu s;
    s.params = {{QStringLiteral("EKIPNO"), EkipNo}, {QStringLiteral("K1"), cArtKod}, {QStringLiteral("K2"), cBekKod},
                {QStringLiteral("K3"), cBitKod}};
    QStringList kosul{QStringLiteral("A.EKIPNO=:EKIPNO"), QStringLiteral("A.ISLAH IN (:K1, :K2, :K3)")};
    // A team follows the board's appointment choice: a day, or the slips without one.
    if (ekip) {
        // There are three cases: no text selects the slips without an appointment, a date selects
        // that day, and any other text adds no condition.
        const QString tarih = tarihSecimi();
        if (tarih.isEmpty()) kosul << QStringLiteral("A.RTARIH IS NULL");
        else if (const QDate gun = QDate::fromString(tarih, QStringLiteral("dd.MM.yyyy")); gun.isValid()) {
            // The upper bound is the next midnight and is left out, so a slip at 23:59 of the day
            // counts and one at 00:00 of the following day does not.
            kosul << QStringLiteral("A.RTARIH>=:T1 AND A.RTARIH<:T2");
            s.params.push_back({QStringLiteral("T1"), QDateTime(gun, QTime(0, 0))});
            s.params.push_back({QStringLiteral("T2"), QDateTime(gun.addDays(1), QTime(0, 0))});
        }
    }
    // Only the slips the board shows the user.
    if (const QString y = yetkiKosulu(s.params, QStringLiteral("A")); !y.isEmpty()) kosul << y;
    // The board's order on the slip's columns; the customer's name is the customer's.
    QString sira;
    // An ISNULL expression stands for the order by urgency and is written anew with COALESCE,
    // where a null ACIL sorts as H. FIRMA needs the customer table's prefix. AFIS at the end gives
    // equal rows a fixed order.
    const QString ipucu = siraAlani().trimmed().toUpper();
    if (ipucu.contains(QLatin1String("ISNULL"))) sira = QStringLiteral("COALESCE(A.ACIL,'H'), A.BTARIH, A.AFIS");
    else if (ipucu == QLatin1String("FIRMA")) sira = QStringLiteral("K.FIRMA, A.AFIS");
    else {
        QStringList parcalar;
        // Each part gets the slip's alias: "BTARIH, AFIS" becomes "A.BTARIH, A.AFIS". This works
        // for plain column names; a function call with a comma and a space inside would be cut
        // apart.
        for (const QString& x : siraIfadesi(ipucu).split(QStringLiteral(", "))) parcalar << QStringLiteral("A.") + x;
        sira = parcalar.join(QStringLiteral(", "));
    }
    // Outer joins keep a slip whose customer, system or state text is not found; its columns are
    // then null. acikBelgeler supplies the slip table under the alias A, on which all the
    // conditions rely.
    s.sql = QStringLiteral("SELECT %1 FROM %4 LEFT OUTER JOIN KART K ON K.KODU=A.KODU "
                           "LEFT OUTER JOIN TEKNIKT T ON T.KODU=A.KODU AND T.SISNO=A.SISNO "
                           "LEFT OUTER JOIN OKOD O ON O.FALAN='SIS_DRM' AND O.OKOD=T.DURUM WHERE %2 ORDER BY %3")
                .arg(secim.join(QStringLiteral(", ")), kosul.join(QStringLiteral(" AND ")), sira, acikBelgeler(QStringLiteral("A")));
    return s;
}

// Turns the parameter into the name of a design that can be printed. "Liste.FR3" becomes "Liste";
// if that has no design elements, a warning follows and the standard design is used, so the print
// goes ahead in either case.
QString isListesiDizayni(Database& db, const QString& EkipRapor)
{
    const QString varsayilan = QStringLiteral("arz_islistesi");
    QString ad = EkipRapor.trimmed();
    if (ad.endsWith(QLatin1String(".fr3"), Qt::CaseInsensitive)) ad.chop(4);
    if (ad.isEmpty()) return varsayilan;
    if (!raporDizaynOgeleriOku(db, ad).isEmpty()) return ad;
    u4Uyari(EkipRapor.trimmed() + QStringLiteral(" dosya bulunamadı"));
    return varsayilan;
}

void TfEkipTakip::IsDokumuClick(TakipAsamaListesi& d)
{
    DataSet& t = d.Asamalar;
    if (!t.Active() || t.IsEmpty()) return;
    const double no = t.FieldByName(QStringLiteral("EKIPNO")).asFloat();
    const QString ad = t.FieldByName(QStringLiteral("EKIPADI")).asString();
    // For a team row the board's appointment choice narrows the list; for a stage row it does not.
    const IsListesiSorgusu s = isListesiSorgusu(no, d.asamaKolonu());
    QueryDataSet isler(&db(), s.sql);
    isler.Parameters = s.params;
    // Dates print as days whatever type the driver reports.
    for (const FieldDef& f : readTableDef(db(), QStringLiteral("ARZ")).fields)
        if (f.type() == u'D') isler.addField(f.name.toUpper(), u'D').DisplayFormat = QStringLiteral("dd.MM.yyyy");
    isler.Open();
    if (isler.IsEmpty()) {
        u4Uyari(QStringLiteral("Belirtilen ekibe görev verilmemiş"));
        return;
    }
    RaporYazdirIstegi r;
    r.RaporAdi = QStringLiteral("arz_islistesi");
    r.DizaynKodu = isListesiDizayni(db(), u4ParamOku(QStringLiteral("EKIPRAPOR")));
    // isler is a local object and the request holds its address, so the report must have finished
    // with the data when the call below returns.
    r.Veriler = {{QStringLiteral("frxDBDataset1"), &isler}};
    r.Parametreler = {{QStringLiteral("dovkod"), session().DovizKodlari[0]},
                      {QStringLiteral("sektor"), QStringLiteral("0")},
                      {QStringLiteral("BASLIK"), ad + QStringLiteral(" Servis İş Listesi")}};
    r.Owner = &d;
    raporYazdirSeam()(r);
}

// The team list's "İş Dökümü": a button before the list button, for team rows only.
void isDokumuDugmesiEkle(TakipAsamaListesi& d, const std::function<void()>& yazdir)
{
    auto* b = new QPushButton(QStringLiteral("İş Dökümü"), &d);
    b->setObjectName(QStringLiteral("btnIsDokumu"));
    // In a dialog an auto-default button can be pressed by Enter in an edit field, which would
    // start the print unasked.
    b->setAutoDefault(false);
    // The button takes the place of the list button in the layout that contains it, and that one
    // moves along by one.
    for (QHBoxLayout* l : d.findChildren<QHBoxLayout*>())
        if (const int i = l->indexOf(d.btnListe); i >= 0) l->insertWidget(i, b);
    QObject::connect(b, &QPushButton::clicked, &d, guarded([yazdir] { yazdir(); }));
    auto izle = [&d, b] { b->setEnabled(d.Asamalar.Active() && !d.Asamalar.IsEmpty() && d.asamaKolonu()); };
    QObject::connect(d.Grid, &QTableWidget::currentCellChanged, &d, guarded([izle] { izle(); }));
    // No cell change has been signalled yet, so the first state is set by hand.
    izle();
}

// The team list's "Rap.Dizaynı": the designer on the job print's design, before the exit
// button, for users with the team board's design right only.
void rapDizayniDugmesiEkle(TakipAsamaListesi& d)
{
    auto* b = new QPushButton(QStringLiteral("Rap.Dizaynı"), &d);
    b->setObjectName(QStringLiteral("btnRapDizayni"));
    b->setAutoDefault(false);
    for (QHBoxLayout* l : d.findChildren<QHBoxLayout*>())
        if (const int i = l->indexOf(d.btnCikis); i >= 0) l->insertWidget(i, b);
    // The button is created for all users and hidden without the right, which is checked once,
    // when the list is built.
    b->setVisible(u4AltYetkiKontrol(QStringLiteral("M_SRV_EKIP"), QStringLiteral("EKIP_RDIZAYN"), false));
    QObject::connect(b, &QPushButton::clicked, &d, guarded([&d] {
                         // Read at each click, so a changed parameter counts at once. Without one
                         // the standard design is opened after the advice to save it under another
                         // name.
                         QString ad = u4ParamOku(QStringLiteral("EKIPRAPOR")).trimmed();
                         if (ad.isEmpty()) {
                             u4Uyari(QStringLiteral("Orjinal dosyayı farklı bir isimle kaydedip çalışınız"));
                             ad = QStringLiteral("arz_islistesi");
                         }
                         if (ad.endsWith(QLatin1String(".fr3"), Qt::CaseInsensitive)) ad.chop(4);
                         // Unlike the print, the designer does not fall back to the standard
                         // design: a named design without elements ends here with the message.
                         if (raporDizaynOgeleriOku(dbDeri().connection(), ad).isEmpty()) {
                             u4Uyari(QStringLiteral("Dosya bulunamadı"));
                             return;
                         }
                         raporDizaynAc(ad, &d);
                     }));
}

} // namespace vx
