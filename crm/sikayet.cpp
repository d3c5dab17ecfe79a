/*
 * Shows and edits one complaint with its escalations, activities, reminders and documents on tabs
 * below the fields. MasterShow sets up the connection, lookup fields and grid columns and then
 * raises m_ready; until then detay_refresh and the change handlers do nothing. The three lists
 * load the rows whose SKREFNO equals the complaint's REFNO, so they must be reloaded whenever the
 * current record changes. kart holds the account row for KODU and feeds the read-only address
 * fields. Saving checks codes and takes the last state from the escalations, and closing tells the
 * calling form which complaint to show.
 */
#include "crm/sikayet.h"

#include "accounts/sublist.h"
#include "core/dmderi.h"
#include "core/fixedcolumns.h"
#include "core/worddocument.h"
#include "core/params.h"
#include "core/session.h"
#include "core/u4alan.h"
#include "core/u4numara.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "crm/gorusmeler.h"
#include "crm/sikayetesk.h"
#include "crm/sikayetkurallari.h"
#include "framework/accountcardowner.h"
#include "framework/datagrid.h"
#include "framework/dbcontrols.h"
#include "framework/dokyonet.h"
#include "framework/formregistry.h"
#include "framework/guarded.h"
#include "framework/openform.h"
#include "framework/u4ekranyap.h"
#include "framework/u4not.h"
#include "service/servicewindow.h"
#include "service/statusicon.h"

#include <QAction>
#include <QBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>

namespace vx {

namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 640;

// Goes through qint64 so that long numbers are written in full: QString::number(1234567.0) gives
// "1.23457e+06", this gives "1234567". A fraction is cut off, not rounded.
QString sayi(double v)
{
    return QString::number(qint64(v));
}

// A page of the bottom tabs with its button above the grid.
QWidget* listPage(QTabWidget* tabs, const char* name, const char* caption, QToolButton** button,
                  const char* buttonName, const char* buttonCaption)
{
    auto* page = new QWidget;
    page->setObjectName(QLatin1String(name));
    auto* l = new QVBoxLayout(page);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(1);
    // A null `button` makes a page without a bar; buttonName and buttonCaption are then not read
    // and may be null too, as for the documents page.
    if (button) {
        auto* bar = new QHBoxLayout;
        *button = new QToolButton(page);
        (*button)->setObjectName(QLatin1String(buttonName));
        (*button)->setText(QString::fromUtf8(buttonCaption));
        (*button)->setToolButtonStyle(Qt::ToolButtonTextOnly);
        bar->addWidget(*button);
        bar->addStretch(1);
        l->addLayout(bar);
    }
    // The page was created without a parent; addTab hands it to the tab widget, which deletes it.
    tabs->addTab(page, QString::fromUtf8(caption));
    return page;
}

} // namespace

const FormDeclaration& Tfsikayet::declaration()
{
    static const FormDeclaration d{.formClass = QStringLiteral("Tfsikayet"),
                                   .table = QStringLiteral("SIKAYET"),
                                   .module = QStringLiteral("M_KALITE_SIKAYET"),
                                   .screen = QStringLiteral("0950"),
                                   .caption = QStringLiteral("Müşteri Şikayet Takibi"),
                                   .queryFirst = true,
                                   .menuCodes = {QStringLiteral("2502")}};
    return d;
}

// kart starts with a null connection and gets one in MasterShow, so it must not be opened earlier.
Tfsikayet::Tfsikayet(QWidget* parent)
    : TfBaseFormDBM(parent), kart(nullptr, QStringLiteral("select * from KART where KODU=:KODU"))
{
    takeDeclaration(declaration());
    buildPages();
    buildMenu();
}

// Members are destroyed before the QWidget base deletes the child widgets, so the tab pages
// outlive the SubList objects. The lists are emptied here while both still exist.
Tfsikayet::~Tfsikayet()
{
    for (SubList* l : {esk.get(), gorusmeler.get(), uyari.get()})
        if (l) l->clear();
}

