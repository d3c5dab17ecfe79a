/*
 * Builds, runs and opens the account card, one form that serves six kinds of KART row told apart
 * by the letter in CKP. carikart2Ac joins the filters, asks the query screen if wanted and puts
 * the kind and start values on the form. MasterShow turns the kind into screen, module and
 * caption, lets the base make the fields, then applies rights, kind and list layouts, in that
 * order. A save runs saveQuestions, then dSetBeforePost and dSetAfterPost; a delete runs
 * deleteQuestions, then dSetBeforeDelete. YeniKayit and the two delete answers carry state between
 * those steps.
 */
#include "accounts/carikart2.h"
#include "accounts/sorcekstre.h"

#include "accounts/carikart2_carihar2.h"
#include "accounts/fixedcolumns.h"
#include "core/db/database.h"
#include "core/dmderi.h"
#include "core/params.h"
#include "core/session.h"
#include "core/u4genel.h"
#include "core/u4kontrol.h"
#include "core/u4log.h"
#include "core/u4numara.h"
#include "core/u4yetki.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/datagrid.h"
#include "framework/dblookupedit.h"
#include "framework/guarded.h"
#include "framework/openform.h"
#include "framework/u4ekranyap.h"

#include <QAction>
#include <QBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

namespace {

// One row per card kind, tying the letter stored in CKP to what the form shows and which rights it
// asks for.
struct Kind {
    const char* kind;
    const char* caption;
    // Goes into EkranKodu, which the contact edit's code check also receives.
    const char* screen;
    // Goes into ModulKodu, so the sub-rights in applyRights are asked per kind: CARI_RISK of a "B"
    // card is looked up under M_BAYI_KART.
    const char* module;
};

// The "K" row must stay first: MasterShow falls back to kKinds[0] when the kind is empty or
// unknown.
constexpr Kind kKinds[] = {{"K", "Cari Kart", "0300", "M_CARI_KART"},       {"P", "Aday Müşteri", "0320", "M_PZR_KART"},
                           {"B", "Bayi Kart", "0301", "M_BAYI_KART"},       {"S", "Servis Kartı", "0302", "M_YSER_KART"},
                           {"Y", "Kişi Bilgileri", "0299", "M_CARI_KISILER"}, {"R", "Rakip Kart", "0303", "M_RAKIP_KART"}};

// Compares the whole string with case, so "k" or "KP" finds nothing. The result points into the
// constant table and is null for an unknown kind; callers must test it.
const Kind* kindOf(const QString& k)
{
    for (const Kind& d : kKinds)
        if (k == QLatin1String(d.kind)) return &d;
    return nullptr;
}

// Sub-lists of the card, in page order.
const char* const kSubLists[] = {"Kişiler",          "Diğer Adresler",   "Diğer Telefonlar",      "Aktivite",
                                 "M.Şikayet Takibi", "Satış Teklifleri", "Satış Fırsatları",      "Açık Siparişler",
                                 "Sistem Kartları",  "Sözleşmeli Sistemler", "Sektör",            "Satılabilecek Ürünler",
                                 "Kısıtlar",         "Döküman Yönetimi"};

// Runs in parallel with kPhoneParams: saveQuestions pairs the two by index and counts to five, so
// a column added here needs its parameter at the same place and a new loop bound.
const char* const kPhones[] = {"TELEFON", "TELEFON2", "FAX", "CEPTEL", "CEPTEL2"};
const char* const kPhoneParams[] = {"XTEL1", "XTEL2", "XFAX", "XCEPTEL", "XCEPTEL2"};

// Follows a quoted card code, hence the leading blank; the messages of duplicateQuestion and of
// the SAPKODU check both end with it.
const QString kDevam = QStringLiteral(" cari kartında mevcut\r\nDevam etmek istiyor musunuz?");

QString quoted(const QString& s)
{
    return u'"' + s + u'"';
}

} // namespace

// Gives an empty title for an unknown kind, unlike MasterShow, which then takes the "K" row.
QString kartTipiBasligi(const QString& KartTipi)
{
    const Kind* k = kindOf(KartTipi);
    return k ? QString::fromUtf8(k->caption) : QString();
}

// Translates a three-part edit mask (body;save flag;blank character) into a Qt input mask. For
// example "!(999) 000 00 00;1;_" loses the "!", has its 9s and 0s swapped and becomes "(000) 999
// 99 99;_". An empty body gives an empty string, which the caller takes as no mask; the middle
// part is not used.
QString telefonMaskesi(const QString& mask)
{
    const QStringList parts = mask.split(u';');
    QString body = parts.value(0);
    // Qt reads "!" in an input mask as the end of case conversion, so the leading one is dropped
    // and not passed on.
    if (body.startsWith(u'!')) body.remove(0, 1);
    if (body.trimmed().isEmpty()) return QString();
    QString out;
    for (QChar c : body) {
        // The two notations use the same digits the other way round: here 0 is a required digit
        // and 9 an optional one, in Qt 9 is required and 0 optional. The letters shift likewise: L
        // to A for a letter, A to N for letter or digit, C to X for any character, lower case
        // being the optional form.
        switch (c.unicode()) {
        case '0': out += u'9'; break;
        case '9': out += u'0'; break;
        case 'L': out += u'A'; break;
        case 'l': out += u'a'; break;
        case 'A': out += u'N'; break;
        case 'a': out += u'n'; break;
        case 'C': out += u'X'; break;
        case 'c': out += u'x'; break;
        default: out += c;
        }
    }
    // Qt takes exactly one blank character after the semicolon, so only the first one is used;
    // value(2) is empty when the mask has fewer parts, and then none is added.
    const QString blank = parts.value(2);
    return blank.isEmpty() ? out : out + u';' + blank.at(0);
}

// Puts the session's phone format on both sides: the field gets the format as it stands, the edit
// gets the Qt translation. Names without a field or without a line edit on the panel are skipped,
// so designs may leave phones out.
void telefonMaskesiKoy(DataSet& Kart, const QWidget* Panel, const QStringList& Alanlar)
{
    const QString mask = telefonMaskesi(session().TelefonFormati);
    for (const QString& phone : Alanlar) {
        if (Field* f = Kart.FindField(phone)) f->EditFormat = session().TelefonFormati;
        // An empty mask is not set, so the edit keeps the mask it already has.
        if (auto* e = qobject_cast<QLineEdit*>(u4EkranKontrolBul(Panel, phone)); e && !mask.isEmpty()) e->setInputMask(mask);
    }
}

