/*
 * Edits the rules that link cards, banks, stock and VAT to ledger accounts, one set of MHENTEGRE
 * at a time. A fixed table describes the sets, and a set's code picks the editor's screen,
 * caption, visible list columns and save checks. The editor filters its list to its own set,
 * stamps new records with that code, and runs checkLinkRule() before each post. A refusal travels
 * as an exception, while m_clearField carries the field to empty back to btnpostClick().
 */
#include "ledger/mhbaglantikodlari.h"

#include "core/dataset/dbdataset.h"
#include "core/db/database.h"
#include "core/recordcycle.h"
#include "core/u4numara.h"
#include "framework/datagrid.h"
#include "framework/dbcontrols.h"
#include "framework/menu.h"
#include "framework/u4ekranyap.h"

#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>

namespace vx {

const QList<LinkCodeSet>& linkCodeSets()
{
    // Built once and kept until the program ends, which is why linkCodeSet() can return pointers
    // into it.
    static const QList<LinkCodeSet> sets = [] {
        using K = LinkSetKind;
        // A row with a null code becomes a separator. The bank flag is separate from the kind,
        // since sets 60 and 80 stand alone but still use bank codes.
        const struct {
            const char* code;
            const char* caption;
            const char* screen;
            K kind;
            bool bank;
        } rows[] = {
            {"30", "Cari Bağlantı Kodları", "1256", K::CurrentAccount, false},
            {nullptr, nullptr, nullptr, K::Alone, false},
            {"50", "Banka Bağlantı Kodları", "1257", K::Bank, true},
            {"52", "Banka Takas Çek Kodları", "1257", K::Bank, true},
            {"86", "Banka Takas Senet Kodları", "1257", K::Bank, true},
            {"55", "Banka Gider Bağlantı Kodları", "1257", K::Bank, true},
            {"56", "Banka Gelir Bağlantı Kodları", "1257", K::Bank, true},
            // The other bank slots the bank lookup falls back on.
            {"41", "Banka Talimat Bağlantı Kodları", "1257", K::Bank, true},
            {"53", "Banka Firma Çek Bağlantı Kodları", "1257", K::Bank, true},
            {"92", "Banka Tahsil Senet Bağlantı Kodları", "1257", K::Bank, true},
            {"93", "Banka Firma Senet Bağlantı Kodları", "1257", K::Bank, true},
            {nullptr, nullptr, nullptr, K::Alone, false},
            {"01", "Stok Alım Bağlantı Kodları", "1258", K::Stock, false},
            {"02", "Stok Satış Bağlantı Kodları", "1258", K::Stock, false},
            {"03", "Stok Alım İade Bağlantı Kodları", "1258", K::Stock, false},
            {"04", "Stok Satış İade Bağlantı Kodları", "1258", K::Stock, false},
            {nullptr, nullptr, nullptr, K::Alone, false},
            {"70", "Kdv Alım Bağlantı Kodları", "1259", K::Vat, false},
            {"71", "Kdv Satış Bağlantı Kodları", "1259", K::Vat, false},
            {"72", "Kdv Alım İade Bağlantı Kodları", "1259", K::Vat, false},
            {"73", "Kdv Satış İade Bağlantı Kodları", "1259", K::Vat, false},
            {nullptr, nullptr, nullptr, K::Alone, false},
            {"60", "Firma Çek Bağlantı Kodları", "1257", K::Alone, true},
            {"61", "Müşteri Çek Bağlantı Kodları", "1260", K::Alone, false},
            {"64", "Karşılıksız Çek Bağlantı Kodları", "1260", K::Alone, false},
            {nullptr, nullptr, nullptr, K::Alone, false},
            {"80", "Firma Senet Bağlantı Kodları", "1257", K::Alone, true},
            {"81", "Müşteri Senet Bağlantı Kodları", "1260", K::Alone, false},
            {"84", "Karşılıksız Senet Bağlantı Kodları", "1260", K::Alone, false},
        };
        QList<LinkCodeSet> out;
        for (const auto& r : rows) {
            if (!r.code) {
                // The empty code is what separator() tests; the caption is 36 blanks.
                out.append({QString(), QString(36, u' '), QString()});
                continue;
            }
            out.append({QString::fromLatin1(r.code), QString::fromUtf8(r.caption), QString::fromLatin1(r.screen), r.kind,
                        r.bank});
        }
        return out;
    }();
    return sets;
}

const LinkCodeSet* linkCodeSet(const QString& code)
{
    // Separators have an empty code too, so without this test an empty argument would match the
    // first of them.
    if (code.isEmpty()) return nullptr;
    for (const LinkCodeSet& s : linkCodeSets())
        if (s.code == code) return &s;
    return nullptr;
}

namespace {

// True when the view marks the code with "X" in ALT. An unknown or empty code finds no row, and
// the null result reads as an empty string, so it counts as not being at this level.
bool postingLevel(Database& db, const QString& view, const QString& column, const QString& code)
{
    // View and column names cannot be bound and come from constants in checkLinkRule(); the code
    // typed by the user is bound.
    return db.scalar(QStringLiteral("select ALT from %1 where %2=:KOD").arg(view, column), {{QStringLiteral("KOD"), code}})
               .toString()
           == QLatin1String("X");
}

bool exists(Database& db, const QString& table, const QString& column, const QString& code,
            const QString& family = QString())
{
    QString sql = QStringLiteral("select count(*) from %1 where %2=:KOD").arg(table, column);
    Params p{{QStringLiteral("KOD"), code}};
    // OKOD is searched for more than one kind of group, so FALAN narrows the match to the right
    // family; the card tables pass none.
    if (!family.isEmpty()) {
        sql += QStringLiteral(" and FALAN=:FALAN");
        p.push_back({QStringLiteral("FALAN"), family});
    }
    return db.scalar(sql, p).toInt() > 0;
}

} // namespace

// Checks in a fixed order and stops at the first failure: the account, then the cost centre, then
// the codes that belong to the kind of set. Only the first two refusals name a field to empty.
std::optional<LinkRuleRefusal> checkLinkRule(Database& db, const QString& set, const DataSet& rule)
{
    const auto value = [&rule](const char* f) { return rule.FieldByName(QLatin1String(f)).asString(); };
    // An empty account fails too: a rule without one posts nothing.
    if (!postingLevel(db, QStringLiteral("MHHESAPPLANVIEW"), QStringLiteral("HESAPKODU"), value("HESAPKODU")))
        return LinkRuleRefusal{QStringLiteral("Alt seviye hesap kodu giriniz"), QStringLiteral("HESAPKODU")};
    const QString centre = value("MASMERKOD");
    // Unlike the account, the cost centre may be left empty; one that is given must be at the
    // lowest level.
    if (!centre.isEmpty() && !postingLevel(db, QStringLiteral("MHMASRAFVIEW"), QStringLiteral("MASMERKOD"), centre))
        return LinkRuleRefusal{QStringLiteral("Alt seviye masraf kodu giriniz"), QStringLiteral("MASMERKOD")};

    // Each entry names the rule's field, the table and column that must contain its value, an
    // optional family and the message on failure. The entries run in order, so the start code is
    // reported before the end code.
    const struct {
        const char* field;
        const char* table;
        const char* column;
        const char* family;
        const char* message;
    } bankChecks[] = {{"BKODU", "BANKA", "BKODU", nullptr, "Banka Kodu Bulunamadı"},
                      {"BKODU2", "BANKA", "BKODU", nullptr, "Banka Kodu Bulunamadı"}},
      cardChecks[] = {{"KODU", "KART", "KODU", nullptr, "Başlangıç Kodu Bulunamadı"},
                      {"KODU2", "KART", "KODU", nullptr, "Bitiş Kodu Bulunamadı"},
                      {"GRKOD", "OKOD", "OKOD", "CKARTGRUP", "Grup Kodu Bulunamadı"}},
      stockChecks[] = {{"STOKKOD", "STOK", "STOKKOD", nullptr, "Başlangıç Kodu Bulunamadı"},
                       {"STOKKOD2", "STOK", "STOKKOD", nullptr, "Bitiş Kodu Bulunamadı"},
                       {"SGRUP1", "OKOD", "OKOD", "SGRUP", "Grup Kodu Bulunamadı"}};
    const LinkCodeSet* s = linkCodeSet(set);
    const auto run = [&](const auto& checks) -> std::optional<LinkRuleRefusal> {
        for (const auto& c : checks) {
            const QString v = value(c.field);
            // Empty codes pass, so a rule may leave out either end of a range or the group.
            if (v.isEmpty()) continue;
            if (!exists(db, QLatin1String(c.table), QLatin1String(c.column), v,
                        c.family ? QString::fromLatin1(c.family) : QString()))
                return LinkRuleRefusal{QString::fromUtf8(c.message), QString()};
        }
        return std::nullopt;
    };
    // A set code not in the table gets no checks beyond the account and cost centre.
    if (!s) return std::nullopt;
    // Tested before the kind: set 60 has kind Alone and would otherwise skip its bank checks. VAT
    // sets such as 70 match none of these tests and end at the last return.
    if (s->bankCodes) return run(bankChecks);
    if (s->kind == LinkSetKind::CurrentAccount) return run(cardChecks);
    if (s->kind == LinkSetKind::Stock) return run(stockChecks);
    return std::nullopt;
}

void showKeptOnTop(QWidget* form)
{
    form->setAttribute(Qt::WA_DeleteOnClose);
    // With a main window the form becomes an MDI child, and position and stay-on-top flag belong
    // to its subwindow rather than to the form.
    if (fmenu) {
        QMdiSubWindow* sub = fmenu->addMdiChild(form);
        sub->setWindowFlag(Qt::WindowStaysOnTopHint);
        const QRect area = fmenu->mdiArea->viewport()->rect();
        // Never placed at a negative position: a window 1200 wide in an area of 1000 would start
        // at -100, and is put at 0 so that its left edge stays reachable.
        sub->move(std::max(0, (area.width() - sub->width()) / 2), std::max(0, (area.height() - sub->height()) / 2));
        sub->show();
        return;
    }
    // Set before show(), because changing window flags hides a widget that is already visible.
    form->setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect r = screen->availableGeometry();
        form->move(r.center() - QPoint(form->width() / 2, form->height() / 2));
    }
    form->show();
}

