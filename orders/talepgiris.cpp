/*
 * Two entry forms over the TALEP table. Tftalepgiris takes a new request of several lines, and
 * Tftalepgiristek edits one stored row. In the first, a save runs the checks, copies the header's
 * values onto every line, inserts each line with a number of its own and, once committed, queues
 * the close. The flag m_ic is raised while the form itself walks the lines, so that the handlers
 * meant for the user's typing stay still. Either form, once its close is accepted, asks the
 * request board that opened it to read its list again.
 */
#include "orders/talepgiris.h"

#include "core/db/query.h"
#include "core/dmderi.h"
#include "framework/formregistry.h"
#include "core/params.h"
#include "core/session.h"
#include "core/u4alan.h"
#include "core/u4dosya.h"
#include "core/u4genel.h"
#include "core/u4liste.h"
#include "core/u4log.h"
#include "core/u4numara.h"
#include "core/u4takip.h"
#include "core/u4yetki.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/datagrid.h"
#include "framework/datasetmodel.h"
#include "framework/guarded.h"
#include "framework/openform.h"
#include "framework/u4ekranyap.h"
#include "framework/u4listac.h"
#include "framework/dblookupedit.h"
#include "orders/belgecikti.h"
#include "orders/satirortak.h"
#include "orders/talepyonetim.h"
#include "stockdocs/belgeortak.h"

#include <QAction>
#include <QCloseEvent>
#include <QVBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QScopedValueRollback>
#include <QToolButton>