// A closed data set or an unknown field gives an empty text instead of an error, so callers can't
// tell either case from an empty value.
QString Tfsikayet::text(const char* field) const
{
    const Field* f = dSet.Active() ? dSet.FindField(QLatin1String(field)) : nullptr;
    return f ? f->asString() : QString();
}

// Gives 0 when the data set is closed or has no REFNO. The lists use this value as their SKREFNO
// parameter.
double Tfsikayet::refNo() const
{
    const Field* f = dSet.Active() ? dSet.FindField(QStringLiteral("REFNO")) : nullptr;
    return f ? f->asFloat() : 0;
}

void Tfsikayet::buildPages()
{
    auto* bottom = new QWidget(pnlArzGirisZemin);
    bottom->setObjectName(QStringLiteral("pnlAltSayfalar"));
    auto* bl = new QVBoxLayout(bottom);
    bl->setContentsMargins(0, 0, 0, 0);
    PageControl2 = new QTabWidget(bottom);
    PageControl2->setObjectName(QStringLiteral("PageControl2"));
    bl->addWidget(PageControl2);
    // With a fixed height the tabs take no part in resizing; added height goes to the entry
    // controls above.
    bottom->setFixedHeight(190);
    if (auto* zemin = qobject_cast<QBoxLayout*>(pnlArzGirisZemin->layout())) zemin->addWidget(bottom);
    tsEskalasyon = listPage(PageControl2, "tsEskalasyon", "Eskalasyon", &btnYeniEsk, "btnYeniEsk", "Yeni Aktivite");
    tsGorusmeler =
        listPage(PageControl2, "tsGorusmeler", "Görüşmeler", &btnYeniGorusme, "btnYeniGorusme", "Yeni Aktivite");
    tsUyari = listPage(PageControl2, "tsUyari", "Anımsatıcı", &btnYeniUyari, "btnYeniUyari", "Yeni Anımsatıcı");
    tsDokYonet = listPage(PageControl2, "tsDokYonet", "Döküman Yönetimi", nullptr, nullptr, nullptr);
    esk = std::make_unique<SubList>(tsEskalasyon, "DBGrid2");
    gorusmeler = std::make_unique<SubList>(tsGorusmeler, "DBGrid3");
    uyari = std::make_unique<SubList>(tsUyari, "DBGrid4");
    DokYonet1 = new TDokYonet(tsDokYonet);
    DokYonet1->setObjectName(QStringLiteral("DokYonet1"));
    // The document page works on the address of dSet, so it follows the current complaint and has
    // to be refreshed with it, which detay_refresh does.
    DokYonet1->DokMasterDataSet = &dSet;
    // This list and the next pair up by position: TICKETNO with REFNO, KODU with KODU, YETSER with
    // YETSER. An entry added to one needs its partner at the same place in the other.
    DokYonet1->DokBelgeDataSetFields = QStringLiteral("TICKETNO;KODU;YETSER");
    DokYonet1->DokMasterDataSetFields = QStringLiteral("REFNO;KODU;YETSER");
    tsDokYonet->layout()->addWidget(DokYonet1);

    auto click = [this](QToolButton* b, void (Tfsikayet::*handler)()) {
        connect(b, &QToolButton::clicked, this, guarded([this, handler] { (this->*handler)(); }));
    };
    click(btnYeniEsk, &Tfsikayet::btnYeniEskClick);
    click(btnYeniGorusme, &Tfsikayet::btnYeniGorusmeClick);
    // The button shares its handler with the Animsatici1 menu entry, so a reminder starts with the
    // same values from either place.
    click(btnYeniUyari, &Tfsikayet::Animsatici1Click);
    esk->onOpen([this] { eskDblClick(); });
    gorusmeler->onOpen([this] { gorusmeDblClick(); });
    uyari->onOpen([this] { uyariDblClick(); });

    // The form is only a first parent. MasterShow moves the icon next to the KODU control, and
    // notIsareti decides whether it is seen.
    imgNot = serviceStatusIcon(this, "imgNot", 24, QColor(0xd4, 0xa0, 0x17), QStringLiteral("Notlar"));
}

