/*
 * Runs a customer window around one card: dSet holds a single KART row, and three lists below it
 * show that customer's tickets, activities and surveys by KODU. FormShow creates the fields and
 * handlers, so it has to run before a card is loaded or added. Loading copies the stored row in
 * with the handlers silenced, while saving goes through Post, where BeforePost checks the card and
 * AfterPost writes it. Editing holds a record lock, tracked by m_kilitli and given back by
 * kilitBirak. After a change of state durumlar sets which buttons, lookups and lists can be used.
 */
#include "crm/callcenter.h"

#include "accounts/carikart2.h"
#include "accounts/sublist.h"
#include "core/db/dialect.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/dmderi.h"
#include "core/fixedcolumns.h"
#include "core/params.h"
#include "core/session.h"
#include "core/u4alan.h"
#include "core/u4kilit.h"
#include "core/u4log.h"
#include "core/u4yetki.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "crm/callcenterara.h"
#include "crm/gorusmeler.h"
#include "crm/sikayetkurallari.h"
#include "crm/soruformm.h"
#include "framework/datagrid.h"
#include "framework/dblookupedit.h"
#include "framework/formregistry.h"
#include "framework/formseams.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/u4ekranyap.h"
#include "framework/u4menu.h"
#include "framework/u4pencere.h"
#include "reporting/mrs.h"
#include "service/servicewindow.h"

#include <QCloseEvent>
#include <QScopeGuard>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

namespace {

// The order matters: cagriKartKontrol pairs these names by index with its own list of five
// parameter names. A column added here needs a parameter at the same place there.
const QStringList& telefonAlanlari()
{
    static const QStringList f{QStringLiteral("TELEFON"), QStringLiteral("TELEFON2"), QStringLiteral("FAX"),
                               QStringLiteral("CEPTEL"), QStringLiteral("CEPTEL2")};
    return f;
}

// A field the card does not have reads as empty text, so the checks pass over it as they do over a
// blank one.
QString kartText(const DataSet& kart, const QString& field)
{
    const Field* f = kart.FindField(field);
    return f ? f->asString() : QString();
}

// A hit of the statement asks whether to go on; "no" stops the save.
void mevcutSor(Database& db, const QString& sql, const Params& p, const QString& what)
{
    // Null means that no other card matched. If several match, the question names just the one
    // code that scalar returns.
    const QVariant kodu = db.scalar(sql, p);
    if (kodu.isNull()) return;
    if (u4Mesaj(what + QStringLiteral(" \"") + kodu.toString() + QStringLiteral("\" cari kartında mevcut\r\nDevam etmek istiyor musunuz?"),
                QStringLiteral("Uyarı"), 1)
        != mrYes)
        Abort();
}

// Builds a page with a bold title and a row of buttons, and stores each new button through the
// pointer it was given, which is how the form's members get their values. The captions are taken
// in step with the buttons without a bounds check, so there must be at least one caption for each
// button.
QWidget* listPanel(QWidget* parent, const QString& caption, std::initializer_list<std::pair<QToolButton**, const char*>> buttons,
                   std::initializer_list<const char*> captions)
{
    auto* page = new QWidget(parent);
    auto* l = new QVBoxLayout(page);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(1);
    auto* bar = new QHBoxLayout;
    auto* title = new QLabel(caption, page);
    QFont f = title->font();
    f.setBold(true);
    title->setFont(f);
    bar->addWidget(title);
    bar->addStretch(1);
    auto c = captions.begin();
    for (const auto& [button, name] : buttons) {
        *button = new QToolButton(page);
        (*button)->setObjectName(QLatin1String(name));
        (*button)->setText(QString::fromUtf8(*c++));
        bar->addWidget(*button);
    }
    l->addLayout(bar);
    return page;
}

} // namespace

// --- The card's rules ---------------------------------------------------------------------

