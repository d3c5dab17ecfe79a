#include "admin/surumdegis.h"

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
#include "framework/folders.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTime>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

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
    for (const FieldDef& f : readFieldDefs(db, table))
        out << QStringList{f.name, f.typeCode, QString::number(f.width), f.required ? QStringLiteral("E") : QString()};
    return out;
}

struct IndexRow {
    QString ikod;
    bool pk, fk, iunique;
    QStringList alanlar;
};

QList<IndexRow> indexRows(Database& db, const QString& table)
{
    QList<IndexRow> out;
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

bool firstUpgradePending(Database& db)
{
    return db.tableExists(QString::fromLatin1(kFirstUpgradeMark));
}

bool u4TabloVarmi(const QString& TableName)
{
    return dbDeri().connection().tableExists(TableName);
}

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

void DatabaseUpgrade::LogYaz(const QString& Mesaj, bool Etiket, bool Kutu)
{
    const QString line = QTime::currentTime().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(" : ") + Mesaj;
    m_log << line;
    if (Etiket && showStep) showStep(Mesaj);
    if (m_logFn) m_logFn(line, Etiket, Kutu);
    if (Kutu) u4Uyari(Mesaj);
}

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

void DatabaseUpgrade::SysDegerOku(const QString& Tablo, const QString& Ifade, QString& Deger, const QString& Sart)
{
    Deger.clear();
    QString sql = QStringLiteral("SELECT ") + Ifade + QStringLiteral(" as FLD FROM ") + Tablo;
    if (!Sart.trimmed().isEmpty()) sql += QStringLiteral("\n where ") + Sart;
    Query q(SysBaglanti(), sql);
    q.exec();
    if (q.next()) Deger = textOf(q.value(QStringLiteral("FLD")));
}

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
    const bool degisti = [&]() {
        if (!m_db.tableExists(Tablo)) return true;
        if (m_db.tableExists(QStringLiteral("YDOSYAL")) && LogDosya == QLatin1String("E")
            && !m_db.tableExists(Tablo + QStringLiteral("_LOG")))
            return true;
        const QList<QStringList> tanim = columnRows(SysBaglanti(), Tablo);
        const QList<QStringList> firma = columnRows(m_db, Tablo);
        if (tanim.size() != m_db.columnNames(Tablo).size() || tanim.size() != firma.size()) return true;
        if (tanim != firma) return true;
        const QList<IndexRow> ti = indexRows(SysBaglanti(), Tablo);
        const QList<IndexRow> fi = indexRows(m_db, Tablo);
        if (ti.size() != fi.size()) return true;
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
    try {
        const int n = m_db.exec(QStringLiteral("insert into %1 (%2) select %3 from %4")
                                    .arg(Hedef, alanlar.join(u','), secilen.join(u','), Kaynak));
        LogYaz(adim + QStringLiteral(" (Kayıt Sayısı: %1)").arg(n), false, false);
    } catch (const DbError& e) {
        QString t = e.message();
        t.remove(u'\r').remove(u'\n');
        LogYaz(adim + QStringLiteral(" /// ") + t, false, false);
        throw;
    }
}

void DatabaseUpgrade::TabloOlustur(const QString& SozlukAdi, const QString& Tablo, bool LogTablosu)
{
    const QString T = LogTablosu ? Tablo + QStringLiteral("_LOG") : Tablo;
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
        const int n = m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + temp).toInt();
        LogYaz(T + QStringLiteral(" -> TEMPTABLE (Kayıt Sayısı: %1)").arg(n), false, false);
    }
    createTable(m_db, schema);
    LogYaz(u'"' + T + QStringLiteral("\" dosyası oluşturuldu"), true, false);
    if (m_db.tableExists(temp)) {
        VeriAktar(temp, T);
        m_db.tryExec(QStringLiteral("DROP TABLE ") + temp);
    }
    tx.commit();
}