// --- the set editor ---------------------------------------------------------------------

Tfmhbaglantikodlari::Tfmhbaglantikodlari(const QString& BaglantiKodu, QWidget* parent)
    : TfBaseFormDBM(parent), m_set(BaglantiKodu)
{
    setObjectName(QStringLiteral("fmhbaglantikodlari"));
    // A starting caption; MasterShow() replaces it when the set is known.
    setWindowTitle(QStringLiteral("Cari Bağlantı Kodları"));
    resize(720, 460);
}

void Tfmhbaglantikodlari::MasterShow()
{
    // Table, module and screen are set before the base MasterShow() runs; the list is restricted
    // after it, when the query and grid are used.
    DosyaAdi = QStringLiteral("MHENTEGRE");
    ModulKodu.clear();
    const LinkCodeSet* s = linkCodeSet(m_set);
    EkranKodu = s ? s->screen : QString();
    TfBaseFormDBM::MasterShow();
    // Rule numbers are whole numbers; the screen gives every number edit the amount decimals.
    if (auto* e = qobject_cast<DBNumberEdit*>(u4EkranKontrolBul(GirisPaneli, QStringLiteral("REFNO")))) e->setDecimals(0);
    restrictList();
    if (s) setWindowTitle(s->caption);
}

void Tfmhbaglantikodlari::qryAfterOpen()
{
    TfBaseFormDBM::qryAfterOpen();
    // Done on each opening, because restrictList() closes and reopens the query.
    if (Field* f = qry->FindField(QStringLiteral("REFNO"))) f->DisplayFormat = QStringLiteral("0");
}

