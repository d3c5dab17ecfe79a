/*
 * Runs the personnel card over the PERS table, which holds two kinds of people told apart by the
 * CKP column. The opening functions meet in one helper that settles the kind, builds the list
 * condition and hands kind and preset code to the form. MasterShow then chooses screen and rights
 * module by kind, prepares the table, fills the second page and adds the menu. Until that is
 * finished a ready flag holds back refreshes of the document panel, which otherwise follows page
 * and record state changes. Saving passes through the record checks first, and a refused check
 * ends the save with an exception.
 */
#include "organiser/pers.h"

#include "accounts/carikart2.h"
#include "core/db/database.h"
#include "core/dmderi.h"
#include "core/worddocument.h"
#include "core/params.h"
#include "core/session.h"
#include "core/u4genel.h"
#include "core/u4log.h"
#include "core/u4yetki.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/dblookupedit.h"
#include "framework/dokyonet.h"
#include "framework/formregistry.h"
#include "framework/u4ekranyap.h"
#include "organiser/perskimlik.h"
#include "reporting/exceldokum.h"
#include "reporting/formyazdir.h"
#include "core/u4liste.h"

#include <QAction>
#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>

namespace vx {

namespace {

// Only "S" selects the service kind. An empty or unknown value counts as own staff, which is also
// how the list condition and the opening helper treat it.
bool servisPersoneli(const QString& kind)
{
    return kind == QLatin1String("S");
}

// The card of a kind: screen, rights module and the query screen's caption.
FormDeclaration kindDeclaration(const QString& kind)
{
    // This is a copy, so the changes for the service kind do not reach the shared declaration.
    FormDeclaration d = Tfpers::declaration();
    if (servisPersoneli(kind)) {
        d.screen = QStringLiteral("0502");
        d.module = QStringLiteral("M_YPER_KART");
        d.caption = QStringLiteral("Yetkili Servis Personel Kartı");
    }
    return d;
}

} // namespace

// The declaration is built once, on the first call, and the returned reference stays valid for the
// rest of the program.
const FormDeclaration& Tfpers::declaration()
{
    static const FormDeclaration d{.formClass = QStringLiteral("Tfpers"),
                                   .table = QStringLiteral("PERS"),
                                   .module = QStringLiteral("M_PERS_KART"),
                                   .screen = QStringLiteral("0500"),
                                   .caption = QStringLiteral("Personel Kartı"),
                                   .returnField = QStringLiteral("PKODU"),
                                   .queryFirst = true,
                                   .newRecordTables = {QStringLiteral("PERS")}};
    return d;
}

Tfpers::Tfpers(QWidget* parent) : TfKodKarti(parent, declaration()), pers(nullptr, QStringLiteral("PERS"))
{
    useLiveMaster(pers);
    // A person named by a service slip, an activity or a leave row stays.
    deleteGuards = {{QStringLiteral("ARZ"), QStringLiteral("TEKN"), QStringLiteral("Servis kayıtları var!"), QStringLiteral("PKODU")},
                    {QStringLiteral("ARZ"), QStringLiteral("TEKN2"), QStringLiteral("Servis kayıtları var!"), QStringLiteral("PKODU")},
                    {QStringLiteral("GORUSMELER"), QStringLiteral("GORUSEN"), QStringLiteral("Aktivite kayıtları var!"),
                     QStringLiteral("PKODU")},
                    {QStringLiteral("GORUSMELER"), QStringLiteral("GORUSEN2"), QStringLiteral("Aktivite kayıtları var!"),
                     QStringLiteral("PKODU")},
                    {QStringLiteral("PERSIZIN"), QStringLiteral("PKODU"), QStringLiteral("İzin kayıtları var!")}};
    buildPages();
}

// Runs from the constructor, so tsDiger already exists when MasterShow fills it with the fields of
// its screen.
void Tfpers::buildPages()
{
    PageGiris->setTabText(0, QStringLiteral("Genel"));
    tsDiger = addEntryPage("tsDiger", "Diğer");
    tsDokYonet = addEntryPage("tsDokYonet", "Döküman Yönetimi");
    auto* l = new QVBoxLayout(tsDokYonet);
    l->setContentsMargins(0, 0, 0, 0);
    DokYonet1 = new TDokYonet(tsDokYonet);
    DokYonet1->setObjectName(QStringLiteral("DokYonet1"));
    // The panel keeps a pointer to this form's own table and so follows whichever person is
    // current there.
    DokYonet1->DokMasterDataSet = &pers;
    // This is the link for own staff. MasterShow replaces the document side of it once the kind is
    // known.
    DokYonet1->DokBelgeDataSetFields = QStringLiteral("PKODU");
    DokYonet1->DokMasterDataSetFields = QStringLiteral("PKODU");
    l->addWidget(DokYonet1);
}

// Called from MasterShow after the base set-up. Each entry gets an object name equal to its
// member's name, and its handler calls the matching click method of this form.
void Tfpers::buildMenu()
{
    auto add = [this](const char* name, const char* caption, std::function<void()> h) {
        QAction* a = addOperation(ppMenu, caption, QKeySequence(), std::move(h));
        a->setObjectName(QLatin1String(name));
        return a;
    };
    MailGonder1 = add("MailGonder1", "Mail Gönder", [this] { MailGonder1Click(); });
    SmsGonder1 = add("SmsGonder1", "Sms Gönder", [this] { SmsGonder1Click(); });
    KimlikOn1 = add("KimlikOn1", "Kimlik bas (ön yüz)", [this] { KimlikOn1Click(); });
    KimlikArka1 = add("KimlikArka1", "Kimlik bas (arka yüz)", [this] { KimlikArka1Click(); });
    WordDokum1 = add("WordDokum1", "Word Dökümü", [this] { WordDokum1Click(); });
    ExcelDokum1 = add("ExcelDokum1", "Excel Dökümü", [this] { ExcelDokum1Click(); });
    ExcelDizayn1 = add("ExcelDizayn1", "Excel Form Dizaynı", [this] { ExcelDizayn1Click(); });
    ServisPersGecis1 = add("ServisPersGecis1", "Servis Pers.Geçiş", [this] { ServisPersGecis1Click(); });
    // Passive people stay on the list: the card has no active/passive switch.
    AktifPasif1 = add("AktifPasif1", "Aktif/Pasif", nullptr);
    // The action is still created, without a handler, so the member points to a real object.
    AktifPasif1->setVisible(false);
}

QString Tfpers::text(const char* field) const
{
    // A closed table and a missing column both give an empty string. Callers can therefore test or
    // compare the result without checking the table, and several commands use an empty PKODU as
    // their sign to stop.
    const Field* f = pers.Active() ? pers.FindField(QLatin1String(field)) : nullptr;
    return f ? f->asString() : QString();
}

// --- Set-up -------------------------------------------------------------------------

void Tfpers::MasterShow()
{
    const bool servis = servisPersoneli(KartTipi);
    const FormDeclaration d = kindDeclaration(KartTipi);
    // Both codes are replaced before the base set-up runs. ModulKodu is also read further down, by
    // the rights check for the second page.
    EkranKodu = d.screen;
    ModulKodu = d.module;
    // Documents of service staff are linked through a column of their own, PKODU3, so the two
    // kinds' documents are found by different fields.
    DokYonet1->DokBelgeDataSetFields = servis ? QStringLiteral("PKODU3") : QStringLiteral("PKODU");
    kartTablosuHazirla(pers);
    // The connection is taken from the table after its preparation. The identity card and the
    // deletion log use it later.
    Baglanti = pers.Connection;
    // The phone format is set on the fields here, before the base set-up. The input masks are set
    // on the editors after it. A field or editor that is not on the screen is simply skipped.
    for (const char* phone : {"TELEFON", "CEPTEL"})
        if (Field* f = pers.FindField(QLatin1String(phone))) f->EditFormat = session().TelefonFormati;
    QString ekleme, zorunlu; // the second page adds no required field
    u4EkranYap(this, QStringLiteral("0501"), &dSource, tsDiger, ekleme, zorunlu, false);

    TfKodKarti::MasterShow();

    setWindowTitle(d.caption);
    buildMenu();
    // An empty mask leaves the phone editors as they are.
    const QString mask = telefonMaskesi(session().TelefonFormati);
    for (const char* phone : {"TELEFON", "CEPTEL"})
        if (auto* e = qobject_cast<QLineEdit*>(u4EkranKontrolBul(GirisPaneli, QLatin1String(phone))); e && !mask.isEmpty())
            e->setInputMask(mask);
    servisTipleri();
    for (QWidget* panel : {GirisPaneli, tsDiger})
        if (auto* e = qobject_cast<TQDXDBComEdit5*>(u4EkranKontrolBul(panel, QStringLiteral("YETKIKODU"))))
            u4YetkiLookupAyarla(*e);
    // The page has been filled whatever the user's rights are. Without the PERS_DIGER right only
    // its tab is hidden, so its controls still exist and can be looked up.
    PageGiris->setTabVisible(PageGiris->indexOf(tsDiger),
                             u4AltYetkiKontrol(ModulKodu, QStringLiteral("PERS_DIGER"), false));
    // From here on belge_refresh works. The hooks may fire during the set-up above, when the panel
    // must not yet be reloaded, so the refresh for that time is made up for at the end of this
    // method.
    m_ready = true;
    if (!PKodu.trimmed().isEmpty()) onDegerYaz(*this, {{QStringLiteral("PKODU"), PKodu}});
    belge_refresh();
}

// With PSERTIP2 set to "Klima", the label "S.Tipi 2" becomes "Klima" and the control SERTIP2
// stays. With PSERTIP2 blank, both are hidden.
void Tfpers::servisTipleri()
{
    // The labels "S.Tipi 1".."S.Tipi 4" take the firm's names of the service types; a type
    // without a name is not used, so its label and its switch go.
    for (int i = 1; i <= 4; ++i) {
        const QString caption = QStringLiteral("S.Tipi %1").arg(i);
        // The label is found by its exact text, so the caption on the screen must stay "S.Tipi 1"
        // and so on. A renamed label is no longer found, which makes a second run leave it alone.
        QLabel* label = nullptr;
        for (QLabel* l : GirisPaneli->findChildren<QLabel*>())
            if (l->text() == caption) {
                label = l;
                break;
            }
        // A screen without this label is passed over, and its SERTIP control is not touched
        // either.
        if (!label) continue;
        const QString name = u4ParamOku(QStringLiteral("PSERTIP%1").arg(i));
        if (!name.trimmed().isEmpty()) {
            label->setText(name);
            continue;
        }
        label->setVisible(false);
        if (QWidget* c = u4EkranKontrolBul(GirisPaneli, QStringLiteral("SERTIP%1").arg(i))) c->setVisible(false);
    }
}

// Here, as in the next two hooks, the base class acts first, so the document panel is refreshed
// against the page and record state it leaves behind.
void Tfpers::TabSheet1Show()
{
    TfKodKarti::TabSheet1Show();
    belge_refresh();
}

void Tfpers::PageGirisChange()
{
    TfKodKarti::PageGirisChange();
    belge_refresh();
}

void Tfpers::dSourceStateChange()
{
    TfKodKarti::dSourceStateChange();
    belge_refresh();
}

// Does nothing before MasterShow has finished or while the table is closed, so the hooks can call
// it without checks of their own.
void Tfpers::belge_refresh()
{
    if (m_ready && pers.Active()) DokYonet1->Yenile();
}

// --- Record -------------------------------------------------------------------------

void Tfpers::dSetNewRecord()
{
    // The base defaults come first, so the values set below win over them. CKP follows the kind
    // the card was opened with, which puts the new person under the condition of the same list.
    TfKodKarti::dSetNewRecord();
    auto set = [this](const char* field, const QVariant& v) { pers.FieldByName(QLatin1String(field)).setValue(v); };
    set("CKP", servisPersoneli(KartTipi) ? QStringLiteral("S") : QStringLiteral("K"));
    // The user's own authority code is preset only when the parameter is exactly "E". Otherwise
    // the field keeps what the base left in it.
    if (u4ParamOku(QStringLiteral("YETKIKODUOTM")) == QLatin1String("E"))
        set("YETKIKODU", u4KullaniciYetkiKodu());
}

void Tfpers::saveQuestions()
{
    // The base questions stay outside the try block, so an abort raised there does not bring up
    // the message below.
    TfKodKarti::saveQuestions();
    try {
        kayitKontrol();
    } catch (const SilentAbort&) {
        // A refused check ends the save as a failed write would.
        u4Uyari(cycle().policy().texts.saveFailed);
        // The exception must go on to the caller. Swallowing it here would let the save continue
        // with a refused record.
        throw;
    }
}

// Each check ends in Abort, so the first refusal hides the later ones. The order is authority
// code, own superior, the codes that must exist, then the e-mail addresses.
void Tfpers::kayitKontrol()
{
    // The checks may offer a new superior, district or city: they run before the save's
    // transaction opens.
    if (!u4YetkiKontrol(text("YETKIKODU"), true)) Abort();
    // A person cannot be their own superior: PKODU "P01" with USTYETKILI "P01" is refused.
    if (text("PKODU") == text("USTYETKILI")) {
        u4Uyari(QStringLiteral("Personel kodu ve üst yetkili kodu aynı"));
        Abort();
    }
    auto mustExist = [](const char* table, const char* column, const QString& condition, const QString& value,
                        const QString& code) {
        // Only the answer "0" stops the save. A result that stays empty, or holds something else,
        // lets the value through.
        QString sonuc;
        u4KodKontrol(QLatin1String(table), QLatin1String(column), condition, value, QString(), QStringLiteral("0"), code,
                     sonuc);
        if (sonuc == QLatin1String("0")) Abort();
    };
    mustExist("PERS", "PKODU", QString(), QString(), text("USTYETKILI"));
    // The district is looked up within the person's city, so the same district name under another
    // city does not satisfy the check. DOGIL below is tested against the city table without such a
    // condition.
    mustExist("SEMT", "SEMT", QStringLiteral("SEHIR=:SEHIR"), text("SEHIR"), text("SEMT"));
    mustExist("SEHIR", "SEHIR", QString(), QString(), text("DOGIL"));
    // A blank address passes; only one that is filled in is tested.
    for (const char* f : {"EMAIL1", "EMAIL2"})
        if (!text(f).trimmed().isEmpty() && !u4EmailKontrol(text(f).trimmed())) {
            u4Uyari(QStringLiteral("Email i kontrol ediniz"));
            Abort();
        }
}

// Both fields are emptied on the way to the table, so a value put into them earlier on the card
// does not get stored.
void Tfpers::dSetBeforePost()
{
    TfKodKarti::dSetBeforePost();
    for (const char* f : {"AKTAR", "AKTAR2"}) pers.FieldByName(QLatin1String(f)).setValue(QString());
}

void Tfpers::dSetBeforeDelete()
{
    TfKodKarti::dSetBeforeDelete();
    // The log entry is written while the record is still current, as its code could not be read
    // from the row afterwards. The code is quoted by the connection's dialect, so an apostrophe in
    // it does not break the logged condition.
    const QString kod = text("PKODU");
    u4LogBilgiEkle(QStringLiteral("PERS"), QStringLiteral("D"), QStringLiteral("PKODU=") + Baglanti->dialect().quoteLiteral(kod),
                   QString(), QStringLiteral(",Pers.K: ") + kod);
}

// --- Commands -----------------------------------------------------------------------

void Tfpers::MailGonder1Click()
{
    openDeclaredForm(QStringLiteral("Tfmailsend"),
                     {.owner = this,
                      .ek = {{QStringLiteral("Kodlar"), QStringList{text("PKODU")}},
                             {QStringLiteral("Adlar"), QStringList{text("ADSOYAD")}},
                             {QStringLiteral("Adresler"), QStringList{text("EMAIL1")}}}});
}

void Tfpers::SmsGonder1Click()
{
    openDeclaredForm(QStringLiteral("Tfsendsms"),
                     {.owner = this,
                      .ek = {{QStringLiteral("Kodlar"), QStringList{text("PKODU")}},
                             {QStringLiteral("Adlar"), QStringList{text("ADSOYAD")}},
                             {QStringLiteral("Numaralar"), QStringList{text("CEPTEL")}}}});
}

void Tfpers::KimlikOn1Click()
{
    // The photo is the document the user stands on in the panel.
    QueryDataSet& belgeler = DokYonet1->query();
    // Grid rows count from 0 and record numbers from 1, so grid row 2 is record 3. With no current
    // cell in the grid the query stays on the record it is on.
    if (belgeler.Active() && !belgeler.IsEmpty() && DokYonet1->DBGrid1->currentIndex().isValid())
        belgeler.setRecNo(DokYonet1->DBGrid1->currentIndex().row() + 1);
    persKimlikOnYuz(*Baglanti, text("PKODU"), text("BARKOD"), DokYonet1->query(), this);
}

void Tfpers::KimlikArka1Click()
{
    persKimlikArkaYuz(*Baglanti, text("PKODU"), text("BARKOD"), this);
}

void Tfpers::degismeyenDuzenlemeyiBirak()
{
    // Only an edit without changes is cancelled. A new record, or an edit with changes, stays open
    // and is left to the user.
    if (pers.State() == DataSetState::Edit && !unsavedChanges()) pers.Cancel();
}

void Tfpers::WordDokum1Click()
{
    // The code is read first, and without one nothing is cancelled or printed.
    const QString kodu = text("PKODU");
    if (kodu.isEmpty()) return;
    degismeyenDuzenlemeyiBirak();
    // The list lives on the stack and is passed by address, so it has to stay in scope until the
    // call returns.
    const NamedDataSetList named{{QStringLiteral("PERS"), &pers}};
    WordDokumAlSeam()(&pers, &pers, nullptr, QStringLiteral("PKODU"), QString(), kodu, kodu, 0, this, &named, kodu, false,
                      text("EMAIL1"));
    belge_refresh();
}

void Tfpers::ExcelDokum1Click()
{
    const QString kodu = text("PKODU");
    if (kodu.isEmpty()) return;
    degismeyenDuzenlemeyiBirak();
    // The same table goes out under the name PERS here as in the Word output.
    const PrintOwner owner{this, {{QStringLiteral("PERS"), &pers}}};
    ExcelDokumAl(QStringLiteral("F_PERSXLS"), QString(), &pers, &pers, nullptr, QStringLiteral("PKODU"), QString(), kodu, 0,
                 0, &owner, text("EMAIL1"));
    belge_refresh();
}

// Uses the same report code, F_PERSXLS, as the Excel output, so both commands work on one set of
// designs.
void Tfpers::ExcelDizayn1Click()
{
    // The designs are Excel templates: printing one from the list gives the workbook.
    rapharm_maslisAc(QStringLiteral("F_PERSXLS"), QStringLiteral("F"), &pers, &pers, nullptr, QStringLiteral("PKODU"),
                     QString(), this, 1, text("PKODU"), QString(), 0, false);
}

// Moves the current person to the other kind by changing CKP and saving through the card's own
// post command. It asks first, and a record with unsaved changes is refused, so the save carries
// no half-finished edits along.
void Tfpers::ServisPersGecis1Click()
{
    // The entry page keeps the record open for editing: only a change makes it unsaved.
    if (pers.State() == DataSetState::Insert || (pers.State() == DataSetState::Edit && unsavedChanges())) {
        u4Uyari(QStringLiteral("Önce kaydetmelisiniz"));
        return;
    }
    // Started from the list, the command first goes to the entry page, because the change is made
    // on the card's table and not on the list query. An empty list ends it silently.
    if (!onEntryPage()) {
        if (!qry || !qry->Active() || qry->IsEmpty()) return;
        showPage(TabSheet1);
    }
    if (!pers.Active() || pers.IsEmpty()) return;
    if (u4Mesaj(QStringLiteral("Servis Pers. geçiş yapılacak. Devam edecekmisiniz?"), QStringLiteral("Soru"), 1) != mrYes)
        return;
    // The entry page may already have put the record into editing, so Edit is called only when it
    // is not.
    if (pers.State() != DataSetState::Edit) pers.Edit();
    // "K" becomes "S", and anything else becomes "K", so running the command twice brings an
    // own-staff person back.
    pers.FieldByName(QStringLiteral("CKP")).setValue(text("CKP") == QLatin1String("K") ? QStringLiteral("S")
                                                                                        : QStringLiteral("K"));
    btnpostClick();
    // The post command returns no result, so the outcome is read from lastSave().
    if (lastSave() != RecordCycle::Result::Done) {
        // Refused: the person stays of the kind it was.
        if (pers.State() == DataSetState::Edit) pers.Cancel();
        return;
    }
    btnCikisClick();
    // The list condition fixes CKP, so the person just moved no longer belongs in this list and it
    // has to be read again.
    requeryList(false);
}

// --- Opening ------------------------------------------------------------------------

QString persListeKosulu(const QString& SabitFiltre, const QString& KartTipi, const QString& YetkiFiltre)
{
    // A fixed condition "BOLUM='A'" for kind "K" without an authority filter gives "BOLUM='A' and
    // CKP='K'". The kind is put in unconditionally, so the result is never empty. The parts are
    // joined without brackets, so a caller's condition containing "or" must bring its own.
    QStringList parts;
    if (!SabitFiltre.trimmed().isEmpty()) parts << SabitFiltre.trimmed();
    parts << (servisPersoneli(KartTipi) ? QStringLiteral("CKP='S'") : QStringLiteral("CKP='K'"));
    if (!YetkiFiltre.trimmed().isEmpty()) parts << YetkiFiltre.trimmed();
    return parts.join(QStringLiteral(" and "));
}

namespace {

// `kod` the personnel code to show or preset; the caller's condition joins the kind's and the rights'.
Tfpers* persFormu(const QString& KartTipi, const FormOptions& o)
{
    // The kind is reduced to "S" or "K" once, so the declaration, the condition and the form
    // agree.
    const QString kind = servisPersoneli(KartTipi) ? QStringLiteral("S") : QStringLiteral("K");
    FormOptions a;
    a.sorgu = o.sorgu;
    a.yeni = o.yeni;
    a.liste = o.liste;
    // The caller's parameters are copied along with this condition, since the condition may name
    // them.
    a.filtre = persListeKosulu(o.filtre, kind, u4YetkiFiltre(QString()));
    a.parametreler = o.parametreler;
    // The callback holds `kind` and `o` by reference, so it is valid only while openForm runs.
    return openForm<Tfpers>(kindDeclaration(kind), a, [&](Tfpers& f) {
        f.KartTipi = kind;
        f.PKodu = o.kod;
    });
}

} // namespace

Tfpers* persAc(const QString& KartTipi, bool SorguModu, bool YeniKayit, const QString& ListeGizle, const QString& PKodu,
               const QString& SabitFiltre)
{
    return persFormu(KartTipi,
                     {.sorgu = SorguModu, .yeni = YeniKayit, .filtre = SabitFiltre, .liste = ListeGizle, .kod = PKodu});
}

void declarePers()
{
    // The menu's staff and authorised-service cards (their card kind), through the query-filter screen.
    FormDeclaration d = Tfpers::declaration();
    // Both menu entries open the same form class. They differ in menu code, rights module and the
    // KartTipi value that the opener below reads.
    const auto kind = [](const char* code, const char* module, const char* kartTipi) {
        return MenuOpening{QLatin1String(code), QLatin1String(module),
                           {.sorgu = true, .ek = {{QStringLiteral("KartTipi"), QLatin1String(kartTipi)}}}};
    };
    d.menuOpenings = {kind("0302", "M_YPER_KART", "S"), kind("2301", "M_PERS_KART", "K")};
    // By name `ek` "KartTipi" is the card kind ("S" authorised-service staff, else staff). A typed
    // personnel code that is not a card: a new staff card with that code.
    declareForm(DeclaredForm{d,
                             [](const FormOptions& o) -> QWidget* {
                                 // An opening without a KartTipi entry yields an empty string,
                                 // which persFormu turns into own staff.
                                 return persFormu(o.ek.value(QStringLiteral("KartTipi")).toString(), o);
                             },
                             [](const QString&, const QString& code, const QString&, QWidget*) -> QWidget* {
                                 return persAc(QStringLiteral("K"), false, true, QString(), code, QString());
                             }});
}

} // namespace vx
