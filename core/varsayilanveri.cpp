/*
 * Seeds a firm database with the rows it starts from and repairs older data around an upgrade.
 * u4SurumOncesiDuzelt works on the old menu and saves each shortcut's module in MENUBTN;
 * loadDefaultData then runs the seeding routines and ends with u4SurumSonrasiDuzelt, which uses
 * those saved modules to find the shortcuts' new places. The seeding routines defined here look
 * for existing rows first and leave them alone, except u4DovizleriYap, which rebuilds its table
 * from the parameters. Version fixes run only when the earlier version is not later than the one
 * named beside them.
 */
#include "core/varsayilanveri.h"

#include "core/hesapplani.h"
#include "core/password.h"
#include "core/varsayilanpanolar.h"
#include "core/db/dberror.h"
#include "core/db/transaction.h"
#include "core/dmderi.h"
#include "core/installsettings.h"
#include "core/params.h"
#include "core/session.h"
#include "core/u4genel.h"
#include "core/u4yetki.h"

#include <QList>
#include <QPair>

#include <optional>

namespace vx {

namespace {


// A result that is missing or not a number converts to 0, which callers read as "no such row" and
// answer with an insert.
int countOf(const QString& sql, const Params& params)
{
    return dbDeri().connection().scalar(sql, params).toInt();
}

using CodeList = QList<QPair<QString, QString>>; // code, text

// Code equals text.
CodeList sameCodes(const QStringList& kodlar)
{
    // "Gün" becomes the pair ("Gün", "Gün"). As the text is also the key, changing a spelling in
    // such a list adds a second code beside the old one and does not rename it.
    CodeList out;
    for (const QString& k : kodlar) out << qMakePair(k, k);
    return out;
}

// Looks up each code on its own, by family and code but not by text. A text the firm has reworded
// therefore stays, an entry newly added to a list reaches existing databases, and a default code
// the firm deleted comes back at the next run.
void addMissingCodes(const QString& falan, const CodeList& kodlar)
{
    for (const auto& [kod, aciklama] : kodlar) {
        if (countOf(QStringLiteral("SELECT count(*) cnt FROM OKOD WHERE FALAN = :FALAN AND OKOD = :OKOD"),
                 {{QStringLiteral("FALAN"), falan}, {QStringLiteral("OKOD"), kod}})
            == 0)
            u4OkodEkle(falan, kod, aciklama, QStringLiteral(""));
    }
}

// The stored version; none when it cannot be read (a database without SERVIS). The read
// runs under its own savepoint so that its failure cannot spoil an open transaction.
std::optional<QString> storedVersion()
{
    try {
        Transaction tr(dbDeri().connection());
        const QString v = u4ServisAlanOku(QStringLiteral("VERSNO"));
        tr.commit();
        // A blank version is returned as a value and not as nullopt. The difference matters to the
        // callers: an unreadable version skips their fixes, while a blank one counts as older than
        // everything and gets them.
        return v.trimmed();
    } catch (const DbError&) {
        return std::nullopt;
    }
}

// "Not later than": versions compare as plain strings, so a blank one is the oldest.
bool olderThan(const QString& surum, const char* sabit)
{
    // Equal versions count too: "5.1117.02" against itself gives 0, so the fix of that version
    // still applies. The comparison goes character by character, so the parts must keep their
    // width: "5.999.01" would sort after "5.1117.02" because 9 is greater than 1.
    return surum.trimmed().compare(QLatin1String(sabit), Qt::CaseSensitive) <= 0;
}

// Runs the statements of one block in order; the first that fails ends the block.
void runBlock(const QStringList& sqls)
{
    // Put a statement that others depend on before them in the list; statements that must run
    // regardless of each other need separate u4SqlDene calls.
    for (const QString& sql : sqls)
        if (!u4SqlDene(sql)) return;
}

// The dialect supplies the SQL spelling of a text type of this width; callers append it to an
// "alter table ... add" statement, so they stay free of database-specific type names.
QString textColumn(int width)
{
    return dbDeri().connection().dialect().columnType(QLatin1Char('V'), width);
}

} // namespace

void u4YoneticiKullaniciYap()
{
    Database& db = dbDeri().connection();
    // Only the number 99 is tested, so a user 99 who was renamed, deactivated or given another
    // password is left as is.
    if (countOf(QStringLiteral("select count(*) as CNT from KULLAN where KNO=:KNO"), {{QStringLiteral("KNO"), QStringLiteral("99")}})
        > 0)
        return;
    // Read only once user 99 is known to be absent. A password that is set goes into the table as
    // its passwordHash, not as plain text.
    const QString sifre = InstallSettings::initialAdminPassword();
    db.exec(QStringLiteral("insert into KULLAN (KNO,ADI,AKTIF,SIFRE) values (:KNO,:ADI,:AKTIF,:SIFRE)"),
            {{QStringLiteral("KNO"), QStringLiteral("99")},
             {QStringLiteral("ADI"), QStringLiteral("Yönetici")},
             {QStringLiteral("AKTIF"), QStringLiteral("E")},
             {QStringLiteral("SIFRE"), sifre.isEmpty() ? QStringLiteral("") : passwordHash(sifre)}});
}

void u4IlkDonemYap()
{
    Database& db = dbDeri().connection();
    // Any period at all stops this, whatever its year or state, so it adds a row only to an empty
    // DONEM.
    if (db.scalar(QStringLiteral("select * from DONEM LIMIT 1")).isValid()) return;
    QDateTime tarih = session().OturumTarihi;
    // The session's date has priority; the server is asked only when the session has none.
    if (!tarih.isValid()) tarih = u4SunucuTarih();
    // The code is the bare year as text, so a date in 2024 gives "2024".
    db.exec(QStringLiteral("INSERT INTO DONEM (DONEMKOD,DBASTAR,DBITTAR,AKTIF) VALUES (:DONEMKOD,:DBASTAR,:DBITTAR,:AKTIF)"),
            {{QStringLiteral("DONEMKOD"), QString::number(tarih.date().year())},
             {QStringLiteral("DBASTAR"), tarih},
             {QStringLiteral("DBITTAR"), tarih},
             {QStringLiteral("AKTIF"), QStringLiteral("E")}});
}

void u4StokFisTipleriYap()
{
    // Pairs of FISNO and FISKOD. The numbers are two-character text, so "01" must keep its zero to
    // match stored rows. Entries are looked up one by one, so their order in this table has no
    // effect on which are added.
    static const char* const kTipler[][2] = {
        {"01", "Üretim işlem"},     {"02", "Üretime çıkış"},     {"03", "Alış"},
        {"04", "Satış"},            {"05", "İç sarf"},           {"06", "Fire"},
        {"07", "İade alınan"},      {"08", "İade verilen"},      {"09", "Konsinye giriş"},
        {"10", "Konsinye çıkış"},   {"11", "Numune giriş"},      {"12", "Numune çıkış"},
        {"13", "Sayım"},            {"21", "Verilen"},           {"22", "Alınan"},
        {"14", "Depo Transfer"},    {"23", "Konsinye verilen"},  {"24", "Konsinye alınan"},
        {"51", "Açılış fişi"},      {"52", "Tahsil fişi"},       {"53", "Tediye fişi"},
        {"54", "Mahsup fişi"},      {"55", "Özel fiş"},          {"56", "Kur farkı fişi"},
        {"69", "Kapanış fişi"},     {"71", "Nakit Tahsilat"},    {"72", "Nakit Ödeme"},
        {"73", "Borç Dekont"},      {"74", "Alacak Dekont"},     {"75", "Virman Fişi"},
        {"76", "Cari Açılış Fişi"}, {"80", "Banka İşlem Fişi"},  {"81", "Gelen Havale"},
        {"82", "Gönderilen Havale"}, {"83", "Banka Açılış Fişi"}, {"84", "Banka Masrafları"},
        {"85", "Banka Gelirleri"},  {"86", "Banka Virman Fişi"}, {"15", "Raf Transfer"},
    };
    Database& db = dbDeri().connection();
    for (const auto& t : kTipler) {
        const QString fisno = QString::fromLatin1(t[0]);
        // Tested by number alone: a slip type whose FISKOD the firm has changed keeps its text.
        if (db.scalar(QStringLiteral("select * from STKFISTIP where FISNO=:FISNO"), {{QStringLiteral("FISNO"), fisno}})
                .isValid())
            continue;
        // The names hold Turkish letters and are decoded as UTF-8; the numbers above are plain
        // ASCII, for which Latin-1 is enough.
        db.exec(QStringLiteral("insert into STKFISTIP (FISNO,FISKOD) values (:FISNO,:FISKOD)"),
                {{QStringLiteral("FISNO"), fisno}, {QStringLiteral("FISKOD"), QString::fromUtf8(t[1])}});
    }
}

void u4DovizleriYap()
{
    Session& s = session();
    // Index 0 takes DOVKOD1 and DOVAD1, index 3 takes DOVKOD4 and DOVAD4. The session arrays are
    // filled before the transaction starts, so they hold the current parameters even when
    // rebuilding the table fails.
    for (int i = 0; i < 4; ++i) {
        s.DovizKodlari[i] = u4ParamOku(QStringLiteral("DOVKOD%1").arg(i + 1));
        s.DovizAdlari[i] = u4ParamOku(QStringLiteral("DOVAD%1").arg(i + 1));
    }
    Database& db = dbDeri().connection();
    // The old rows stay when the rebuild fails half way.
    Transaction tr(db);
    db.exec(db.dialect().truncateTable(QStringLiteral("DOVIZ")));
    // The fourth comes second: of two parameters with one code, this order names the row.
    for (int i : {0, 3, 1, 2}) {
        // Codes are cut to three characters before the lookup, so two that differ only after the
        // third count as the same currency and share one row. The session keeps the full code.
        const QString kod = s.DovizKodlari[i].left(3);
        // Finds rows inserted earlier in this same loop, as the table has just been emptied. If
        // DOVKOD2 and DOVKOD4 are both "USD", the fourth is inserted first and the second is
        // skipped, so the row carries DOVAD4.
        if (db.scalar(QStringLiteral("select * from DOVIZ where DOVKOD=:DOVKOD"), {{QStringLiteral("DOVKOD"), kod}}).isValid())
            continue;
        db.exec(QStringLiteral("insert into DOVIZ (DOVKOD,DOVADI) values (:DOVKOD,:DOVADI)"),
                {{QStringLiteral("DOVKOD"), kod}, {QStringLiteral("DOVADI"), s.DovizAdlari[i]}});
    }
    tr.commit();
}

void u4KasaYap()
{
    Database& db = dbDeri().connection();
    const Params kasa{{QStringLiteral("KASAKOD"), QStringLiteral("KASA")}};
    // Looks for this one code only; other cash desks the firm has do not prevent the default from
    // being added.
    if (countOf(QStringLiteral("select count(*) as CNT from KASAM where KASAKOD=:KASAKOD"), kasa) > 0) return;
    db.exec(QStringLiteral("insert into KASAM (KASAKOD,KASAADI) values (:KASAKOD,:KASAADI)"),
            {{QStringLiteral("KASAKOD"), QStringLiteral("KASA")}, {QStringLiteral("KASAADI"), QStringLiteral("KASA HESABI")}});
}

void u4OkodUGrupYap()
{
    addMissingCodes(QStringLiteral("U_GRUP"),
                     sameCodes({QStringLiteral("Bakım"), QStringLiteral("BakımSöz"), QStringLiteral("Takvim"),
                           QStringLiteral("Çek"), QStringLiteral("Pazarlama"), QStringLiteral("Teknik"),
                           QStringLiteral("Garanti"), QStringLiteral("Fatura"), QStringLiteral("Doğum Günü"),
                           QStringLiteral("Araç"), QStringLiteral("Kalite"), QStringLiteral("Teklif"),
                           QStringLiteral("Teklif Hat."), QStringLiteral("Servis Fişi")}));
}

void u4OkodIslahYap()
{
    const QString falan = QStringLiteral("ISLAH");
    // A family the firm has started on is its own: no default joins it.
    if (countOf(QStringLiteral("SELECT count(*) cnt FROM OKOD WHERE FALAN = :FALAN"), {{QStringLiteral("FALAN"), falan}}) > 0)
        return;
    // A, B and * are also the codes u4EkipMYap gives to columns 10, 11 and 12 of the field-team
    // board, so the two lists need to stay in step.
    const CodeList kodlar{
        {QStringLiteral("A"), QStringLiteral("Yeni iş/Arıza")},     {QStringLiteral("R"), QStringLiteral("1 seferlik bakım")},
        {QStringLiteral("S"), QStringLiteral("Ücretli tamam")},     {QStringLiteral("K"), QStringLiteral("Sözleşmeli bakım")},
        {QStringLiteral("L"), QStringLiteral("Sözleşmeli arıza")},  {QStringLiteral("M"), QStringLiteral("Montaj tamam")},
        {QStringLiteral("G"), QStringLiteral("Garantili tamam")},   {QStringLiteral("C"), QStringLiteral("İlk çalıştırma")},
        {QStringLiteral("T"), QStringLiteral("Ücret alınmayacak")}, {QStringLiteral("B"), QStringLiteral("Bekleme")},
        {QStringLiteral("I"), QStringLiteral("İptal")},             {QStringLiteral("E"), QStringLiteral("Eksik iş/Montaj")},
        {QStringLiteral("*"), QStringLiteral("İş tamam")},
    };
    // No lookup per code is needed, since the count above has shown the family to be empty.
    for (const auto& [kod, aciklama] : kodlar) u4OkodEkle(falan, kod, aciklama, QStringLiteral(""));
}

void u4OkodSisYakitYap()
{
    addMissingCodes(QStringLiteral("SIS_YAKIT"), {{QStringLiteral("F"), QStringLiteral("Fuel/Oil")},
                                                   {QStringLiteral("M"), QStringLiteral("Motorin")},
                                                   {QStringLiteral("D"), QStringLiteral("Doğalgaz")},
                                                   {QStringLiteral("X"), QStringLiteral("Mix")},
                                                   {QStringLiteral("P"), QStringLiteral("Propan")}});
}

// The same three codes mark the status columns written by u4SevkStepYap.
void u4OkodSevkIslahYap()
{
    addMissingCodes(QStringLiteral("SEVKISLAH"), {{QStringLiteral("A"), QStringLiteral("Yeni Sevkiyat")},
                                                   {QStringLiteral("B"), QStringLiteral("Bekleme")},
                                                   {QStringLiteral("*"), QStringLiteral("İş tamam")}});
}

void u4OkodPeriyodYap()
{
    addMissingCodes(QStringLiteral("PERIYOD"), sameCodes({QStringLiteral("Gün"), QStringLiteral("Hafta"), QStringLiteral("Ay"),
                                                      QStringLiteral("Yıl")}));
}

// A, B and * match the columns written by u4AktStepYap; C has no column of its own on that board.
void u4OkodAktIslahYap()
{
    addMissingCodes(QStringLiteral("AKTISLAH"), {{QStringLiteral("A"), QStringLiteral("Yeni Aktivite")},
                                                  {QStringLiteral("B"), QStringLiteral("Beklemede / Takipde")},
                                                  {QStringLiteral("*"), QStringLiteral("İş tamam")},
                                                  {QStringLiteral("C"), QStringLiteral("Sonuçlandı")}});
}

// Completed work is K in this family, not the * used by the other status families here, so code
// handling one cannot be reused for the other unchanged.
void u4OkodIsIslahYap()
{
    addMissingCodes(QStringLiteral("ISISLAH"), {{QStringLiteral("A"), QStringLiteral("Açık (Devam ediyor)")},
                                                 {QStringLiteral("B"), QStringLiteral("Başlatılmamış")},
                                                 {QStringLiteral("I"), QStringLiteral("Vazgeçildi (İptal)")},
                                                 {QStringLiteral("K"), QStringLiteral("Tamamlandı")}});
}

void u4OkodOncelikYap()
{
    addMissingCodes(QStringLiteral("ONCELIKKOD"),
                     sameCodes({QStringLiteral("Düşük"), QStringLiteral("Normal"), QStringLiteral("Yüksek")}));
}

void u4OkodOdemeSekliYap()
{
    addMissingCodes(QStringLiteral("ODEMESEKLI"), sameCodes({QStringLiteral("Nakit"), QStringLiteral("Kredi Kartı")}));
}

void u4SurumOncesiDuzelt()
{
    try {
        // While the menu is still the old one, every shortcut button records the module
        // of its menu entry; after the upgrade it follows that module to its new code.
        // Buttons of the web menu have no entry there and stay as they are.
        u4SqlDene(QStringLiteral("alter table MENUBTN add MENU_DEFINE ") + textColumn(30));
        // The delete goes first so that only buttons with a menu entry, and web ones, are left to
        // update. The "is not null" filter is essential: a single null in a NOT IN list makes the
        // test never true, and nothing would be deleted. MIN picks one module when several entries
        // share a MENU_SIRA.
        runBlock({QStringLiteral("delete from MENUBTN where MENU_SIRA not in "
                             "(select MENU_SIRA from YMENUSYS where MENU_SIRA is not null) "
                             "and SUBSTRING(MENU_SIRA,1,3)<>'WEB'"),
              QStringLiteral("update MENUBTN set MENU_DEFINE=COALESCE((select MIN(MENU_DEFINE) from YMENUSYS "
                             "where MENU_SIRA=MENUBTN.MENU_SIRA),'')")});

        if (const auto v = storedVersion(); v && olderThan(*v, "5.1117.02")) {
            // The update depends on the column having just been added. If this runs again, adding
            // it fails and the update is skipped, so statuses set in the meantime are not put back
            // to P.
            if (u4SqlDene(QStringLiteral("alter table TOPLANTIM add TOPDURUM ") + textColumn(1)))
                u4SqlDene(QStringLiteral("update TOPLANTIM set TOPDURUM='P'"));
        }
        // The version is read anew for this fix, and without a readable one it is skipped. The
        // orders are touched only if the PARL update did not fail.
        if (const auto v = storedVersion(); v && olderThan(*v, "5.1146.03"))
            runBlock({QStringLiteral("update PARL set PARDATA='Yeni Kayıt' where PARKOD='SIPONAY' and PARDATA='Sevkedilemez' "),
                  QStringLiteral("update SIPM set SIPONAY='Onay Bekliyor' where SIPONAY='Sevkedilemez'")});
    } catch (const DbError&) {
    }
}

// Reverses the direction of the menu step in u4SurumOncesiDuzelt: there MENU_SIRA found the
// module, here the module finds MENU_SIRA. A button saved with module X at "0105" moves to "0107"
// if the new menu lists X there, and is deleted if X is gone. The earlier version comes in as an
// argument and is not read from the database.
void u4SurumSonrasiDuzelt(const QString& oncekiSurum)
{
    try {
        // Web buttons are left alone here too: they have no module code to follow.
        runBlock({QStringLiteral("delete from MENUBTN where MENU_DEFINE not in "
                             "(select MENU_DEFINE from YMENUSYS where MENU_DEFINE is not null) "
                             "and SUBSTRING(MENU_SIRA,1,3)<>'WEB'"),
              QStringLiteral("update MENUBTN set MENU_SIRA=COALESCE((select MIN(MENU_SIRA) from YMENUSYS "
                             "where MENU_DEFINE=MENUBTN.MENU_DEFINE),'') where SUBSTRING(MENU_SIRA,1,3)<>'WEB'")});

        // Coming from "5.1117.01", this fix is skipped while the 5.1117.01 and 5.1136.01 ones run;
        // a blank version runs them all.
        if (olderThan(oncekiSurum, "5.1108.03")) u4SqlDene(QStringLiteral("update CARIHAR SET DOVKOD=LTRIM(RTRIM(DOVKOD))"));
        // The status-code trims of 5.1109.01 began with a table this schema does not
        // have, so that block ends at its first statement on every database: it is left out.
        if (olderThan(oncekiSurum, "5.1117.01")) {
            // Only null or empty CKP values are filled, so repeating it does not overwrite a value
            // already set. The next statement is a separate call and runs even if this one fails.
            u4SqlDene(QStringLiteral("update PERS set CKP='K' where COALESCE(CKP,'')='' "));
            u4SqlDene(QStringLiteral("update YITMLKD set XTYP='dblabel' where XOBJ='0050' and XITMGET='FISTURU'"));
        }
        if (olderThan(oncekiSurum, "5.1136.01"))
            u4SqlDene(QStringLiteral("update TEKLIF set ONAYKODU='Onaylandı' where COALESCE(ONAYKODU,'')='' "));
        // The 5.1225.09 fix is left out for the same reason: its table is not in the schema.
    } catch (const DbError&) {
    }
}

// An exception from one of these calls leaves the later ones unrun, including the version fixes at
// the end.
void loadDefaultData(const QString& oncekiSurum)
{
    // Comes before the permission step so that a newly created user 99 is already among the users
    // who receive the modules.
    u4YoneticiKullaniciYap();
    u4IlkDonemYap();
    // Every user gets the modules the new menu brought, forbidden until granted.
    u4YetkiOlustur(QStringLiteral("H"), QString(), false);
    u4StokFisTipleriYap();
    u4DovizleriYap();
    u4KasaYap();
    u4OkodUGrupYap();
    u4OkodIslahYap();
    u4OkodSisYakitYap();
    u4EkipMYap();
    u4EkipMHYap();
    u4SevkStepYap();
    u4SevkStepHYap();
    u4OkodSevkIslahYap();
    u4OkodPeriyodYap();
    u4OkodAktIslahYap();
    u4AktStepYap();
    u4AktStepHYap();
    u4TekStepYap();
    u4TekStepHYap();
    u4OkodIsIslahYap();
    u4OkodOncelikYap();
    u4OkodOdemeSekliYap();
    mhHesapPlaniDoldur();
    // Needs the new menu in YMENUSYS, since shortcuts whose module is not found there are deleted.
    u4SurumSonrasiDuzelt(oncekiSurum);
}

} // namespace vx