void cagriKartKontrol(Database& db, DataSet& kart, bool yeni)
{
    // Outright refusals come first, then the questions the user may answer with yes, and the user
    // and time stamps last. An Abort on the way therefore leaves the stamps as they were.
    const QString kodu = kartText(kart, QStringLiteral("KODU"));
    // Required fields.
    u4BosAlanKontrol(kart);
    // The district must belong to the city.
    QString sonuc;
    // The answer comes back in sonuc, and "0" ends the save without a message from this function.
    u4KodKontrol(QStringLiteral("SEMT"), QStringLiteral("SEMT"), QStringLiteral("SEHIR=:SEHIR"),
                 kartText(kart, QStringLiteral("SEHIR")), QString(), QStringLiteral("0"),
                 kartText(kart, QStringLiteral("SEMT")), sonuc);
    if (sonuc == QLatin1String("0")) Abort();
    u4KodKontrol(QStringLiteral("SEHIR"), QStringLiteral("SEHIR"), QString(), QString(), QString(), QStringLiteral("0"),
                 kartText(kart, QStringLiteral("SEHIR")), sonuc);
    if (sonuc == QLatin1String("0")) Abort();
    // A new card's code must be free.
    if (yeni
        && db.scalar(QStringLiteral("SELECT count(*) as CNT FROM KART where KODU=:KODU"), {{QStringLiteral("KODU"), kodu}})
                   .toInt()
               > 0) {
        // An edited card skips the count because it would find its own row. cagriKartYaz counts
        // again just before writing, since another user can take the code while the questions
        // below are being answered.
        u4Mesaj(QStringLiteral("Kod Mevcut"), QStringLiteral("Uyarı"), 2);
        Abort();
    }
    // Phone numbers are whole.
    for (const QString& f : telefonAlanlari()) {
        // Spaces do not count towards the 11 characters: "0532 123 45 67" has 11 and passes, "532
        // 123 45 67" has 10 and is refused. A blank number is allowed.
        const QString n = kartText(kart, f).remove(u' ');
        if (!n.isEmpty() && n.size() < 11) {
            u4Mesaj(QStringLiteral("Telefon numarası eksik girilmiş"), QStringLiteral("Uyarı"), 2);
            Abort();
        }
    }
    // Only account cards are compared
    const QStringList params{QStringLiteral("XTEL1"), QStringLiteral("XTEL2"), QStringLiteral("XFAX"),
                             QStringLiteral("XCEPTEL"), QStringLiteral("XCEPTEL2")};
    // Each number that is filled in is compared with all five phone columns, so a mobile number
    // stored as TELEFON on another card is still found. With TELEFON and CEPTEL filled, XTEL1 and
    // XCEPTEL are bound and the statement gets ten comparisons.
    QStringList parts;
    Params p{{QStringLiteral("KODU"), kodu}, {QStringLiteral("CKP"), QStringLiteral("K")}};
    for (int i = 0; i < telefonAlanlari().size(); ++i) {
        const QString v = kartText(kart, telefonAlanlari()[i]);
        if (v.trimmed().isEmpty()) continue;
        QStringList any;
        for (const QString& c : telefonAlanlari()) any << c + QStringLiteral("=:") + params[i];
        parts << any.join(QStringLiteral(" or "));
        p.push_back({params[i], v});
    }
    // Without a number there is nothing to compare, and an empty pair of brackets would not be
    // valid SQL. The brackets are needed because "and" binds tighter than "or": without them the
    // KODU and CKP conditions would cover the first comparison alone, and the card could match
    // itself.
    if (!parts.isEmpty())
        mevcutSor(db, QStringLiteral("select KODU from KART where KODU<>:KODU and CKP=:CKP and (") + parts.join(QStringLiteral(" or ")) + u')',
                  p, QStringLiteral("Telefon bilgisi"));
    // Another card with the tax number, the e-mail or the identity number is asked about.
    const QString vno = kartText(kart, QStringLiteral("VNUMARA"));
    if (!vno.trimmed().isEmpty())
        mevcutSor(db, QStringLiteral("select KODU from KART where KODU<>:KODU and VNUMARA=:VNUMARA"),
                  {{QStringLiteral("KODU"), kodu}, {QStringLiteral("VNUMARA"), vno}}, QStringLiteral("Vergi numarası"));
    // Either address is looked for in both columns, so one kept as EMAIL here and as EMAIL2 on
    // another card is still noticed.
    for (const char* alan : {"EMAIL", "EMAIL2"}) {
        const QString e = kartText(kart, QLatin1String(alan));
        if (!e.trimmed().isEmpty())
            mevcutSor(db, QStringLiteral("select KODU from KART where KODU<>:KODU and (EMAIL=:EMAIL or EMAIL2=:EMAIL)"),
                      {{QStringLiteral("KODU"), kodu}, {QStringLiteral("EMAIL"), e}}, QStringLiteral("Email"));
    }
    const QString kimlik = kartText(kart, QStringLiteral("KIMLIKNO"));
    if (!kimlik.trimmed().isEmpty())
        mevcutSor(db, QStringLiteral("select KODU from KART where KODU<>:KODU and KIMLIKNO=:KIMLIKNO"),
                  {{QStringLiteral("KODU"), kodu}, {QStringLiteral("KIMLIKNO"), kimlik}}, QStringLiteral("Kimlik numarası"));
    // Who and when.
    const QString kim = session().KullaniciKodu;
    const QDateTime simdi = QDateTime::currentDateTime();
    // Creation and change have separate fields, so an edit leaves the creating user and time
    // alone.
    if (yeni) {
        kart.FieldByName(QStringLiteral("RECINSUSER")).setValue(kim);
        kart.FieldByName(QStringLiteral("RECINSTAR")).setValue(simdi);
    } else {
        kart.FieldByName(QStringLiteral("RECUPDUSER")).setValue(kim);
        kart.FieldByName(QStringLiteral("RECUPDTAR")).setValue(simdi);
    }
}