namespace vx {

namespace {

const QString kTalep = QStringLiteral("TALEP");
const QString kModul = QStringLiteral("M_TALEPYONETIM");

// The request board that opened a form reads its list again; its failure does not keep the
// form open.
void sahibiYenile(QWidget* owner)
{
    // A null owner, or one of another class, gives a null cast, and nothing is refreshed.
    if (auto* pano = qobject_cast<Tftalepyonetim*>(owner)) {
        try {
            pano->liste_refresh();
        } catch (...) {
        }
    }
}

} // namespace

// --- Tftalepgiris ------------------------------------------------------------------------

const FormDeclaration& Tftalepgiris::declaration()
{
    // Built once, at the first call; the constructor and the registration in declareTalepGiris
    // read the same object.
    static const FormDeclaration d{.formClass = QStringLiteral("Tftalepgiris"),
                                   .table = kTalep,
                                   .module = kModul,
                                   .screen = QStringLiteral("1350"),
                                   .caption = QStringLiteral("Talep Girişi")};
    return d;
}

// The header talepm is only a reference to the base's dSet, while talep is a data set of this
// form. The output helper gets pointers to both and reads TAKIPREFNO through lambdas, so file name
// and number are those at the time of printing, not of construction.
Tftalepgiris::Tftalepgiris(QWidget* parent)
    : TalepSatirFormu(parent, talep), talepm(dSet), pers(nullptr), kart(nullptr),
      cikti(*this, {.motor = &raporCiktiMotoru(),
                    .baslik = &talepm,
                    .satirlar = &talep,
                    .kart = &kart,
                    .dosyaAdi = [this] { return guvenliDosyaAdi(basDeger("TAKIPREFNO")); },
                    .no = [this] { return QVariant(basDeger("TAKIPREFNO")); },
                    .excelNo = false,
                    .sahipVerileri = {{kTalep, &talepm}, {QStringLiteral("KART"), &kart}}})
{
    takeDeclaration(declaration());
    belge = {.sorgular = {
                 {&stok, stokSorgusu(), false},
                 {&pers, QStringLiteral("select * from PERS where PKODU=:PKODU"), false},
                 {&kart, QStringLiteral("select * from KART where KODU=:KODU"), false}}};
    // Not a declared detail: the header is no table of its own; its values go onto every
    // line and each line is saved as its own TALEP row (SatirlariKaydet).
    dSourceh.setDataSet(&talep);
    // The defaults go only onto lines the user starts, not onto lines that appear while a record
    // loads or while the form itself works on them.
    talep.OnNewRecord = [this](DataSet&) {
        if (!Yukleniyor && !m_ic) talepNewRecord();
    };

    // The two buttons hand their direction to SatirTasi.
    satirTasiDugmeleri(*this, sbYukari, sbAsagi, [this](int yon) { SatirTasi(yon); });

    islemleriEkle(addOperationsMenu("ppTalep", btnDropDown),
                  {{&TalepYazdir1, "TalepYazdir1", "Talep Yazdır", QKeySequence(Qt::Key_F4),
                    cikti.yazdir(QStringLiteral("F_TALEP"))},
                   {&WordDokumu1, "WordDokumu1", "Word Dökümü", QKeySequence(Qt::Key_F12), cikti.word()},
                   {&ExcelDokumu1, "ExcelDokumu1", "Excel Dökümü", QKeySequence(Qt::Key_F11),
                    cikti.excel(QStringLiteral("F_TALEPXLS"))},
                   {},
                   {&CariKart1, "CariKart1", "Cari Kart", QKeySequence(Qt::Key_F5), cikti.cariKart()},
                   {&StokBilgi1, "StokBilgi1", "Stok Bilgi", QKeySequence(Qt::Key_F8), cikti.stokBilgi()},
                   {},
                   {&ExcelFormDizayni1, "ExcelFormDizayni1", "Excel Form Dizaynı",
                    QKeySequence(Qt::SHIFT | Qt::Key_F11), cikti.formDizayn(QStringLiteral("F_TALEPXLS"), true)},
                   {&TalepFormDizayn1, "TalepFormDizayn1", "Talep Form Dizayn", QKeySequence(Qt::SHIFT | Qt::Key_F4),
                    cikti.formDizayn(QStringLiteral("F_TALEP"))}});
}

Tftalepgiris::~Tftalepgiris()
{
    // Members such as talep are destroyed before the base class deletes its child widgets.
    // Detaching here keeps the grid and the data source from holding a data set that is already
    // gone.
    cxGrid1->setDataSet(nullptr);
    dSourceh.setDataSet(nullptr);
}

void Tftalepgiris::MasterShow()
{
    Database& db = verileriBagla();
    // The fields are built on the first call only; a second call finds them and would otherwise
    // add the lookup field and the handlers again.
    if (talep.fieldCount() == 0) {
        u4AlanlariYapBag(kTalep, talep, db);
        // Account, date and the other header values reach the lines only in dSetBeforePost, so a
        // line must be able to post with them still empty.
        for (int i = 0; i < talep.fieldCount(); ++i) talep.field(i).Required = false;
        // The items are opened before the lookup field STOKADI, which finds CINSI in them by the
        // line's STOKKOD.
        stok.Open();
        Field& ad = talep.addLookupField(QStringLiteral("STOKADI"), u'V', 50, QStringLiteral("STOKKOD"), &stok,
                                         QStringLiteral("STOKKOD"), QStringLiteral("CINSI"));
        ad.DisplayLabel = QStringLiteral("Cinsi");
        for (const char* a : {"REFNO", "AFIS", "PRJNO"}) talep.FieldByName(QLatin1String(a)).DisplayFormat = QStringLiteral("0");
        // Fires for each change of the code, typed or set by edtcolumn_exit, so the check of the
        // code sits in one place.
        talep.FieldByName(QStringLiteral("STOKKOD")).OnChange = [this](Field&) { talepSTOKKODChange(); };
        talep.Open();
    }
    pers.Parameters = {{QStringLiteral("PKODU"), QString()}};
    kart.Parameters = {{QStringLiteral("KODU"), QString()}};
    Tfmastdet2i::MasterShow();
    // The same relief for the header, after the base has set the form up.
    for (int i = 0; i < dSet.fieldCount(); ++i) dSet.field(i).Required = false;
    satirSekli(*cxGrid1, QStringLiteral("L_TALEPGIRIS"));
    yetkiKoduListesi();
    // The condition for SISNO is a lambda, so the list is narrowed by the account the header holds
    // when the button is pressed. A chosen item code goes through edtcolumn_exit, which also
    // brings the unit; other columns just take the chosen value.
    satirDugmeleri(
        *cxGrid1, talep,
        stokDugmeleri() << SatirDugmesi{"SISNO", "TEKNIKT", "SISNO", [this] { return esitKosulu("KODU", basDeger("KODU")); }},
        [this](const QString& alan, const QString& secim) {
            if (alan == QLatin1String("STOKKOD"))
                edtcolumn_exit(alan, secim);
            else
                talep.FieldByName(alan).setValue(secim);
        });
    cxGrid1->model()->OnCellEdited = [this](Field& f) {
        if (f.FieldName.compare(QLatin1String("STOKKOD"), Qt::CaseInsensitive) != 0) return;
        // The typed code is in the line already: its unit from the card, then the rule as
        // for an equal value.
        talep.FieldByName(QStringLiteral("BIRIM"))
            .setValue(u4DegerOku(QStringLiteral("STOK"), QStringLiteral("BIRIM"), esitKosulu("STOKKOD", f.asString())));
        // The field already equals the value passed, so this call ends in posting the line.
        edtcolumn_exit(f.FieldName.toUpper(), f.value());
    };
    btnedit->hide();
}

void Tftalepgiris::adjustPolicy(RecordCyclePolicy& p)
{
    // The base goes first, so that the settings below have the last word.
    Tfmastdet2i::adjustPolicy(p);
    // The header is no row of its own: nothing to lock, copy or find taken.
    p.keyFields.clear();
    p.locks = false;
    p.revisionCopy = false;
    p.deleter = nullptr;
}

QString Tftalepgiris::basDeger(const char* alan) const
{
    return talepm.FieldByName(QLatin1String(alan)).asString();
}

// Fills a fresh header, then resets the lines. Appending the empty line fires OnNewRecord, through
// which talepNewRecord gives it its defaults.
void Tftalepgiris::dSetNewRecord()
{
    Tfmastdet2i::dSetNewRecord();
    // The requesting staff member.
    QString pkodu;
    u4PersKodu(pkodu);
    talepm.FieldByName(QStringLiteral("TALEPEDEN")).setValue(pkodu);
    // The user's authority code when the parameter asks for it.
    if (u4ParamOku(QStringLiteral("YETKIKODUOTM")) == QLatin1String("E"))
        talepm.FieldByName(QStringLiteral("YETKIKODU"))
            .setValue(u4DegerOku(QStringLiteral("KULLANH"), QStringLiteral("YETKIKODU"), esitKosulu("KNO", session().KullaniciKodu)));
    // The lines start with one empty line.
    if (talep.State() != DataSetState::Browse) talep.Cancel();
    // A line still in edit is cancelled before this, so no half-typed row is left over the cleared
    // set.
    talep.clearRows();
    talep.Append();
}

void Tftalepgiris::talepNewRecord()
{
    // Orders the lines on screen only; the save draws fresh numbers.
    talep.FieldByName(QStringLiteral("REFNO")).setValue(u4NumaraAl(QStringLiteral("TALEPREFNO"), kTalep, QStringLiteral("REFNO")));
    // "H" is one of the two values the save accepts for GARANTI; "H" in KAPALI is the state the
    // board shows as open.
    talep.FieldByName(QStringLiteral("GARANTI")).setValue(QStringLiteral("H"));
    talep.FieldByName(QStringLiteral("KAPALI")).setValue(QStringLiteral("H"));
}

// Two cases for the item code. With "A1" in the line, a call with "A2" sets the code, which fires
// talepSTOKKODChange, then fetches the unit and leaves the line in edit. A call with "A1" finds
// nothing new and posts the line. Other columns are ignored.
void Tftalepgiris::edtcolumn_exit(const QString& Alan, const QVariant& Deger)
{
    if (m_ic) return;
    if (Alan.compare(QLatin1String("STOKKOD"), Qt::CaseInsensitive) != 0) return;
    if (talep.State() == DataSetState::Browse) talep.Edit();
    Field& kod = talep.FieldByName(QStringLiteral("STOKKOD"));
    const QString yeni = Deger.toString();
    if (yeni != kod.asString()) {
        // The change handler checks the code; the unit comes from the card.
        kod.setValue(yeni);
        talep.FieldByName(QStringLiteral("BIRIM"))
            .setValue(u4DegerOku(QStringLiteral("STOK"), QStringLiteral("BIRIM"), esitKosulu("STOKKOD", yeni)));
        return;
    }
    talep.Post();
}

void Tftalepgiris::talepSTOKKODChange()
{
    if (m_ic) return;
    const QString kod = talep.FieldByName(QStringLiteral("STOKKOD")).asString();
    // The answer is not used here; saveQuestions asks again for each line and stops the save on an
    // unknown code. A blank code is not looked up.
    if (!kod.trimmed().isEmpty()) kodMevcut(QStringLiteral("STOK"), QStringLiteral("STOKKOD"), kod);
    stokqryupd();
    // Redraws the visible cells once the item query has followed the new code.
    cxGrid1->view()->viewport()->update();
}

// The checks before a save, from the header down to the lines. They only read, apart from posting
// the open line first, so a refusal leaves the user's entries in place.
void Tftalepgiris::saveQuestions()
{
    Tfmastdet2i::saveQuestions();
    // The loop below reads stored rows, so the line still being typed has to be among them.
    if (talep.State() != DataSetState::Browse) talep.Post();
    kayitKontrolleri([this] {
        if (!u4DonemKontrol(talepm.FieldByName(QStringLiteral("TARIH")).asDateTime())) Abort();
        if (talep.IsEmpty()) satirReddet(QStringLiteral("Hareket girilmemiş"));
        if (!u4YetkiKontrol(basDeger("YETKIKODU"), true)) Abort();
        // The lines' items and systems.
        const QString kodu = basDeger("KODU");
        const Field& stokkod = talep.FieldByName(QStringLiteral("STOKKOD"));
        const Field& sisno = talep.FieldByName(QStringLiteral("SISNO"));
        const Field& garanti = talep.FieldByName(QStringLiteral("GARANTI"));
        // rowValue counts rows from 0 and reads them without moving the current line. Blank item
        // and system codes pass; only filled ones are looked up.
        for (int r = 0; r < talep.RecordCount(); ++r) {
            const QString s = talep.rowValue(r, stokkod).toString();
            if (!s.trimmed().isEmpty() && !kodMevcut(QStringLiteral("STOK"), QStringLiteral("STOKKOD"), s))
                Abort();
            const QString n = talep.rowValue(r, sisno).toString();
            // The system must exist for the header's account, not merely in TEKNIKT.
            if (!n.trimmed().isEmpty()
                && !kodMevcut(QStringLiteral("TEKNIKT"), QStringLiteral("SISNO"), n, QStringLiteral("KODU=:KODU"), kodu))
                Abort();
            const QString g = talep.rowValue(r, garanti).toString();
            if (g != QLatin1String("H") && g != QLatin1String("E"))
                satirReddet(QStringLiteral("Garanti için \"E\" veya \"H\"  giriniz"));
        }
    });
}

// Prepares the lines for KayitYaz. The tracking reference is settled first because the loop copies
// it, so that all lines of one request share it.
void Tftalepgiris::dSetBeforePost()
{
    Tfmastdet2i::dSetBeforePost();
    // The account's tracking reference.
    Field& takip = talepm.FieldByName(QStringLiteral("TAKIPREFNO"));
    if (takip.asString().trimmed().isEmpty()) {
        const QString kodu = basDeger("KODU");
        // The reference is drawn under the account's code, or under "TALEP" when the header has no
        // account.
        takip.setValue(u4TakipRefNo(kodu.trimmed().isEmpty() ? kTalep : kodu));
    }
    // The grid stays still while the loop moves through the lines. The guard's destructor switches
    // it on again even when a check inside the loop throws.
    talep.DisableControls();
    struct Ac {
        DataSet& d;
        ~Ac() { d.EnableControls(); }
    } ac{talep};
    // Keeps the edits below from acting as user input; the old value comes back at the end of the
    // scope, also after an exception.
    QScopedValueRollback ic(m_ic, true);
    // setRecNo counts from 1, unlike rowValue.
    for (int r = 1; r <= talep.RecordCount(); ++r) {
        talep.setRecNo(r);
        talep.Edit();
        for (const char* a : {"KODU", "TARIH", "TALEPEDEN", "KARSILAMATURU", "TAKIPREFNO", "TALEPONAY", "OK1", "OK2",
                              "YETKIKODU", "DEPOKOD", "DEPOKODK", "ACIKLAMA", "SISNO"})
            talep.FieldByName(QLatin1String(a)).setValue(talepm.FieldByName(QLatin1String(a)).value());
        Field& g = talep.FieldByName(QStringLiteral("GARANTI"));
        g.setValue(g.asString().toUpper());
        talep.Post();
        // Checked only now because the line has just received the header's values; before that,
        // blanks were expected.
        u4BosAlanKontrol(talep);
    }
}

// The header is no row of its own: its post writes the lines.
void Tftalepgiris::KayitYaz()
{
    SatirlariKaydet();
}

// Inserts the lines one by one. Each draws its REFNO on the save's own connection, so the number
// shown on screen is replaced, and the log entry follows only after the insert has succeeded.
void Tftalepgiris::SatirlariKaydet()
{
    if (talep.State() != DataSetState::Browse) talep.Post();
    satirlariEkle(kTalep, talep, [this](Query& ekle, int) {
        const double refno = u4NumaraAlBag(QStringLiteral("TALEPREFNO"), kTalep, QStringLiteral("REFNO"), *Baglanti);
        ekle.bind(QStringLiteral("REFNO"), refno);
        ekle.exec();
        u4LogKaydet(kTalep, QStringLiteral("REFNO=") + QString::number(qint64(refno)), QString(), QStringLiteral("I"));
    });
}

// Closing waits for the commit and is then queued, so the form does not close in the middle of its
// own save. The QPointer turns null if the form is deleted in between, and then nothing is called.
void Tftalepgiris::dSetAfterPost()
{
    Tfmastdet2i::dSetAfterPost();
    // talepmAfterPost: the request is written, the form closes.
    Baglanti->afterCommit([self = QPointer<Tftalepgiris>(this)] {
        if (self) QMetaObject::invokeMethod(self.data(), [self] { if (self) self->close(); }, Qt::QueuedConnection);
    });
}

void Tftalepgiris::closeEvent(QCloseEvent* e)
{
    Tfmastdet2i::closeEvent(e);
    // The base may refuse the close; only an accepted one drops the line in edit and refreshes the
    // board.
    if (e->isAccepted()) {
        if (talep.State() != DataSetState::Browse) talep.Cancel();
        sahibiYenile(OwnerForm);
    }
}

// --- Tftalepgiristek ---------------------------------------------------------------------

const FormDeclaration& Tftalepgiristek::declaration()
{
    static const FormDeclaration d{.formClass = QStringLiteral("Tftalepgiristek"),
                                   .table = kTalep,
                                   .module = kModul,
                                   .screen = QStringLiteral("1351"),
                                   .caption = QStringLiteral("Talep Giriş")};
    return d;
}

Tftalepgiristek::Tftalepgiristek(QWidget* parent) : TfBaseFormDBM(parent)
{
    applyDeclaration(*this, declaration());
    setWindowTitle(declaration().caption);
}

void Tftalepgiristek::MasterShow()
{
    TfBaseFormDBM::MasterShow();
    // The cast is null when the screen has no YETKIKODU box of this kind, and the lookup is then
    // left out.
    if (auto* e = qobject_cast<TQDXDBComEdit5*>(u4EkranKontrolBul(GirisPaneli, QStringLiteral("YETKIKODU"))))
        u4YetkiLookupAyarla(*e);
    tamSayiKutulari(*this, {"REFNO", "PRJNO"});
    btnyeni->hide();
}

// Type "D" needs both depots. Fulfilled and cancelled together may equal the quantity but not pass
// it: for 10 requested, 7 and 3 are accepted, 7 and 4 are refused.
void Tftalepgiristek::saveQuestions()
{
    TfBaseFormDBM::saveQuestions();
    kayitKontrolleri([this] {
        const auto metin = [this](const char* a) { return dSet.FieldByName(QLatin1String(a)).asString(); };
        const auto sayi = [this](const char* a) { return dSet.FieldByName(QLatin1String(a)).asFloat(); };
        // A transfer needs both depots.
        if (metin("KARSILAMATURU") == QLatin1String("D")
            && (metin("DEPOKOD").trimmed().isEmpty() || metin("DEPOKODK").trimmed().isEmpty()))
            satirReddet(QStringLiteral("Depo Kodu ve Karşılanan Depo Kodu alanlarını doldurunuz."));
        if (sayi("KARSILANAN") + sayi("IPTALEDILEN") > sayi("MIKTAR"))
            satirReddet(QStringLiteral("Karşılanan ve iptal edilen miktarların toplamı sipariş miktarından fazladır"));
        if (!u4ProjeNoKontrol(sayi("PRJNO"))) Abort();
    });
}

void Tftalepgiristek::dSetBeforePost()
{
    TfBaseFormDBM::dSetBeforePost();
    Field& kapali = dSet.FieldByName(QStringLiteral("KAPALI"));
    // A blank state counts as open and is stored as "H".
    if (kapali.asString().trimmed().isEmpty()) kapali.setValue(QStringLiteral("H"));
    const double refno = dSet.FieldByName(QStringLiteral("REFNO")).asFloat();
    u4LogKaydet(kTalep, QStringLiteral("REFNO='%1'").arg(qint64(refno)), QString(), QStringLiteral("U"));
    // Otherwise the state stays as shown.
    const double karsilanan = dSet.FieldByName(QStringLiteral("KARSILANAN")).asFloat();
    const double toplam = karsilanan + dSet.FieldByName(QStringLiteral("IPTALEDILEN")).asFloat();
    // With 10 requested, 4 fulfilled and 2 cancelled, 6 is below 10 and the state becomes "K".
    // With nothing fulfilled, or with the whole quantity covered, this line changes nothing.
    if (toplam < dSet.FieldByName(QStringLiteral("MIKTAR")).asFloat() && karsilanan > 0) kapali.setValue(QStringLiteral("K"));
}

void Tftalepgiristek::closeEvent(QCloseEvent* e)
{
    TfBaseFormDBM::closeEvent(e);
    if (e->isAccepted()) sahibiYenile(OwnerForm);
}

// The setup callback records the owner, which closeEvent later refreshes.
Tftalepgiris* talepgirisAc(bool YeniKayitModu, bool SorguModu, const QString& SabitFiltre, const QString& ListeGizle,
                           QWidget* Owner)
{
    return openForm<Tftalepgiris>(
        {.sorgu = SorguModu, .yeni = YeniKayitModu, .filtre = SabitFiltre, .liste = ListeGizle, .owner = Owner},
        [Owner](Tftalepgiris& f) { f.OwnerForm = Owner; });
}

Tftalepgiristek* talepgiristekAc(const QString& SabitFiltre, QWidget* Owner)
{
    Tftalepgiristek* f = openForm<Tftalepgiristek>({.filtre = SabitFiltre, .liste = QStringLiteral("1"), .owner = Owner},
                                                    [Owner](Tftalepgiristek& f) { f.OwnerForm = Owner; });
    // openForm's result is tested before use and handed on as it is, so callers must be ready for
    // null.
    if (f) f->btnyeni->hide();
    return f;
}

// Registers both forms with a function that opens them from general options. The single-request
// form takes only the condition and the owner; the new, query and list options have no effect on
// it.
void declareTalepGiris()
{
    declareForm(DeclaredForm{Tftalepgiris::declaration(),
                             [](const FormOptions& o) -> QWidget* {
                                 return talepgirisAc(o.yeni, o.sorgu, o.filtre, o.liste, o.owner);
                             },
                             {}});
    declareForm(DeclaredForm{Tftalepgiristek::declaration(),
                             [](const FormOptions& o) -> QWidget* { return talepgiristekAc(o.filtre, o.owner); }, {}});
}

} // namespace vx