// Made once, on first use, and shared by all card forms. Its module and screen are those of kind
// "K"; MasterShow replaces them on the form for the other kinds, and declareCarikart2 adds the
// menu openings to a copy.
const FormDeclaration& Tfcarikart2::declaration()
{
    static const FormDeclaration d{.formClass = QStringLiteral("Tfcarikart2"),
                                   .table = QStringLiteral("KART"),
                                   .module = QStringLiteral("M_CARI_KART"),
                                   .screen = QStringLiteral("0300"),
                                   .caption = QStringLiteral("Cari Kart"),
                                   .returnField = QStringLiteral("KODU"),
                                   .newRecordTables = {QStringLiteral("KART")}};
    return d;
}

Tfcarikart2::Tfcarikart2(QWidget* parent)
    : TfKodTablosu(parent, declaration())
{
    // Checked before the delete's question: a card in use is not deleted.
    const std::pair<const char*, const char*> uses[] = {{"CARIHAR", "Cari hareket kayıtları var!"},
                                                        {"TEKNIKT", "Cihaz kayıtları var!"},
                                                        {"ARZ", "Servis kayıtları var!"},
                                                        {"BTAKIPM", "Bakım kayıtları var!"},
                                                        {"TEKLIF", "Teklif kayıtları var!"}};
    // Each guard names a table, the KODU column to search in it and the message for a card still
    // found there; a further table that must block the delete belongs in this list.
    for (const auto& [table, message] : uses)
        deleteGuards << DeleteGuard{QLatin1String(table), QStringLiteral("KODU"), QString::fromUtf8(message), QString()};
    buildPages();
    buildMenu();
    FormCreate();
    // Announced last, when pages, menu and SQL texts exist; the destructor makes the matching
    // accountCardGone call.
    accountCardMade(this);
}

Tfcarikart2::~Tfcarikart2()
{
    accountCardGone(this);
}

// Makes the entry pages and sub-list tabs of all kinds; applyKind and applyRights later only show
// or hide them, so every page pointer is valid whatever the kind.
void Tfcarikart2::buildPages()
{
    PageGiris->setTabText(0, QStringLiteral("Bilgi"));
    tsAdres = addEntryPage("tsAdres", "Adres");
    tsDiger = addEntryPage("tsDiger", "Diğer");
    tsPazOKod = addEntryPage("tsPazOKod", "Paz. O. Kod");
    tsHatirlatma = addEntryPage("tsHatirlatma", "Hatırlatma");
    tsKayitBilgileri = addEntryPage("tsKayitBilgileri", "Kayıt Bilgileri");
    tsRisk = addEntryPage("tsRisk", "Banka Hes. Risk Takibi");
    tsMailWeb = addEntryPage("tsMailWeb", "Mail-Web");
    tsKontrol = addEntryPage("tsKontrol", "Kontrol");

    // The sub-lists under the entry pages.
    auto* zemin = qobject_cast<QBoxLayout*>(pnlArzGirisZemin->layout());
    auto* alt = new QWidget(pnlArzGirisZemin);
    alt->setObjectName(QStringLiteral("pnlAltListe"));
    auto* altLayout = new QVBoxLayout(alt);
    altLayout->setContentsMargins(0, 0, 0, 0);
    altLayout->setSpacing(1);
    auto* bar = new QHBoxLayout;
    // The button belongs to the panel `alt`, and the bar only places it; the bar itself gets its
    // owner when it is added to altLayout below.
    auto button = [&](const char* name, const char* caption) {
        auto* b = new QToolButton(alt);
        b->setObjectName(QLatin1String(name));
        b->setText(QString::fromUtf8(caption));
        b->setAutoRaise(true);
        bar->addWidget(b);
        return b;
    };
    sbTeklifYeni = button("sbTeklifYeni", "Yeni Teklif");
    sbFirsatYeni = button("sbFirsatYeni", "Yeni Fırsat");
    sbSiparisYeni = button("sbSiparisYeni", "Yeni Sipariş");
    bar->addStretch(1);
    altLayout->addLayout(bar);
    PageControl2 = new QTabWidget(alt);
    PageControl2->setObjectName(QStringLiteral("PageControl2"));
    for (const char* caption : kSubLists) {
        auto* w = new QWidget;
        // The name is taken before the insert, so the pages are ts1 to ts14 in the order of
        // kSubLists; moving a caption there renumbers the pages behind it.
        w->setObjectName(QStringLiteral("ts") + QString::number(m_subLists.size() + 1));
        PageControl2->addTab(w, QString::fromUtf8(caption));
        // The caption is the key by which altListe, applyRights and applyKind find the page, so
        // captions must be unique, and a changed caption must be changed in those places too.
        m_subLists.insert(QString::fromUtf8(caption), w);
    }
    altLayout->addWidget(PageControl2, 1);
    if (zemin) zemin->addWidget(alt);

    // Called when each caption has its page in m_subLists, so altListe can already find them.
    buildSubLists();
}

// Makes the operations menu for all kinds. The actions are kept in members because applyRights and
// applyKind hide some of them afterwards.
void Tfcarikart2::buildMenu()
{
    ppCari = addOperationsMenu("ppCari", sbIslemler);
    auto op = [this](const char* caption, const QKeySequence& key, void (Tfcarikart2::*handler)()) {
        // Captures the handler by value: the click comes long after `op` has returned.
        return addOperation(ppCari, caption, key, [this, handler] { (this->*handler)(); });
    };
    Notlar1 = op("Notlar", QKeySequence(Qt::ALT | Qt::Key_F1), &Tfcarikart2::Notlar1Click);
    Ekstre1 = op("Ekstre", QKeySequence(Qt::Key_F5), &Tfcarikart2::Ekstre1Click);
    CariHareketler1 = op("Cari Hareketler", {}, &Tfcarikart2::Hareketler1Click);
    ServisRapor1 = op("Servis Rapor", QKeySequence(Qt::Key_F8), &Tfcarikart2::ServisRapor1Click);
    IrsaliyeListesi1 = op("İrsaliye Listesi", {}, &Tfcarikart2::irsaliyeListesi1Click);
    YetServisPersoneli1 = op("Yet.Servis Personeli", {}, &Tfcarikart2::ServisPersoneli1Click);
    ppCari->addSeparator();
    WordDkm1 = op("Word Dökümü", {}, &Tfcarikart2::WordDkm1Click);
    xtDkm1 = op("Txt Dökümü", {}, &Tfcarikart2::xtDkm1Click);
    ppCari->addSeparator();
    AdayCariGei1 = op("Aday-Cari Geçiş", {}, &Tfcarikart2::AdayCariGei1Click);
    BayiCariGei1 = op("Bayi-Cari Geçiş", {}, &Tfcarikart2::BayiCariGei1Click);
    ServisCariGei1 = op("Servis-Cari Geçiş", {}, &Tfcarikart2::ServisCariGei1Click);
    ppCari->addSeparator();
    xtFormDizayn1 = op("Txt Form Dizaynı", {}, &Tfcarikart2::xtFormDizayn1Click);
    ppCari->addSeparator();
}

