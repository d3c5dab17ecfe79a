// The slip's prints and exports, the barcode form and the technician's mail.
#include "service/arz_b.h"

#include "core/raporyazdir.h"
#include "core/db/database.h"
#include "core/db/query.h"
#include "core/dmderi.h"
#include "core/worddocument.h"
#include "core/params.h"
#include "core/u4alan.h"
#include "core/u4liste.h"
#include "core/u4yetki.h"
#include "framework/formregistry.h"
#include "framework/guarded.h"
#include "reporting/exceldokum.h"
#include "reporting/formyazdir.h"
#include "reporting/rapordizayn.h"

#include <QAction>
#include <QMenu>

#include <memory>

namespace vx {

namespace {

// Print, export, design and mail commands for the service slip held in dSet. ciktiKomutlariniKur
// ties menu entries to the click handlers. The form, Excel and Word handlers open a fresh KART
// query for the slip's customer and hand it on together with dSet and the stokhar lines; their
// outputs call duzenBirak first, so the order is settle the edit, read the card, produce. The
// barcode print runs its own query on ARZ instead, and the mail handler composes a text and passes
// it to the mail form. Layout codes are shared between an output and its designer.
const QString kKODU = QStringLiteral("KODU");

} // namespace

// The entry page edits the slip it shows: an unchanged edit is given up so that the stored
// slip is printed; a changed one is refused by the output itself.
void Tfarz_b::duzenBirak()
{
    // Both tests are needed: cancelling with changes pending would throw away the user's typing,
    // and a slip still being inserted is left alone because its state is not Edit.
    if (dSet.State() == DataSetState::Edit && !unsavedChanges()) dSet.Cancel();
}

void Tfarz_b::ciktiKomutlariniKur()
{
    // Builds one menu entry from a caption, a key and a member function pointer. The inner lambda
    // copies this and the handler, because it is called on a later click, when the locals of this
    // function are gone.
    auto entry = [this](const char* caption, const QKeySequence& key, void (Tfarz_b::*handler)()) {
        return addOperation(ppArz, caption, key, [this, handler] { (this->*handler)(); });
    };
    ppArz->addSeparator();
    // F4 and F11 produce output and the same key with Shift opens the matching layout. The two
    // barcode entries get an empty key sequence, so they have no shortcut.
    FormBas1 = entry("Form Bas", QKeySequence(Qt::Key_F4), &Tfarz_b::FormBas1Click);
    FormDizayn1 = entry("Form Dizayn", QKeySequence(Qt::SHIFT | Qt::Key_F4), &Tfarz_b::FormDizayn1Click);
    ExcelDokumu1 = entry("Excel Dökümü", QKeySequence(Qt::Key_F11), &Tfarz_b::ExcelDokumu1Click);
    ExcelFormDizayni1 = entry("Excel Form Dizaynı", QKeySequence(Qt::SHIFT | Qt::Key_F11), &Tfarz_b::ExcelFormDizayni1Click);
    WordDokumu1 = entry("Word Dökümü", QKeySequence(Qt::Key_F12), &Tfarz_b::WordDokumu1Click);
    BarkodluFormBas1 = entry("Form Bas (Barkodlu)", QKeySequence(), &Tfarz_b::BarkodluFormBas1Click);
    BarkodFormDizayni1 = entry("Barkod Form Dizaynı", QKeySequence(), &Tfarz_b::BarkodFormDizayni1Click);
    TeknisyeneMail1 = entry("Teknisyene Mail", QKeySequence(Qt::ALT | Qt::Key_M), &Tfarz_b::TeknisyeneMail1Click);
}

namespace {

// The customer card of the slip, open on its row, for the layouts' KART fields.
std::unique_ptr<QueryDataSet> musteriSorgusu(Database& db, const QString& kodu)
{
    // The caller owns the returned query. The outputs receive it as a raw pointer, so the
    // unique_ptr must stay in scope until they return. An unknown customer code gives an open
    // query without rows, not a null pointer.
    auto q = std::make_unique<QueryDataSet>(&db, QStringLiteral("select * from KART where KODU=:KODU"));
    q->Parameters = {{kKODU, kodu}};
    // The field setup comes while the query is still closed; keep it before Open, as the barcode
    // query does too.
    u4AlanlariYapBag(QStringLiteral("KART"), *q, db);
    q->Open();
    return q;
}

// EMAIL of the card, else EMAIL2.
QString musteriMaili(const DataSet& kart)
{
    if (!kart.Active() || kart.IsEmpty()) return {};
    // A missing EMAIL column counts as a blank one. Because of the trim, an EMAIL holding just
    // spaces is empty as well, and the search goes on to EMAIL2; without that column the empty
    // result is returned.
    const QString e = kart.FindField(QStringLiteral("EMAIL")) ? kart.FieldByName(QStringLiteral("EMAIL")).asString().trimmed() : QString();
    if (!e.isEmpty() || !kart.FindField(QStringLiteral("EMAIL2"))) return e;
    return kart.FieldByName(QStringLiteral("EMAIL2")).asString().trimmed();
}

} // namespace

void Tfarz_b::FormBas1Click()
{
    duzenBirak();
    const auto kart = musteriSorgusu(*Baglanti, text("KODU"));
    // The owner names the two data sets ARZ and KART for the output. It holds pointers to dSet and
    // to the local kart, so it must not be used after this function returns.
    PrintOwner owner{this, {{QStringLiteral("ARZ"), &dSet}, {QStringLiteral("KART"), kart.get()}}};
    FormYazdir(QStringLiteral("F_ARZ1"), QString(), &stokhar, &dSet, kart.get(), kKODU, text("KODU"), &owner, QString(), 0);
}

void Tfarz_b::FormDizayn1Click()
{
    // Designing does not call duzenBirak, so a slip in edit stays in edit. The layout code F_ARZ1
    // has to stay the same as in FormBas1Click, or the user would design a form that is not the
    // one printed.
    const auto kart = musteriSorgusu(*Baglanti, text("KODU"));
    rapharm_maslisAc(QStringLiteral("F_ARZ1"), QStringLiteral("F"), &stokhar, &dSet, kart.get(), kKODU, text("KODU"), this,
                     0, QString(), QString(), 0, false);
}

void Tfarz_b::ExcelDokumu1Click()
{
    duzenBirak();
    const QString kodu = text("KODU");
    const auto kart = musteriSorgusu(*Baglanti, kodu);
    PrintOwner owner{this, {{QStringLiteral("ARZ"), &dSet}, {QStringLiteral("KART"), kart.get()}}};
    // F_ARZXLS is also the code opened by ExcelFormDizayni1Click. The customer's mail address
    // comes from the card that is already open, so no second read of KART is needed.
    ExcelDokumAl(QStringLiteral("F_ARZXLS"), QString(), &stokhar, &dSet, kart.get(), kKODU, kodu, kodu, number("AFIS"), 0,
                 &owner, musteriMaili(*kart));
    // Runs after the export has returned; an exception thrown by the export skips it.
    Belge_Refresh();
}

void Tfarz_b::ExcelFormDizayni1Click()
{
    const auto kart = musteriSorgusu(*Baglanti, text("KODU"));
    rapharm_maslisAc(QStringLiteral("F_ARZXLS"), QStringLiteral("F"), &stokhar, &dSet, kart.get(), kKODU, text("KODU"),
                     this, 0, text("KODU"), text("AFIS"), 0, false);
}

void Tfarz_b::WordDokumu1Click()
{
    duzenBirak();
    const QString kodu = text("KODU");
    const auto kart = musteriSorgusu(*Baglanti, kodu);
    // WordDokumAlSeam() returns the callable that does the export, so the implementation can be
    // exchanged without touching this handler. The card's pointer is lent for the call, and the
    // refresh follows as with Excel.
    WordDokumAlSeam()(&dSet, &stokhar, kart.get(), kKODU, kodu, kodu, QVariant(number("AFIS")), 0, this, nullptr,
                      QString(), false, musteriMaili(*kart));
    Belge_Refresh();
}

// The slip with its system's serial number, model and warranty end and the firm's name; the
// slip number is drawn as a barcode by the delivered design.
void Tfarz_b::BarkodluFormBas1Click()
{
    // The slip row is read from ARZ by AFIS, not taken from dSet. The three subqueries look up one
    // TEKNIKT row by KODU and SISNO: when there is none, SERINO becomes '0' while UKODU and
    // GBITTAR stay null. The firm's name is selected as a column so that the design finds it in
    // the same data set.
    QueryDataSet q(Baglanti,
                   QStringLiteral("select *,"
                                  "COALESCE((select SERINO FROM TEKNIKT WHERE KODU=:KODU AND SISNO=:SISNO),'0') AS SERINO"
                                  ",(select UKODU  FROM TEKNIKT WHERE KODU=:KODU AND SISNO=:SISNO) AS UKODU"
                                  ",(select GBITTAR FROM TEKNIKT WHERE KODU=:KODU AND SISNO=:SISNO) AS GBITTAR"
                                  ",:JFIRMA AS JFIRMA "
                                  "from ARZ where AFIS=:AFIS"));
    // Parameters are matched by name, so KODU and SISNO are given once although the text uses each
    // of them three times.
    q.Parameters = {{kKODU, text("KODU")},
                    {QStringLiteral("SISNO"), text("SISNO")},
                    {QStringLiteral("JFIRMA"), u4ServisAlanOku(QStringLiteral("FIRMAADI"))},
                    {QStringLiteral("AFIS"), number("AFIS")}};
    u4AlanlariYapBag(QStringLiteral("ARZ"), q, *Baglanti);
    q.Open();
    if (Field* f = q.FindField(QStringLiteral("AFIS"))) f->DisplayFormat = QStringLiteral("0");
    RaporYazdirIstegi r;
    r.RaporAdi = QStringLiteral("arz_br1");
    // The same code as in BarkodFormDizayni1Click; the two must change together.
    r.DizaynKodu = QStringLiteral("R_ARZ_BR1");
    // The design finds its data under this name. q lives on the stack, so the report has to be
    // finished with it when the call below returns.
    r.Veriler = {{QStringLiteral("frxDBDataset1"), &q}};
    r.Owner = this;
    raporYazdirSeam()(r);
}

// The designer on the barcode form's layout; what is saved there prints from then on.
void Tfarz_b::BarkodFormDizayni1Click()
{
    raporDizaynAc(QStringLiteral("R_ARZ_BR1"), this);
}

void Tfarz_b::TeknisyeneMail1Click()
{
    Database& db = *Baglanti;
    // The system of the slip.
    QVariantMap sistem;
    {
        // Without a matching system the map stays empty, and the lookups further down yield empty
        // strings instead of failing. The block ends the query before the next ones start.
        Query q(db, QStringLiteral("select SERINO,SISTEM,UKODU,MARKA,MOD from TEKNIKT where KODU=:KODU and SISNO=:SISNO"));
        q.bind(kKODU, text("KODU"));
        q.bind(QStringLiteral("SISNO"), text("SISNO"));
        q.exec();
        if (q.next())
            for (const char* a : {"SERINO", "SISTEM", "UKODU", "MARKA", "MOD"}) sistem.insert(QLatin1String(a), q.value(QLatin1String(a)));
    }
    // Reads one column of a person's record. The column name is joined into the SQL text, so pass
    // literals from the code and nothing typed by a user; the person's code is bound as a
    // parameter. A blank code returns an empty string without a query.
    auto pers = [&db](const QString& pkodu, const char* alan) {
        if (pkodu.trimmed().isEmpty()) return QString();
        return db.scalar(QStringLiteral("select ") + QLatin1String(alan) + QStringLiteral(" from PERS where PKODU=:PKODU"),
                         {{QStringLiteral("PKODU"), pkodu}})
            .toString()
            .trimmed();
    };
    // The technicians' and the parameter's addresses.
    const QString tekn = text("TEKN"), tekn2 = text("TEKN2");
    QStringList adresler;
    // Blank addresses are dropped but duplicates are kept: if TEKN and TEKN2 name the same person,
    // that address appears twice.
    for (const QString& a : {pers(tekn, "EMAIL1"), pers(tekn2, "EMAIL1"), u4ParamOku(QStringLiteral("ARZMAILADR")).trimmed()})
        if (!a.isEmpty()) adresler << a;
    // The body: customer, device, dates and the work done.
    const QString firma = text("FIRMA");
    const QVariantMap kart = musteriKarti();
    const Field& btarih = dSet.FieldByName(QStringLiteral("BTARIH"));
    QStringList cihaz;
    // Missing values keep their place: serial A1, mark X and model Y with the other two blank give
    // "A1 ,  ,  , X , Y".
    for (const char* a : {"SERINO", "SISTEM", "UKODU", "MARKA", "MOD"}) cihaz << sistem.value(QLatin1String(a)).toString();
    QString kullanici;
    u4PersKodu(kullanici);
    // One list entry is one line of the mail, and an empty string makes a blank line. A null
    // BTARIH leaves its line with the label alone. The signature is the current user's ADSOYAD,
    // looked up by the code that u4PersKodu filled in.
    const QStringList govde{
        QStringLiteral("Merhaba;"),
        QStringLiteral("Aşağıda ilgili servis fişi bilgilerini bulabilirsiniz."),
        QStringLiteral("Lütfen en kısa zamanda programınıza alarak bilgi veriniz."),
        QString(),
        QStringLiteral("Ref.No       : ") + QString::number(static_cast<qlonglong>(number("AFIS"))),
        QStringLiteral("Özel Kod     : ") + text("ARZOKOD2"),
        QString(),
        QStringLiteral("Müş.Kodu     : ") + text("KODU"),
        QStringLiteral("Müş.Ünvanı   : ") + firma,
        QStringLiteral("Telefon      : ") + kart.value(QStringLiteral("TELEFON")).toString(),
        QStringLiteral("Cep.Tel.     : ") + kart.value(QStringLiteral("CEPTEL")).toString(),
        QStringLiteral("Adres        : ") + kart.value(QStringLiteral("ADRES")).toString(),
        QStringLiteral("Semt/Şehir   : ") + kart.value(QStringLiteral("SEMT")).toString() + u' '
            + kart.value(QStringLiteral("SEHIR")).toString(),
        QString(),
        QStringLiteral("Servis Nedeni: ") + text("BARIZ"),
        QStringLiteral("Özel Kod     : ") + text("ARZOKOD1"),
        QStringLiteral("Bildiren     : ") + text("BILDIREN"),
        QStringLiteral("Bildirilen T.: ")
            + (btarih.isNull() ? QString() : btarih.asDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"))),
        QString(),
        QStringLiteral("Sistem No    : ") + text("SISNO"),
        QStringLiteral("Cihaz Bilgi. : ") + cihaz.join(QStringLiteral(" , ")),
        QStringLiteral("Teknisyen1   : ") + tekn,
        QStringLiteral("Teknisyen2   : ") + tekn2,
        QString(),
        QString(),
        QStringLiteral("Saygılarımla"),
        QString(),
        pers(kullanici, "ADSOYAD"),
    };
    // The three recipient lists hold one entry each and belong together by position. The first
    // technician's code and name therefore stand for all recipients, whose addresses are joined as
    // "a;b" in a single string. With no address at all that entry is an empty string and the form
    // still opens.
    openDeclaredForm(QStringLiteral("Tfmailsend"),
                     {.owner = this,
                      .ek = {{QStringLiteral("Kodlar"), QStringList{tekn}},
                             {QStringLiteral("Adlar"), QStringList{pers(tekn, "ADSOYAD")}},
                             {QStringLiteral("Adresler"), QStringList{adresler.join(u';')}},
                             {QStringLiteral("Konu"), QStringLiteral("Servis Fişi -") + firma},
                             {QStringLiteral("Govde"), govde.join(QStringLiteral("\r\n"))}}});
}

} // namespace vx
