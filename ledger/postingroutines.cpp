/*
 * Finds the ledger account and cost centre for an account card, a bank, a stock item or a VAT
 * rate, composes the text of a ledger line and inserts the line. The card lookups read the card
 * first and fall back on the rules of MHENTEGRE. A rule or card comes either from a query or from
 * the PostingRunCache current on the thread, which reads a rule set or card once and keeps it.
 * Both ways have to choose the same rule, so a changed SQL condition needs the same change in the
 * cache indexes.
 */
#include "ledger/postingroutines.h"

#include "core/db/database.h"
#include "core/db/dberror.h"
#include "core/db/query.h"
#include "core/db/turkish.h"
#include "core/dict/dml.h"
#include "core/dict/tabledef.h"
#include "core/dmderi.h"
#include "core/u4numara.h"
#include "stock/stokfistip.h"

#include <QLocale>

#include <algorithm>
#include <functional>

namespace vx {

namespace {

// The innermost live cache of this thread, null outside a run. Being thread_local, a run on one
// thread is not seen by the lookups of another.
thread_local PostingRunCache* t_current = nullptr;

const QString kAktif = QStringLiteral("E");

// Callers address the columns of these statements by position, so a new column may be added only
// at the end.
const QString kCardSql = QStringLiteral("select MUHKODU,MASMERKOD,GRKOD from KART where KODU=:KODU");
const QString kBankSql = QStringLiteral(
    "select MUHKODU,MUHKODU52,MUHKODU53,MUHKODU55,MUHKODU56,MUHKODU41,MASMERKOD,MASMERKOD52,MASMERKOD53,"
    "MASMERKOD55,MASMERKOD56,MASMERKOD41,MUHKODU92,MUHKODU93,MASMERKOD92,MASMERKOD93 from BANKA where BKODU=:BKODU");
const QString kStockSql = QStringLiteral("select STOKKOD,SGRUP1,MUHKODUA,MUHKODUS,MUHKODUIA,MUHKODUIV,MASMERKODA,"
                                         "MASMERKODS,MASMERKODIA,MASMERKODIV from STOK where STOKKOD=:STOKKOD");
const QString kFirmaSql = QStringLiteral("select FIRMA from KART where KODU=:KODU");

Database& connection()
{
    if (PostingRunCache* c = PostingRunCache::current()) return c->db();
    return dbDeri().connection();
}

// The columns of the card `sql` reads for the code; empty when there is none.
QStringList cardValues(const QString& sql, const QString& param, const QString& code)
{
    if (PostingRunCache* c = PostingRunCache::current()) return c->card(sql, param, code).values;
    Query q(dbDeri().connection(), sql);
    q.bind(param, code);
    q.exec();
    QStringList out;
    if (q.next())
        for (int i = 0; i < q.columnCount(); ++i) out << q.value(i).toString();
    return out;
}

// Which rules of a set a step reads: the condition in SQL and the same question to the run's memory.
struct RuleTest {
    QString condition; // appended to the set's statement
    Params params;
    // Left empty for no test at all; the cached path then takes the set's last rule.
    std::function<const PostingRunCache::Rule*(PostingRunCache&, const QString& set)> cached;
};

RuleTest rangeTest(const QString& column, PostingRunCache::Range range, const QString& code)
{
    const QString column2 = column + u'2';
    // The code is bound twice, once per bound: a rule from 120.01 to 120.50 covers 120.30. A rule
    // with a NULL bound fails the comparison, and RangeIndex leaves such a rule out for the same
    // result.
    return {QStringLiteral(" and %1<=:%1 and %2>=:%2").arg(column, column2),
            {{column, code}, {column2, code}},
            [=](PostingRunCache& c, const QString& set) { return c.rangeRule(set, range, code); }};
}

RuleTest groupTest(const QString& column, PostingRunCache::Group group, const QString& code)
{
    return {QStringLiteral(" and %1=:%1").arg(column),
            {{column, code}},
            [=](PostingRunCache& c, const QString& set) { return c.groupRule(set, group, code); }};
}

// The account and cost centre of the set's active rule of the lowest REFNO that passes the
// test (the highest when `highest`); false when none does.
bool ruleAccount(const QString& set, const RuleTest& test, bool highest, QString& account, QString& centre)
{
    // Cleared first, so that a false return leaves both texts empty and nothing of an earlier step
    // remains.
    account.clear();
    centre.clear();
    if (PostingRunCache* c = PostingRunCache::current()) {
        // This path does not look at `highest`: the empty test alone stands for the highest REFNO.
        // The two must therefore be passed together, as mhBaglantiHesapBul does.
        const PostingRunCache::Rule* r = test.cached ? test.cached(*c, set) : c->lastRule(set);
        if (!r) return false;
        account = r->account;
        centre = r->centre;
        return true;
    }
    Query q(dbDeri().connection(),
            QStringLiteral("select HESAPKODU,MASMERKOD from MHENTEGRE where MODULKODU=:MODULKODU and AKTIF=:AKTIF")
                + test.condition + (highest ? QStringLiteral(" order by REFNO desc") : QStringLiteral(" order by REFNO"))
                + QStringLiteral(" limit 1"));
    q.bind(QStringLiteral("MODULKODU"), set);
    q.bind(QStringLiteral("AKTIF"), kAktif);
    q.bind(test.params);
    q.exec();
    if (!q.next()) return false;
    account = q.text(QStringLiteral("HESAPKODU"));
    centre = q.text(QStringLiteral("MASMERKOD"));
    return true;
}

// The card's pair at its columns `a` and `c`; both empty without a card.
void cardPair(const QStringList& card, int a, int c, QString& account, QString& centre)
{
    // A column of -1 means the card has no field for the case; that and a missing card both give
    // an empty text.
    account = a >= 0 && a < card.size() ? card[a] : QString();
    centre = c >= 0 && c < card.size() ? card[c] : QString();
}

QString plainText(const QString& s)
{
    // An empty text is stored as one, not as NULL.
    return s.isNull() ? QStringLiteral("") : s;
}

} // namespace

// --- the run's memory -------------------------------------------------------------------

PostingRunCache::PostingRunCache(Database& db) : m_db(db), m_previous(t_current)
{
    // Caches nest: the newest answers until it is destroyed, then the one it replaced returns.
    // They must end in reverse order of creation and on the thread that made them, as local
    // objects do.
    t_current = this;
}

PostingRunCache::~PostingRunCache()
{
    t_current = m_previous;
}

PostingRunCache* PostingRunCache::current()
{
    return t_current;
}

namespace {

using Rule = PostingRunCache::Rule;

// The sorting and searching of rule codes in both indexes goes through this order. Mixing in the
// plain QString comparison would make the binary searches miss codes.
bool before(const QString& a, const QString& b)
{
    return turkishCompare(a, b) < 0;
}

// The rules whose range covers a code, answered by a binary search: the distinct range ends
// in collation order cut the codes into slots (at an end, or between two), and each slot
// keeps its covering rule of the lowest REFNO.
class RangeIndex {
public:
    // Example: rule A covers 10 to 20 and rule B 15 to 30. The ends are 10, 15, 20, 30, which
    // gives nine slots. Code 17 falls between 15 and 20, slot 4, covered by both, and A wins if
    // its REFNO is lower. Code 25 is in slot 6, where only B is left. Codes above 30 land in slot
    // 8, which no rule covers.
    RangeIndex(const QVector<Rule>& rules, std::optional<QString> Rule::*first, std::optional<QString> Rule::*last)
    {
        for (const Rule& r : rules)
            if (r.*first && r.*last) m_ends << *(r.*first) << *(r.*last);
        std::sort(m_ends.begin(), m_ends.end(), before);
        m_ends.erase(std::unique(m_ends.begin(), m_ends.end(),
                                 [](const QString& a, const QString& b) { return turkishCompare(a, b) == 0; }),
                     m_ends.end());
        const auto position = [this](const QString& v) { return int(find(v) / 2); };
        struct Span {
            int first, last, rule;
        };
        QVector<Span> spans;
        for (int i = 0; i < rules.size(); ++i)
            if (rules[i].*first && rules[i].*last) spans.append({position(*(rules[i].*first)), position(*(rules[i].*last)), i});
        // m ends leave m+1 gaps around them, hence 2m+1 slots; without any range there is one slot
        // and it stays -1.
        const int m = int(m_ends.size());
        m_best.fill(-1, 2 * m + 1);
        // The cover is worked out once per slot here, so a lookup costs only the search. A range
        // with its ends reversed covers no slot, just as the SQL condition matches no code for it.
        for (int slot = 0; slot <= 2 * m; ++slot) {
            const int i = slot / 2;
            // At end i: first <= i <= last; between ends i-1 and i: first < i <= last.
            for (const Span& s : spans)
                if ((slot % 2 ? s.first <= i : s.first < i) && s.last >= i) {
                    m_best[slot] = s.rule; // the rules come lowest REFNO first
                    break;
                }
        }
    }
    int ruleOf(const QString& code) const { return m_best.value(find(code), -1); }

private:
    // The slot of a code: 2i+1 at end i, 2i below end i (2m above the last).
    int find(const QString& code) const
    {
        const auto it = std::lower_bound(m_ends.begin(), m_ends.end(), code, before);
        const int i = int(it - m_ends.begin());
        return it != m_ends.end() && turkishCompare(*it, code) == 0 ? 2 * i + 1 : 2 * i;
    }
    QStringList m_ends;
    QVector<int> m_best;
};

// The first rule (lowest REFNO) of each group, the groups in collation order.
class GroupIndex {
public:
    GroupIndex(const QVector<Rule>& rules, std::optional<QString> Rule::*group)
    {
        for (int i = 0; i < rules.size(); ++i) {
            // A NULL group matches no code, as in the SQL equality; a blank one is kept as a
            // value.
            if (!(rules[i].*group)) continue;
            const QString& g = *(rules[i].*group);
            const auto it = std::lower_bound(m_groups.begin(), m_groups.end(), g,
                                             [](const auto& e, const QString& v) { return before(e.first, v); });
            // The rules come lowest REFNO first, so the group already there wins.
            if (it != m_groups.end() && turkishCompare(it->first, g) == 0) continue;
            m_groups.insert(it, {g, i});
        }
    }
    int ruleOf(const QString& code) const
    {
        const auto it = std::lower_bound(m_groups.begin(), m_groups.end(), code,
                                         [](const auto& e, const QString& v) { return before(e.first, v); });
        return it != m_groups.end() && turkishCompare(it->first, code) == 0 ? it->second : -1;
    }

private:
    QVector<std::pair<QString, int>> m_groups;
};

} // namespace

// What the cache keeps of one rule set. The indexes and vat hold positions in rules, so its order
// is fixed once it is loaded.
struct PostingRunCache::SetRules {
    QVector<Rule> rules; // lowest REFNO first
    std::optional<RangeIndex> ranges[3];
    std::optional<GroupIndex> groups[2];
    QHash<int, int> vat; // rate: its first rule