// Sets the texts of the three lists that follow the card by its KODU, newest first.
void Tfcarikart2::FormCreate()
{
    teklifSQL = QStringLiteral("select * from TEKLIF where KODU=:KODU and FISTURU='Verilen' ORDER BY TARIH DESC");
    firsatSQL = QStringLiteral("select * from FIRSAT where KODU=:KODU ORDER BY TARIH DESC");
    // A null KAPALI counts as 'H', so an order whose closing mark was not filled in still shows as
    // open.
    siparisSQL = QStringLiteral("select * from SIPM where KODU=:KODU AND COALESCE(KAPALI,'H')='H' ORDER BY TARIH DESC");
}

// Needs the exact caption from kSubLists; any other text gives null.
QWidget* Tfcarikart2::altListe(const QString& caption) const
{
    return m_subLists.value(caption);
}

// Tells whether the tab is shown at all, not whether it is the current one. A page that is not in
// PageGiris has index -1 and counts as not shown.
bool Tfcarikart2::pageShown(QWidget* page) const
{
    return PageGiris->isTabVisible(PageGiris->indexOf(page));
}

bool Tfcarikart2::subListShown(const QString& caption) const
{
    QWidget* w = altListe(caption);
    return w && PageControl2->isTabVisible(PageControl2->indexOf(w));
}

// Hides the tab but leaves the page in place, so its edits stay findable and the indexes of the
// other pages do not move.
void Tfcarikart2::setPageShown(QWidget* page, bool shown)
{
    PageGiris->setTabVisible(PageGiris->indexOf(page), shown);
}

// An unknown caption is passed over without a message, so a misspelt one leaves its list visible.
void Tfcarikart2::setSubListShown(const QString& caption, bool shown)
{
    if (QWidget* w = altListe(caption)) PageControl2->setTabVisible(PageControl2->indexOf(w), shown);
}

QString Tfcarikart2::text(const char* field) const
{
    return dSet.FieldByName(QLatin1String(field)).asString();
}

// --- Set-up -------------------------------------------------------------------------

void Tfcarikart2::MasterShow()
{
    // KartTipi must be set before this runs. Screen, module and title are chosen ahead of the
    // base's MasterShow, so the base already works with the codes of the kind.
    const Kind* k = kindOf(KartTipi);
    if (!k) k = &kKinds[0];
    EkranKodu = QString::fromLatin1(k->screen);
    ModulKodu = QString::fromLatin1(k->module);
    setWindowTitle(QString::fromUtf8(k->caption));
    TfKodTablosu::MasterShow();
    // The extra designs need the record's fields, which the base has just made.
    extraDesigns();

    // Attached after the base call because the record's fields exist only then.
    if (Field* f = dSet.FindField(QStringLiteral("KODU")))
        f->OnChange = [this](Field&) { kartKODUChange(); };
    QStringList phones;
    for (const char* phone : kPhones) phones << QLatin1String(phone);
    telefonMaskesiKoy(dSet, GirisPaneli, phones);

    // Start values from the open routine: a code typed elsewhere becomes KODU, a parent card's
    // code USTKODU. Only those given are passed on, so an empty one does not overwrite its field.
    if (!Kod.isEmpty() || !UstKod.isEmpty()) {
        QList<QPair<QString, QString>> fields;
        if (!Kod.isEmpty()) fields << qMakePair(QStringLiteral("KODU"), Kod);
        if (!UstKod.isEmpty()) fields << qMakePair(QStringLiteral("USTKODU"), UstKod);
        onDegerYaz(*this, fields);
    }

    // YETKILI decides for the whole group: if the design has no such edit of this type, neither
    // the other contact edits nor YETKIKODU are hooked up. Within the group each edit may still be
    // absent.
    if (qobject_cast<TQDXDBComEdit5*>(u4EkranKontrolBul(GirisPaneli, QStringLiteral("YETKILI")))) {
        for (const char* name : {"YETKILI", "IYETKILI", "SYETKILI"})
            if (auto* e = qobject_cast<TQDXDBComEdit5*>(u4EkranKontrolBul(GirisPaneli, QLatin1String(name))))
                e->OnExit = [this, e] { YetkiliOnExit(*e); };
        if (auto* e = qobject_cast<TQDXDBComEdit5*>(u4EkranKontrolBul(GirisPaneli, QStringLiteral("YETKIKODU"))))
            u4YetkiLookupAyarla(*e);
    }
    // The order matters. applyRights sets Ekstre1 visible or not by the user's right, and
    // applyKind then hides it for kinds such as "P"; the other way round, a user with the right
    // would see it on those cards.
    applyRights();
    applyKind();
    // The lists of a list layout take their columns from it.
    const std::pair<SubList*, const char*> layouts[] = {
        {kisiler.get(), "L_KARTYETKILI"}, {adresler.get(), "L_KARTADRES"}, {teknikt.get(), "L_TEKNIKT"},
        {teklif.get(), "L_TEKLIF"},       {firsat.get(), "L_FIRSAT"},      {siparis.get(), "L_SIPM"},
        {sikayet.get(), "L_SIKAYET"}};
    for (const auto& [list, code] : layouts)
        // The contact persons are accounts of their own.
        list->setLayout(QLatin1String(code), *Baglanti,
                        list == kisiler.get() ? QStringLiteral("KART") : QString());
    const std::pair<EditedList*, const char*> edited[] = {
        {tmpKartSektor.get(), "L_KARTSEKTOR"}, {tmpKartPazUrun.get(), "L_KARTPAZURUN"}, {tmpKartSoru.get(), "L_KARTSORU"}};
    for (const auto& [list, code] : edited) list->prepare(*Baglanti, QLatin1String(code));
    tmpKartSektor->lookup(QStringLiteral("SEKTORKOD"), QStringLiteral("SEKTORTIP"));
    tmpKartPazUrun->lookup(QStringLiteral("PURUNKOD"), QStringLiteral("PURUNKOD"));
    tmpKartSoru->lookup(QStringLiteral("SORUKOD"), QStringLiteral("SORUKOD"));
    // Choosing a question code hands the new code to soruMetni at once, without waiting for the
    // row to be posted.
    if (Field* f = tmpKartSoru->data.FindField(QStringLiteral("SORUKOD")))
        f->OnChange = [this](Field& k) { soruMetni(k.asString()); };
    tmpKartSoru->lookup(QStringLiteral("SORUOKOD"), QStringLiteral("SORUOKOD"));
    // The user may not type the card's code or the question's text in this list.
    for (const char* f : {"KODU", "SORU"})
        if (Field* x = tmpKartSoru->data.FindField(QLatin1String(f))) x->ReadOnly = true;
    // Raised once the lists have their layouts and the edited lists are prepared, ahead of the
    // first refresh below.
    m_listsReady = true;
    // A null field passes as a change of the whole record; otherwise only KODU counts, because the
    // sub-lists hang on it. Typing in any other field does not touch them.
    dSource.OnDataChange = [this](DataSource&, const Field* f) {
        if (!f || f->FieldName.compare(QLatin1String("KODU"), Qt::CaseInsensitive) == 0) dSourceDataChange();
    };
    // The handler above was attached after the base had set the form up, so the first load of the
    // lists is started by hand.
    if (ListeGizle == QLatin1String("1") || dSet.State() == DataSetState::Insert) tumu_refresh();
    dSourceDataChange();
}

