// The quotation's conversions: order, waybill, invoice, service slip, copy, the split by
// location and the payment plan.
#include "quotations/teklifgecis.h"

#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/dmderi.h"
#include "framework/formregistry.h"
#include "core/params.h"
#include "core/session.h"
#include "core/u4belgeaktar.h"
#include "core/u4kontrol.h"
#include "core/u4servisfisi.h"
#include "core/u4teklifpaket.h"
#include "core/u4yetki.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/formregistry.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "orders/siparis.h"
#include "quotations/teklif.h"
#include "stock/stokfistip.h"
#include "stock/stoksorguliste.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace vx {

namespace {

// The quotation kind tested across this unit. A FISTURU equal to it makes the waybill, invoice and
// payment plan sales documents; any other value takes the purchase side.
const QString kVerilen = QStringLiteral("Verilen");

// Writes a record number without decimals or exponent, so it can go into a filter text or a title.
// The default number format keeps six significant digits, so 1234567 would come out as
// 1.23457e+06; here it stays 1234567.
QString sayiMetni(double v)
{
    return QString::number(v, 'f', 0);
}

// Insert counts as well as Edit: in both states the form may hold values the stored record lacks.
bool duzenlemede(const DataSet& d)
{
    return d.State() == DataSetState::Edit || d.State() == DataSetState::Insert;
}

void bilgi(const QString& metin)
{
    u4Mesaj(metin, QStringLiteral("Bilgi"), 2);
}

} // namespace

// Turns a card with CKP 'P' into 'K' and returns true only when it did so, which is what later
// triggers the user's message. Any other CKP leaves the card untouched. It opens no transaction
// itself; teklifBelgeyeGec calls it inside its own, so the card and the document change together.
bool adayCariyeGec(Database& db, const QString& Kodu)
{
    const Params k{{QStringLiteral("KODU"), Kodu}};
    if (db.scalar(QStringLiteral("SELECT CKP FROM KART WHERE KODU=:KODU"), k).toString().trimmed() != QLatin1String("P"))
        return false;
    db.exec(QStringLiteral("UPDATE KART SET CKP='K' WHERE KODU=:KODU"), k);
    // The IS NULL test keeps a date that is already there. The value is the session's date at
    // midnight, not the computer's clock.
    db.exec(QStringLiteral("UPDATE KART SET RECGECTAR=:TARIH WHERE KODU=:KODU AND RECGECTAR IS NULL"),
            {{QStringLiteral("TARIH"), QDateTime(session().OturumTarihi.date(), QTime(0, 0))}, {QStringLiteral("KODU"), Kodu}});
    return true;
}

// Shared by the order, waybill and invoice commands. It shows no result message and opens no form:
// callers look at DonemDisi, BelgeNo and AdayGecti and act on them. Orders skip the period check.
TeklifGecisSonucu teklifBelgeyeGec(TeklifGecisTuru Tur, double FisNo)
{
    TeklifGecisSonucu s;
    // The stock documents' own save is bypassed: its period rule is kept here.
    if (Tur != tgSiparis && !u4DonemKontrol(session().OturumTarihi)) {
        s.DonemDisi = true;
        return s;
    }
    Database& db = dbDeri().connection();
    const QString kodu =
        db.scalar(QStringLiteral("SELECT KODU FROM TEKLIF WHERE FISNO=:FISNO"), {{QStringLiteral("FISNO"), FisNo}})
            .toString()
            .trimmed();
    // Covers both the document and the card's change. Leaving before commit, as on a number of
    // zero or less, keeps neither.
    Transaction t(db);
    s.BelgeNo = u4BelgeAktar(Tur, FisNo);
    if (s.BelgeNo <= 0) return {};
    s.AdayGecti = adayCariyeGec(db, kodu);
    t.commit();
    return s;
}