void Tfsikayet::buildMenu()
{
    ppSikayet = addOperationsMenu("ppSikayet", sbIslemler);
    auto entry = [this](const char* caption, const QKeySequence& key, void (Tfsikayet::*handler)()) {
        return addOperation(ppSikayet, caption, key, [this, handler] { (this->*handler)(); });
    };
    Notlar1 = entry("Notlar", QKeySequence(Qt::ALT | Qt::Key_F1), &Tfsikayet::Notlar1Click);
    CariKart1 = entry("Cari Kart", QKeySequence(Qt::Key_F5), &Tfsikayet::CariKart1Click);
    Animsatici1 = entry("Anımsatıcı ekle", QKeySequence(), &Tfsikayet::Animsatici1Click);
    ServisFisi1 = entry("Servis Fişi Oluştur", QKeySequence(), &Tfsikayet::ServisFisi1Click);
    WordDokumu1 = entry("Word Dökümü", QKeySequence(), &Tfsikayet::WordDokumu1Click);
    // The custom policy makes Qt emit customContextMenuRequested on a right click, which opens the
    // same operations menu. The signal gives a point inside the panel and popup wants a screen
    // position, hence mapToGlobal.
    GirisPaneli->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(GirisPaneli, &QWidget::customContextMenuRequested, this,
            guarded([this](const QPoint& p) { ppSikayet->popup(GirisPaneli->mapToGlobal(p)); }));
}

// Numbers, not amounts.
void Tfsikayet::EkAlanlariYap()
{
    TfBaseFormDBM::EkAlanlariYap();
    for (const char* f : {"REFNO"})
        if (Field* x = dSet.FindField(QLatin1String(f))) {
            // Both formats are set, so the number keeps the same look while it is being edited.
            x->DisplayFormat = QStringLiteral("0");
            x->EditFormat = QStringLiteral("0");
        }
}

void Tfsikayet::MasterShow()
{
    resize(kWidth, kHeight);
    if (!Baglanti) Baglanti = dbDeri().DBConn.get();
    kart.Connection = Baglanti;
    // The fields are built from the table only when there are none yet; the lookups below are
    // added to that set.
    if (dSet.fieldCount() == 0 && Baglanti) u4AlanlariYapBag(DosyaAdi, dSet, *Baglanti);
    // FIRMA stands for the whole group: if it exists, the eight lookups were added before and are
    // not added twice. They go in ahead of the base MasterShow, so dSet already has them when it
    // runs.
    if (!dSet.FindField(QStringLiteral("FIRMA"))) {
        const struct {
            const char *name, *caption;
            int size;
        } lookups[] = {{"FIRMA", "Firma", 50},     {"TELEFON", "Telefon 1", 30}, {"TELEFON2", "Telefon 2", 30},
                       {"CEPTEL", "Cep Telefonu", 30}, {"FAX", "Faks", 30},      {"EMAIL", "E-Posta", 50},
                       {"ADRES", "Adres", 50},     {"YETKILI", "Yetkili", 50}};
        for (const auto& l : lookups) {
            // Each lookup matches KODU of the complaint with KODU in kart and returns the kart
            // column of its own name. kart holds the row of a single account, so these values are
            // right only after kartRefresh has run for the current KODU.
            Field& f = dSet.addLookupField(QLatin1String(l.name), u'V', l.size, QStringLiteral("KODU"), &kart,
                                           QStringLiteral("KODU"), QLatin1String(l.name));
            f.DisplayLabel = QString::fromUtf8(l.caption);
            f.ReadOnly = true;
        }
    }
    TfBaseFormDBM::MasterShow();
    setWindowTitle(declaration().caption);
    // The size is set before and again after the base MasterShow, so nothing the base does in
    // between decides the final size.
    resize(kWidth, kHeight);
    // The escalation grid takes its columns from a layout code, the same one Tfsikayetesk uses for
    // its own list. The other two grids have fixed columns.
    esk->setLayout(QStringLiteral("L_SIKAYETESK"), *Baglanti);
    gorusmeler->setColumns(fixedColumns({{"TARIH", "Tarih", 80},
                                         {"AKTIVITE", "Aktivite", 100},
                                         {"HANGI_YOLLA", "İrtibat Şekli", 90},
                                         {"GORUSEN", "Görüşen", 80},
                                         {"ACIKLAMA", "Açıklama", 300}}));
    uyari->setColumns(fixedColumns({{"TARIH", "Tarih", 80}, {"SAAT", "Saat", 60}, {"ACIKLAMA", "Açıklama", 400}}));
    // A change of account makes both the kart row and the note icon out of date, so the handler
    // renews the two together.
    if (Field* f = dSet.FindField(QStringLiteral("KODU"))) f->OnChange = [this](Field&) {
            if (!m_ready) return;
            kartRefresh();
            notIsareti();
        };
    // While Yukleniyor is set, a change of SISNO leaves the stored SISTEM as it is; otherwise the
    // value would be replaced from TEKNIKT.
    if (Field* f = dSet.FindField(QStringLiteral("SISNO"))) f->OnChange = [this](Field&) {
            if (m_ready && !Yukleniyor) sistemDegisti();
        };
    // Raised only now that fields, columns and handlers are in place. Refreshes asked for earlier
    // were dropped, and the calls below make up for them.
    m_ready = true;
    if (QWidget* kodu = u4EkranKontrolBul(GirisPaneli, QStringLiteral("KODU"))) {
        // The icon must share the control's parent for geometry() to be in the same coordinates.
        // With the control at x 100 and 80 wide, right() is 179 and the icon goes to 181.
        // setParent hides a widget, so notIsareti has to run after this.
        imgNot->setParent(kodu->parentWidget());
        imgNot->move(kodu->geometry().right() + 2, kodu->geometry().top() - 2);
    }
    kartRefresh();
    // In these two cases the lists are loaded at once. Otherwise they wait for TabSheet1Show,
    // which loads them for a record that is not being inserted.
    if (ListeGizle == QLatin1String("1") || YeniKayitModu) detay_refresh();
    notIsareti();
}