void cagriKartYaz(Database& db, const DataSet& kart, bool yeni)
{
    // An existing card is replaced rather than updated: its row is deleted and inserted again from
    // the data set. Both steps and the revision copy share one transaction that is committed last,
    // so a failed insert does not commit the delete.
    const QString kodu = kartText(kart, QStringLiteral("KODU"));
    const Params key{{QStringLiteral("KODU"), kodu}};
    Transaction t(db, Transaction::Join);
    const bool stored = db.scalar(QStringLiteral("SELECT count(*) FROM KART where KODU=:KODU"), key).toInt() > 0;
    // An edited card whose row has gone is refused; going on to the insert would bring back a card
    // that another user deleted.
    if (!yeni && !stored) {
        u4Uyari(QStringLiteral("Kart başka bir kullanıcı tarafından silinmiş, kaydedilemedi."));
        Abort();
    }
    if (yeni && stored) { // taken by another user since the check
        u4Mesaj(QStringLiteral("Kod Mevcut"), QStringLiteral("Uyarı"), 2);
        Abort();
    }
    if (!yeni) {
        // The revision copy of the stored card
        u4LogKaydetBag(QStringLiteral("KART"), QStringLiteral("KODU=") + db.dialect().quoteLiteral(kodu), QString(),
                       QStringLiteral("U"), 0, false, db);
        // This has to follow the revision copy, which selects the stored row by the same KODU.
        db.exec(QStringLiteral("delete from KART where KODU=:KODU"), key);
    }
    // Just the data fields that hold a value are named, so a column left out gets its database
    // default, or null if it has none. A card with only KODU and FIRMA filled gives "insert into
    // KART (KODU,FIRMA) values (:KODU,:FIRMA)".
    QStringList columns, names;
    Params values;
    for (int i = 0; i < kart.fieldCount(); ++i) {
        const Field& f = kart.field(i);
        if (!f.isData() || f.isNull()) continue;
        // A field of type T or R can be empty without being null, so its bytes and its text are
        // both looked at before it is left out.
        if ((f.DataType == u'T' || f.DataType == u'R') && f.value().toByteArray().isEmpty() && f.asString().isEmpty())
            continue;
        columns << f.FieldName;
        names << u':' + f.FieldName;
        values.push_back({f.FieldName, f.value()});
    }
    db.exec(QStringLiteral("insert into KART (%1) values (%2)").arg(columns.join(u','), names.join(u',')), values);
    t.commit();
}

// --- The form -------------------------------------------------------------------------------