// Returns the number of the service slip tied to the quotation through TEKREFNO. With Yeni false
// an existing slip is returned and nothing is written; with Yeni true another is made even if one
// exists. Zero means the quotation has no stored row.
double teklifServisFisi(double FisNo, bool Yeni)
{
    Database& db = dbDeri().connection();
    const QString bag = QStringLiteral("TEKREFNO");
    if (!Yeni)
        if (const double var = u4ServisFisiBul(db, bag, FisNo); var > 0) return var;
    ServisFisiBasligi b;
    b.BagAlan = bag;
    b.BagNo = FisNo;
    // The parameter is kept as text; an empty or non-numeric one becomes 0.
    b.EkipNo = u4ParamOku(QStringLiteral("TEKLIFEKIPNO")).trimmed().toDouble();
    {
        Query q(db, QStringLiteral("SELECT KODU, EVRAKNO, HAZIRLAYAN, TEKLIFKONU, ACIKLAMA FROM TEKLIF WHERE FISNO=:FISNO"));
        q.bind(QStringLiteral("FISNO"), FisNo);
        q.exec();
        if (!q.next()) return 0;
        b.Kodu = q.text(QStringLiteral("KODU"));
        // The labels are written even when their field is empty. EVRAKNO 12 and HAZIRLAYAN Ali
        // give "Teklif No: 12 M.Temsilcisi: Ali Teklif Konusu: ..." on one line.
        b.Bariz = QStringLiteral("Teklif No: ") + q.text(QStringLiteral("EVRAKNO")) + u' ' + QStringLiteral("M.Temsilcisi: ")
                  + q.text(QStringLiteral("HAZIRLAYAN")) + u' ' + QStringLiteral("Teklif Konusu: ")
                  + q.text(QStringLiteral("TEKLIFKONU")) + u' ' + QStringLiteral("Açıklama: ")
                  + q.text(QStringLiteral("ACIKLAMA"));
    }
    // The slip and its lines are one transaction: an error leaves neither.
    Transaction t(db);
    // Looked up a second time because a slip may have been written after the first lookup, while
    // the header was being read. Finding one here returns it instead of adding a duplicate, and
    // nothing has been written yet.
    if (!Yeni)
        if (const double var = u4ServisFisiBul(db, bag, FisNo); var > 0) return var;
    // The lines are filled by position, q.value(0) to q.value(5), so the SELECT's column order
    // must stay in step with the fields of ServisFisiSatiri. All lines are gathered before the
    // write starts.
    std::vector<ServisFisiSatiri> satirlar;
    {
        // One level, as the other conversions: a package once, its components stay behind.
        Query q(db, QStringLiteral("SELECT TARIH, STOKKOD, BIRIM, DOVKOD, ACIKLAMA, MIKTAR FROM TEKHAR WHERE FISNO=:FISNO "
                                   "AND COALESCE(REFNOK,0)=0 ORDER BY REFNO"));
        q.bind(QStringLiteral("FISNO"), FisNo);
        q.exec();
        while (q.next()) satirlar.push_back({q.value(0), q.value(1), q.value(2), q.value(3), q.value(4), q.value(5)});
    }
    // Also runs when the quotation has no lines; satirlar is then empty and only the header has
    // content.
    const double afis = u4ServisFisiYaz(db, b, satirlar);
    t.commit();
    return afis;
}

// Gives the quotation's distinct locations, trimmed and sorted. Lines without a location, null or
// blank, share one empty entry, so they can be chosen for the split too.
QStringList teklifKonumlari(double FisNo)
{
    Database& db = dbDeri().connection();
    Query q(db, QStringLiteral("SELECT DISTINCT COALESCE(MAHAL,'') AS MAHAL FROM TEKHAR WHERE FISNO=:FISNO ORDER BY 1"));
    q.bind(QStringLiteral("FISNO"), FisNo);
    q.exec();
    QStringList out;
    while (q.next()) {
        const QString m = q.value(0).toString().trimmed();
        // DISTINCT works on the stored text, before trimming. " A" and "A" can come back as two
        // rows but become one entry here.
        if (!out.contains(m)) out << m;
    }
    // Sorted again since trimming can change the order, and the database may collate differently
    // from QString's comparison.
    std::sort(out.begin(), out.end());
    return out;
}

// --- The quotation form's commands ---------------------------------------------------------