// Reopens kart for the current KODU and then resets the controls that show its columns. The order
// matters: a control reset before Open would have no new row to read.
void Tfsikayet::kartRefresh()
{
    if (!Baglanti) return;
    kart.Close();
    kart.Parameters = {{QStringLiteral("KODU"), text("KODU")}};
    kart.Open();
    // A name without a control on this screen yields null, which dynamic_cast passes through, so
    // the control is skipped.
    for (const char* name : {"FIRMA", "TELEFON", "TELEFON2", "CEPTEL", "FAX", "EMAIL", "ADRES", "YETKILI"})
        if (auto* a = dynamic_cast<DataAware*>(u4EkranKontrolBul(GirisPaneli, QLatin1String(name)))) a->link().reset();
}

// Fills SISTEM from the TEKNIKT row that matches YETSER, KODU and SISNO together. A null result
// empties SISTEM, so the value of the previous SISNO does not stay behind.
void Tfsikayet::sistemDegisti()
{
    const QVariant v = Baglanti->scalar(
        QStringLiteral("select SISTEM from TEKNIKT where YETSER=:YETSER and KODU=:KODU and SISNO=:SISNO"),
        {{QStringLiteral("YETSER"), text("YETSER")}, {QStringLiteral("KODU"), text("KODU")},
         {QStringLiteral("SISNO"), text("SISNO")}});
    dSet.FieldByName(QStringLiteral("SISTEM")).setValue(v.isNull() ? QString() : v.toString());
}

// --- Lists ---------------------------------------------------------------------------------

void Tfsikayet::esk_refresh(double EskNo)
{
    // Newest first; ESKNO orders escalations that have the same date.
    esk->load(*Baglanti, QStringLiteral("SIKAYETESK"),
              QStringLiteral("select * from SIKAYETESK where  SKREFNO=:SKREFNO order by TARIH desc,ESKNO desc"),
              {{QStringLiteral("SKREFNO"), refNo()}});
    wholeNumbers(esk->data.get(), {"ESKNO", "SKREFNO", "ESKSURE"});
    // A closing escalation form passes its number so that its row is selected again after the
    // reload. 0, the default, leaves the position as load set it.
    if (EskNo != 0 && esk->data) esk->data->Locate(QStringLiteral("ESKNO"), EskNo);
}