Tfcallcenter::Tfcallcenter(QWidget* parent) : TfBaseForm(parent)
{
    setObjectName(QStringLiteral("fcallcenter"));
    setWindowTitle(QStringLiteral("Çağrı Merkezi"));
    // Closing the window also deletes it, so a pointer to it must not be used after close().
    setAttribute(Qt::WA_DeleteOnClose);
    resize(900, 640);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);
    auto* bar = new BilgiGirisBar(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    const QSize b(76, 40);
    tbArama = bar->addTextButton("tbArama", QStringLiteral("Müş. &Arama"), b);
    tbBayi = bar->addTextButton("tbBayi", QStringLiteral("Bayi Arama"), b);
    tbSistem = bar->addTextButton("tbSistem", QStringLiteral("&Sistem Bilgisi"), b);
    bar->addSeparator();
    tbYeni = bar->addTextButton("tbYeni", QStringLiteral("Ye&ni Kişi"), b);
    tbDuzelt = bar->addTextButton("tbDuzelt", QStringLiteral("Dü&zelt"), b);
    tbKaydet = bar->addTextButton("tbKaydet", QStringLiteral("&Kaydet"), b);
    tbVazgec = bar->addTextButton("tbVazgec", QStringLiteral("&Vazgeç"), b);
    bar->addSeparator();
    tbCikis = bar->addTextButton("tbCikis", QStringLiteral("Çıkış"), b);
    l->addWidget(bar);

    gbKisisel = new QGroupBox(QStringLiteral("Kişisel Bilgiler"), this);
    gbKisisel->setObjectName(QStringLiteral("gbKisisel"));
    gbKisisel->setMinimumHeight(215);
    l->addWidget(gbKisisel);
    edYetServis = new QLineEdit(this);
    edYetServis->setObjectName(QStringLiteral("edYetServis"));
    btnYetServisAra = new QToolButton(this);
    btnYetServisAra->setObjectName(QStringLiteral("btnYetServisAra"));
    btnYetServisAra->setText(QStringLiteral("Yet.Servis Ara"));
    btnIslemler = new QToolButton(gbKisisel);
    btnIslemler->setObjectName(QStringLiteral("btnIslemler"));
    btnIslemler->setText(QStringLiteral("İşlemler"));
    btnIslemler->setPopupMode(QToolButton::InstantPopup);
    ppIslemler = new QMenu(btnIslemler);
    btnIslemler->setMenu(ppIslemler);

    auto* split = new QSplitter(Qt::Vertical, this);
    QWidget* pTicket = listPanel(split, QStringLiteral("Ticketlar"),
                                 {{&btnYeniTicket, "btnYeniTicket"}, {&btnTicketAc, "btnTicketAc"}, {&btnSatirSil, "btnSatirSil"}},
                                 {"Yeni Ticket", "Ticket Aç", "Satır Sil"});
    auto* alt = new QSplitter(Qt::Horizontal, split);
    QWidget* pGorusme = listPanel(alt, QStringLiteral("Aktiviteler"), {{&btnYeniAktivite, "btnYeniAktivite"}}, {"Yeni Aktivite"});
    QWidget* pAnket = listPanel(alt, QStringLiteral("Anketler"), {}, {});
    sikayet = std::make_unique<SubList>(pTicket, "DBGrid1");
    gorusmeler = std::make_unique<SubList>(pGorusme, "DBGrid2");
    anket = std::make_unique<SubList>(pAnket, "DBGrid3");
    l->addWidget(split, 1);

    // Saving can leave a handler through Abort, and Qt does not support exceptions that escape a
    // slot, so the handlers are connected inside guarded.
    auto click = [this](QToolButton* button, void (Tfcallcenter::*handler)()) {
        connect(button, &QToolButton::clicked, this, guarded([this, handler] { (this->*handler)(); }));
    };
    click(tbArama, &Tfcallcenter::tbAramaClick);
    click(tbBayi, &Tfcallcenter::tbBayiClick);
    click(tbSistem, &Tfcallcenter::tbSistemClick);
    click(tbYeni, &Tfcallcenter::tbYeniClick);
    click(tbDuzelt, &Tfcallcenter::tbDuzeltClick);
    click(tbKaydet, &Tfcallcenter::tbKaydetClick);
    click(tbVazgec, &Tfcallcenter::tbVazgecClick);
    connect(tbCikis, &QToolButton::clicked, this, guarded([this] { close(); }));
    click(btnYeniTicket, &Tfcallcenter::btnYeniTicketClick);
    click(btnTicketAc, &Tfcallcenter::btnTicketAcClick);
    click(btnSatirSil, &Tfcallcenter::btnSatirSilClick);
    click(btnYeniAktivite, &Tfcallcenter::btnYeniAktiviteClick);
    sikayet->onOpen([this] { btnTicketAcClick(); });
    gorusmeler->onOpen([this] { gorusmeDblClick(); });
    anket->onOpen([this] { anketDblClick(); });
    tbArama->setShortcut(QKeySequence(Qt::Key_F3));
    tbSistem->setShortcut(QKeySequence(Qt::Key_F5));

    dSource.setDataSet(&dSet);
    // Set only now because durumlar uses the buttons and the three lists, which must exist by the
    // first change of state.
    dSource.OnStateChange = [this](DataSource&) { durumlar(); };
}

Tfcallcenter::~Tfcallcenter()
{
    // The lock is released here as well for a form destroyed without a close event. After a normal
    // close m_kilitli is already false and the call does nothing.
    for (SubList* s : {sikayet.get(), gorusmeler.get(), anket.get()})
        if (s) s->clear();
    kilitBirak();
}

QString Tfcallcenter::text(const char* field) const
{
    // With no card open the result is empty text instead of a read from a closed data set.
    return dSet.Active() ? kartText(dSet, QLatin1String(field)) : QString();
}