void Tfteklif::gecisKomutlariniKur()
{
    // This action must already exist when the method runs; the others are handed over below by the
    // address of their member.
    connect(SipariseGecis1, &QAction::triggered, this, guarded([this] { SipariseGecis1Click(); }));
    SipariseGecis1->setEnabled(true);
    // Each entry pairs an action with its object name, caption, shortcut and handler. An empty {}
    // means no shortcut. The two service slip commands share one handler and differ only in its
    // Yeni argument.
    islemleriEkle({{&IrsaliyeGecis1, "IrsaliyeGecis1", "İrsaliye Geçiş", QKeySequence(Qt::SHIFT | Qt::Key_F7),
                    [this] { IrsaliyeGecis1Click(); }},
                   {&FaturaGecis1, "FaturaGecis1", "Fatura Geçiş", QKeySequence(Qt::CTRL | Qt::Key_F7),
                    [this] { FaturaGecis1Click(); }},
                   {&ServisFisiGecis1, "ServisFisiGecis1", "Servis Fişi Geçiş", {}, [this] { ServisFisi(false); }},
                   {&YeniServisFisi1, "YeniServisFisi1", "Yeni Servis Fişi", {}, [this] { ServisFisi(true); }},
                   {&KopyasiniOlustur1, "KopyasiniOlustur1", "Kopyasını Oluştur", {},
                    [this] { KopyasiniOlustur1Click(); }},
                   {&KonumaGoreAyir1, "KonumaGoreAyir1", "Konuma Göre Ayır", {}, [this] { KonumaGoreAyir1Click(); }},
                   {&OdemePlani1, "OdemePlani1", "Ödeme Planı", {}, [this] { OdemePlani1Click(); }},
                   {&StokKarsilastirma1, "StokKarsilastirma1", "Teklif/Stok Karşılaştırma", {},
                    [this] { StokKarsilastirma1Click(); }}});
}

// Returns true when the stored quotation matches what the form shows, which matters because the
// conversions read the database by FISNO and not the form's fields.
bool Tfteklif::kayitliOlmali()
{
    // The entry page edits the record it shows: an edit without changes is given up, so the
    // stored quotation converts.
    if (teklif.State() == DataSetState::Edit && !unsavedChanges()) teklif.Cancel();
    // Only an unchanged Edit was cancelled above. An Insert is refused even when nothing was
    // typed, as it has no stored row to convert.
    if (!duzenlemede(teklif)) return true;
    u4Uyari(QStringLiteral("Önce kaydetmelisiniz"));
    return false;
}

// True means the command must stop. The customer check runs only for "Verilen" quotations; for the
// others the && ends before it is called.
bool Tfteklif::sevkEngeli()
{
    return bas("FISTURU") == kVerilen && u4SevkEngelKontrol(bas("KODU"));
}

void Tfteklif::adayMesaji(const TeklifGecisSonucu& s)
{
    if (s.AdayGecti) bilgi(QStringLiteral("Aday/Cari geçiş işlemi yapıldı"));
}

// Checks run from cheap to final: record, right, saved state, dispatch block, acceptance, then the
// question. Nothing is written until the user says yes, and false is returned on every refusal.
bool Tfteklif::SipariseGecis1Click()
{
    if (!kayitVarmi()) return false;
    // The order written is "Verilen" for a purchase quotation, else "Alınan".
    const SiparisTuruBilgi* hedef =
        siparisTuru(bas("FISTURU") == QLatin1String("Alınan") ? QStringLiteral("Verilen") : QStringLiteral("Alınan"));
    if (hedef && !u4BelgeEklemeYetkisi(hedef->modul)) return false;
    if (!onay_kont() || !kayitliOlmali() || sevkEngeli()) return false;
    // Both the acceptance text and its date are required; either one missing stops the order. The
    // waybill and invoice commands have no such condition.
    if (bas("TEKKABUL").isEmpty() || teklif.FieldByName(QStringLiteral("KABULTAR")).isNull()) {
        u4Uyari(QStringLiteral("Teklif kabul bilgisini ve tarihini giriniz"));
        return false;
    }
    const double fisno = fisNo();
    Database& db = *Baglanti;
    // An earlier order only causes a warning. The user can still go on at the next question, so
    // one quotation may have several orders.
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM SIPM WHERE TEKREFNO=:FISNO"), {{QStringLiteral("FISNO"), fisno}})
            .toInt()
        > 0)
        u4Uyari(QStringLiteral("Bu teklife ait bir sipariş var"));
    if (u4Mesaj(QStringLiteral("Sipariş geçiş işlemine devam edecek misiniz?"), QStringLiteral("Onay"), 1) != mrYes)
        return false;
    // The order made from the quotation.
    const TeklifGecisSonucu s = teklifBelgeyeGec(tgSiparis, fisno);
    if (s.BelgeNo <= 0) {
        u4Uyari(QStringLiteral("İşlem yapılamadı"));
        return false;
    }
    // Shown only now, when the order and the card's change are committed.
    adayMesaji(s);
    // The order opens with its own kind.
    const QString tur = db.scalar(QStringLiteral("SELECT FISTURU FROM SIPM WHERE SIPNO=:SIPNO"),
                                  {{QStringLiteral("SIPNO"), s.BelgeNo}})
                            .toString()
                            .trimmed();
    // The kind passed on is the one read back from the stored order, not the one worked out for
    // the rights check.
    openDeclaredForm(QStringLiteral("Tfsiparis"), {.owner = this, .tur = tur, .no = s.BelgeNo});
    return true;
}