void Tfsikayet::gorusmeler_refresh(double GorusNo)
{
    gorusmeler->load(*Baglanti, QStringLiteral("GORUSMELER"),
                     QStringLiteral("select * from GORUSMELER where  SKREFNO=:SKREFNO order by TARIH desc,GORUSNO desc"),
                     {{QStringLiteral("SKREFNO"), refNo()}});
    wholeNumbers(gorusmeler->data.get(), {"GORUSNO"});
    // Same rule as in esk_refresh: the row is sought only when a number was given and the load
    // left a data set.
    if (GorusNo != 0 && gorusmeler->data) gorusmeler->data->Locate(QStringLiteral("GORUSNO"), GorusNo);
}

void Tfsikayet::uyari_refresh()
{
    uyari->load(*Baglanti, QStringLiteral("UYARI"),
                QStringLiteral("select * from UYARI where  SKREFNO=:SKREFNO order by TARIH desc"),
                {{QStringLiteral("SKREFNO"), refNo()}});
    // Times are shown to the minute: 14:05:30 appears as 14:05.
    if (uyari->data)
        if (Field* f = uyari->data->FindField(QStringLiteral("SAAT"))) f->DisplayFormat = QStringLiteral("HH:mm");
    wholeNumbers(uyari->data.get(), {"REFNO", "SKREFNO"});
}

// Reloads the four detail pages for the current REFNO. Callers run it after the record has
// changed, never before, because each list reads refNo() at the moment it loads.
void Tfsikayet::detay_refresh()
{
    if (!m_ready) return;
    DokYonet1->Yenile();
    esk_refresh();
    gorusmeler_refresh();
    uyari_refresh();
}

// Callback of GorusmeSahibi. Only the last argument is needed here, to select the activity again;
// the others belong to the interface.
void Tfsikayet::gorusmeKapandi(bool, const QString&, double, double GorusNo)
{
    gorusmeler_refresh(GorusNo);
}

void Tfsikayet::notIsareti()
{
    const bool yeni = dSet.State() == DataSetState::Insert;
    // A new record counts as having no notes without asking the database. The table check lets a
    // database without NOTYAZ give 0 instead of a failing query. For REFNO 1250 the key is
    // "SK~1250"; Notlar1Click builds the same text, so the two must change together.
    const int n = yeni || !Baglanti->tableExists(QStringLiteral("NOTYAZ"))
                      ? 0
                      : Baglanti
                            ->scalar(QStringLiteral("select count(*) from NOTYAZ where YAZIKODU=:YAZIKODU"),
                                     {{QStringLiteral("YAZIKODU"), QStringLiteral("SK~") + sayi(refNo())}})
                            .toInt();
    imgNot->setVisible(n > 0);
}

void Tfsikayet::TabSheet1Show()
{
    TfBaseFormDBM::TabSheet1Show();
    // A record being inserted had its lists refreshed in dSetNewRecord, so here only the note icon
    // is brought up to date.
    if (dSet.State() != DataSetState::Insert) {
        kartRefresh();
        detay_refresh();
    }
    notIsareti();
}

// --- The record ------------------------------------------------------------------------------

void Tfsikayet::dSetNewRecord()
{
    TfBaseFormDBM::dSetNewRecord();
    auto set = [this](const char* field, const QVariant& v) { dSet.FieldByName(QLatin1String(field)).setValue(v); };
    // The number is drawn when the record is started, not when it is saved, because the ticket
    // number check and the detail lists below already need it.
    const double refno = u4NumaraAlBag(QStringLiteral("SIKAYET_REFNO"), QStringLiteral("SIKAYET"),
                                       QStringLiteral("REFNO"), *Baglanti);
    // One time value serves both TARIH and EVRAKNO, so the ticket number agrees with the date
    // stored beside it.
    const QDateTime simdi = u4SunucuTarihSaat();
    QString pkodu;
    u4PersKodu(pkodu);
    set("REFNO", refno);
    set("TARIH", simdi);
    set("ALANPKODU", pkodu);
    set("KODU", VarsayilanKodu);
    set("SIKAYET", VarsayilanSikayet);
    set("EVRAKNO", uniqueTicketNumber(*Baglanti, QStringLiteral("SIKAYET"), QStringLiteral("REFNO"),
                                      ticketNumber(simdi, pkodu), refno));
    // Last, because the lists load by the REFNO set above.
    detay_refresh();
}