// Builds the further designs onto their fixed pages. Its two strings only collect what u4EkranYap
// hands back and are dropped on return. A "Y" card also fills tsAdres, the page applyKind shows
// for that kind alone.
void Tfcarikart2::extraDesigns()
{
    QString ekleme, zorunlu; // only the main design's fields are required
    const std::pair<const char*, QWidget*> designs[] = {{"0322", tsDiger},          {"0310", tsPazOKod},
                                                        {"0324", tsHatirlatma},     {"0309", tsKayitBilgileri},
                                                        {"0305", tsRisk},           {"0304", tsMailWeb}};
    for (const auto& [code, page] : designs)
        u4EkranYap(this, QLatin1String(code), &dSource, page, ekleme, zorunlu, false);
    if (KartTipi == QLatin1String("Y")) u4EkranYap(this, QStringLiteral("0298"), &dSource, tsAdres, ekleme, zorunlu, false);
}

// Takes away what the user has no right to. The pages and sub-lists are only ever hidden here,
// while the menu actions are set either way, which is why this must come before applyKind.
void Tfcarikart2::applyRights()
{
    if (!u4AltYetkiKontrol(ModulKodu, QStringLiteral("CARI_RISK"), false)) setPageShown(tsRisk, false);
    Ekstre1->setVisible(u4ModulYetkiKontrol(QStringLiteral("M_CARI_EKSTRE"), false));
    CariHareketler1->setVisible(u4AltYetkiKontrol(ModulKodu, QStringLiteral("CARI_HARLIST"), false));
    IrsaliyeListesi1->setVisible(u4ModulYetkiKontrol(QStringLiteral("M_IRSALIYE_IRSANL"), false));
    if (!u4ModulYetkiKontrol(QStringLiteral("M_TEKLIF"), false)) setSubListShown(QStringLiteral("Satış Teklifleri"), false);
    if (!u4ModulYetkiKontrol(QStringLiteral("M_SIP_ESKI"), false)) setSubListShown(QStringLiteral("Açık Siparişler"), false);
    if (!u4ModulYetkiKontrol(QStringLiteral("M_PZR_AKTBILGI"), false)) setSubListShown(QStringLiteral("Aktivite"), false);
}

// Narrows the form to its kind; "K" has no branch and keeps the most. Of the conversions, "P", "B"
// and "S" each keep the one that leads to an account, "K" keeps all three for the way back, and
// "Y" and "R" have none.
void Tfcarikart2::applyKind()
{
    setPageShown(tsAdres, false);
    YetServisPersoneli1->setVisible(false);
    const QString& k = KartTipi;
    const auto hideAll = [](std::initializer_list<QAction*> actions) {
        for (QAction* a : actions) a->setVisible(false);
    };
    const auto hideLists = [this](std::initializer_list<const char*> captions) {
        for (const char* c : captions) setSubListShown(QString::fromUtf8(c), false);
    };
    // Only accounts show the further phones; this one list is set both ways, not just hidden.
    setSubListShown(QStringLiteral("Diğer Telefonlar"), k == QLatin1String("K"));
    auto* area = PageControl2->parentWidget();
    area->setFixedHeight(k == QLatin1String("P") ? 175 : 150);
    if (k == QLatin1String("P")) {
        setPageShown(tsPazOKod, false);
        setPageShown(tsRisk, false);
        hideAll({BayiCariGei1, ServisCariGei1, Ekstre1});
    } else if (k == QLatin1String("B")) {
        hideAll({AdayCariGei1, ServisCariGei1});
    } else if (k == QLatin1String("S")) {
        hideAll({AdayCariGei1, BayiCariGei1});
        hideLists({"Kişiler"});
        YetServisPersoneli1->setVisible(true);
    } else if (k == QLatin1String("Y")) {
        hideAll({Ekstre1, ServisRapor1, AdayCariGei1, BayiCariGei1, ServisCariGei1});
        for (QWidget* p : {tsDiger, tsRisk, tsMailWeb, tsPazOKod}) setPageShown(p, false);
        // Walks over all sub-lists and spares two, so a caption newly added to kSubLists is hidden
        // on "Y" cards unless it is named here.
        for (auto it = m_subLists.cbegin(); it != m_subLists.cend(); ++it)
            if (it.key() != QStringLiteral("Diğer Adresler") && it.key() != QStringLiteral("Döküman Yönetimi"))
                setSubListShown(it.key(), false);
        for (QToolButton* b : {sbTeklifYeni, sbFirsatYeni, sbSiparisYeni}) b->setVisible(false);
        setPageShown(tsAdres, true);
    } else if (k == QLatin1String("R")) {
        hideAll({ServisRapor1, AdayCariGei1, BayiCariGei1, ServisCariGei1});
        for (QWidget* p : {tsDiger, tsRisk, tsMailWeb, tsPazOKod, tsKontrol}) setPageShown(p, false);
        hideLists({"M.Şikayet Takibi", "Kısıtlar", "Sektör", "Satış Teklifleri", "Satış Fırsatları", "Açık Siparişler",
                   "Satılabilecek Ürünler", "Sözleşmeli Sistemler", "Sistem Kartları"});
        for (QToolButton* b : {sbTeklifYeni, sbFirsatYeni, sbSiparisYeni}) b->setVisible(false);
    }
    if (k == QLatin1String("Y") || k == QLatin1String("R"))
        for (QToolButton* b : {sbAktiviteYeni, sbAktiviteRaporu, sbSMS, sbFaks, sbEMail}) b->setVisible(false);
    PageGiris->tabBar()->setVisible(true);
}