// The common path of the waybill and invoice commands; Fatura picks the question, the right, the
// conversion type and the form that opens.
bool Tfteklif::belgeGecisi(bool Fatura)
{
    if (!kayitVarmi()) return false;
    const bool satisBelgesi = bas("FISTURU") == kVerilen;
    // Looked up for the invoice's right alone, since sales and purchase invoices belong to
    // different types: "04" for a "Verilen" quotation, "03" otherwise. Waybills use M_IRSALIYE for
    // both directions.
    const StokFisTipi* fatura = stokFisTipiKod(satisBelgesi ? QStringLiteral("04") : QStringLiteral("03"));
    if (!u4BelgeEklemeYetkisi(Fatura ? (fatura ? fatura->modulKodu : QString()) : QStringLiteral("M_IRSALIYE")))
        return false;
    if (!onay_kont() || !kayitliOlmali()) return false;
    if (Fatura) {
        if (u4Mesaj(QStringLiteral("Faturalaştırmak istediğinize emin misiniz"), QStringLiteral("Uyarı"), 1) != mrYes)
            return false;
    } else if (u4Mesaj(QStringLiteral("İrsaliyeleştirmek istediğinize emin misiniz?"), QStringLiteral("Onay"), 1) != mrYes)
        return false;
    // Asked after the confirmation here, while the order command asks it before.
    if (sevkEngeli()) return false;
    // The invoice or dispatch note made from the quotation.
    const bool satis = bas("FISTURU") == kVerilen;
    const TeklifGecisSonucu s = teklifBelgeyeGec(Fatura ? tgFatura : tgIrsaliye, fisNo());
    // Tested before BelgeNo, so a refusal by the period check doesn't also raise the general
    // failure warning.
    if (s.DonemDisi) return false;
    if (s.BelgeNo <= 0) {
        u4Uyari(QStringLiteral("İşlem yapılamadı"));
        return false;
    }
    adayMesaji(s);
    // It opens.
    if (Fatura)
        openDeclaredForm(QStringLiteral("Turetimhar"), {.owner = this,
                                                        .tur = satis ? QStringLiteral("04") : QStringLiteral("03"),
                                                        .ekran = QStringLiteral("0050"),
                                                        .no = s.BelgeNo});
    else
        openDeclaredForm(QStringLiteral("Tfirsaliye"), oneRecord(QStringLiteral("FISNO"), s.BelgeNo, {.owner = this,
                                                        .tur = satis ? QStringLiteral("Satış") : QStringLiteral("Alış")}));
    PanelleriYenile();
    return true;
}

bool Tfteklif::IrsaliyeGecis1Click()
{
    return belgeGecisi(false);
}

bool Tfteklif::FaturaGecis1Click()
{
    return belgeGecisi(true);
}

// Opens the quotation's service slip, making it first if needed. Unlike the other conversions it
// doesn't call kayitliOlmali, so a form in edit state doesn't stop it.
void Tfteklif::ServisFisi(bool Yeni)
{
    if (!kayitVarmi()) return;
    // Only a slip that will be made needs the right; a found one just opens.
    if ((Yeni || u4ServisFisiBul(*Baglanti, QStringLiteral("TEKREFNO"), fisNo()) <= 0)
        && !u4BelgeEklemeYetkisi(QLatin1String(kServisFisiModulu)))
        return;
    // The header may still be unsaved.
    if (!onay_kont() || sevkEngeli()) return;
    // Reads the header and lines from the database, so values not yet stored don't reach the slip.
    // A quotation with no stored row gives 0, and the command ends without a message.
    const double afis = teklifServisFisi(fisNo(), Yeni);
    if (afis <= 0) return;
    openDeclaredForm(QStringLiteral("Tfarz_b"),
                     oneRecord(QStringLiteral("AFIS"), afis, {.owner = this}));
}