bool DatabaseUpgrade::SurumFarklariniUygula()
{
    try {
        int enCok = 100;
        progress(0, enCok);
        QString mesaj;
        DegisenTablolar.clear();

        bool hata = false;
        for (const char* t : kSystemTables) SistemTablosuKontrol(QString::fromLatin1(t), mesaj, hata);
        if (hata) {
            u4Mesaj(mesaj, QStringLiteral("Uyarı"), 2);
            return false;
        }
        if (m_db.tableExists(QStringLiteral("TEMPTABLE"))) {
            LogYaz(QStringLiteral("Önceki sürüm yenileme işleminde bir hata oluşmuş, işleme devam edemezsiniz."), true,
                   true);
            return false;
        }

        LogYaz(QStringLiteral("Sürüm farklılıkları inceleniyor..."), true, false);
        for (const TableInfo& t : readTableList(SysBaglanti()))
            if (!t.view) TabloKarsilastir(t.name, t.keepsRevisions ? QStringLiteral("E") : QString());

        if (editChangedTables) {
            QStringList liste = DegisenTablolar;
            if (!editChangedTables(liste)) {
                m_listeIptal = true;
                return false;
            }
            DegisenTablolar = liste;
        }

        LogYaz(QStringLiteral("Sürüm değişikliği başlıyor..."), true, false);
        enCok = int(DegisenTablolar.size());
        progress(0, enCok);
        const bool yenilenecekVar = std::any_of(DegisenTablolar.cbegin(), DegisenTablolar.cend(),
                                                [](const QString& t) { return !t.trimmed().isEmpty(); });
        if (yenilenecekVar) dropViews(m_db);
        int konum = 0;
        for (const QString& satir : std::as_const(DegisenTablolar)) {
            const QString tablo = satir.trimmed();
            if (!tablo.isEmpty()) {
                if (!validTableName(tablo)) throw DbError(QStringLiteral("Geçersiz tablo adı: \"%1\"").arg(tablo));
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
        throw;
    } catch (...) {
        const QString hata = exceptionMessage(std::current_exception());
        LogYaz(QStringLiteral("Bir hata oluştu. Lütfen satıcınızla görüşün. ( %1 )").arg(hata), true, false);
        u4Uyari(QStringLiteral("Bir hata oluştu. Lütfen satıcınızla görüşün\r\n\r\n") + hata);
        return false;
    }
}

void DatabaseUpgrade::stampFirmRecord()
{
    TableDataSet& servis = dbDeri().servis();
    // The fields follow the table as the rebuild left it.
    servis.Close();
    servis.clearFields();
    servis.KeyFields.clear();
    servis.Connection = &m_db;
    servis.Open();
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

void DatabaseUpgrade::saveLog()
{
    if (m_logPath.isEmpty()) return;
    // The log is a record of the run; failing to write it does not change the run's outcome.
    QDir().mkpath(QFileInfo(m_logPath).absolutePath());
    QFile f(m_logPath);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) return;
    for (const QString& line : std::as_const(m_log)) f.write((line + u'\n').toUtf8());
}

bool DatabaseUpgrade::Baslat()
{
    m_basladi = false;
    m_listeIptal = false;
    if (!QFileInfo::exists(m_sysPath)) {
        u4Uyari(QStringLiteral("\"VXSys.db\" dosyası bulunamadı!!!"));
        return false;
    }
    SysBaglanti();
    m_basladi = true;
    const bool ilkSurum = firstUpgradePending(m_db) || !m_db.tableExists(QStringLiteral("SERVIS"));
    if (ilkSurum && !firstUpgradePending(m_db)) {
        TableSchema mark;
        mark.name = QString::fromLatin1(kFirstUpgradeMark);
        mark.columns << ColumnSchema{QStringLiteral("STARTED"), u'D', 0, false};
        createTable(m_db, mark);
    }
    QString oncekiSurum;
    if (m_db.tableExists(QStringLiteral("SERVIS"))) {
        try {
            oncekiSurum = textOf(m_db.scalar(QStringLiteral("SELECT VERSNO FROM SERVIS"))).trimmed();
        } catch (const DbError&) {
        }
    }
    m_db.tryExec(QStringLiteral("update SERVIS set SURUMDEG='E'"));
    LogYaz(QStringLiteral("Sürüm değişikliği öncesi işlemleri uygulanıyor..."), true, false);

    bool bitti = false;
    try {
        defaultDataSeam()(DefaultDataStage::BeforeRebuild, oncekiSurum);
        if (SurumFarklariniUygula()) {
            LogYaz(QStringLiteral("Sürüm değişikliği sonrası işlemleri uygulanıyor..."), true, false);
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
    saveLog();
    return bitti;
}

// --- Tfsurumdegis ----------------------------------------------------------------

namespace {


QToolButton* addToolButton(QToolBar* bar, const QString& name, const QString& caption)
{
    auto* b = new QToolButton(bar);
    b->setObjectName(name);
    b->setText(caption);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addWidget(b);
    return b;
}

} // namespace

Tfsurumdegis::Tfsurumdegis(const QString& KullaniciKodu, QWidget* parent)
    : Tfsurumdegis(dbDeri().connection(), definitionFile(), logFile(), KullaniciKodu, parent)
{
}

Tfsurumdegis::Tfsurumdegis(Database& db, const QString& sysPath, const QString& logPath,
                           const QString& KullaniciKodu, QWidget* parent)
    : QDialog(parent)
{
    build();
    m_surum = std::make_unique<DatabaseUpgrade>(
        db, sysPath, logPath, KullaniciKodu,
        [this](const QString& line, bool, bool) {
            memoLog->appendPlainText(line);
            memoLog->repaint();
        },
        [this](int position, int maximum) {
            prGenelBar->setMaximum(std::max(maximum, 0));
            prGenelBar->setValue(position);
        });
    m_surum->showStep = [this](const QString& text) {
        lblTableName->setText(text);
        lblTableName->repaint();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    if (versArgument()) m_surum->editChangedTables = [](QStringList& l) { return showChangedTablesList(l); };
}

Tfsurumdegis::~Tfsurumdegis() = default;

void Tfsurumdegis::build()
{
    setObjectName(QStringLiteral("fsurumdegis"));
    setWindowTitle(QStringLiteral("Sürüm Güncelleme"));
    // Wide enough for the caption and the log's lines; the user may make it larger.
    setMinimumSize(560, 441);
    resize(640, 480);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QToolBar(this);
    tbBaslat = addToolButton(bar, QStringLiteral("tbBaslat"), QStringLiteral("     &Başlat     "));
    tbCikis = addToolButton(bar, QStringLiteral("tbCikis"), QStringLiteral("Çıkış"));
    lay->addWidget(bar);
    lblTableName = new QLabel(this);
    lblTableName->setObjectName(QStringLiteral("lblTableName"));
    QFont bold = lblTableName->font();
    bold.setBold(true);
    lblTableName->setFont(bold);
    lblTableName->setContentsMargins(6, 4, 6, 4);
    lay->addWidget(lblTableName);
    prGenelBar = new QProgressBar(this);
    prGenelBar->setObjectName(QStringLiteral("prGenelBar"));
    prGenelBar->setTextVisible(false);
    lay->addWidget(prGenelBar);
    memoLog = new QPlainTextEdit(this);
    memoLog->setObjectName(QStringLiteral("memoLog"));
    memoLog->setReadOnly(true);
    memoLog->setLineWrapMode(QPlainTextEdit::NoWrap);
    memoLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memoLog->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    lay->addWidget(memoLog, 1);
    connect(tbBaslat, &QToolButton::clicked, this, guarded([this] { tbBaslatClick(); }));
    connect(tbCikis, &QToolButton::clicked, this, guarded([this] { tbCikisClick(); }));
}

QString Tfsurumdegis::definitionFile()
{
    const QString folder = session().ProgramKlasoru.isEmpty() ? programFolder() : session().ProgramKlasoru;
    return folder + QStringLiteral("VXSys.db");
}

QString Tfsurumdegis::logFile()
{
    QDir().mkpath(stateFolder());
    return stateFolder() + QStringLiteral("/SurumLog.txt");
}

void Tfsurumdegis::FormShow()
{
    setListColour(*this);
    m_tamam = false;
    tbBaslat->setText(QStringLiteral("     &Başlat     "));
    tbBaslat->setEnabled(true);
    tbCikis->setEnabled(true);
    prGenelBar->setValue(0);
    lblTableName->setText(QStringLiteral("Lütfen işlemi başlatınız..."));
    memoLog->clear();
}

void Tfsurumdegis::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    FormShow();
}

void Tfsurumdegis::tbBaslatClick()
{
    if (m_tamam) {
        done(mrOk);
        return;
    }
    tbBaslat->setEnabled(false);
    tbCikis->setEnabled(false);
    m_calisiyor = true;
    bool bitti = false;
    try {
        bitti = m_surum->Baslat();
    } catch (...) {
        m_calisiyor = false;
        tbBaslat->setEnabled(!m_surum->started());
        tbCikis->setEnabled(true);
        throw;
    }
    m_calisiyor = false;
    if (bitti) {
        m_tamam = true;
        tbBaslat->setText(QStringLiteral("     &Devam     "));
        tbBaslat->setEnabled(true);
        tbCikis->setEnabled(false);
        return;
    }
    // A run that changed things cannot be started again from this window.
    tbBaslat->setEnabled(!m_surum->started());
    tbCikis->setEnabled(true);
    if (m_surum->listCancelled()) done(mrCancel);
}

void Tfsurumdegis::tbCikisClick()
{
    done(mrCancel);
}

void Tfsurumdegis::done(int)
{
    if (m_calisiyor) return; // not in the middle of a run
    QDialog::done(m_tamam ? mrOk : mrCancel);
}

void Tfsurumdegis::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        tbCikisClick();
        return;
    }
    QDialog::keyPressEvent(e);
}

int openUpgradeWindow(const QString& KullaniciKodu)
{
    Tfsurumdegis f(KullaniciKodu);
    return dialogHost().modal(QStringLiteral("Tfsurumdegis"), [&f]() { return f.exec(); });
}

// --- Tfverstable -----------------------------------------------------------------

Tfverstable::Tfverstable(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fverstable"));
    setWindowTitle(QStringLiteral("Versiyon değişikliğine uğrayan tablolar"));
    setSizeGripEnabled(true);
    resize(420, 480);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QToolBar(this);
    tbDefault = addToolButton(bar, QStringLiteral("tbDefault"), QStringLiteral("     Default     "));
    tbDevam = addToolButton(bar, QStringLiteral("tbDevam"), QStringLiteral("&Devam"));
    tbCikis = addToolButton(bar, QStringLiteral("tbCikis"), QStringLiteral("Çı&kış"));
    lay->addWidget(bar);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    lay->addWidget(Memo1, 1);
    Memo2 = new QPlainTextEdit(this);
    Memo2->setObjectName(QStringLiteral("Memo2"));
    Memo2->setVisible(false);
    connect(tbDefault, &QToolButton::clicked, this, guarded([this] { tbDefaultClick(); }));
    connect(tbDevam, &QToolButton::clicked, this, guarded([this] { tbDevamClick(); }));
    connect(tbCikis, &QToolButton::clicked, this, guarded([this] { tbCikisClick(); }));
}

void Tfverstable::FormShow()
{
    Memo1->setPlainText(Memo2->toPlainText());
}

void Tfverstable::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    FormShow();
}

void Tfverstable::tbDefaultClick()
{
    Memo1->setPlainText(Memo2->toPlainText());
}

void Tfverstable::tbDevamClick()
{
    if (u4Mesaj(QStringLiteral("Devam etmek istediğinize emin misiniz?"), QStringLiteral("Uyarı"), 1) == mrYes)
        done(mrOk);
}

void Tfverstable::tbCikisClick()
{
    if (u4Mesaj(QStringLiteral("Versiyon değişikliği işlemini kesmek istediğinize emin misiniz?"),
                QStringLiteral("Soru"), 1)
        == mrYes)
        done(mrCancel);
}

bool showChangedTablesList(QStringList& tables)
{
    Tfverstable f;
    f.Memo2->setPlainText(tables.join(u'\n'));
    f.FormShow();
    if (dialogHost().modal(QStringLiteral("Tfverstable"), [&f]() { return f.exec(); }) != mrOk) return false;
    tables = f.Memo1->toPlainText().split(u'\n');
    return true;
}

bool versArgument()
{
    const QStringList args = QCoreApplication::arguments();
    return args.size() > 1 && args.at(1).toUpper() == QLatin1String("/VERS");
}

} // namespace vx