// --- Sub-lists ----------------------------------------------------------------------

// --- Record rules -------------------------------------------------------------------

void Tfcarikart2::kartKODUChange()
{
    // Completes a code that ends in a dash: "120-" keeps its prefix and gets the next number from
    // u4MaskeliEvrakNo behind it, while "-" alone becomes just the number.
    Field& f = dSet.FieldByName(QStringLiteral("KODU"));
    const QString kod = f.asString().trimmed();
    // Leaves every other code as typed, and also one that already fills the field, since no room
    // is left for a number.
    if (kod.isEmpty() || !kod.endsWith(u'-') || (f.Size > 0 && kod.size() >= f.Size)) return;
    const QString prefix = kod == QLatin1String("-") ? QString() : kod;
    // Setting the value can bring the change handler back here; a code that no longer ends in a
    // dash then returns at once.
    f.setValue(prefix + u4MaskeliEvrakNo(QString(), QStringLiteral("KART"), QStringLiteral("KODU")));
}

void Tfcarikart2::YetkiliOnExit(TQDXDBComEdit5& edit)
{
    u4YetkiliKodKontrol(edit, text("KODU"), EkranKodu, this);
}

// Fills a new card after the base's defaults. YeniKayit is raised here and tells dSetAfterPost
// later that the save was an insert.
void Tfcarikart2::dSetNewRecord()
{
    TfKodTablosu::dSetNewRecord();
    YeniKayit = true;
    auto set = [this](const char* field, const QVariant& v) { dSet.FieldByName(QLatin1String(field)).setValue(v); };
    set("CKP", KartTipi);
    Database& db = *Baglanti;
    // Only with the parameter at "E" does the new card take over the user's own authority code.
    if (u4ParamOku(QStringLiteral("YETKIKODUOTM")) == QLatin1String("E"))
        set("YETKIKODU", u4KullaniciYetkiKodu());
    // A card opened under a parent starts with the parent's address; if the parent is not found,
    // the fields stay as they are.
    if (!UstKod.isEmpty()) {
        Query q(db, QStringLiteral("select ADRES,SEMT,SEHIR,POSKODU,TELEFON,TELEFON2 from KART where KODU=:KODU"));
        q.bind(QStringLiteral("KODU"), UstKod);
        q.exec();
        if (q.next()) {
            set("ADRES", q.value(0));
            set("SEMT", q.value(1));
            set("SEHIR", q.value(2));
            set("POSKODU", q.value(3));
            set("TELEFON2", q.value(4));
        }
    }
    // Loads the lists again for the new card, so those of the card shown before do not stay on
    // screen.
    tumu_refresh();
}

// Runs a query that returns a card's code and asks only when one is found; anything but yes stops
// the save. A hit on card C1 reads: prefix, then "C1" in quotes, then kDevam. The query must leave
// out the card itself by KODU, or each save of a stored card would find its own row.
void Tfcarikart2::duplicateQuestion(const QString& sql, const Params& params, const QString& prefix)
{
    const QString found = Baglanti->scalar(sql, params).toString();
    if (found.isEmpty()) return;
    if (u4Mesaj(prefix + quoted(found) + kDevam, QStringLiteral("Uyarı"), 1) != mrYes) Abort();
}