// Needs the right to add quotations, as the result is one. It calls u4BelgeAktar directly and not
// through teklifBelgeyeGec, so neither the period check nor the candidate card's change takes
// place here.
void Tfteklif::KopyasiniOlustur1Click()
{
    if (!kayitVarmi() || !u4BelgeEklemeYetkisi(yetkiModulu()) || !kayitliOlmali()) return;
    if (u4Mesaj(QStringLiteral("Kopyasını oluşturmak istediğinize emin misiniz?"), QStringLiteral("Onay"), 1) != mrYes)
        return;
    const double yeni = u4BelgeAktar(2, fisNo());
    if (yeni <= 0) {
        u4Uyari(QStringLiteral("İşlem yapılamadı"));
        return;
    }
    bilgi(QStringLiteral("İşlem tamamlanmıştır"));
    requeryList(false);
    // The copy is opened through a filter on its number, for example "FISNO=1234567"; sayiMetni
    // keeps an exponent out of that text.
    teklifAc(false, false, QStringLiteral("FISNO=") + sayiMetni(yeni), 0, QStringLiteral("1"), QString(),
             session().OturumTarihi, this, TeklifTuru);
}

// Must be saved first: the window receives only the number and reads the locations from the stored
// lines.
void Tfteklif::KonumaGoreAyir1Click()
{
    if (!kayitVarmi() || !kayitliOlmali()) return;
    TeklifAyirAc(fisNo());
}

// An open edit is allowed, but a new unsaved quotation is not. The total, date, customer and kind
// come from the form's current record, so a pending edit shows in the plan.
void Tfteklif::OdemePlani1Click()
{
    if (!kayitVarmi() || teklif.State() == DataSetState::Insert) return;
    const QDateTime tarih = teklif.FieldByName(QStringLiteral("TARIH")).asDateTime();
    openDeclaredForm(QStringLiteral("Tfodemepln2"),
                     {.yeni = true,
                      .kod = bas("KODU"),
                      .ek = {{QStringLiteral("BagAlan"), QStringLiteral("TEKLIFNO")},
                             {QStringLiteral("BagNo"), fisNo()},
                             {QStringLiteral("Tutar"), teklif.FieldByName(QStringLiteral("GENTOPC")).asFloat()},
                             {QStringLiteral("FisTuru"),
                              bas("FISTURU") == kVerilen ? QStringLiteral("Satış") : QStringLiteral("Alış")},
                             {QStringLiteral("Tarih"), tarih}}});
}

void Tfteklif::StokKarsilastirma1Click()
{
    if (!kayitVarmi()) return;
    openDeclaredForm(QStringLiteral("Tfstokteklist"),
                     {.tur = bas("FISTURU"), .no = fisNo(), .ek = {{QStringLiteral("Kaynak"), QStringLiteral("T")}}});
}

// --- The split by location -----------------------------------------------------------------

TfTeklifAyir::TfTeklifAyir(double No, QWidget* parent) : QWidget(parent), FisNo(No)
{
    setObjectName(QStringLiteral("fTeklifAyir"));
    setWindowTitle(QStringLiteral("Konuma Göre Ayır"));
    // The window frees itself on closing, so the pointer returned by TeklifAyirAc is valid only
    // until then.
    setAttribute(Qt::WA_DeleteOnClose);
    setListColour(*this);
    chkKonumlar = new QListWidget(this);
    chkKonumlar->setObjectName(QStringLiteral("chkKonumlar"));
    btnTumunuSec = new QPushButton(QStringLiteral("Tümünü Seç"), this);
    btnTumunuSec->setObjectName(QStringLiteral("btnTumunuSec"));
    btnSecimKaldir = new QPushButton(QStringLiteral("Tüm Seçimi Kaldır"), this);
    btnSecimKaldir->setObjectName(QStringLiteral("btnSecimKaldir"));
    btnAyir = new QPushButton(QStringLiteral("Ayır"), this);
    btnAyir->setObjectName(QStringLiteral("btnAyir"));
    btnVazgec = new QPushButton(QStringLiteral("Vazgeç"), this);
    btnVazgec->setObjectName(QStringLiteral("btnVazgec"));
    auto* secim = new QHBoxLayout;
    secim->addWidget(btnTumunuSec);
    secim->addWidget(btnSecimKaldir);
    secim->addStretch();
    auto* alt = new QHBoxLayout;
    alt->addStretch();
    alt->addWidget(btnAyir);
    alt->addWidget(btnVazgec);
    auto* ana = new QVBoxLayout(this);
    ana->addLayout(secim);
    // The stretch of 1 gives the list the spare height when the window grows.
    ana->addWidget(chkKonumlar, 1);
    ana->addLayout(alt);
    connect(btnTumunuSec, &QPushButton::clicked, this, guarded(this, &TfTeklifAyir::btnTumunuSecClick));
    connect(btnSecimKaldir, &QPushButton::clicked, this, guarded(this, &TfTeklifAyir::btnSecimKaldirClick));
    connect(btnAyir, &QPushButton::clicked, this, guarded(this, &TfTeklifAyir::btnAyirClick));
    connect(btnVazgec, &QPushButton::clicked, this, &QWidget::close);
}