void Tfmhbaglantikodlari::restrictList()
{
    auto* t = dynamic_cast<TableDataSet*>(qry);
    if (!t) return;
    const QString own = QStringLiteral("MODULKODU=:VX_MODULKODU");
    // The parentheses keep an "or" in the existing filter from escaping the set condition: "A=1 or
    // B=2" becomes "(A=1 or B=2) and MODULKODU=...", where without them rows of other sets with
    // A=1 would appear.
    t->Filter = t->Filter.trimmed().isEmpty() ? own : u'(' + t->Filter + QStringLiteral(") and ") + own;
    t->FilterParams.push_back({QStringLiteral("VX_MODULKODU"), m_set});
    // An open query is closed first so that it runs again with the new filter and parameter.
    if (t->Active()) t->Close();
    t->Open();
    // The list shows the columns that select a rule of this kind of set, no others.
    const LinkCodeSet* s = linkCodeSet(m_set);
    QStringList shown;
    // Separate tests rather than a choice by kind, so that sets 60 and 80 show the bank columns
    // although their kind is Alone.
    if (s && s->bankCodes) shown << QStringLiteral("BKODU") << QStringLiteral("BKODU2");
    if (s && s->kind == LinkSetKind::CurrentAccount) shown << QStringLiteral("KODU") << QStringLiteral("KODU2") << QStringLiteral("GRKOD");
    if (s && s->kind == LinkSetKind::Stock)
        shown << QStringLiteral("STOKKOD") << QStringLiteral("STOKKOD2") << QStringLiteral("SGRUP1");
    if (s && s->kind == LinkSetKind::Vat) shown << QStringLiteral("KDVORAN");
    // Goes through every selecting column, hiding as well as showing: set 30 keeps KODU, KODU2 and
    // GRKOD and hides the other six. Columns the grid does not have are skipped.
    for (const char* f : {"KODU", "KODU2", "GRKOD", "BKODU", "BKODU2", "STOKKOD", "STOKKOD2", "SGRUP1", "KDVORAN"}) {
        const int c = DBGrid1->columnOf(QLatin1String(f));
        if (c >= 0) DBGrid1->view()->setColumnHidden(c, !shown.contains(QLatin1String(f)));
    }
}