    const Rule* at(int i) const { return i >= 0 && i < rules.size() ? &rules[i] : nullptr; }
};

// Loads the active rules of a set at the first question and keeps them, an empty set too, so
// changes to MHENTEGRE during the run are not seen. The set lives behind a shared pointer, so the
// references and Rule pointers given out stay valid while m_rules grows.
PostingRunCache::SetRules& PostingRunCache::rules(const QString& set)
{
    auto found = m_rules.constFind(set);
    if (found != m_rules.constEnd()) return **found;
    Query q(m_db, QStringLiteral("select REFNO,HESAPKODU,MASMERKOD,KODU,KODU2,GRKOD,BKODU,BKODU2,STOKKOD,STOKKOD2,"
                                 "SGRUP1,KDVORAN from MHENTEGRE where MODULKODU=:MODULKODU and AKTIF=:AKTIF "
                                 "order by REFNO"));
    q.bind(QStringLiteral("MODULKODU"), set);
    q.bind(QStringLiteral("AKTIF"), kAktif);
    q.exec();
    auto out = std::make_shared<SetRules>();
    // NULL and blank stay apart: a NULL bound or group takes the rule out of that index, while a
    // blank one is compared like any other value.
    const auto text = [&q](int i) -> std::optional<QString> {
        const QVariant v = q.value(i);
        if (v.isNull()) return std::nullopt;
        return v.toString();
    };
    while (q.next()) {
        Rule r;
        r.refno = q.value(0).toDouble();
        r.account = q.value(1).toString();
        r.centre = q.value(2).toString();
        r.kodu = text(3);
        r.kodu2 = text(4);
        r.grkod = text(5);
        r.bkodu = text(6);
        r.bkodu2 = text(7);
        r.stokkod = text(8);
        r.stokkod2 = text(9);
        r.sgrup1 = text(10);
        if (!q.value(11).isNull()) {
            r.kdvOran = q.value(11).toInt();
            // The size before the append is the position this rule will get. With four rules
            // loaded it is 4, and a later rule of the same rate does not replace it.
            if (!out->vat.contains(*r.kdvOran)) out->vat.insert(*r.kdvOran, int(out->rules.size()));
        }
        out->rules.append(std::move(r));
    }
    return **m_rules.insert(set, std::move(out));
}

const PostingRunCache::Rule* PostingRunCache::rangeRule(const QString& set, Range range, const QString& code)
{
    SetRules& s = rules(set);
    std::optional<RangeIndex>& index = s.ranges[int(range)];
    if (!index) {
        switch (range) {
        case Range::Kodu: index.emplace(s.rules, &Rule::kodu, &Rule::kodu2); break;
        case Range::Bkodu: index.emplace(s.rules, &Rule::bkodu, &Rule::bkodu2); break;
        case Range::Stokkod: index.emplace(s.rules, &Rule::stokkod, &Rule::stokkod2); break;
        }
    }
    return s.at(index->ruleOf(code));
}

const PostingRunCache::Rule* PostingRunCache::groupRule(const QString& set, Group group, const QString& code)
{
    SetRules& s = rules(set);
    std::optional<GroupIndex>& index = s.groups[int(group)];
    if (!index) index.emplace(s.rules, group == Group::Grkod ? &Rule::grkod : &Rule::sgrup1);
    return s.at(index->ruleOf(code));
}

const PostingRunCache::Rule* PostingRunCache::vatRule(const QString& set, int rate)
{
    SetRules& s = rules(set);
    return s.at(s.vat.value(rate, -1));
}

// The highest REFNO, as the set is loaded in ascending order.
const PostingRunCache::Rule* PostingRunCache::lastRule(const QString& set)
{
    SetRules& s = rules(set);
    return s.rules.isEmpty() ? nullptr : &s.rules.last();
}

// Keyed by statement and code, not by param, so a statement must always come with the same
// parameter name. The reference points into the hash and a later insert may move the entry;
// cardValues copies the values at once.
const PostingRunCache::Card& PostingRunCache::card(const QString& sql, const QString& param, const QString& code)
{
    QHash<QString, Card>& cards = m_cards[sql];
    auto found = cards.constFind(code);
    if (found != cards.constEnd()) return *found;
    Query q(m_db, sql);
    q.bind(param, code);
    q.exec();
    Card c;
    if (q.next())
        for (int i = 0; i < q.columnCount(); ++i) c.values << q.value(i).toString();
    return *cards.insert(code, std::move(c));
}

const TableDef& PostingRunCache::lineTable()
{
    if (!m_lineTable) m_lineTable = std::make_unique<TableDef>(readTableDef(m_db, QStringLiteral("MHFISH")));
    return *m_lineTable;
}

// --- lookups ----------------------------------------------------------------------------

namespace {

// A card's account, else the rules whose range covers its code, else the rules of its group;
// account and cost centre from the same place.
struct CardLookup {
    const QString& sql;
    const char* param;
    int account, centre, group; // the card's columns
    const char* rangeColumn;
    PostingRunCache::Range range;
    const char* groupColumn;
    PostingRunCache::Group groupKind;
};

// The account alone decides where the pair comes from. A card with an account and a blank cost
// centre gives that blank centre; a card with only a cost centre loses it to the rules.
void cardThenRules(const CardLookup& l, const QString& set, const QString& code, QString& account, QString& centre)
{
    const QStringList card = cardValues(l.sql, QLatin1String(l.param), code);
    cardPair(card, l.account, l.centre, account, centre);
    if (!account.trimmed().isEmpty()) return;
    const QString group = card.value(l.group);
    // A blank code or group selects nothing: a rule left blank there is not a catch-all.
    if (!code.trimmed().isEmpty()
        && ruleAccount(set, rangeTest(QLatin1String(l.rangeColumn), l.range, code), false, account, centre))
        return;
    // When the code is blank the range step has not run, so the card's cost centre is still in
    // place and has to go.
    account.clear();
    centre.clear();
    if (!group.trimmed().isEmpty())
        ruleAccount(set, groupTest(QLatin1String(l.groupColumn), l.groupKind, group), false, account, centre);
}

} // namespace

void mhCariHesapBul(const QString& ModulKodu, const QString& Kodu, QString& HesapKodu, QString& MasMerKod)
{
    cardThenRules({kCardSql, "KODU", 0, 1, 2, "KODU", PostingRunCache::Range::Kodu, "GRKOD",
                   PostingRunCache::Group::Grkod},
                  ModulKodu, Kodu, HesapKodu, MasMerKod);
}

void mhBankaHesapBul(const QString& Slot, const QString& BKodu, QString& HesapKodu, QString& MasMerKod)
{
    // The account and cost-centre columns of each slot in the bank statement.
    static const QHash<QString, std::pair<int, int>> slotColumns{
        {QStringLiteral("50"), {0, 6}},  {QStringLiteral("52"), {1, 7}},   {QStringLiteral("53"), {2, 8}},
        {QStringLiteral("55"), {3, 9}},  {QStringLiteral("56"), {4, 10}},  {QStringLiteral("41"), {5, 11}},
        {QStringLiteral("92"), {12, 14}}, {QStringLiteral("93"), {13, 15}},
    };
    const QStringList card = cardValues(kBankSql, QStringLiteral("BKODU"), BKodu);
    // A slot that is not listed gives -1 for both, so the card yields nothing and the rules of the
    // set named by Slot are tried. Slot 52 reads columns 1 and 7, MUHKODU52 and MASMERKOD52.
    const auto pair = slotColumns.value(Slot, {-1, -1});
    cardPair(card, pair.first, pair.second, HesapKodu, MasMerKod);
    if (!HesapKodu.trimmed().isEmpty()) return;
    HesapKodu.clear();
    MasMerKod.clear();
    if (!BKodu.trimmed().isEmpty())
        ruleAccount(Slot, rangeTest(QStringLiteral("BKODU"), PostingRunCache::Range::Bkodu, BKodu), false, HesapKodu,
                    MasMerKod);
}

void mhBaglantiHesapBul(const QString& ModulKodu, QString& HesapKodu, QString& MasMerKod)
{
    ruleAccount(ModulKodu, RuleTest{}, true, HesapKodu, MasMerKod);
}

// The cost centre comes before the account here, unlike in the other lookups; both are QString
// references, so a swapped call still compiles.
void mhStokHesapBul(const QString& ModulKodu, const QString& StokKod, const QString& FisTuru, QString& MasMerKod,
                    QString& HesapKodu)
{
    // By the kind's code: "Alış", "Satış", "İade alınan", "İade verilen" in any case.
    static const QHash<QString, std::pair<int, int>> kinds{
        {QStringLiteral("03"), {2, 6}},
        {QStringLiteral("04"), {3, 7}},
        {QStringLiteral("07"), {4, 8}},
        {QStringLiteral("08"), {5, 9}},
    };
    // A kind that is unknown or not among the four leaves the card's account unused, but its group
    // still counts for the rules. Kind 03 reads columns 2 and 6, MUHKODUA and MASMERKODA.
    const StokFisTipi* tip = stokFisTipiHarfsiz(FisTuru);
    const auto pair = tip ? kinds.value(tip->kod, {-1, -1}) : std::pair<int, int>{-1, -1};
    cardThenRules({kStockSql, "STOKKOD", pair.first, pair.second, 1, "STOKKOD", PostingRunCache::Range::Stokkod,
                   "SGRUP1", PostingRunCache::Group::Sgrup1},
                  ModulKodu, StokKod, HesapKodu, MasMerKod);
}

void mhKdvHesapBul(const QString& ModulKodu, int KdvOran, QString& HesapKodu, QString& MasMerKod)
{
    // The rate has to match exactly, and a rule with a NULL rate matches none.
    const RuleTest test{QStringLiteral(" and KDVORAN=:KDVORAN"),
                        {{QStringLiteral("KDVORAN"), KdvOran}},
                        [KdvOran](PostingRunCache& c, const QString& set) { return c.vatRule(set, KdvOran); }};
    ruleAccount(ModulKodu, test, false, HesapKodu, MasMerKod);
}

// --- description and line ---------------------------------------------------------------

void mhSatirAciklamasi(const QString& On, const QString& Acik1, const QString& Acik2, const QString& Acik3,
                       const QString& Acik4, const QString& Acik5, const QString& Acik6, double RefNo,
                       const QDateTime& Tarih, const QString& Aciklama, const QString& EvrakNo, const QString& Kodu,
                       QString& Sonuc)
{
    const QString words[] = {Acik1.trimmed(), Acik2.trimmed(), Acik3.trimmed(),
                             Acik4.trimmed(), Acik5.trimmed(), Acik6.trimmed()};
    const QString firmaWord = QStringLiteral("FIRMA");
    QString firma;
    if (!Kodu.trimmed().isEmpty() && std::find(std::begin(words), std::end(words), firmaWord) != std::end(words))
        firma = cardValues(kFirmaSql, QStringLiteral("KODU"), Kodu).value(0);
    // Sonuc is emptied before Aciklama, EvrakNo and Kodu are used, so it must not be the same
    // string as one of them.
    Sonuc.clear();
    bool first = true;
    for (const QString& w : words) {
        QString item;
        // Fixed notation with the fewest digits needed: 1234567 stays 1234567 without an exponent,
        // with On in front.
        if (w == QLatin1String("REFNO")) item = On + QString::number(RefNo, 'f', QLocale::FloatingPointShortest);
        else if (w == QLatin1String("TARIH")) item = Tarih.date().toString(QStringLiteral("dd.MM.yyyy"));
        else if (w == QLatin1String("ACIKLAMA")) item = Aciklama;
        else if (w == QLatin1String("EVRAKNO")) item = EvrakNo;
        else if (w == QLatin1String("KODU")) item = Kodu;
        else if (w == firmaWord) item = firma;
        else continue;
        // A known word with an empty value still takes its place: EVRAKNO and KODU with no
        // document number and code 120 give ",120". Blank and unknown words add no comma.
        if (!first) Sonuc += u',';
        Sonuc += item;
        first = false;
    }
}

void mhFisSatirEkle(const QString& FisTuru, const QString& HesapKodu, const QString& MasMerKod, double FisNo,
                    const QDateTime& Tarih, const QString& Aciklama, const QString& DovKod, double DovKur, double Borc,
                    double Alacak, double BorcTL, double AlacakTL, int BA, int SatirNo, double Miktar)
{
    // Without a voucher number nothing is written and no error is raised; this comes before the
    // transaction test.
    if (FisNo <= 0) return;
    Database& db = connection();
    // A line written on its own would outlive a failed voucher.
    if (!db.inTransaction()) throw DbError(QStringLiteral("Muhasebe fiş satırı açık bir işlem dışında yazılamaz"));
    PostingRunCache* cache = PostingRunCache::current();
    std::optional<TableDef> own;
    if (!cache) own = readTableDef(db, QStringLiteral("MHFISH"));
    const TableDef& def = cache ? cache->lineTable() : *own;

    QString aciklama = Aciklama.left(255);
    // Never half a character at the cut.
    if (aciklama.size() == 255 && aciklama.back().isHighSurrogate()) aciklama.chop(1);
    // One value per field of the definition, placed by name through set; a name that the
    // definition lacks throws before the insert rather than losing the value.
    dml::RowValues values(def.fields.size());
    const auto set = [&](const char* field, const QVariant& v) {
        const int i = def.indexOf(QLatin1String(field));
        if (i < 0) throw DbError(QStringLiteral("MHFISH.%1 alanı tanımlı değil").arg(QLatin1String(field)));
        values[i] = v;
    };
    set("REFNO", u4NumaraAlBag(QStringLiteral("MHFISHREFNO"), QStringLiteral("MHFISH"), QStringLiteral("REFNO"), db));
    set("FISNO", FisNo);
    set("FISTURU", plainText(FisTuru));
    set("TARIH", Tarih);
    set("HESAPKODU", plainText(HesapKodu));
    set("MASMERKOD", plainText(MasMerKod));
    set("ACIKLAMA", plainText(aciklama));
    set("DOVKOD", plainText(DovKod));
    set("DOVKUR", DovKur);
    set("BORC", Borc);
    set("ALACAK", Alacak);
    set("BORCTL", BorcTL);
    set("ALACAKTL", AlacakTL);
    set("BA", BA);
    set("SATIRNO", SatirNo);
    set("MIKTAR", Miktar);
    dml::run(db, dml::insertRow(db.dialect(), def, values));
}

} // namespace vx
