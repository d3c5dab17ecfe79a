/*
 * Edits the document records of KYSBELGE, both the "H" kind and the outside documents, with the
 * attached file, the first approval state and the log entries. Deger holds the kind and Cagiran
 * the panel to refresh; kysbelgeAc sets both while opening, and MasterShow reads Deger to choose
 * module and screen. A chosen file is only remembered at first and is stored while the record is
 * being posted. YeniKayit and DosyaSecildi carry what is still to be done from the entry handlers
 * to the post handlers, and are cleared after the commit.
 */
#include "organiser/kysbelge.h"

#include "core/db/database.h"
#include "core/db/query.h"
#include "core/dmderi.h"
#include "core/params.h"
#include "core/u4genel.h"
#include "core/session.h"
#include "core/u4alan.h"
#include "core/u4log.h"
#include "core/u4numara.h"
#include "core/u4yetki.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/dblookupedit.h"
#include "framework/dokyonet.h"
#include "framework/guarded.h"
#include "framework/openform.h"
#include "framework/u4ekranyap.h"
#include "organiser/kysonay.h"
#include "organiser/recordstamps.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>

namespace vx {

namespace {
const QString kREFNO = QStringLiteral("REFNO");
const QString kKYSBELGE = QStringLiteral("KYSBELGE");
} // namespace

// Does nothing for a null caller or one that is not a KysPanoSahibi. Exceptions end here, so a
// failed recount cannot disturb the closing of the form that called it.
void kysPanoyuYenile(QWidget* Cagiran)
{
    if (auto* pano = dynamic_cast<KysPanoSahibi*>(Cagiran)) {
        try {
            pano->EkranYenile();
        } catch (...) {
        }
    }
}

const FormDeclaration& Tfkysbelge::declaration()
{
    static const FormDeclaration d{.formClass = QStringLiteral("Tfkysbelge"),
                                   .table = QStringLiteral("KYSBELGE"),
                                   .module = QStringLiteral("M_KALITE_BELGE"),
                                   .screen = QStringLiteral("1420"),
                                   .caption = QStringLiteral("Kalite Dökümanları"),
                                   .returnField = kREFNO};
    return d;
}

Tfkysbelge::Tfkysbelge(QWidget* parent)
    : TForm1(parent), KYSBELGE(nullptr, kKYSBELGE), qDizin(nullptr, QStringLiteral("select REFNO,DIZINADI from KYSDIZIN"))
{
    takeDeclaration(declaration());
    useLiveMaster(KYSBELGE);
    tsKayitBilgileri = addEntryPage("tsKayitBilgileri", "Kayıt Bilgileri");
    PageGiris->setTabText(0, QStringLiteral("Bilgi"));
    btnKlasoreEkle = new QToolButton(GirisPaneli);
    btnKlasoreEkle->setObjectName(QStringLiteral("btnKlasoreEkle"));
    btnKlasoreEkle->setText(QStringLiteral("Klasöre Döküman Ekle"));
    // Stays hidden until MasterShow has found the file name editor to place it by.
    btnKlasoreEkle->hide();
    connect(btnKlasoreEkle, &QToolButton::clicked, this, guarded([this] { DokumanEkleClick(); }));
}

// Returns 0 while the dataset is closed or has no REFNO field.
double Tfkysbelge::refno() const
{
    const Field* f = KYSBELGE.Active() ? KYSBELGE.FindField(kREFNO) : nullptr;
    return f ? f->asFloat() : 0;
}

// Sets up kind, connection and fields first, because the base MasterShow works on them, and looks
// for the screen's controls last, once they have been created.
void Tfkysbelge::MasterShow()
{
    DosyaAdi = kKYSBELGE;
    if (Deger == QLatin1String("H")) {
        ModulKodu = QStringLiteral("M_KALITE_BELGE");
        EkranKodu = declaration().screen;
    } else {
        ModulKodu = QStringLiteral("M_KALITE_DBELGE");
        EkranKodu = QStringLiteral("1418");
    }
    if (!Baglanti) Baglanti = dbDeri().DBConn.get();
    Database& db = *Baglanti;
    KYSBELGE.Connection = &db;
    qDizin.Connection = &db;
    // The field list is built only when there is none, and the lookup field below only when it is
    // missing, so a second call adds nothing twice.
    if (KYSBELGE.fieldCount() == 0) u4AlanlariYapBag(DosyaAdi, KYSBELGE, db);
    if (!KYSBELGE.FindField(QStringLiteral("DIZINADI"))) {
        qDizin.Open();
        // Shows the folder's name for the number in MREFNO by finding it among the REFNO values of
        // qDizin. It is read-only, since the record stores MREFNO and not the name.
        Field& f = KYSBELGE.addLookupField(QStringLiteral("DIZINADI"), u'V', 50, QStringLiteral("MREFNO"), &qDizin, kREFNO,
                                           QStringLiteral("DIZINADI"));
        f.DisplayLabel = QStringLiteral("Dizin Adı");
        f.ReadOnly = true;
    }
    for (const char* n : {"REFNO", "MREFNO", "BLOBREFNO"})
        if (Field* f = KYSBELGE.FindField(QLatin1String(n))) f->DisplayFormat = QStringLiteral("0");
    DosyaSecildi = false;
    DokumanEkle1 = addOperation(ppMenu, "Döküman Ekle", QKeySequence(), [this] { DokumanEkleClick(); });
    DokumanEkle1->setObjectName(QStringLiteral("DokumanEkle1"));
    TForm1::MasterShow();
    QString ekle, zorunlu;
    u4EkranYap(this, QStringLiteral("1421"), &dSource, tsKayitBilgileri, ekle, zorunlu, false);
    setWindowTitle(Deger == QLatin1String("H") ? QStringLiteral("Kalite Dökümanları") : QStringLiteral("Dış Kaynaklı Dökümanlar"));
    // The authority code lists the user's codes.
    if (auto* e = qobject_cast<TQDXDBComEdit5*>(u4EkranKontrolBul(GirisPaneli, QStringLiteral("YETKIKODU"))))
        u4YetkiLookupAyarla(*e);
    if (QWidget* ad = u4EkranKontrolBul(GirisPaneli, QStringLiteral("DOKADI"))) {
        btnKlasoreEkle->adjustSize();
        // Places the button just above the file name editor: an editor at (120, 60) puts it at
        // (100, 34). raise() keeps it in front of overlapping controls.
        btnKlasoreEkle->move(ad->x() - 20, ad->y() - 26);
        btnKlasoreEkle->show();
        btnKlasoreEkle->raise();
    }
}

void Tfkysbelge::TabSheet1Show()
{
    TForm1::TabSheet1Show();
    PageGiris->setCurrentIndex(0);
    DosyaSecildi = false;
}

// Fills a new record before the user sees it. DKD takes the kind the form was opened for, and the
// user's own authority code is preset only when the parameter YETKIKODUOTM is "E".
void Tfkysbelge::dSetNewRecord()
{
    TForm1::dSetNewRecord();
    KYSBELGE.FieldByName(kREFNO).setValue(u4NumaraAl(QStringLiteral("KYSBELGEREFNO"), kKYSBELGE, kREFNO));
    if (u4ParamOku(QStringLiteral("YETKIKODUOTM")).trimmed() == QLatin1String("E")) {
        const QString kod = u4KullaniciYetkiKoduBag(*Baglanti);
        KYSBELGE.FieldByName(QStringLiteral("YETKIKODU")).setValue(kod);
    }
    KYSBELGE.FieldByName(QStringLiteral("DKD")).setValue(Deger);
    YeniKayit = true;
    DosyaSecildi = false;
    SecilenDosya.clear();
}

void Tfkysbelge::dSetBeforeEdit()
{
    TForm1::dSetBeforeEdit();
    // Marks the coming post as a change, so that dSetAfterPost writes no first approval state and
    // no insert entry.
    YeniKayit = false;
}

// Only notes the path and puts the file name in DOKADI; BelgeKopyala stores the file during the
// post.
void Tfkysbelge::DokumanEkleClick()
{
    if (!KYSBELGE.Active()) return;
    const bool yeni = KYSBELGE.State() == DataSetState::Insert;
    // A saved record accepts a file only in state "DY". A new one skips the test, as its first
    // state is written only after its post.
    if (!yeni && kysDurumu(*Baglanti, refno()).OnayKod != QLatin1String("DY")) {
        u4Uyari(QStringLiteral("Belge ekleyemessiniz"));
        return;
    }
    const QString yol = openFileDialogSeam()(this, QString());
    if (yol.isEmpty()) return;
    // Comes after the dialog, so cancelling it leaves a browsed record out of edit mode.
    if (KYSBELGE.State() == DataSetState::Browse) KYSBELGE.Edit();
    SecilenDosya = yol;
    KYSBELGE.FieldByName(QStringLiteral("DOKADI")).setValue(QFileInfo(yol).fileName());
    DosyaSecildi = true;
}

// Stores the chosen file and puts its number in BLOBREFNO. It runs before the post so that this
// number is saved with the record itself. Without a newly chosen file, BLOBREFNO stays as it is.
void Tfkysbelge::BelgeKopyala()
{
    if (!DosyaSecildi || KYSBELGE.FieldByName(QStringLiteral("DOKADI")).asString().trimmed().isEmpty()) return;
    // A file that cannot be stored fails the save with its reason.
    const double eski = KYSBELGE.FieldByName(QStringLiteral("BLOBREFNO")).asFloat();
    const double yeni = kysDosyaSakla(*Baglanti, SecilenDosya, eski);
    KYSBELGE.FieldByName(QStringLiteral("BLOBREFNO")).setValue(yeni);
    // The flag falls only after the commit: if the transaction is rolled back, the next post
    // stores the file again. The QPointer covers a form that is gone by then.
    Baglanti->afterCommit([self = QPointer<Tfkysbelge>(this)] {
        if (self) self->DosyaSecildi = false;
    });
}

void Tfkysbelge::dSetBeforePost()
{
    TForm1::dSetBeforePost();
    if (cycle().loading()) return;
    // Checked ahead of the steps below, so a refused authority code leaves no stored file and no
    // log entry.
    if (!u4YetkiKontrol(KYSBELGE.FieldByName(QStringLiteral("YETKIKODU")).asString(), true)) Abort();
    stampRecord(KYSBELGE);
    BelgeKopyala();
    u4LogKaydetBag(kKYSBELGE, kysXWhere(refno()), QString(), QStringLiteral("U"), 0, false, *Baglanti);
}

void Tfkysbelge::dSetAfterPost()
{
    TForm1::dSetAfterPost();
    // The rest is for new records only. An "H" document gets its first state "DY" here, which
    // DokumanEkleClick and dSetBeforeDelete later test.
    if (!YeniKayit) return;
    if (Deger == QLatin1String("H")) KysOnayKaydet(*Baglanti, refno(), QStringLiteral("DY"), QString());
    u4LogKaydetBag(kKYSBELGE, kysXWhere(refno()), QString(), QStringLiteral("I"), 0, false, *Baglanti);
    // YeniKayit stays true until the commit, so a post repeated after a rollback still counts as a
    // new record.
    Baglanti->afterCommit([self = QPointer<Tfkysbelge>(this)] {
        if (self) self->YeniKayit = false;
    });
}

// An "H" document can be deleted only while it has no state or is still in "DY". Its approval rows
// and stored file go first, then the deletion is logged for either kind.
void Tfkysbelge::dSetBeforeDelete()
{
    TForm1::dSetBeforeDelete();
    Database& db = *Baglanti;
    const double no = refno();
    if (Deger == QLatin1String("H")) {
        const QString durum = kysDurumu(db, no).OnayKod;
        if (!durum.isEmpty() && durum != QLatin1String("DY")) {
            u4Uyari(QStringLiteral("Belge onay hareketleri var!"));
            Abort();
        }
        // KAYITONAY rows are told apart by DOSYA, so the table name must be part of the condition
        // along with the number.
        db.exec(QStringLiteral("DELETE FROM KAYITONAY WHERE DOSYA=:DOSYA AND DOKREFNO=:DOKREFNO"),
                {{QStringLiteral("DOSYA"), kKYSBELGE}, {QStringLiteral("DOKREFNO"), no}});
        const double blob = KYSBELGE.FieldByName(QStringLiteral("BLOBREFNO")).asFloat();
        if (blob > 0)
            db.exec(QStringLiteral("DELETE FROM BELGEBLOB WHERE BLOBREFNO=:BLOBREFNO"), {{QStringLiteral("BLOBREFNO"), blob}});
    }
    u4LogKaydetBag(kKYSBELGE, kysXWhere(no), QString(), QStringLiteral("D"), 0, false, db);
}

bool Tfkysbelge::FormClose()
{
    // When the base class refuses to close, the panel is not refreshed either.
    if (!TForm1::FormClose()) return false;
    kysPanoyuYenile(Cagiran);
    return true;
}

Tfkysbelge* kysbelgeAc(const FormOptions& options, QWidget* Cagiran)
{
    FormOptions o = options;
    const QString yetki = u4YetkiFiltre(QString()).trimmed();
    // Joins the caller's filter with the user's rights filter: "DKD='H'" and a rights filter R
    // give "DKD='H' and R". If either is empty, the other is used alone.
    if (!o.filtre.trimmed().isEmpty() && !yetki.isEmpty()) o.filtre += QStringLiteral(" and ") + yetki;
    else if (o.filtre.trimmed().isEmpty()) o.filtre = yetki;
    return openForm<Tfkysbelge>(o, [&](Tfkysbelge& f) {
        // Without a "deger" entry Deger is empty, and MasterShow then treats the form as one for
        // outside documents.
        f.Deger = options.ek.value(QStringLiteral("deger")).toString();
        f.Cagiran = Cagiran;
    });
}

void declareKysbelge()
{
    // The menu's documents and outside documents ("deger"), through the query-filter screen.
    FormDeclaration d = Tfkysbelge::declaration();
    // Builds a menu entry in which the filter and "deger" carry the same kind. They must agree,
    // since the filter picks the rows shown and "deger" becomes the DKD of new ones.
    const auto kind = [](const char* code, const char* module, const char* deger) {
        return MenuOpening{QLatin1String(code), QLatin1String(module),
                           {.sorgu = true,
                            .filtre = QStringLiteral("DKD='%1'").arg(QLatin1String(deger)),
                            .ek = {{QStringLiteral("deger"), QLatin1String(deger)}}}};
    };
    d.menuOpenings = {kind("251202", "M_KALITE_BELGE", "H"), kind("251203", "M_KALITE_DBELGE", "E")};
    declareForm(DeclaredForm{d,
                             [](const FormOptions& o) -> QWidget* {
                                 if (!o.ek.contains(QStringLiteral("deger"))) return openForm<Tfkysbelge>(o);
                                 // The owner is passed as the caller, so if it is a panel, its
                                 // counts are refreshed when the form closes.
                                 return kysbelgeAc({.sorgu = o.sorgu, .yeni = o.yeni, .filtre = o.filtre, .liste = o.liste, .ek = o.ek},
                                                  o.owner);
                             },
                             {}});
}

} // namespace vx
