/*
 * Brings a firm database up to the program's version, using a read-only SQLite definition file as
 * the model. Baslat drives the run: it marks a first upgrade, lets the fixes before the rebuild
 * run, has SurumFarklariniUygula compare and rebuild the tables, then copies the system tables,
 * recreates functions and views, loads default data and stamps the version. Comparison fills
 * DegisenTablolar, which the user may edit and from which TabloOlustur works. Each step writes to
 * m_log, which is saved to disk when the run ends, also after an error.
 */
#include "core/surumyukselt.h"

#include "core/sistemtablolari.h"
#include "core/varsayilanveri.h"
#include "core/dataset/dbdataset.h"
#include "core/db/database.h"
#include "core/db/dberror.h"
#include "core/db/query.h"
#include "core/db/schema.h"
#include "core/db/serverfunctions.h"
#include "core/db/transaction.h"
#include "core/dict/tabledef.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "core/version.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTime>

#include <algorithm>
#include <utility>

namespace vx {

namespace {

QString programVersion()
{
    return QString::fromLatin1(kProgramVersion);
}

// Checked in this order; each carries the program version in VERSNO.
const char* const kSystemTables[] = {"YDOSYAL", "YSAHA",    "YIND",     "YINDFIELD", "YITML",
                                        "PARL",    "YMENUSYS", "YRAPHARM", "YOKOD",     "YVIEW"};

QString textOf(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

// Column rows of a table in a dictionary: SADI, TIP, BOY, required.
QList<QStringList> columnRows(Database& db, const QString& table)
{
    QList<QStringList> out;
    // A firm without its dictionary describes none of its tables.
    if (!db.tableExists(QStringLiteral("YSAHA"))) return out;
    // Turns a field into plain text so that two dictionaries can be compared with a simple !=. A
    // required field of width 10 and the same field at width 20 differ in the third entry, which
    // is enough to have the table rebuilt.
    for (const FieldDef& f : readFieldDefs(db, table))
        out << QStringList{f.name, f.typeCode, QString::number(f.width), f.required ? QStringLiteral("E") : QString()};
    return out;
}

// The parts of an index definition that decide whether a table must be rebuilt; alanlar keeps the
// column order, since a different order is a different index.
struct IndexRow {
    QString ikod;
    bool pk, fk, iunique;
    QStringList alanlar;
};

QList<IndexRow> indexRows(Database& db, const QString& table)
{
    QList<IndexRow> out;
    // Without both dictionary tables the firm counts as having no indexes described, so a table
    // with indexes in the definition file shows up as changed.
    if (!db.tableExists(QStringLiteral("YIND")) || !db.tableExists(QStringLiteral("YINDFIELD"))) return out;
    for (const IndexDef& ix : readIndexDefs(db, table)) {
        IndexRow i{ix.code, ix.primary, ix.foreign, ix.unique, {}};
        for (const IndexDef::Column& c : ix.columns) i.alanlar << c.name;
        out << i;
    }
    return out;
}

// A table name typed into the list reaches SQL as an identifier.
bool validTableName(const QString& name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(name).hasMatch();
}

} // namespace

// The mark is a table and not a value in SERVIS, because on a first upgrade SERVIS may not exist
// yet. Baslat creates it and drops it when the run has succeeded.
bool firstUpgradePending(Database& db)
{
    return db.tableExists(QString::fromLatin1(kFirstUpgradeMark));
}

// Asks the session's connection, unlike the methods of DatabaseUpgrade, which work on the database
// they were given.
bool u4TabloVarmi(const QString& TableName)
{
    return dbDeri().connection().tableExists(TableName);
}

// Has a built-in routine, so it does work even when nothing is installed. The previous version is
// passed on only after the rebuild; the fixes before it run without it.
Seam<void(DefaultDataStage, const QString&)>& defaultDataSeam()
{
    static Seam<void(DefaultDataStage, const QString&)> seam(
        "defaultData", [](DefaultDataStage asama, const QString& oncekiSurum) {
            if (asama == DefaultDataStage::BeforeRebuild) u4SurumOncesiDuzelt();
            else loadDefaultData(oncekiSurum);
        });
    return seam;
}

// --- DatabaseUpgrade ----------------------------------------------------------------

DatabaseUpgrade::DatabaseUpgrade(Database& db, QString sysPath, QString logPath, QString userCode, LogFn log,
                           ProgressFn progress)
    : FirmaAdi(session().FirmaAdi), m_db(db), m_sysPath(std::move(sysPath)), m_logPath(std::move(logPath)),
      m_user(std::move(userCode)), m_logFn(std::move(log)), m_progressFn(std::move(progress))
{
}

DatabaseUpgrade::~DatabaseUpgrade() = default;

// Opens the definition file at the first use and keeps it for the life of the object. m_sys is set
// only once open() has succeeded, so a failed open leaves nothing half-made and the next call
// tries again.
Database& DatabaseUpgrade::SysBaglanti()
{
    if (!m_sys) {
        ConnectionInfo ci;
        ci.engine = Engine::SQLite;
        ci.database = m_sysPath;
        ci.readOnly = true;
        auto sys = std::make_unique<Database>(ci);
        sys->open();
        m_sys = std::move(sys);
    }
    return *m_sys;
}

void DatabaseUpgrade::progress(int position, int maximum)
{
    if (m_progressFn) m_progressFn(position, maximum);
}

// The log line carries the time, as in "14:05:09 : text", and goes to m_log and the log callback
// whatever the flags say. Etiket also shows the bare message as the current step, and Kutu puts it
// in a message box. The box comes last, so the line is already recorded while the user reads it.
void DatabaseUpgrade::LogYaz(const QString& Mesaj, bool Etiket, bool Kutu)
{
    const QString line = QTime::currentTime().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(" : ") + Mesaj;
    m_log << line;
    if (Etiket && showStep) showStep(Mesaj);
    if (m_logFn) m_logFn(line, Etiket, Kutu);
    if (Kutu) u4Uyari(Mesaj);
}

// Returns -1 when the query fails, which SistemTablosuKontrol takes as a missing table, while 0
// means a table that is there but empty.
int DatabaseUpgrade::SysKayitSayisi(const QString& Tablo, const QString& Sart)
{
    QString sql = QStringLiteral("select count(*) as CNT from ") + Tablo;
    if (!Sart.trimmed().isEmpty()) sql += QStringLiteral("\nwhere ") + Sart;
    try {
        return SysBaglanti().scalar(sql).toInt();
    } catch (const DbError&) {
        return -1;
    }
}

// Reads the first row only. No row and a null value both leave Deger empty; unlike SysKayitSayisi,
// an error reaches the caller.
void DatabaseUpgrade::SysDegerOku(const QString& Tablo, const QString& Ifade, QString& Deger, const QString& Sart)
{
    Deger.clear();
    QString sql = QStringLiteral("SELECT ") + Ifade + QStringLiteral(" as FLD FROM ") + Tablo;
    if (!Sart.trimmed().isEmpty()) sql += QStringLiteral("\n where ") + Sart;
    Query q(SysBaglanti(), sql);
    q.exec();
    if (q.next()) Deger = textOf(q.value(QStringLiteral("FLD")));
}

// An empty table passes, which fits copyTable: it leaves the firm's rows alone in that case.
// Otherwise the first row's VERSNO must equal the program version. Hata is only ever set here, not
// reset, so one bad table out of the list is remembered through the later calls.
void DatabaseUpgrade::SistemTablosuKontrol(const QString& Tablo, QString& Mesaj, bool& Hata)
{
    const int sayi = SysKayitSayisi(Tablo, QString());
    QString satir;
    if (sayi < 0) {
        satir = Tablo + QStringLiteral(" dosyası bulunamadı");
    } else {
        if (sayi == 0) return;
        QString surum;
        SysDegerOku(Tablo, QStringLiteral("VERSNO"), surum, QString());
        if (surum == programVersion()) return;
        satir = Tablo + QStringLiteral(" dosyası farklı üretimden");
    }
    Mesaj += satir + QStringLiteral("\r\n");
    LogYaz(satir, false, false);
    Hata = true;
}

void DatabaseUpgrade::TabloKarsilastir(const QString& Tablo, const QString& LogDosya)
{
    // The tests run from the plainest to the most detailed, and the first difference settles it.
    const bool degisti = [&]() {
        if (!m_db.tableExists(Tablo)) return true;
        // A table that keeps revisions but has no _LOG table yet is treated as changed, since the
        // rebuild is what creates it.
        if (m_db.tableExists(QStringLiteral("YDOSYAL")) && LogDosya == QLatin1String("E")
            && !m_db.tableExists(Tablo + QStringLiteral("_LOG")))
            return true;
        const QList<QStringList> tanim = columnRows(SysBaglanti(), Tablo);
        const QList<QStringList> firma = columnRows(m_db, Tablo);
        // The definition is held against both the columns the table really has and those the
        // firm's dictionary lists. With 12 defined, 12 in the dictionary and 11 in the table, it
        // is rebuilt although the dictionaries agree.
        if (tanim.size() != m_db.columnNames(Tablo).size() || tanim.size() != firma.size()) return true;
        if (tanim != firma) return true;
        const QList<IndexRow> ti = indexRows(SysBaglanti(), Tablo);
        const QList<IndexRow> fi = indexRows(m_db, Tablo);
        if (ti.size() != fi.size()) return true;
        // Indexes are compared by position, so both dictionaries must deliver them in the same
        // order to count as equal.
        for (int i = 0; i < ti.size(); ++i) {
            const IndexRow& a = ti[i];
            const IndexRow& b = fi[i];
            if (a.ikod != b.ikod || a.pk != b.pk || a.fk != b.fk || a.iunique != b.iunique || a.alanlar != b.alanlar)
                return true;
        }
        return false;
    }();
    if (degisti) DegisenTablolar << Tablo;
}

// Copies rows between two tables of the firm through the columns they share, ignoring case. From
// A,B,C into a,B,D only A and B are carried: C is lost and D is left to the table's default.
void DatabaseUpgrade::VeriAktar(const QString& Kaynak, const QString& Hedef)
{
    const QString adim = Kaynak + QStringLiteral(" -> ") + Hedef;
    if (showStep) showStep(adim);
    const QList<Database::ColumnInfo> hedef = m_db.columnInfo(Hedef);
    const Dialect& d = m_db.dialect();
    QStringList alanlar, secilen;
    for (const Database::ColumnInfo& c : m_db.columnInfo(Kaynak)) {
        for (const Database::ColumnInfo& h : hedef) {
            if (h.name.compare(c.name, Qt::CaseInsensitive) != 0) continue;
            alanlar << d.quoteIdent(c.name);
            // A column whose type changed keeps its values where they convert.
            secilen << d.assignmentCast(d.quoteIdent(c.name), c.type, h.type, h.width);
            break;
        }
    }
    // The failure is logged with the step's name and then passed on, because TabloOlustur must not
    // commit a table that did not get its rows back.
    try {
        const int n = m_db.exec(QStringLiteral("insert into %1 (%2) select %3 from %4")
                                    .arg(Hedef, alanlar.join(u','), secilen.join(u','), Kaynak));
        LogYaz(adim + QStringLiteral(" (Kayıt Sayısı: %1)").arg(n), false, false);
    } catch (const DbError& e) {
        QString t = e.message();
        // Keeps a message of several lines on one line of the log.
        t.remove(u'\r').remove(u'\n');
        LogYaz(adim + QStringLiteral(" /// ") + t, false, false);
        throw;
    }
}

// Rebuilds a table by parking its rows in TEMPTABLE, dropping it, creating it from the definition
// and copying the rows back. With LogTablosu set, it does the same for the _LOG table, whose
// schema is derived from that of the main table. A table the firm does not have yet is simply
// created.
void DatabaseUpgrade::TabloOlustur(const QString& SozlukAdi, const QString& Tablo, bool LogTablosu)
{
    const QString T = LogTablosu ? Tablo + QStringLiteral("_LOG") : Tablo;
    // Read before anything in the firm is touched, so a name unknown to the definition file fails
    // while the old table is still in place.
    TableSchema schema = readTableSchema(SysBaglanti(), SozlukAdi);
    // PostgreSQL would make a table without columns; no engine may drop the old one for it.
    if (schema.columns.isEmpty())
        throw DbError(QStringLiteral("\"%1\" tablosu tanım dosyasında yok").arg(SozlukAdi));
    if (LogTablosu) schema = revisionSchema(schema);
    schema.name = T.toUpper();

    const Dialect& d = m_db.dialect();
    const QString temp = QStringLiteral("TEMPTABLE");
    // The whole rebuild is one transaction: a failure anywhere leaves the table and its rows as they were.
    Transaction tx(m_db);
    if (m_db.tableExists(T)) {
        m_db.exec(d.createTableAs(temp, QStringLiteral("SELECT * FROM ") + T));
        m_db.exec(QStringLiteral("DROP TABLE ") + T);
        // Counted after the drop, from the copy, so the log shows how many rows were really saved.
        const int n = m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + temp).toInt();
        LogYaz(T + QStringLiteral(" -> TEMPTABLE (Kayıt Sayısı: %1)").arg(n), false, false);
    }
    createTable(m_db, schema);
    LogYaz(u'"' + T + QStringLiteral("\" dosyası oluşturuldu"), true, false);
    // Present only when there was an old table to park: SurumFarklariniUygula refuses to start
    // while a TEMPTABLE exists.
    if (m_db.tableExists(temp)) {
        VeriAktar(temp, T);
        m_db.tryExec(QStringLiteral("DROP TABLE ") + temp);
    }
    tx.commit();
}

// Returns true only when the whole list was worked through. A failed check, a cancelled list and
// an error all give false; the cancelled list is told apart by m_listeIptal, and the others have
// shown their own message.
bool DatabaseUpgrade::SurumFarklariniUygula()
{
    try {
        int enCok = 100;
        progress(0, enCok);
        QString mesaj;
        DegisenTablolar.clear();

        bool hata = false;
        // All system tables are checked before the message is shown, so the user sees every
        // mismatch at once.
        for (const char* t : kSystemTables) SistemTablosuKontrol(QString::fromLatin1(t), mesaj, hata);
        if (hata) {
            u4Mesaj(mesaj, QStringLiteral("Uyarı"), 2);
            return false;
        }
        // A TEMPTABLE left over may hold the rows of a table whose rebuild broke off. Going on
        // would mix those rows with a new rebuild, which parks its rows under the same name.
        if (m_db.tableExists(QStringLiteral("TEMPTABLE"))) {
            LogYaz(QStringLiteral("Önceki sürüm yenileme işleminde bir hata oluşmuş, işleme devam edemezsiniz."), true,
                   true);
            return false;
        }

        LogYaz(QStringLiteral("Sürüm farklılıkları inceleniyor..."), true, false);
        // Views have no rows to keep and are recreated later from YVIEW, so they are not compared.
        for (const TableInfo& t : readTableList(SysBaglanti()))
            if (!t.view) TabloKarsilastir(t.name, t.keepsRevisions ? QStringLiteral("E") : QString());

        // Optional: without the callback the list is used as computed. The callback gets a copy,
        // so cancelling leaves DegisenTablolar as the comparison made it.
        if (editChangedTables) {
            QStringList liste = DegisenTablolar;
            if (!editChangedTables(liste)) {
                m_listeIptal = true;
                return false;
            }
            DegisenTablolar = liste;
        }

        LogYaz(QStringLiteral("Sürüm değişikliği başlıyor..."), true, false);
        // Blank lines count here and in konum below, so the bar still reaches its end when the
        // edited list contains some.
        enCok = int(DegisenTablolar.size());
        progress(0, enCok);
        const bool yenilenecekVar = std::any_of(DegisenTablolar.cbegin(), DegisenTablolar.cend(),
                                                [](const QString& t) { return !t.trimmed().isEmpty(); });
        // The views go before the first table is dropped, because PostgreSQL will not drop a table
        // that a view reads. Baslat puts them back after a successful rebuild. A list of blank
        // lines rebuilds nothing and leaves them alone.
        if (yenilenecekVar) dropViews(m_db);
        int konum = 0;
        for (const QString& satir : std::as_const(DegisenTablolar)) {
            const QString tablo = satir.trimmed();
            if (!tablo.isEmpty()) {
                // The list may have been edited by hand, and TabloOlustur joins the name into its
                // SQL. A name such as "A B" is refused before it gets there.
                if (!validTableName(tablo)) throw DbError(QStringLiteral("Geçersiz tablo adı: \"%1\"").arg(tablo));
                // The main table comes first, and its errors end the run, unlike those of the
                // revision table below.
                TabloOlustur(tablo, tablo, false);
                // The revision table is best effort: a failure leaves it as it was and the run goes on.
                try {
                    if (readTableInfo(SysBaglanti(), tablo).keepsRevisions) TabloOlustur(tablo, tablo, true);
                } catch (const SilentAbort&) {
                    throw;
                } catch (const std::exception&) {
                }
            }
            progress(++konum, enCok);
        }
        return true;
    } catch (const SilentAbort&) {
        // Passed on untouched: it is not reported as an error here, and Baslat saves the log
        // before letting it through as well.
        throw;
    } catch (...) {
        const QString hata = exceptionMessage(std::current_exception());
        LogYaz(QStringLiteral("Bir hata oluştu. Lütfen satıcınızla görüşün. ( %1 )").arg(hata), true, false);
        u4Uyari(QStringLiteral("Bir hata oluştu. Lütfen satıcınızla görüşün\r\n\r\n") + hata);
        return false;
    }
}

// Writes the program version into the firm's SERVIS record, which the next upgrade reads as the
// previous version. The shared dataset is closed, stripped of its fields and keys, and opened
// again on the upgraded database, since the table may have other columns than when it was first
// opened.
void DatabaseUpgrade::stampFirmRecord()
{
    TableDataSet& servis = dbDeri().servis();
    // The fields follow the table as the rebuild left it.
    servis.Close();
    servis.clearFields();
    servis.KeyFields.clear();
    servis.Connection = &m_db;
    servis.Open();
    // Taken before the edit starts, as it decides whether a firm name must be filled in. An
    // existing record keeps its FIRMAADI; a new one gets FirmaAdi, or "Firma" when that is blank.
    const bool yeni = servis.IsEmpty();
    servis.Edit();
    if (yeni) {
        const QString firma = FirmaAdi.trimmed();
        servis.FieldByName(QStringLiteral("FIRMAADI")).setValue(firma.isEmpty() ? QStringLiteral("Firma") : firma);
    }
    servis.FieldByName(QStringLiteral("VERSNO")).setValue(programVersion());
    servis.Post();
    servis.Close();
}

// An empty path turns the file off. Each run replaces the file of the one before, and the lines
// are written as UTF-8.
void DatabaseUpgrade::saveLog()
{
    if (m_logPath.isEmpty()) return;
    // The log is a record of the run; failing to write it does not change the run's outcome.
    QDir().mkpath(QFileInfo(m_logPath).absolutePath());
    QFile f(m_logPath);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) return;
    for (const QString& line : std::as_const(m_log)) f.write((line + u'\n').toUtf8());
}