// The code checks may offer a new record: before the save's transaction.
void Tfsikayet::saveQuestions()
{
    TfBaseFormDBM::saveQuestions();
    // Each row names a table, its code column, an extra condition and the complaint field to
    // check. OKOD holds several code lists told apart by FALAN, so SISTEM is looked up only among
    // rows with FALAN='KAZAN'.
    const struct {
        const char *table, *column, *condition, *field;
    } codes[] = {
        {"KART", "KODU", "", "KODU"},
        {"OKOD", "OKOD", "FALAN='KAZAN'", "SISTEM"},
        {"STOK", "STOKKOD", "", "STOKKOD"},
        {"OKOD", "OKOD", "FALAN='SKOKOD1'", "SKOKOD1"},
        {"OKOD", "OKOD", "FALAN='SKOKOD2'", "SKOKOD2"},
    };
    for (const auto& c : codes) {
        QString sonuc;
        u4KodKontrol(QLatin1String(c.table), QLatin1String(c.column), QLatin1String(c.condition), QString(), QString(),
                     QStringLiteral("0"), text(c.field), sonuc);
        // The result "0" refuses the code and stops the save at once; the codes after it are not
        // checked. Any other result lets the loop go on.
        if (sonuc == QLatin1String("0")) Abort();
    }
}

void Tfsikayet::dSetBeforePost()
{
    TfBaseFormDBM::dSetBeforePost();
    if (Yukleniyor) return;
    if (dSet.State() == DataSetState::Insert)
        // A ticket of the same second saved meanwhile by this user elsewhere.
        dSet.FieldByName(QStringLiteral("EVRAKNO"))
            .setValue(uniqueTicketNumber(*Baglanti, QStringLiteral("SIKAYET"), QStringLiteral("REFNO"),
                                         text("EVRAKNO"), refNo()));
    // Read again on every save, edits included: Tfsikayetesk::dSetAfterPost updates these two
    // columns directly in the table, so the values loaded into this form may be old and would
    // overwrite the newer state.
    const TicketState s = latestTicketState(*Baglanti, refNo());
    dSet.FieldByName(QStringLiteral("SONDURUM")).setValue(s.durum);
    dSet.FieldByName(QStringLiteral("SONDURUMDET")).setValue(s.durumDet);
}

// Inside the delete's transaction, after the record lock.
void Tfsikayet::dSetBeforeDelete()
{
    TfBaseFormDBM::dSetBeforeDelete();
    const Field& tarih = dSet.FieldByName(QStringLiteral("TARIH"));
    // The date is tested before anything is removed. A complaint without a date skips the test and
    // passes a null date on.
    if (!tarih.isNull() && !u4DonemKontrol(tarih.asDateTime())) Abort();
    // The parts go in the same transaction as the complaint, so a delete that fails further on is
    // rolled back with its parts still there.
    deleteComplaintParts(*Baglanti, refNo(), text("KODU"), tarih.isNull() ? QVariant() : QVariant(tarih.asDateTime()),
                         text("SIKAYET"));
}

void Tfsikayet::dSetAfterDelete()
{
    TfBaseFormDBM::dSetAfterDelete();
    // The deleted complaint's rows must leave the grids; the lists now follow the record dSet
    // stands on.
    detay_refresh();
}

void Tfsikayet::dSetAfterCancel()
{
    TfBaseFormDBM::dSetAfterCancel();
    // Cancelling can bring back another KODU or another record, so the account fields, the lists
    // and the note icon are all renewed.
    kartRefresh();
    detay_refresh();
    notIsareti();
}