// Not called by the constructor; TeklifAyirAc calls it before showing the window. Calling it again
// rebuilds the list and drops the user's ticks.
void TfTeklifAyir::FormShow()
{
    chkKonumlar->clear();
    for (const QString& m : teklifKonumlari(FisNo)) {
        // Giving the list as parent both adds the item and hands over its ownership.
        auto* i = new QListWidgetItem(m, chkKonumlar);
        i->setFlags(i->flags() | Qt::ItemIsUserCheckable);
        i->setCheckState(Qt::Unchecked);
    }
    const QString evrak = dbDeri()
                              .connection()
                              .scalar(QStringLiteral("SELECT EVRAKNO FROM TEKLIF WHERE FISNO=:FISNO"),
                                      {{QStringLiteral("FISNO"), FisNo}})
                              .toString()
                              .trimmed();
    // Both places are filled in one arg call, so a percent sign in the document number isn't taken
    // for a placeholder. Number 125 with document T7 gives "[ 125 , T7 ]".
    setWindowTitle(QStringLiteral("Konuma Göre Ayır [ %1 , %2 ]").arg(sayiMetni(FisNo), evrak));
    if (chkKonumlar->count() > 0) chkKonumlar->setCurrentRow(0);
}

void TfTeklifAyir::btnTumunuSecClick()
{
    for (int i = 0; i < chkKonumlar->count(); ++i) chkKonumlar->item(i)->setCheckState(Qt::Checked);
}

void TfTeklifAyir::btnSecimKaldirClick()
{
    for (int i = 0; i < chkKonumlar->count(); ++i) chkKonumlar->item(i)->setCheckState(Qt::Unchecked);
}

// Returns the ticked texts in list order. Ticks count, not the highlighted row.
QStringList TfTeklifAyir::secilenler() const
{
    QStringList out;
    for (int i = 0; i < chkKonumlar->count(); ++i)
        if (chkKonumlar->item(i)->checkState() == Qt::Checked) out << chkKonumlar->item(i)->text();
    return out;
}

void TfTeklifAyir::btnAyirClick()
{
    const QStringList m = secilenler();
    // Tests the number of ticks, not their text: ticking only the blank location gives a list of
    // one empty string and passes.
    if (m.isEmpty()) {
        u4Uyari(QStringLiteral("En az 1 konum seçmelisiniz"));
        return;
    }
    u4YeniTeklifOlustur({sayiMetni(FisNo)}, m, this, false, FisNo);
}

// Gets the keys its child widgets leave unhandled. Escape closes, and both Enter keys do what the
// split button does.
void TfTeklifAyir::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Wrapped in guarded like the button's connection, so both ways in handle errors alike.
        guarded(this, &TfTeklifAyir::btnAyirClick)();
        return;
    }
    QWidget::keyPressEvent(e);
}

// Creates the window without a parent, fills it, then sizes and shows it. The caller need not
// delete it.
TfTeklifAyir* TeklifAyirAc(double FisNo)
{
    auto* f = new TfTeklifAyir(FisNo);
    f->FormShow();
    f->resize(420, 360);
    stokRaporuGoster(*f);
    return f;
}

} // namespace vx