// Runs the upgrade and returns true only when it went through to the end. False means the
// definition file was not found or SurumFarklariniUygula stopped; other errors are thrown on after
// the log is saved. m_basladi stays false when the file was missing, so that case can be told from
// a run that started and stopped.
bool DatabaseUpgrade::Baslat()
{
    m_basladi = false;
    m_listeIptal = false;
    if (!QFileInfo::exists(m_sysPath)) {
        u4Uyari(QStringLiteral("\"VXSys.db\" dosyası bulunamadı!!!"));
        return false;
    }
    // Opened before the firm database is changed, so a definition file that cannot be opened fails
    // here with nothing to undo.
    SysBaglanti();
    m_basladi = true;
    // A missing SERVIS alone is not enough as a test: a first run that broke off may already have
    // created it. The mark made below survives such a run, so the next one still counts as the
    // first.
    const bool ilkSurum = firstUpgradePending(m_db) || !m_db.tableExists(QStringLiteral("SERVIS"));
    if (ilkSurum && !firstUpgradePending(m_db)) {
        TableSchema mark;
        mark.name = QString::fromLatin1(kFirstUpgradeMark);
        mark.columns << ColumnSchema{QStringLiteral("STARTED"), u'D', 0, false};
        createTable(m_db, mark);
    }
    // Read before stampFirmRecord overwrites it, and handed to both default data stages. It stays
    // empty for a firm without SERVIS or when VERSNO cannot be read.
    QString oncekiSurum;
    if (m_db.tableExists(QStringLiteral("SERVIS"))) {
        try {
            oncekiSurum = textOf(m_db.scalar(QStringLiteral("SELECT VERSNO FROM SERVIS"))).trimmed();
        } catch (const DbError&) {
        }
    }
    // Flags the upgrade as under way; it is cleared together with the version stamp. When the run
    // stops early the 'E' stays. A new firm has no SERVIS yet, hence the tolerant call.
    m_db.tryExec(QStringLiteral("update SERVIS set SURUMDEG='E'"));
    LogYaz(QStringLiteral("Sürüm değişikliği öncesi işlemleri uygulanıyor..."), true, false);

    bool bitti = false;
    try {
        defaultDataSeam()(DefaultDataStage::BeforeRebuild, oncekiSurum);
        if (SurumFarklariniUygula()) {
            LogYaz(QStringLiteral("Sürüm değişikliği sonrası işlemleri uygulanıyor..."), true, false);
            // Follows the rebuild, because the system tables are rebuilt like the others and must
            // have their new columns before the definition rows are inserted. It also brings the
            // YVIEW rows that the views are created from.
            u4SistemTablolariAktar(m_db, SysBaglanti());
            // Views may call the report functions, so those come first.
            installServerFunctions(m_db);
            u4ViewlariOlustur(m_db);
            defaultDataSeam()(DefaultDataStage::AfterRebuild, oncekiSurum);
            // The planner's statistics of the tables as the run left them: rebuilt with their
            // indexes, their rows copied back and the version's fixes applied (best effort).
            try {
                m_db.refreshStatistics();
            } catch (const DbError&) {
            }
            {
                // The version and the end of a first upgrade land together.
                Transaction tx(m_db);
                stampFirmRecord();
                m_db.tryExec(QStringLiteral("update SERVIS set SURUMDEG=''"));
                // Reached only after everything else has succeeded. A run that stops earlier keeps
                // the mark and is repeated as a first upgrade.
                if (ilkSurum) m_db.exec(QStringLiteral("DROP TABLE ") + m_db.dialect().quoteIdent(QString::fromLatin1(kFirstUpgradeMark)));
                tx.commit();
            }
            bitti = true;
            // The run may sit inside the login's write lock: what it did is made durable before
            // the user is told, so closing the program at "Devam" loses nothing.
            if (m_db.inTransaction()) m_db.commitAll();
            LogYaz(QStringLiteral("Sürüm değişikliği işlemi tamamlandı."), true, true);
        }
    } catch (const SilentAbort&) {
        saveLog();
        throw;
    } catch (...) {
        // The error goes on to the caller's handler; the log keeps it as well.
        LogYaz(exceptionMessage(std::current_exception()), false, false);
        saveLog();
        throw;
    }
    // Also reached when SurumFarklariniUygula returned false, so the log of a refused or cancelled
    // run is kept too.
    saveLog();
    return bitti;
}

} // namespace vx