// Every check and question of the save: it reads only, before the transaction opens.
void Tfcarikart2::saveQuestions()
{
    TfKodTablosu::saveQuestions();
    // Refuses an authority code the user may not use before any further question is put.
    if (!u4YetkiKontrol(text("YETKIKODU"), true)) Abort();

    struct Code {
        const char *table, *field, *column, *condition, *conditionValue;
    };
    // Each row names a code table, the card's field and the column searched. SEMT alone has a
    // condition: the district must belong to the SEHIR entered on the card, so the same name in
    // another city does not count.
    const Code codes[] = {{"SEMT", "SEMT", "SEMT", "SEHIR=:SEHIR", "SEHIR"},
                          {"SEHIR", "SEHIR", "SEHIR", "", nullptr},
                          {"KOY", "KOY", "KOY", "", nullptr},
                          {"KARTISK", "BISKONTO", "BISKONTO", "", nullptr},
                          {"MHHESAPPLAN", "MUHKODU", "HESAPKODU", "", nullptr},
                          {"MHMASRAF", "MASMERKOD", "MASMERKOD", "", nullptr}};
    for (const Code& c : codes) {
        QString sonuc;
        u4KodKontrol(QLatin1String(c.table), QLatin1String(c.column), QLatin1String(c.condition),
                     c.conditionValue ? text(c.conditionValue) : QString(), QString(), QStringLiteral("0"), text(c.field),
                     sonuc);
        // Only "0" stops the save; an empty result goes on.
        if (sonuc == QLatin1String("0")) Abort();
        // The ledger account must pass a second check of its own, besides being found in the plan;
        // an empty one is allowed.
        if (QLatin1String(c.field) == QLatin1String("MUHKODU") && !text("MUHKODU").isEmpty()
            && !u4HesapKodKontrol(text("MUHKODU"), true))
            Abort();
    }

    for (const char* f : {"CISK", "CISK2", "CISK3"}) {
        const double v = dSet.FieldByName(QLatin1String(f)).asFloat();
        // Both ends are allowed: 0 and 99 pass, -1 and 99.5 stop the save.
        if (v < 0 || v > 99) {
            u4Uyari(QStringLiteral("İskonto bilgilerini düzeltiniz"));
            Abort();
        }
    }
    // KDV is checked as text: empty passes, "18" passes, "18,5" is refused because it is not a
    // whole number.
    if (const QString kdv = text("KDV").trimmed(); !kdv.isEmpty()) {
        bool whole = false;
        kdv.toLongLong(&whole);
        if (!whole) {
            u4Uyari(QStringLiteral("KDV bilgisi hatalı girilmiş"));
            Abort();
        }
    }
    for (const char* f : kPhones) {
        // Only blanks are taken out, so brackets and dashes count as characters. "555 123 45 67"
        // leaves 10 and is refused, "0555 123 45 67" leaves 11 and passes; an empty phone is
        // allowed.
        const int n = int(text(f).remove(u' ').size());
        if (n >= 1 && n <= 10) {
            u4Uyari(QStringLiteral("Telefon numarası eksik girilmiş"));
            Abort();
        }
    }

    const QString kodu = text("KODU");
    QStringList terms;
    Params phoneParams{{QStringLiteral("KODU"), kodu}, {QStringLiteral("CKP"), KartTipi}};
    // Each phone entered is compared with all five phone columns, since the same number may stand
    // in another one on the other card. Two numbers give two bracketed groups of five comparisons,
    // joined by "or", with one parameter per number. Only cards of the same kind are searched.
    for (int i = 0; i < 5; ++i) {
        const QString number = text(kPhones[i]);
        if (number.isEmpty()) continue;
        const QString p = u':' + QLatin1String(kPhoneParams[i]);
        QStringList any;
        for (const char* column : kPhones) any << QLatin1String(column) + u'=' + p;
        terms << u'(' + any.join(QStringLiteral(" or ")) + u')';
        phoneParams.emplace_back(QLatin1String(kPhoneParams[i]), number);
    }
    // With no phone entered the brackets would be empty and the SQL invalid, so the query is left
    // out.
    if (!terms.isEmpty())
        duplicateQuestion(QStringLiteral("select KODU from KART where KODU<>:KODU and CKP=:CKP and (")
                              + terms.join(QStringLiteral(" or ")) + u')',
                          phoneParams, QStringLiteral("Telefon bilgisi "));
    // Searched over all kinds, unlike the phones: a prospect with the same tax number is reported
    // on an account too.
    if (const QString v = text("VNUMARA"); !v.isEmpty())
        duplicateQuestion(QStringLiteral("select KODU from KART where KODU<>:KODU and VNUMARA=:VNUMARA"),
                          {{QStringLiteral("KODU"), kodu}, {QStringLiteral("VNUMARA"), v}},
                          QStringLiteral("Vergi numarası "));
    // The form of both addresses is checked before either is searched for, so no duplicate
    // question comes up for one that is refused anyway.
    if (!u4EmailKontrol(text("EMAIL")) || !u4EmailKontrol(text("EMAIL2"))) {
        u4Uyari(QStringLiteral("Email i kontrol ediniz"));
        Abort();
    }
    for (const char* f : {"EMAIL", "EMAIL2"}) {
        const QString v = text(f);
        if (v.isEmpty()) continue;
        // One condition for each column, so each seeks by its own index.
        duplicateQuestion(QStringLiteral("select KODU from KART where KODU<>:KODU and (EMAIL=:EMAIL or EMAIL2=:EMAIL)"),
                          {{QStringLiteral("KODU"), kodu}, {QStringLiteral("EMAIL"), v}}, QStringLiteral("Email "));
    }
    // Does not go through duplicateQuestion because its message names two codes: the SAPKODU
    // entered, then the card that already has it.
    if (const QString v = text("SAPKODU"); !v.isEmpty()) {
        const QString found =
            Baglanti
                ->scalar(QStringLiteral("select KODU from KART where KODU<>:KODU and SAPKODU=:SAPKODU"),
                         {{QStringLiteral("KODU"), kodu}, {QStringLiteral("SAPKODU"), v}})
                .toString();
        if (!found.isEmpty()
            && u4Mesaj(quoted(v) + QStringLiteral(" kodu ") + quoted(found) + kDevam, QStringLiteral("Uyarı"), 1) != mrYes)
            Abort();
    }    kartSoruKontrol();
}

// The writes of the save, inside its transaction.
void Tfcarikart2::dSetBeforePost()
{
    TfKodTablosu::dSetBeforePost();
    // Read once at the start; the log, the user stamp and the time stamp all go by it.
    const bool inserting = dSet.State() == DataSetState::Insert;
    // The update is logged before the row is written, by the key condition of the record cycle. A
    // new card has no stored row yet and is logged in dSetAfterPost.
    if (!inserting) u4LogKaydet(QStringLiteral("KART"), cycle().keyLiteralCondition(), QString(), QStringLiteral("U"));
    const QDateTime now = QDateTime::currentDateTime();
    const QString user = session().KullaniciKodu;
    // The three edited lists are written here so that they stand or fall with the card's own row.
    sektorkod_kayit();
    purunkod_kayit();
    KartSoru_kayit();
    // An insert stamps the RECINS pair, an update the RECUPD pair, so the user and time of
    // creation survive later saves.
    dSet.FieldByName(inserting ? QStringLiteral("RECINSUSER") : QStringLiteral("RECUPDUSER")).setValue(user);
    dSet.FieldByName(inserting ? QStringLiteral("RECINSTAR") : QStringLiteral("RECUPDTAR")).setValue(now);
    dSet.FieldByName(QStringLiteral("AKTAR")).setValue(QString());
    dSet.FieldByName(QStringLiteral("AKTAR2")).setValue(QString());
}

// Goes by YeniKayit and not by the dataset's state to decide on the insert's log row. The code is
// read after the post, so a number completed by kartKODUChange is logged as stored.
void Tfcarikart2::dSetAfterPost()
{
    TfKodTablosu::dSetAfterPost();
    if (YeniKayit)
        u4LogKaydet(QStringLiteral("KART"),
                    QStringLiteral("KODU=") + Baglanti->dialect().quoteLiteral(text("KODU")), QString(),
                    QStringLiteral("I"));
}

// Clears YeniKayit, so a card that was just inserted and is then edited is not logged as new a
// second time.
void Tfcarikart2::dSetBeforeEdit()
{
    TfKodTablosu::dSetBeforeEdit();
    YeniKayit = false;
}