void Tfcallcenter::FormShow()
{
    TfBaseForm::FormShow();
    // The base class runs at each show, but the fields, controls, menu entries and handlers below
    // are set up once; a second pass would add the menu action again.
    if (m_built) return;
    m_built = true;
    u4FormDiziEkle(metaObject());
    Database& db = dbDeri().connection();
    // The fields come first: the screen is bound to dSet through dSource, and the phone masks and
    // the KODU handler below look for fields that must already be there.
    u4AlanlariYapBag(QStringLiteral("KART"), dSet, db);
    dSet.KeyFields = {QStringLiteral("KODU")};
    QString ekleme, zorunlu;
    u4EkranYap(this, QStringLiteral("1415"), &dSource, gbKisisel, ekleme, zorunlu, false);
    telefonMaskesiKoy(dSet, gbKisisel, telefonAlanlari());
    edYetServis->setParent(nullptr);
    edYetServis->hide();
    btnYetServisAra->hide();
    if (u4AltYetkiKontrol(QStringLiteral("M_YTK"), QStringLiteral("YTK_EKRDIZAYN"), false))
        ppIslemler->addAction(QStringLiteral("Ekran Dizaynı"), this, guarded([this] { EkranDizayni1Click(); }));
    // The menu's one entry depends on a permission, so for a user without it the button would open
    // an empty menu and is hidden.
    btnIslemler->setVisible(!ppIslemler->isEmpty());
    btnIslemler->adjustSize();
    // Places the button at the right edge of the group: a group 880 wide and a button 70 wide give
    // x = 808. adjustSize has to come before, as the width is read here.
    btnIslemler->move(gbKisisel->width() - btnIslemler->width() - 2, 4);
    sikayet->setLayout(QStringLiteral("L_SIKAYET"), db);
    gorusmeler->setColumns(fixedColumns({{"TARIH", "Tarih", 80},
                                         {"AKTIVITE", "Aktivite", 100},
                                         {"HANGI_YOLLA", "İrtibat Şekli", 90},
                                         {"GORUSEN", "Görüşen", 80},
                                         {"ACIKLAMA", "Açıklama", 260}}));
    anket->setLayout(QStringLiteral("L_SORUFORMM"), db);
    // Starting values for a card the user adds. kartYukle also appends a row, and the flag keeps
    // these values from mixing with a stored card's, where a null column would otherwise show a
    // default. The helper ignores fields that the card does not have.
    dSet.OnNewRecord = [this](DataSet& d) {
        if (m_yukleniyor) return;
        auto set = [&d](const char* f, const QVariant& v) {
            if (Field* x = d.FindField(QLatin1String(f))) x->setValue(v);
        };
        set("SEHIR", u4ParamOku(QStringLiteral("CAR_SEHIR")));
        set("ULKE", QStringLiteral("TÜRKİYE"));
        set("CKP", QStringLiteral("P"));
        for (const char* f : {"DTS", "SEVKENGEL", "ACIL", "FAXMANUEL", "TVIP", "TKULLANICI", "TYETKILI", "TILYETKILI",
                              "TSATYETKILI", "MAILMERGE"})
            set(f, QStringLiteral("H"));
        for (const char* f : {"RISKTEKISLEM", "RISKSIPISLEM", "RISKIRSISLEM", "RISKDIGISLEM", "RISKSERISLEM"})
            set(f, QStringLiteral("0"));
        set("CMD", QStringLiteral("T"));
        set("PERADET", 0);
        set("PERIYOD", QStringLiteral("Gün"));
    };
    // The state is read here because Post has ended the insert by the time AfterPost runs;
    // m_yeniKart carries the answer over. An Abort from the check stops the Post, so nothing is
    // written.
    dSet.BeforePost = [this](DataSet& d) {
        if (m_yukleniyor) return;
        m_yeniKart = d.State() == DataSetState::Insert;
        cagriKartKontrol(dbDeri().connection(), d, m_yeniKart);
    };
    // The flag matters here too: without it, the Post that ends a load would write the card just
    // read back to KART.
    dSet.AfterPost = [this](DataSet& d) {
        if (m_yukleniyor) return;
        cagriKartYaz(dbDeri().connection(), d, m_yeniKart);
    };
    // A code typed while FIRMA is blank becomes the name as well: KODU "A100" gives FIRMA "A100".
    // A name already entered is kept.
    if (Field* f = dSet.FindField(QStringLiteral("KODU")))
        f->OnChange = [this](Field& k) {
            if (m_yukleniyor) return;
            Field& firma = dSet.FieldByName(QStringLiteral("FIRMA"));
            if (firma.asString().trimmed().isEmpty()) firma.setValue(k.asString());
        };
    durumlar();
    // The search starts from the event loop, after FormShow has returned, so the dialog does not
    // hold up the showing of the window. With this as context, the call is dropped if the form is
    // destroyed first.
    QTimer::singleShot(1, this, guarded([this] { tbAramaClick(); }));
}