bool Tfsikayet::FormClose()
{
    // Read before the base closes the form: with dSet closed, refNo() would give 0 and the caller
    // could not find the ticket.
    const double no = refNo();
    if (!TfBaseFormDBM::FormClose()) return false;
    // The caller's list is a courtesy: its failure does not keep this form open.
    try {
        // The caller may support either interface, both or none. CagiranForm is a QPointer, so a
        // caller destroyed in the meantime reads as null and both casts fail quietly.
        if (auto* card = dynamic_cast<AccountCardLists*>(CagiranForm.data())) card->sikayetGoster(no);
        if (auto* sahip = dynamic_cast<SikayetSahibi*>(CagiranForm.data())) sahip->sikayet_refresh(no);
    } catch (...) {
    }
    return true;
}

// --- Commands ----------------------------------------------------------------------------------

void Tfsikayet::Notlar1Click()
{
    // Notes hang on the REFNO key, so an unsaved complaint is turned away: its row is not in the
    // table yet.
    if (!dSet.Active() || dSet.State() == DataSetState::Insert) return;
    u4notAc(QStringLiteral("Şikayet ve Problem Takibi"), text("KODU"), QStringLiteral("SK~") + sayi(refNo()), QString());
    notIsareti();
}

void Tfsikayet::CariKart1Click()
{
    openDeclaredForm(QStringLiteral("Tfcarikartser"), {.kod = text("KODU")});
}

void Tfsikayet::Animsatici1Click()
{
    if (!dSet.Active()) return;
    const Field& termin = dSet.FieldByName(QStringLiteral("TERMINTAR"));
    const Field& tarih = dSet.FieldByName(QStringLiteral("TARIH"));
    // TERMINTAR comes first, then TARIH, and with neither the date stays empty. With TERMINTAR on
    // 20 May and TARIH on 3 May the reminder gets 20 May.
    const QDateTime gun = !termin.isNull() ? termin.asDateTime() : tarih.isNull() ? QDateTime() : tarih.asDateTime();
    openDeclaredForm(QStringLiteral("Tfanimsatici_m"),
                     {.yeni = true,
                      .owner = this,
                      .ek = {{QStringLiteral("Aciklama"), u'(' + text("KODU") + QStringLiteral(") ") + text("SIKAYET")},
                             {QStringLiteral("SikayetNo"), refNo()},
                             {QStringLiteral("Grup"), QStringLiteral("Kalite")},
                             {QStringLiteral("Tarih"), gun}}});
}

void Tfsikayet::ServisFisi1Click()
{
    openDeclaredForm(QStringLiteral("Tfarz_b"),
                     {.yeni = true,
                      .kod = text("KODU"),
                      .owner = this,
                      .ek = {{QStringLiteral("Sikayet"), QStringLiteral("Takip Konusu: ") + text("SIKAYET")
                                                             + QStringLiteral("Mesajı Alan: ") + text("ALANPKODU")}}});
}

void Tfsikayet::WordDokumu1Click()
{
    // Unlike the other commands, this one tells the user why nothing happens.
    if (!dSet.Active() || dSet.State() == DataSetState::Insert) {
        u4Uyari(QStringLiteral("Önce Kaydediniz."));
        return;
    }
    // WordDokumAlSeam() returns the routine and the second pair of brackets calls it. For account
    // C100 and REFNO 1250 the document text is "C100_Şikayet No=1250".
    WordDokumAlSeam()(&dSet, nullptr, &kart, QStringLiteral("KODU"), text("KODU"),
                      text("KODU") + QStringLiteral("_Şikayet No=") + sayi(refNo()), refNo(), 0, this, nullptr,
                      QString(), false, text("EMAIL"));
}

void Tfsikayet::btnYeniEskClick()
{
    // An escalation stores the complaint's number, so the complaint must be saved first.
    if (!dSet.Active() || dSet.State() == DataSetState::Insert) return;
    // sikayeteskAc reads the keys CariKod and SkRefNo by these exact names; a different spelling
    // would give an empty account and number 0.
    sikayeteskAc({.yeni = true,
                  .owner = this,
                  .ek = {{QStringLiteral("CariKod"), text("KODU")}, {QStringLiteral("SkRefNo"), refNo()}}});
}