void Tfmhbaglantikodlari::sbSorguClick()
{
    TfBaseFormDBM::sbSorguClick();
    // Applied after the base handling, so the set condition is added to the filter that the search
    // leaves behind.
    restrictList();
}

// The base save reaches dSetBeforePost(), which may refuse and leave a field name in m_clearField.
// The field is emptied only after the base call has returned: a refused account, for example,
// leaves "HESAPKODU" there, and the user continues with that field blank.
void Tfmhbaglantikodlari::btnpostClick()
{
    m_clearField.clear();
    TfBaseFormDBM::btnpostClick();
    // A value can only be set while the record is still being edited or inserted.
    const DataSetState st = dSet.State();
    if (!m_clearField.isEmpty() && (st == DataSetState::Edit || st == DataSetState::Insert))
        dSet.FieldByName(m_clearField).setValue(QString());
    m_clearField.clear();
}

void Tfmhbaglantikodlari::dSetNewRecord()
{
    TfBaseFormDBM::dSetNewRecord();
    // Number and set code are written after the base defaults, so those cannot replace them.
    dSet.FieldByName(QStringLiteral("REFNO"))
        .setValue(u4NumaraAl(QStringLiteral("MHENTEGREREFNO"), QStringLiteral("MHENTEGRE"), QStringLiteral("REFNO")));
    dSet.FieldByName(QStringLiteral("MODULKODU")).setValue(m_set);
}

void Tfmhbaglantikodlari::dSetBeforePost()
{
    TfBaseFormDBM::dSetBeforePost();
    if (const auto refusal = checkLinkRule(*Baglanti, m_set, dSet)) {
        m_clearField = refusal->clearField;
        // Throwing stops the post; the field name must be stored first, since nothing after this
        // line runs.
        throw SaveRefused(refusal->message);
    }
}

// Opens the editor for one set and returns it. The form deletes itself on closing, so the pointer
// must not be used after that.
Tfmhbaglantikodlari* mhBaglantiKodlariAc(bool YeniKayitModu, const QString& SabitFiltre, const QString& ListeGizle,
                                         const QString& BaglantiKodu)
{
    auto* f = new Tfmhbaglantikodlari(BaglantiKodu);
    showKeptOnTop(f);
    f->YeniKayitModu = YeniKayitModu;
    f->SabitFiltre = SabitFiltre;
    f->ListeGizle = ListeGizle;
    f->MasterShow();
    return f;
}

} // namespace vx