// Puts the questions ahead of the transaction and keeps the answers for dSetBeforeDelete, so no
// dialog holds the transaction open. Any answer but yes keeps the rows.
void Tfcarikart2::deleteQuestions()
{
    TfKodTablosu::deleteQuestions();
    m_deleteActivities = u4Mesaj(QStringLiteral("Görüşme bilgileri silinsin mi?"), QStringLiteral("Dikkat"), 1) == mrYes;
    m_deleteDocuments = u4Mesaj(QStringLiteral("Döküman/Belge linkleri silinsin mi?"), QStringLiteral("Dikkat"), 1) == mrYes;
}

// Inside the delete's transaction: the card's own rows in the other tables, then the audit row.
void Tfcarikart2::dSetBeforeDelete()
{
    TfKodTablosu::dSetBeforeDelete();
    Database& db = *Baglanti;
    const QString kodu = text("KODU");
    // A table this database does not have is skipped, so its absence does not make the whole
    // delete fail. `param` must be the name used in the SQL text, such as YAZIKODU for NOTYAZ.
    auto del = [&](const char* table, const char* sql, const char* param) {
        if (!db.tableExists(QLatin1String(table))) return;
        db.exec(QLatin1String(sql), {{QLatin1String(param), kodu}});
    };
    // Rows with AKTTUR 'S' stay even after a yes; COALESCE makes a null type count as not 'S', so
    // those rows do go.
    if (m_deleteActivities) del("GORUSMELER", "delete from GORUSMELER where COALESCE(AKTTUR,'')<>'S' and KODU=:KODU", "KODU");
    del("GORUSMEKISIT", "delete from GORUSMEKISIT where KODU=:KODU", "KODU");
    if (m_deleteDocuments) del("BELGE", "delete from BELGE where KODU=:KODU", "KODU");
    del("NOTYAZ", "delete from NOTYAZ where YAZIKODU=:YAZIKODU", "YAZIKODU");
    // Removes the cards that name this one as their parent; the card's own row is left to the
    // dataset's delete.
    del("KART", "delete from KART where USTKODU=:KODU", "KODU");
    del("KARTSEKTOR", "delete from KARTSEKTOR where KODU=:KODU", "KODU");
    del("KARTPAZURUN", "delete from KARTPAZURUN where KODU=:KODU", "KODU");
    del("PAZPRJH", "delete from PAZPRJH where KODU=:KODU", "KODU");
    // The same table a second time: the first statement takes rows where the card itself stands in
    // KODU, this one rows where it is the parent.
    del("PAZPRJH", "delete from PAZPRJH where USTKODU=:USTKODU", "USTKODU");
    del("KARTTELEFON", "DELETE FROM KARTTELEFON where KODU=:KODU", "KODU");
    u4LogBilgiEkle(QStringLiteral("KART"), QStringLiteral("D"), QStringLiteral("KODU=") + db.dialect().quoteLiteral(kodu),
                   QString(), QStringLiteral(",Müş.K: ") + kodu);
}

// Loads the lists again so that they match the card as it stands after the cancel.
void Tfcarikart2::dSetAfterCancel()
{
    TfKodTablosu::dSetAfterCancel();
    tumu_refresh();
}

// Quotation, opportunity and order are opened for a card's code, which is not stored while the
// card is being inserted; editing a stored card leaves the buttons on.
void Tfcarikart2::dSourceStateChange()
{
    TfKodTablosu::dSourceStateChange();
    const bool inserting = dSource.State() == DataSetState::Insert;
    for (QToolButton* b : {sbTeklifYeni, sbFirsatYeni, sbSiparisYeni}) b->setEnabled(!inserting);
}

// --- Kind conversions ---------------------------------------------------------------

void Tfcarikart2::kindConversion(const QString& question, const QString& fromK)
{
    // The entry page edits the card it shows: only a new card or unsaved changes stop it.
    if (dSet.State() == DataSetState::Insert || (dSet.State() == DataSetState::Edit && unsavedChanges())) {
        u4Uyari(QStringLiteral("Önce kaydetmelisiniz"));
        return;
    }
    if (!dSet.Active() || dSet.IsEmpty()) return;
    if (u4Mesaj(question, QString(), 1) != mrYes) return;
    // A card already in edit without changes goes straight on; only browse needs the switch.
    if (dSet.State() == DataSetState::Browse) dSet.Edit();
    // One handler serves both ways: a "P" card becomes "K", and a "K" card becomes `fromK`, the
    // kind belonging to the menu item chosen.
    const bool toK = text("CKP") != QLatin1String("K");
    dSet.FieldByName(QStringLiteral("CKP")).setValue(toK ? QStringLiteral("K") : fromK);
    Field& gecis = dSet.FieldByName(QStringLiteral("RECGECTAR"));
    // Only the first change to an account sets the date; going back and forth later keeps it.
    if (toK && gecis.isNull()) gecis.setValue(session().OturumTarihi);
    // The save's questions first, then the revision copy and the row in one transaction.
    btnpostClick();
    // If a question stopped the save or it failed, the form stays open as it is, with the new kind
    // still unsaved.
    if (lastSave() != RecordCycle::Result::Done) return;
    // Leaving the entry page may destroy the form, so members may be touched afterwards only while
    // this pointer still holds.
    QPointer<Tfcarikart2> self(this);
    btnCikisClick();
    if (self && listTabVisible()) requeryList(false);
}

// Asks first, then switches between "P" and "K"; the two handlers below do the same for "B" and
// "S".
void Tfcarikart2::AdayCariGei1Click()
{
    kindConversion(QStringLiteral("Aday/Cari geçiş yapılacak. Devam edecekmisiniz?"), QStringLiteral("P"));
}

void Tfcarikart2::BayiCariGei1Click()
{
    kindConversion(QStringLiteral("Bayi/Cari geçiş yapılacak. Devam edecekmisiniz?"), QStringLiteral("B"));
}

void Tfcarikart2::ServisCariGei1Click()
{
    kindConversion(QStringLiteral("Servis/Cari geçiş yapılacak. Devam edecekmisiniz?"), QStringLiteral("S"));
}

// --- Closing ------------------------------------------------------------------------