void Tfsikayet::eskDblClick()
{
    if (!esk->hasRow()) return;
    // Opens the selected escalation alone. The account and complaint number go along as they do
    // for a new one, so the form's defaults are filled either way.
    sikayeteskAc(oneRecord(
        QStringLiteral("ESKNO"), qint64(esk->value("ESKNO").toDouble()),
        {.owner = this, .ek = {{QStringLiteral("CariKod"), text("KODU")}, {QStringLiteral("SkRefNo"), refNo()}}}));
}

void Tfsikayet::btnYeniGorusmeClick()
{
    if (!dSet.Active() || dSet.State() == DataSetState::Insert) return;
    // The arguments count by position: the second is true for a new activity, the eighth is the
    // form that gets gorusmeKapandi, and the eleventh ties the activity to this complaint.
    gorusmelerAc(false, true, QString(), 0, QString(), QString(), QString(), this, 0, 0, refNo(), 0, 0, 0, QString(),
                 text("KODU"));
}

void Tfsikayet::gorusmeDblClick()
{
    if (!gorusmeler->hasRow()) return;
    // The condition becomes, for example, "GORUSNO=57". sayi keeps it a plain whole number, where
    // a long double could turn into exponent form.
    gorusmelerAc(false, false, QStringLiteral("GORUSNO=") + sayi(gorusmeler->value("GORUSNO").toDouble()), 0, QString(),
                 QString(), QString(), this, 0, 0, 0, 0, 0, 0, QStringLiteral("1"), text("KODU"));
}

void Tfsikayet::uyariDblClick()
{
    if (!uyari->hasRow()) return;
    openDeclaredForm(QStringLiteral("Tfanimsatici_m"), {.owner = this,
                                                       .no = uyari->value("REFNO").toDouble(),
                                                       .ek = {{QStringLiteral("SikayetNo"), refNo()}}});
}

// --- Open routine ------------------------------------------------------------------------------

namespace {

// A fixed condition shows its complaint alone; `kod` is the account of a new complaint.
Tfsikayet* sikayetFormu(const FormOptions& o, int Sayi1, int Sayi2, const QString& Sikayet)
{
    // A condition of blanks only counts as none, so `liste` stays empty. The account is not among
    // these options; it reaches the form through the setup function below.
    return openForm<Tfsikayet>({.sorgu = o.sorgu,
                                .yeni = o.yeni,
                                .filtre = o.filtre,
                                .parametreler = o.parametreler,
                                .liste = o.filtre.trimmed().isEmpty() ? QString() : QStringLiteral("1"),
                                .owner = o.owner},
                               [&](Tfsikayet& f) {
                                   // The defaults must be in place before a new record starts,
                                   // because dSetNewRecord copies them into KODU and SIKAYET.
                                   f.CagiranForm = o.owner;
                                   f.VarsayilanKodu = o.kod;
                                   f.VarsayilanSikayet = Sikayet;
                                   f.Sayi1 = Sayi1;
                                   f.Sayi2 = Sayi2;
                               });
}

} // namespace

Tfsikayet* sikayetAc(bool YeniKayit, const QString& SabitFiltre, bool SorguModu, int Sayi1, int Sayi2, const QString&,
                     const QString& CariKod, const QString& Sikayet, QWidget* Sahip)
{
    // Packs the positional arguments into FormOptions, so this routine and the registry share one
    // way of opening the form. The unnamed argument is dropped.
    return sikayetFormu({.sorgu = SorguModu, .yeni = YeniKayit, .filtre = SabitFiltre, .kod = CariKod, .owner = Sahip},
                        Sayi1, Sayi2, Sikayet);
}

void declareSikayet()
{
    // Opened through the registry, the form has no default complaint text and 0 for both integers;
    // the account still comes from `kod`.
    declareForm(DeclaredForm{Tfsikayet::declaration(),
                             [](const FormOptions& o) -> QWidget* { return sikayetFormu(o, 0, 0, QString()); }, {}});
}

} // namespace vx