// Buttons and lookups follow the card's state.
void Tfcallcenter::durumlar()
{
    const DataSetState st = dSet.State();
    const bool acik = dSet.Active();
    const bool duzenleme = st == DataSetState::Edit || st == DataSetState::Insert;
    // Editing starts only from a card at rest; saving and cancelling are offered only during an
    // edit or insert.
    tbDuzelt->setEnabled(acik && st == DataSetState::Browse && !dSet.IsEmpty());
    tbKaydet->setEnabled(duzenleme);
    tbVazgec->setEnabled(duzenleme);
    // The code is open for a new card only. cagriKartYaz finds the stored row by KODU, so a code
    // changed during an edit would match no row and be refused as deleted, or would replace
    // another customer's card.
    if (QWidget* kodu = u4EkranKontrolBul(gbKisisel, QStringLiteral("KODU"))) kodu->setEnabled(st == DataSetState::Insert);
    // The lookups of the card's edits only while a card is there.
    const bool kart = acik && (duzenleme || !dSet.IsEmpty());
    // Comparing with lookupWired first means a lookup is wired or unwired only on a real change,
    // however often durumlar runs.
    for (TQDXDBComEdit5* e : gbKisisel->findChildren<TQDXDBComEdit5*>())
        if (kart != e->lookupWired()) kart ? e->wireLookup() : e->unwireLookup();
    // A list has no data set until its first load, hence the null test before Active.
    const bool tickets = sikayet->data && sikayet->data->Active();
    for (QWidget* w : {static_cast<QWidget*>(btnYeniTicket), static_cast<QWidget*>(btnTicketAc),
                       static_cast<QWidget*>(btnSatirSil), static_cast<QWidget*>(sikayet->grid)})
        w->setEnabled(tickets);
    const bool activities = gorusmeler->data && gorusmeler->data->Active();
    btnYeniAktivite->setEnabled(activities);
    gorusmeler->grid->setEnabled(activities);
}

void Tfcallcenter::kartYukle(const QString& Kodu)
{
    // The lock goes first, while dSet still holds the KODU it was taken for; after the copy below
    // the key would be the new customer's.
    kilitBirak();
    Database& db = dbDeri().connection();
    Query q(db, QStringLiteral("select * from KART where KODU=:KODU"));
    q.bind(QStringLiteral("KODU"), Kodu);
    q.exec();
    // A code that is not found leaves the card and lists on screen as they were.
    if (!q.next()) return;
    {
        // Copied without the card's handlers.
        m_yukleniyor = true;
        // The guard resets the flag even if the copy throws. Locals are destroyed in reverse
        // order, so events resume while the flag is still set. State changes in this block go
        // unannounced, which is why durumlar is called after it.
        const auto done = qScopeGuard([this] { m_yukleniyor = false; });
        const auto quiet = dSet.suspendEvents();
        // An unfinished edit or insert is given up before the data set is closed.
        if (dSet.Active()) {
            if (dSet.State() != DataSetState::Browse) dSet.Cancel();
            dSet.Close();
        }
        dSet.Open();
        dSet.Append();
        for (int i = 0; i < dSet.fieldCount(); ++i) {
            Field& f = dSet.field(i);
            if (!f.isData()) continue;
            // Columns are matched by name, so the order of select * does not matter, and a field
            // the result lacks stays as Append left it.
            const int c = q.columnIndex(f.FieldName);
            if (c >= 0) f.setValue(q.value(c));
        }
        // Brings the copied row to the browse state, which tbDuzeltClick requires.
        dSet.Post();
    }
    tumu_refresh();
    durumlar();
}

void Tfcallcenter::tumu_refresh()
{
    sikayet_refresh();
    gorusmeler_refresh();
    anket_refresh();
}

void Tfcallcenter::sikayet_refresh(double RefNo)
{
    // Without a card the list is emptied and durumlar is not reached, so callers such as
    // tbVazgecClick call it themselves.
    if (!dSet.Active()) return sikayet->clear();
    sikayet->load(dbDeri().connection(), QStringLiteral("SIKAYET"),
                  QStringLiteral("select * from SIKAYET where KODU=:KODU order by TARIH desc,REFNO desc"),
                  {{QStringLiteral("KODU"), text("KODU")}});
    wholeNumbers(sikayet->data.get(), {"REFNO"});
    // The load starts the list afresh, so a caller that wants a certain ticket current passes its
    // REFNO; 0 asks for none.
    if (RefNo != 0 && sikayet->data) sikayet->data->Locate(QStringLiteral("REFNO"), RefNo);
    durumlar();
}