bool Tfcarikart2::FormClose()
{
    // Code and name are read before the base closes, because the dataset may no longer give them
    // afterwards; without a record both stay empty.
    const QString kodu = dSet.Active() && !dSet.IsEmpty() ? text("KODU") : QString();
    const QString firma = dSet.Active() && !dSet.IsEmpty() ? text("FIRMA") : QString();
    // When the base refuses to close, the owner is not told anything.
    if (!TfKodTablosu::FormClose()) return false;
    // After the base: a save it asked for is in the owner's refresh.
    if (auto* owner = dynamic_cast<AccountCardOwner*>(SahipForm.data())) {
        // The card is already closed at this point, so a failure in the owner's refresh is dropped
        // and must not turn the close into an error.
        try {
            owner->accountCardClosed(kodu, firma);
        } catch (...) {
        }
    }
    return true;
}

// --- Open routine -------------------------------------------------------------------

Tfcarikart2* carikart2Ac(const FormOptions& options)
{
    const QString KartTipi = options.ek.value(QStringLiteral("kartTipi")).toString();
    QString filtre = options.filtre.trimmed();
    Params parametreler = options.parametreler;
    // Brackets both sides so that an "or" inside one cannot widen the other: "A=1 or B=2" joined
    // with "CKP=:CKP" gives "(A=1 or B=2) AND (CKP=:CKP)". Blank terms change nothing, and a first
    // term stands alone.
    auto join = [&filtre](const QString& term) {
        if (term.trimmed().isEmpty()) return;
        filtre = filtre.isEmpty() ? term : u'(' + filtre + QStringLiteral(") AND (") + term + u')';
    };
    // "ckpFiltre": the list holds the cards of the kind only.
    if (options.ek.value(QStringLiteral("ckpFiltre")).toBool()) {
        join(QStringLiteral("CKP=:CKP"));
        // The parameter goes with the condition just joined; one without the other would break the
        // query.
        parametreler.emplace_back(QStringLiteral("CKP"), KartTipi);
    }
    // Joined whatever the caller passed, so the user's authority limits every opening, the probe
    // below included.
    join(u4YetkiFiltre(QString()));
    QString where, top;
    // A null result means the user cancelled the query screen; callers must expect it.
    if (options.sorgu && !u4SorguEkrani(QStringLiteral("KART"), kartTipiBasligi(KartTipi), where, top))
        return nullptr;
    const bool listeGizle = options.liste == QLatin1String("1");
    // Without a list there would be nothing to show for an empty result, so one matching row is
    // looked for first and the form is not made when there is none. An empty filter becomes 1=1 to
    // keep the "where" valid.
    if (listeGizle) {
        Query q(dbDeri().connection(), QStringLiteral("SELECT KODU AS FLD FROM KART\n where ")
                                           + (filtre.isEmpty() ? QStringLiteral("1=1") : filtre)
                                           + QStringLiteral("\nLIMIT 1"));
        q.bind(parametreler).exec();
        if (!q.next() || q.value(0).toString().isEmpty()) {
            u4Uyari(QStringLiteral("Kod bulunamadı"));
            return nullptr;
        }
    }
    return openForm<Tfcarikart2>({.yeni = options.yeni,
                                  .filtre = filtre,
                                  .parametreler = parametreler,
                                  .liste = listeGizle ? QStringLiteral("1") : QString()},
                                 [&](Tfcarikart2& f) {
                                     // MasterShow and dSetNewRecord read these members, so they
                                     // are set here, while the form is being opened. An empty kind
                                     // becomes "K", which keeps CKP filled on new cards.
                                     f.KartTipi = KartTipi.isEmpty() ? QStringLiteral("K") : KartTipi;
                                     f.Kod = options.kod;
                                     f.UstKod = options.ek.value(QStringLiteral("ustKod")).toString();
                                     f.SahipForm = options.owner;
                                     // The condition from the query screen is handed over apart
                                     // from `filtre`, so the fixed filter with the authority terms
                                     // stays as joined above.
                                     if (options.sorgu) {
                                         f.SorguModu = true;
                                         f.SorguFiltre = where;
                                         f.SorguTop = top;
                                     }
                                 });
}

void declareCarikart2()
{
    // The menu's cards of a kind ("kartTipi"), through the query-filter screen, listing that kind.
    FormDeclaration d = Tfcarikart2::declaration();
    // Every menu opening made here asks the query screen first and lists only its own kind.
    const auto kind = [](const char* code, const char* module, const char* kartTipi) {
        return MenuOpening{QLatin1String(code), QLatin1String(module),
                           {.sorgu = true,
                            .ek = {{QStringLiteral("kartTipi"), QLatin1String(kartTipi)},
                                   {QStringLiteral("ckpFiltre"), true}}}};
    };
    // Menu codes are not the screen codes of kKinds: menu 0301 opens "S" cards, while screen 0301
    // belongs to "B". Kind "Y" has two entries under different modules, yet on the form itself
    // MasterShow sets M_CARI_KISILER for both.
    d.menuOpenings = {kind("0301", "M_YSER_KART", "S"),  kind("1307", "M_PZR_KART", "P"),
                      kind("1308", "M_PZR_YETKILIKISI", "Y"), kind("1605", "M_CARI_KART", "K"),
                      kind("1606", "M_BAYI_KART", "B"), kind("1607", "M_CARI_KISILER", "Y")};
    declareForm(DeclaredForm{
        d,
        [](const FormOptions& o) -> QWidget* {
            // Tests for the key, not its value: options that name no kind go straight to openForm,
            // without the joined filters and the probe of carikart2Ac.
            if (!o.ek.contains(QStringLiteral("kartTipi"))) return openForm<Tfcarikart2>(o);
            return carikart2Ac(o);
        },
        // A typed account code: a prospect from the phone notes, meetings and quotations, else an account.
        [](const QString&, const QString& code, const QString&, QWidget* owner) -> QWidget* {
            // The kind is chosen by the owner's object name, compared exactly, so renaming one of
            // the three forms below would make its typed codes open as accounts. Without an owner
            // the card is an account.
            const QString name = owner ? owner->objectName() : QString();
            const bool prospect = name == QLatin1String("TfIstakipTel") || name == QLatin1String("Tfgorusmeler")
                                  || name == QLatin1String("Tfteklif");
            const QString kind = prospect ? QStringLiteral("P") : QStringLiteral("K");
            // Opens a new card with the typed code, which MasterShow writes into KODU; the owner
            // is kept so that FormClose can report the code and name back to it.
            return carikart2Ac({.yeni = true, .kod = code, .owner = owner, .ek = {{QStringLiteral("kartTipi"), kind}}});
        }});
}

} // namespace vx