void Tfcallcenter::gorusmeler_refresh(double GorusNo)
{
    if (!dSet.Active()) return gorusmeler->clear();
    // Newest first, with the number deciding within the same TARIH: activities 12 and 15 with
    // equal TARIH appear as 15, 12.
    gorusmeler->load(dbDeri().connection(), QStringLiteral("GORUSMELER"),
                     QStringLiteral("select * from GORUSMELER where KODU=:KODU order by TARIH desc,GORUSNO desc"),
                     {{QStringLiteral("KODU"), text("KODU")}});
    wholeNumbers(gorusmeler->data.get(), {"GORUSNO"});
    if (GorusNo != 0 && gorusmeler->data) gorusmeler->data->Locate(QStringLiteral("GORUSNO"), GorusNo);
    durumlar();
}

void Tfcallcenter::anket_refresh()
{
    // Unlike the other two refreshes this one does not call durumlar, as no button depends on the
    // survey list.
    if (!dSet.Active()) return anket->clear();
    anket->load(dbDeri().connection(), QStringLiteral("SORUFORMM"),
                QStringLiteral("select * from SORUFORMM where KODU=:KODU order by TARIH desc,ANKETNO desc"),
                {{QStringLiteral("KODU"), text("KODU")}});
    wholeNumbers(anket->data.get(), {"ANKETNO", "AFIS"});
}

void Tfcallcenter::gorusmeKapandi(bool, const QString&, double, double GorusNo)
{
    // The activity windows are opened with this form as their owner; the list is read again and
    // the activity they report becomes the current row.
    gorusmeler_refresh(GorusNo);
}

// --- Commands -------------------------------------------------------------------------------

void Tfcallcenter::tbAramaClick()
{
    QString kodu, evrakno;
    // Giving up the search leaves the current card, its edit and its lock untouched.
    if (!callcenterAraAc(kodu, evrakno)) return;
    kartYukle(kodu);
    if (evrakno.trimmed().isEmpty() || !sikayet->data) return;
    // The search can return a document number along with the customer. Its ticket is looked for
    // without regard to case, so "ab12" finds "AB12", and Locate makes it the current row that
    // btnTicketAcClick then opens.
    if (sikayet->data->Locate(QStringLiteral("EVRAKNO"), evrakno, loCaseInsensitive)) btnTicketAcClick();
}

void Tfcallcenter::tbBayiClick()
{
    mrsshwAc(QStringLiteral("R_CARI_BAYILIS"), QStringLiteral("M_CARI_BAYILIS"));
}

void Tfcallcenter::tbSistemClick()
{
    if (!dSet.Active()) return;
    openDeclaredForm(QStringLiteral("Tfcarikartser"), {.kod = text("KODU")});
}

void Tfcallcenter::tbYeniClick()
{
    // As in kartYukle, the lock is released while dSet still holds the locked card's KODU.
    kilitBirak();
    if (dSet.Active() && dSet.State() != DataSetState::Browse) dSet.Cancel();
    if (dSet.Active()) dSet.Close();
    dSet.Open();
    dSet.Append();
    // The new card has no customer's code yet, so this takes the previous customer's rows off the
    // lists.
    tumu_refresh();
    durumlar();
    // Must follow durumlar, which enables the KODU control for an insert; a disabled widget cannot
    // take the focus.
    if (QWidget* kodu = u4EkranKontrolBul(gbKisisel, QStringLiteral("KODU"))) kodu->setFocus();
}

// The card stays locked while it is edited.
void Tfcallcenter::tbDuzeltClick()
{
    if (!dSet.Active() || dSet.IsEmpty() || dSet.State() != DataSetState::Browse) return;
    // The lock is taken before Edit, and if it is refused the card stays in browse state.
    // m_kilitli is set only on success, so kilitBirak does not try to open a lock this form does
    // not hold.
    if (!u4KayitKilitle(QStringLiteral("KART"), dSet, {QStringLiteral("KODU")})) return;
    m_kilitli = true;
    dSet.Edit();
    durumlar();
}

void Tfcallcenter::tbKaydetClick()
{
    if (!dSet.Active() || dSet.State() == DataSetState::Browse) return;
    // Post runs both the check and the write. If either throws, the lines below are skipped and
    // the lock stays held.
    dSet.Post();
    kilitBirak();
    // A new card may have received its code only during this insert, so the lists are read again
    // for the stored KODU.
    tumu_refresh();
    durumlar();
}

void Tfcallcenter::tbVazgecClick()
{
    if (!dSet.Active() || dSet.State() == DataSetState::Browse) return;
    // Has to be read before Cancel, which ends the insert.
    const bool yeni = dSet.State() == DataSetState::Insert;
    dSet.Cancel();
    kilitBirak();
    // Giving up a new card leaves no row, so the data set is closed and the commands that need a
    // card do nothing. After a cancelled edit the loaded card is still there and stays open.
    if (yeni && dSet.IsEmpty()) dSet.Close();
    sikayet_refresh();
    durumlar();
}

void Tfcallcenter::kilitBirak()
{
    // May be called at any time and more than once. The flag is cleared before the attempt, so a
    // failed unlock is not repeated, and since exceptions are swallowed the destructor can call
    // this too.
    if (!m_kilitli) return;
    m_kilitli = false;
    try {
        u4KilitAc(QStringLiteral("KART"), dSet, {QStringLiteral("KODU")});
    } catch (...) { // a lost connection keeps the row until the next login clears it
    }
}

void Tfcallcenter::btnYeniTicketClick()
{
    if (!dSet.Active()) return;
    sikayetAc(true, QString(), false, 0, 0, QString(), text("KODU"), QString(), this);
}

void Tfcallcenter::btnTicketAcClick()
{
    if (!sikayet->hasRow()) return;
    // REFNO is read as a double, and going through qint64 keeps its digits: QString::number on the
    // double 1234567 would give "1.23457e+06", the integer gives "1234567".
    sikayetAc(false, QStringLiteral("REFNO=") + QString::number(qint64(sikayet->value("REFNO").toDouble())), false, 0, 0,
              QString(), QString(), QString(), this);
}

// The ticket goes as the complaint form deletes it: lock, period, escalations, notes, audit.
void Tfcallcenter::btnSatirSilClick()
{
    if (!sikayet->hasRow()) return;
    if (u4Mesaj(QStringLiteral("Satırı iptal edecek misiniz?"), QStringLiteral("Dikkat"), 1) != mrYes) return;
    const double refno = sikayet->value("REFNO").toDouble();
    // Set up before the delete so that the list is read again even if deleteComplaint throws, for
    // example after another user has changed the ticket.
    const auto reload = qScopeGuard([this] { sikayet_refresh(); });
    deleteComplaint(dbDeri().connection(), refno);
}

void Tfcallcenter::btnYeniAktiviteClick()
{
    if (!dSet.Active()) return;
    gorusmelerAc(false, true, QString(), 0, QString(), QString(), QString(), this, 0, 0, 0, 0, 0, 0, QString(),
                 text("KODU"));
}

void Tfcallcenter::gorusmeDblClick()
{
    if (!gorusmeler->hasRow()) return;
    gorusmelerAc(false, false, QStringLiteral("GORUSNO=") + QString::number(qint64(gorusmeler->value("GORUSNO").toDouble())),
                 0, QString(), QString(), QString(), this, 0, 0, 0, 0, 0, 0, QStringLiteral("1"), text("KODU"));
}

void Tfcallcenter::anketDblClick()
{
    if (!anket->hasRow()) return;
    const qint64 no = qint64(anket->value("ANKETNO").toDouble());
    // The number is bound as a parameter instead of being put in the text. A null ANKETMI counts
    // as 'H', so only a sheet marked 'E' matches the condition.
    SoruformMAc(false, false, QStringLiteral("ANKETNO=:ANKETNO and COALESCE(ANKETMI,'H')='E' "), this, true,
                QStringLiteral("1"), 0, 0, QString(), QString(), QString(), {{QStringLiteral("ANKETNO"), no}});
}

void Tfcallcenter::EkranDizayni1Click()
{
    // The same screen number that FormShow gives to u4EkranYap; the two must stay equal, or the
    // designer would open a different layout from the one shown here.
    formSeams().formdizaynAc(QStringLiteral("1415"));
}

void Tfcallcenter::keyPressEvent(QKeyEvent* e)
{
    // Enter moves on to the next control like Tab, except when the focus is inside one of the
    // lists, where the key is left to the base class.
    const bool grid = sikayet->grid->isAncestorOf(focusWidget()) || gorusmeler->grid->isAncestorOf(focusWidget())
                      || anket->grid->isAncestorOf(focusWidget());
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !grid) {
        focusNextChild();
        return;
    }
    // The modifiers must be exactly Ctrl, so Ctrl+Shift+B goes on to the base class.
    if (e->key() == Qt::Key_B && e->modifiers() == Qt::ControlModifier) {
        focusPreviousChild();
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        guarded([this] { close(); })();
        return;
    }
    TfBaseForm::keyPressEvent(e);
}

void Tfcallcenter::closeEvent(QCloseEvent* e)
{
    // Gives the card back as soon as the window closes instead of waiting for the form to be
    // deleted.
    kilitBirak();
    TfBaseForm::closeEvent(e);
}

void declareCallcenter()
{
    // Registers a factory under the class name, the kind of name openDeclaredForm is given
    // elsewhere in this code. Each call creates a new form without a parent, which
    // WA_DeleteOnClose later deletes.
    declareForm({.formClass = QStringLiteral("Tfcallcenter")}, [] { return new Tfcallcenter; });
}

} // namespace vx
