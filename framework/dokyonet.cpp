/*
 * Keeps documents in a folder tree below the DOCPATH parameter, records them in the BELGE table
 * and lists them in a small panel. For reading, DokKlasorYolu works out a row's folder, docFileIn
 * adds the stored name and DokBelgeAc opens the result. DokBelgeEkle goes the other way: it picks
 * the folder, copies the file, then inserts the row. cleanSubfolder and cleanDocName judge a path
 * as text, pathUnder judges where it really leads. In TDokYonet, Yenile fills the query and the
 * grid together, and opening, deleting and managing first call syncCurrent to move the query to
 * the selected row.
 */
#include "framework/dokyonet.h"

#include "core/dataset/dbdataset.h"
#include "core/db/database.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/dict/listlayout.h"
#include "core/dict/tabledef.h"
#include "core/dmderi.h"
#include "core/params.h"
#include "core/session.h"
#include "core/u4genel.h"
#include "core/u4numara.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/belge.h"
#include "framework/guarded.h"
#include "framework/u4dirlist.h"
#include "framework/u4dosyaui.h"
#include "framework/u4popup.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>
#include <QToolButton>

namespace vx {

namespace {

const QString kNoDocPath = QStringLiteral("Parametrelerdeki belgelerin saklanacağı alan belirtilmemiş");
const QString kCountsDiffer = QStringLiteral("Döküman yönetimi için tanımlanan alan adetleri birbirine eşit değil");

struct KindFolder {
    const char* column;
    const char* param;
};

// The order matters: DokKlasorYolu walks the list and takes the first column that has a value. A
// row with both SIPNO and IRSNO set is looked up in the DOCFOLDSIP folder.
constexpr KindFolder kKindFolders[] = {
    {"AFIS", "DOCFOLDARZ"},           {"SIPNO", "DOCFOLDSIP"},         {"IRSNO", "DOCFOLDIRS"},
    {"TEKLIFNO", "DOCFOLDTEKLIF"},    {"TEKLIFMALNO", "DOCFOLDTEKMAL"}, {"FIYATTALEPNO", "DOCFOLDFIYTALEP"},
    {"BTAKIPMNO", "DOCFOLDBTAKIP"},   {"BTAKIPMFNO", "DOCFOLDKOBAS"},   {"EMIRNO", "DOCFOLDEMR"},
    {"TICKETNO", "DOCFOLDTICK"},      {"PKODU", "DOCFOLDPERS"},         {"PKODU2", "DOCFOLDORGANZAS"},
    {"PKODU3", "DOCFOLDSERPERS"},     {"TALEPNO", "DOCFOLDTALEP"},      {"TARVELBAYINO", "DOCFOLDTARVELBAYI"},
    {"PLAKA", "DOCFOLDPLAKA"},        {"EGITIMNO", "DOCFOLDEGITIM"},    {"DOFREFNO", "DOCFOLDDOF"},
    {"EXPERTIZNO", "DOCFOLDARZ"},     {"SISNO", "DOCFOLDTEKNIKT"},      {"ITHKODU", "DOCFOLDITH"},
};

// Paths in parameters and rows may be written with backslashes; the path functions here split and
// compare on "/" only.
QString slashes(const QString& path)
{
    return QString(path).replace(u'\\', u'/');
}

// An empty sub returns the folder without a trailing slash. An empty folder would turn "A" into
// the absolute "/A", so callers test for an empty root or folder first.
QString join(const QString& folder, const QString& sub)
{
    if (sub.isEmpty()) return folder;
    return folder.endsWith(u'/') ? folder + sub : folder + u'/' + sub;
}

// The folder below DOCPATH a kind-folder parameter names; false when it leaves DOCPATH.
bool kindFolderOf(const QString& column, QString& folder)
{
    folder.clear();
    const QString param = kindFolderParam(column);
    // A column without a parameter is no error: the folder stays empty and the documents lie
    // directly in DOCPATH. A blank parameter has the same effect.
    if (param.isEmpty()) return true;
    return cleanSubfolder(u4ParamOku(param).trimmed(), folder);
}

// Decides whether a link column counts as filled. Null, blank text, zero and negative numbers all
// mean that the row is not linked through this column.
bool isSet(const Field& f)
{
    if (f.isNull()) return false;
    if (f.isNumeric()) return f.asFloat() > 0;
    return !f.asString().trimmed().isEmpty();
}

void refusePath(const QString& value)
{
    u4Uyari(QStringLiteral("Döküman yolu belgelerin saklanacağı alanın dışında: ") + value);
}

// report.pdf, report1.pdf, report2.pdf ...: the first name not taken in the folder.
QString freeName(const QString& folder, const QString& name)
{
    const int dot = name.lastIndexOf(u'.');
    // The number goes before the last point: "a.tar.gz" becomes "a.tar1.gz". A name whose only
    // point comes first, such as ".profile", counts as having no extension and becomes
    // ".profile1".
    const QString base = dot > 0 ? name.left(dot) : name;
    const QString ext = dot > 0 ? name.mid(dot) : QString();
    // Starts at 1 without trying the plain name, as DokBelgeEkle calls this only when that one is
    // taken.
    for (int i = 1;; ++i) {
        const QString candidate = base + QString::number(i) + ext;
        if (!QFileInfo::exists(join(folder, candidate))) return candidate;
    }
}

// Copies over an existing target only once the new copy is complete.
bool copyOver(const QString& source, const QString& target)
{
    // The partial file lies beside the target, so the final rename stays within one folder and
    // moves no data.
    const QString part = target + QStringLiteral(".vxpart");
    // QFile::copy does not overwrite, so a partial file left from an interrupted run would make
    // each later copy fail.
    QFile::remove(part);
    if (!QFile::copy(source, part)) return false;
    // QFile::rename does not replace an existing file either, so the old target has to be removed
    // first. That happens only after the copy has succeeded; a failed copy leaves the old file in
    // place.
    if (QFileInfo::exists(target) && !QFile::remove(target)) {
        QFile::remove(part);
        return false;
    }
    if (!QFile::rename(part, target)) {
        QFile::remove(part);
        return false;
    }
    return true;
}

} // namespace

const QStringList& kindFolderColumns()
{
    static const QStringList cols = [] {
        QStringList l;
        for (const KindFolder& k : kKindFolders) l << QLatin1String(k.column);
        return l;
    }();
    return cols;
}

QString kindFolderParam(const QString& linkColumn)
{
    // Blanks and case are ignored, and an unknown column gives an empty string, which kindFolderOf
    // reads as "no folder of its own".
    const QString c = linkColumn.trimmed().toUpper();
    for (const KindFolder& k : kKindFolders)
        if (c == QLatin1String(k.column)) return QLatin1String(k.param);
    return QString();
}

QStringList splitDocFields(const QString& fields)
{
    // "SIPNO; ;irsno;" gives SIPNO and IRSNO. Dropping the blank parts keeps a stray ";" from
    // upsetting the comparison of field counts, and upper case lets callers compare names
    // directly.
    QStringList out;
    for (const QString& p : fields.split(u';'))
        if (!p.trimmed().isEmpty()) out << p.trimmed().toUpper();
    return out;
}

bool cleanSubfolder(const QString& folder, QString& clean)
{
    // Cleared first, so a refusal leaves an empty result and not a half-built one.
    clean.clear();
    const QString s = slashes(folder.trimmed());
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    if (drive.match(s).hasMatch() || s.contains(QChar(0)) || s.contains(u'\n') || s.contains(u'\r')) return false;
    QStringList parts;
    for (const QString& p : s.split(u'/')) {
        const QString part = p.trimmed();
        // Empty parts and "." disappear, so " a\.\b//" becomes "a/b" and a leading slash is lost,
        // which makes the result relative in every case. A blank folder is accepted and gives an
        // empty string.
        if (part.isEmpty() || part == QLatin1String(".")) continue;
        // Refused wherever it stands: "a/../b" fails too, although it would stay inside the
        // folder.
        if (part == QLatin1String("..")) return false;
        parts << part;
    }
    clean = parts.join(u'/');
    return true;
}

// Accepts a bare file name only. A separator of either kind refuses the name instead of being cut
// off, so a caller that holds a full path has to take its last part first, as DokBelgeEkle does.
bool cleanDocName(const QString& name, QString& clean)
{
    clean.clear();
    const QString n = name.trimmed();
    if (n.isEmpty() || n == QLatin1String(".") || n == QLatin1String("..") || n.contains(u'/') || n.contains(u'\\')
        || n.contains(QChar(0)) || n.contains(u'\n') || n.contains(u'\r'))
        return false;
    clean = n;
    return true;
}

namespace {

// Where a path really leads: the canonical path of its deepest existing folder with the parts
// that do not exist yet after it, so a link on the way is followed before anything is created.
QString realPath(const QString& cleanAbsolute)
{
    // Say /docs/link leads to /mnt/x and /docs/link/new/a.pdf is asked for while "new" does not
    // exist. The loop climbs to /docs/link and collects "new" and "a.pdf"; the result is
    // /mnt/x/new/a.pdf.
    QString existing = cleanAbsolute;
    QStringList rest;
    while (!QFileInfo::exists(existing)) {
        const QString up = QFileInfo(existing).path();
        // At the top a path is its own parent; without this test the loop would not end.
        if (up == existing) return cleanAbsolute;
        // Climbing meets the parts from last to first, so each is put in front to keep their
        // order.
        rest.prepend(QFileInfo(existing).fileName());
        existing = up;
    }
    QString real = QFileInfo(existing).canonicalFilePath();
    if (real.isEmpty()) return cleanAbsolute;
    for (const QString& part : rest) real = join(real, part);
    return real;
}

} // namespace

// True when path is root itself or lies below it. It is decided twice: on the cleaned text, then
// on the locations after links are followed, and both have to agree.
bool pathUnder(const QString& path, const QString& root)
{
    const auto under = [](const QString& p, const QString& r) {
        // The slash keeps siblings out: "/docs2/a" starts with "/docs" but not with "/docs/". A
        // root of "/" ends in one already and must not get a second.
        return p == r || p.startsWith(r.endsWith(u'/') ? r : r + u'/');
    };
    // Both sides are made absolute and cleaned first, so ".." parts are resolved before the prefix
    // is compared.
    const QString p = QDir::cleanPath(QFileInfo(slashes(path)).absoluteFilePath());
    // The root is treated the same way as the path; a trailing slash or a relative DOCPATH would
    // otherwise break the comparison.
    const QString r = QDir::cleanPath(QFileInfo(slashes(root)).absoluteFilePath());
    if (!under(p, r)) return false;
    // A link inside the tree may point outside it.
    return under(realPath(p), realPath(r));
}

bool isRunnableFile(const QString& path)
{
    static const QStringList suffixes = {
        QStringLiteral("desktop"), QStringLiteral("exe"), QStringLiteral("com"), QStringLiteral("bat"),
        QStringLiteral("cmd"), QStringLiteral("msi"), QStringLiteral("scr"), QStringLiteral("pif"),
        QStringLiteral("lnk"), QStringLiteral("sh"), QStringLiteral("bash"), QStringLiteral("run"),
        QStringLiteral("bin"), QStringLiteral("appimage"), QStringLiteral("ps1"), QStringLiteral("vbs"),
        QStringLiteral("vbe"), QStringLiteral("wsf"), QStringLiteral("jar"), QStringLiteral("py"),
        QStringLiteral("pl"), QStringLiteral("so"), QStringLiteral("deb"), QStringLiteral("rpm"),
        QStringLiteral("html"), QStringLiteral("htm"), QStringLiteral("xhtml"), QStringLiteral("php"),
        QStringLiteral("hta"), QStringLiteral("reg"), QStringLiteral("msc"), QStringLiteral("jnlp")};
    // Only the last suffix counts, in any case: "a.pdf.EXE" is refused here.
    if (suffixes.contains(QFileInfo(path).suffix().toLower())) return true;
    static const QStringList runnable = {
        QStringLiteral("application/x-executable"), QStringLiteral("application/x-pie-executable"),
        QStringLiteral("application/x-sharedlib"), QStringLiteral("application/x-desktop"),
        QStringLiteral("application/x-shellscript"), QStringLiteral("application/x-ms-dos-executable"),
        QStringLiteral("application/x-msdownload"), QStringLiteral("application/vnd.microsoft.portable-executable")};
    // The second test also looks at the content, which catches a shell script saved without a
    // suffix.
    const QMimeType mime = QMimeDatabase().mimeTypeForFile(path);
    // inherits() also matches types derived from the listed ones, which a comparison of names
    // would miss.
    for (const QString& m : runnable)
        if (mime.inherits(m)) return true;
    return false;
}

// Gives the chosen path, or an empty string when the dialog is dismissed; EkleClick takes the
// empty string as a cancel.
Seam<QString(QWidget* Owner, const QString& Filter)>& openFileDialogSeam()
{
    static Seam<QString(QWidget*, const QString&)> s{"OpenDialog1", [](QWidget* owner, const QString& filter) {
        QFileDialog dlg(owner, QStringLiteral("Aç"), QString(), filter);
        dlg.setFileMode(QFileDialog::ExistingFile);
        if (dialogHost().modal(QStringLiteral("OpenDialog1"), [&dlg] { return dlg.exec(); }) != QDialog::Accepted)
            return QString();
        return dlg.selectedFiles().value(0);
    }};
    return s;
}

// Folder is the only result, and empty means there is none to use. A row's own DOCPATH comes
// first; otherwise the folder is root, kind folder and DOCSPECFOLD joined: "/docs", "orders" and
// "A1" give "/docs/orders/A1". An inactive or empty dataset ends without a message, the other
// refusals warn.
void DokKlasorYolu(DataSet& Query, QString& Folder)
{
    Folder.clear();
    if (!Query.Active() || Query.IsEmpty()) return;
    const QString root = slashes(u4ParamOku(QStringLiteral("DOCPATH")).trimmed());
    if (root.isEmpty()) {
        u4Uyari(kNoDocPath);
        return;
    }
    // A row's own folder is honoured only inside the document tree.
    const Field* own = Query.FindField(QStringLiteral("DOCPATH"));
    // A row with its own folder skips both the kind folder and DOCSPECFOLD.
    if (own && !own->asString().trimmed().isEmpty()) {
        const QString folder = QDir::cleanPath(slashes(own->asString().trimmed()));
        if (folder.contains(u'\n') || folder.contains(u'\r') || !pathUnder(folder, root)) {
            refusePath(own->asString().trimmed());
            return;
        }
        Folder = folder;
        return;
    }
    QString kind;
    for (const QString& col : kindFolderColumns()) {
        const Field* f = Query.FindField(col);
        // A column the dataset does not have is passed over just like one without a value.
        if (!f || !isSet(*f)) continue;
        // The first filled column settles the matter: when its parameter is refused, the search
        // stops with a warning and no later column is tried.
        if (!kindFolderOf(col, kind)) {
            refusePath(u4ParamOku(kindFolderParam(col)));
            return;
        }
        break;
    }
    const Field* ownFolder = Query.FindField(QStringLiteral("DOCSPECFOLD"));
    QString sub;
    if (ownFolder && !cleanSubfolder(ownFolder->asString(), sub)) {
        refusePath(ownFolder->asString());
        return;
    }
    const QString folder = QDir::cleanPath(join(join(root, kind), sub));
    // The parts are clean as text by now, but a link inside the tree can still lead out of it,
    // which only pathUnder sees.
    if (!pathUnder(folder, root)) {
        refusePath(folder);
        return;
    }
    Folder = folder;
}

QString DokKlasorYolu(DataSet& Query)
{
    QString f;
    DokKlasorYolu(Query, f);
    return f;
}

// Joins folder and stored name, or returns an empty string without a message; DokDosyaYolu does
// the warning. The test covers the whole file path, so a file that is itself a link out of the
// tree is refused too.
QString docFileIn(const QString& folder, const QString& stored)
{
    QString name;
    const QString root = slashes(u4ParamOku(QStringLiteral("DOCPATH")).trimmed());
    if (folder.trimmed().isEmpty() || root.isEmpty() || !cleanDocName(stored, name) || !pathUnder(join(folder, name), root))
        return QString();
    return join(folder, name);
}

QString DokDosyaYolu(DataSet& Query)
{
    const QString folder = DokKlasorYolu(Query);
    // No message here: where a folder was refused, DokKlasorYolu has already said why.
    if (folder.trimmed().isEmpty()) return QString();
    const Field* f = Query.FindField(QStringLiteral("DOCNAME"));
    const QString stored = f ? f->asString() : QString();
    const QString path = docFileIn(folder, stored);
    if (path.isEmpty()) refusePath(stored);
    return path;
}

void DokBelgeAc(DataSet& Query)
{
    const QString path = DokDosyaYolu(Query);
    if (path.isEmpty()) return;
    const QFileInfo file(path);
    // Tested before the file is handed to u4DosyaAc, so a program or script kept as a document is
    // named in a warning and not opened.
    if (isRunnableFile(path)) {
        u4Uyari(QStringLiteral("Bu tür dosyalar buradan açılamaz: ") + file.fileName());
        return;
    }
    u4DosyaAc(file.path(), file.fileName());
}

// StoredPath is the sign of success: it is cleared first and set only at the very end, so callers
// test it for empty after a refusal or a cancel. Database errors are thrown instead. With
// InsertRow off the file is placed but no row is written, and with ShowMessages off a refusal is
// silent.
void DokBelgeEkle(const QString& SourceFile, const QString& NewName, const QString& Title, const QString& BelgeFields,
                  const QString& MasterFields, DataSet* MasterDataSet, const QVariantList* LinkValues,
                  const QString& FixedSubfolder, bool AskSubfolder, bool CheckFile, bool InsertRow, bool ShowMessages,
                  QString& StoredPath)
{
    StoredPath.clear();
    const auto say = [ShowMessages](const QString& text) {
        if (ShowMessages) u4Uyari(text);
    };
    const QStringList belge = splitDocFields(BelgeFields);
    const QStringList master = splitDocFields(MasterFields);
    // The two lists are paired by position, the BELGE column with the master field that fills it,
    // so their lengths have to match.
    if (belge.size() != master.size()) {
        say(kCountsDiffer);
        return;
    }
    Database& db = dbDeri().connection();
    // The link columns go into the statement: each must be a column of BELGE.
    if (InsertRow && !belge.isEmpty()) {
        const TableDef def = readTableDef(db, QStringLiteral("BELGE"));
        for (const QString& b : belge)
            if (!def.field(b)) {
                say(QStringLiteral("BELGE tablosunda böyle bir alan yok: ") + b);
                return;
            }
    }

    const QString root = slashes(u4ParamOku(QStringLiteral("DOCPATH")).trimmed());
    QString base;
    bool perUser = false, perGroup = false;
    // A blank DOCPATH leaves base empty, which is reported further down.
    if (!root.isEmpty()) {
        QString kind;
        if (!belge.isEmpty()) {
            // Only the first link column decides the kind folder and whether user and group
            // folders apply; further columns are just stored in the row.
            const QString first = belge.first();
            if (first == QLatin1String("TEKLIFNO") || first == QLatin1String("FIRSATNO")
                || first == QLatin1String("TEKLIFMALNO")) {
                perUser = u4ParamOku(QStringLiteral("TEKPATHUSER")) == QLatin1String("E");
                perGroup = u4ParamOku(QStringLiteral("TEKPATHGRUP")) == QLatin1String("E");
            } else if (first == QLatin1String("FIYATTALEPNO")) {
                perUser = u4ParamOku(QStringLiteral("FTAPATHUSER")) == QLatin1String("E");
            }
            if (!kindFolderOf(first, kind)) {
                say(QStringLiteral("Döküman yolu belgelerin saklanacağı alanın dışında: ")
                    + u4ParamOku(kindFolderParam(first)));
                return;
            }
        }
        base = QDir::cleanPath(join(root, kind));
        // Created before anything is asked, so the folder exists when u4DirListAc opens on it.
        QDir().mkpath(base);
    }
    if (base.isEmpty()) {
        say(kNoDocPath);
        return;
    }
    // A master still being inserted has no saved row yet that the document could belong to.
    if (MasterDataSet && MasterDataSet->State() == DataSetState::Insert) {
        say(QStringLiteral("Önce kaydetmelisiniz"));
        return;
    }
    // With CheckFile off the source may be missing, since the caller then writes the file itself
    // to StoredPath.
    if (CheckFile && !QFileInfo::exists(SourceFile)) {
        say(QStringLiteral("Dosya bulunamadı ve kayıt işlenemedi."));
        return;
    }

    QString sub;
    // A fixed subfolder wins over asking, even when AskSubfolder is on.
    if (!FixedSubfolder.trimmed().isEmpty()) {
        sub = FixedSubfolder;
    } else if (AskSubfolder) {
        QString chosen;
        u4DirListAc(QStringLiteral("Yükleme Yapılacak Klasör"), base, false, chosen);
        // Closing the folder choice is a cancel: no message, and StoredPath stays empty.
        if (chosen.isEmpty()) return;
        if (!pathUnder(chosen, base)) {
            say(QStringLiteral("Döküman yolu belgelerin saklanacağı alanın dışında: ") + chosen);
            return;
        }
        // Kept relative to base because it ends up in DOCSPECFOLD, which DokKlasorYolu appends to
        // root and kind folder again.
        sub = QDir(base).relativeFilePath(QDir::cleanPath(chosen));
    }
    // User and group folders are put in front only when the user had no say in the folder.
    if (!AskSubfolder) {
        // User first, then group, each put in front: with user "U1", group "G" and sub "X" the
        // result is "G/U1/X". With an empty sub, "U1/" loses its slash in cleanSubfolder.
        if (perUser) sub = session().KullaniciKodu.trimmed() + u'/' + sub;
        if (perGroup) {
            const QString group = db.scalar(QStringLiteral("SELECT GRUPKOD FROM KULLAN WHERE KNO = :KNO"),
                                            {{QStringLiteral("KNO"), session().KullaniciKodu}})
                                      .toString()
                                      .trimmed();
            if (!group.isEmpty()) sub = group + u'/' + sub;
        }
    }
    QString cleanSub;
    // Choosing base itself gives "." above, which cleanSubfolder turns into an empty subfolder.
    // The joined path is tested against root again because links may lead elsewhere.
    if (!cleanSubfolder(sub, cleanSub) || !pathUnder(join(base, cleanSub), root)) {
        say(QStringLiteral("Döküman yolu belgelerin saklanacağı alanın dışında: ") + sub);
        return;
    }

    QString name;
    const QString given = NewName.trimmed().isEmpty() ? SourceFile : NewName;
    // Only the last part of the given path is kept, and backslashes are turned first, so
    // "C:\x\a.pdf" gives "a.pdf".
    if (!cleanDocName(QFileInfo(slashes(given.trimmed())).fileName(), name)) {
        say(QStringLiteral("Dosya adı geçersiz: ") + given);
        return;
    }
    const QString folder = QDir::cleanPath(join(base, cleanSub));
    // Brought to the same form as the target, so that a file picked from its own place in the tree
    // is recognised and not copied onto itself.
    const QString source = QDir::cleanPath(QFileInfo(SourceFile).absoluteFilePath());
    QString target = join(folder, name);
    if (CheckFile && target != source && QFileInfo::exists(target)) {
        // Without messages nothing may be overwritten unasked.
        const int answer = ShowMessages ? u4Mesaj(QStringLiteral("Dosya farklı isimle kopyalansınmı?") +
                                                      QStringLiteral("\r\n\r\n") +
                                                      QStringLiteral("(Hayır ise üzerine yazılır)"),
                                                  QStringLiteral("Uyarı"), 1)
                                        : mrYes;
        if (answer == mrYes) {
            name = freeName(folder, name);
            target = join(folder, name);
        }
    }
    // Noted before the copy and after any renaming; the catch block needs to know whether the
    // target was there beforehand.
    const bool existed = QFileInfo::exists(target);
    // Without the check a bare name is no file to copy: the caller writes the file itself.
    const bool copy = target != source && (CheckFile || QFileInfo(slashes(SourceFile.trimmed())).isAbsolute());
    if (copy) {
        QDir().mkpath(folder);
        // The copy comes before the row, so a failed copy leaves no row that points to a missing
        // file.
        if (!copyOver(SourceFile, target)) {
            say(QStringLiteral("Dosya kopyalanamadı: ") + target);
            return;
        }
    }

    if (InsertRow) {
        try {
            // These six columns line up with P0 to P5 below; a column added here needs its
            // parameter at the same position.
            QStringList cols{QStringLiteral("DOCNO"), QStringLiteral("DOCNAME"), QStringLiteral("DOCTITLE"),
                             QStringLiteral("DOCPATH"), QStringLiteral("DOCPRG"), QStringLiteral("DOCSPECFOLD")};
            Params params;
            Transaction tx(db);
            params.push_back({QStringLiteral("P0"), u4NumaraAl(QStringLiteral("DOCNO"), QStringLiteral("BELGE"),
                                                               QStringLiteral("DOCNO"))});
            params.push_back({QStringLiteral("P1"), name});
            params.push_back({QStringLiteral("P2"), Title});
            // DOCPATH stays empty in the row, so DokKlasorYolu rebuilds the folder from the
            // parameters and DOCSPECFOLD, and the whole tree can move by changing the DOCPATH
            // parameter.
            params.push_back({QStringLiteral("P3"), QString()});
            params.push_back({QStringLiteral("P4"), QString()});
            params.push_back({QStringLiteral("P5"), cleanSub});
            for (qsizetype i = 0; i < belge.size(); ++i) {
                // Skipped before either list grows, so columns and parameters stay in step.
                if (belge[i] == QLatin1String("YETSER")) continue;
                QVariant v;
                if (MasterDataSet) {
                    const Field* f = MasterDataSet->FindField(master[i]);
                    // Thrown inside the try block, so the file just copied is removed again before
                    // the error reaches the caller.
                    if (!f) throw std::runtime_error(("Alan bulunamadı: " + master[i]).toStdString());
                    v = f->value();
                } else if (LinkValues) {
                    // QList::value() returns an invalid QVariant past the end, so a list that is
                    // too short does not fail here.
                    v = LinkValues->value(int(i));
                }
                cols << belge[i];
                // The number is the size before the append: the first link column finds six
                // parameters and becomes P6, matching its index 6 in cols.
                params.push_back({u'P' + QString::number(params.size()), v});
            }
            QStringList names, marks;
            for (qsizetype i = 0; i < cols.size(); ++i) {
                names << db.dialect().quoteIdent(cols[i]);
                marks << QStringLiteral(":P") + QString::number(i);
            }
            db.exec(QStringLiteral("INSERT INTO BELGE (%1) VALUES (%2)").arg(names.join(u','), marks.join(u',')), params);
            tx.commit();
        } catch (...) {
            // A copy that no row records is taken back, unless it replaced a file.
            if (!existed && copy) QFile::remove(target);
            // Passed on after the cleanup, so the caller still learns of the error, and StoredPath
            // has not been set.
            throw;
        }
    }
    StoredPath = target;
}

// Builds the statement that lists a master record's documents. Only the first pair of fields is
// used for the link, although the counts are still compared. False means that a message was shown
// and q was not touched.
bool docListQuery(const QString& BelgeFields, const QString& MasterFields, DataSet& Master, DocListQuery& q)
{
    const QStringList belge = splitDocFields(BelgeFields);
    const QStringList master = splitDocFields(MasterFields);
    if (belge.isEmpty() && master.isEmpty()) {
        u4Uyari(QStringLiteral("Döküman yönetiminde alanlar tanımlı değil"));
        return false;
    }
    if (belge.size() != master.size()) {
        u4Uyari(kCountsDiffer);
        return false;
    }
    Database& db = dbDeri().connection();
    const TableDef def = readTableDef(db, QStringLiteral("BELGE"));
    const FieldDef* link = def.field(belge.first());
    if (!link) {
        u4Uyari(QStringLiteral("BELGE tablosunda böyle bir alan yok: ") + belge.first());
        return false;
    }
    const Field* m1 = Master.FindField(master.first());
    if (!m1) {
        u4Uyari(QStringLiteral("Alan bulunamadı: ") + master.first());
        return false;
    }
    // The empty value of the column's own type, so that the statement is typed on every engine.
    const bool numeric = link->type() == u'F' || link->type() == u'I';
    const QString b = db.dialect().quoteIdent(belge.first());
    const QString none = numeric ? QStringLiteral("0") : QStringLiteral("''");
    // The second half keeps a blank key from matching: for a text column and a master with '' the
    // row test becomes '' = '' AND '' <> '', which is false. Otherwise a master without a number
    // would list each document not linked through this column.
    q.sql = QStringLiteral("SELECT * FROM BELGE WHERE (%1 = :PARAM AND COALESCE(%1, %2) <> %2)").arg(b, none);
    q.params.clear();
    q.params.insert(QStringLiteral("PARAM"), numeric ? QVariant(m1->asFloat()) : QVariant(m1->asString()));
    // Added outside the parentheses, so it widens the list beyond the link itself.
    if (belge.first() == QLatin1String("KODU")) {
        // An account also lists the documents of its quotations.
        q.sql += QStringLiteral(" OR TEKLIFNO = (SELECT FISNO FROM TEKLIF WHERE KODU = :PARAM2 AND FISNO = BELGE.TEKLIFNO)");
        q.params.insert(QStringLiteral("PARAM2"), m1->asString());
    } else if (belge.first() == QLatin1String("SISNO")) {
        const Field* kodu = Master.FindField(QStringLiteral("KODU"));
        // Here the extra condition narrows the list: number and account both have to match. A
        // master without a KODU field compares with an empty text.
        q.sql += QStringLiteral(" AND KODU = :KODU");
        q.params.insert(QStringLiteral("KODU"), kodu ? kodu->asString() : QString());
    }
    q.sql += QStringLiteral(" ORDER BY DOCNO");
    return true;
}

// The stored layout L_BELGE decides the columns, and the caller's list is used only when that
// layout has none. A width of zero or less becomes 80.
QList<DocColumn> docColumns(const QList<DocColumn>& fallback)
{
    QList<DocColumn> cols;
    const ListLayout l = readListLayout(dbDeri().connection(), QStringLiteral("L_BELGE"));
    for (const ListColumn& c : l.columns) cols << DocColumn{c.caption, c.boundField(), c.width > 0 ? c.width : 80};
    return cols.isEmpty() ? fallback : cols;
}

void fillDocModel(QStandardItemModel& model, DataSet& data, const QList<DocColumn>& columns)
{
    model.clear();
    model.setColumnCount(int(columns.size()));
    for (int c = 0; c < columns.size(); ++c) model.setHeaderData(c, Qt::Horizontal, columns[c].caption);
    // The captions are set by now, so a closed dataset shows an empty list with its headings.
    if (!data.Active()) return;
    QList<const Field*> fields;
    // Looked up once per column instead of once per cell. A field that is not there stays in the
    // list as null and gives blank cells, so the values remain under their own captions.
    for (const DocColumn& c : columns) fields << data.FindField(c.field);
    for (int r = 0; r < data.RecordCount(); ++r) {
        QList<QStandardItem*> row;
        for (const Field* f : fields) {
            auto* item = new QStandardItem(f ? data.rowValue(r, *f).toString() : QString());
            item->setEditable(false);
            row << item;
        }
        // The model takes over the items, so they are not deleted here.
        model.appendRow(row);
    }
}

QToolButton* docStripButton(QWidget* strip, const char* name, int top, int glyph, QStyle::StandardPixmap fallback,
                            const QString& hint)
{
    auto* b = new QToolButton(strip);
    b->setObjectName(QLatin1String(name));
    b->setAutoRaise(true);
    b->setGeometry(3, top, 24, 24);
    // Falls back on a standard icon of the style when u4ResimYukle reports no picture for the
    // number.
    if (!u4ResimYukle(glyph, b)) b->setIcon(strip->style()->standardIcon(fallback));
    b->setToolTip(hint);
    return b;
}

QTableView* docGrid(QWidget* parent, QStandardItemModel* model)
{
    auto* grid = new QTableView(parent);
    grid->setObjectName(QStringLiteral("DBGrid1"));
    grid->setModel(model);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->setDefaultSectionSize(20);
    return grid;
}

// --- TDokYonet ----------------------------------------------------------------------

TDokYonet::TDokYonet(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("DokYonet"));
    resize(400, 200);
    setFrameShape(QFrame::Panel);
    setLineWidth(1);
    setMinimumSize(100, 50);
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(1, 1, 1, 1);
    lay->setSpacing(0);
    auto* strip = new QWidget(this);
    strip->setFixedWidth(30);
    lay->addWidget(strip);
    const auto button = [strip](const char* name, int top, int glyph, QStyle::StandardPixmap fallback,
                                const QString& hint) { return docStripButton(strip, name, top, glyph, fallback, hint); };
    btnEkle = button("btnEkle", 4, 83, QStyle::SP_FileDialogNewFolder, QStringLiteral("Ekle"));
    btnAc = button("btnAc", 30, 44, QStyle::SP_DialogOpenButton, QStringLiteral("Aç"));
    btnSil = button("btnSil", 56, 15, QStyle::SP_TrashIcon, QStringLiteral("Sil"));
    btnYonetim = button("btnYonetim", 82, 52, QStyle::SP_FileDialogDetailedView, QStringLiteral("Yönetim"));

    gridModel = new QStandardItemModel(this);
    DBGrid1 = docGrid(this, gridModel);
    lay->addWidget(DBGrid1);

    connect(btnEkle, &QToolButton::clicked, this, guarded(this, &TDokYonet::EkleClick));
    connect(btnAc, &QToolButton::clicked, this, guarded(this, &TDokYonet::AcClick));
    connect(btnSil, &QToolButton::clicked, this, guarded(this, &TDokYonet::SilClick));
    connect(btnYonetim, &QToolButton::clicked, this, guarded(this, &TDokYonet::YonetimClick));
    // Wrapped in a lambda because doubleClicked passes an index that AcClick does not take; the
    // selected row is found by syncCurrent.
    connect(DBGrid1, &QTableView::doubleClicked, this, guarded([this] { AcClick(); }));
}

TDokYonet::~TDokYonet() = default;

// Has to be called after the master dataset and the two field lists are set, and again when the
// master moves to another record, as nothing here follows it.
void TDokYonet::Yenile()
{
    // Created on first use, so the list layout is read once per panel and not at each refresh.
    if (!m_query) {
        m_query = std::make_unique<QueryDataSet>(&dbDeri().connection());
        m_columns = docColumns({{QStringLiteral("Döküman No"), QStringLiteral("DOCNO"), 80},
                                {QStringLiteral("Dosya Adı"), QStringLiteral("DOCNAME"), 140},
                                {QStringLiteral("Açıklama"), QStringLiteral("DOCTITLE"), 250}});
    }
    m_query->Close();
    // Filled from the closed query, which empties the grid. When one of the returns below is
    // taken, the panel then shows nothing instead of the previous record's documents.
    fillDocModel(*gridModel, *m_query, m_columns);
    if (!DokMasterDataSet || !DokMasterDataSet->Active()) return;
    DocListQuery q;
    if (!docListQuery(DokBelgeDataSetFields, DokMasterDataSetFields, *DokMasterDataSet, q)) return;
    m_query->SQL = q.sql;
    for (auto it = q.params.cbegin(); it != q.params.cend(); ++it) m_query->setParam(it.key(), it.value());
    m_query->Open();
    fillDocModel(*gridModel, *m_query, m_columns);
    // Set after each fill, since clearing the model drops its columns.
    for (int c = 0; c < m_columns.size(); ++c) DBGrid1->setColumnWidth(c, m_columns[c].width);
    if (gridModel->rowCount() > 0) DBGrid1->setCurrentIndex(gridModel->index(0, 0));
}

bool TDokYonet::syncCurrent()
{
    // False before the first Yenile, after a refresh that stopped early and for an empty list; the
    // buttons that rely on it then do nothing.
    if (!m_query || !m_query->Active() || m_query->IsEmpty()) return false;
    const int row = DBGrid1->currentIndex().isValid() ? DBGrid1->currentIndex().row() : 0;
    // Grid rows count from 0 and record numbers from 1. The two match because fillDocModel adds
    // the rows in record order; sorting the grid would break this. Without a current row the first
    // record is used.
    m_query->setRecNo(row + 1);
    return true;
}

void TDokYonet::EkleClick()
{
    const QString file = openFileDialogSeam()(this, QStringLiteral("Tüm Dosyalar (*)"));
    if (file.isEmpty()) return;
    QString stored;
    // The four flags ask for the folder, check the file, write the row and show messages. Because
    // the folder is asked for, no user or group folder is put in front.
    DokBelgeEkle(file, QString(), QString(), DokBelgeDataSetFields, DokMasterDataSetFields, DokMasterDataSet, nullptr,
                 QString(), true, true, true, true, stored);
    // Empty after a cancel or a refusal, when the list has not changed.
    if (!stored.isEmpty()) Yenile();
}

void TDokYonet::AcClick()
{
    if (syncCurrent()) DokBelgeAc(*m_query);
}

// Removes the BELGE row only; the file stays in its folder.
void TDokYonet::SilClick()
{
    if (!syncCurrent()) return;
    if (u4Mesaj(QStringLiteral("Bu dosyayı listeden silmek istediğinize emin misiniz"), QStringLiteral("Uyarı"), 1)
        != mrYes)
        return;
    Database& db = dbDeri().connection();
    Transaction tx(db);
    // The number is read from the query, which syncCurrent has just moved to the selected row.
    db.exec(QStringLiteral("DELETE FROM BELGE WHERE DOCNO = :DOCNO"),
            {{QStringLiteral("DOCNO"), m_query->FindField(QStringLiteral("DOCNO"))->value()}});
    tx.commit();
    Yenile();
}

void TDokYonet::YonetimClick()
{
    if (!syncCurrent()) return;
    // Goes into a condition written as text and not into a parameter, hence the quoting below.
    const QString docno = m_query->FindField(QStringLiteral("DOCNO"))->asString();
    BelgeFAc(false, false, QStringLiteral("DOCNO=") + sqlQuoted(docno), QStringLiteral("1"), nullptr);
}

// Fills the page with a panel that the page owns through Qt's parent relation. The panel keeps a
// pointer to baslik, so that dataset has to outlive it. It starts empty: the caller has to call
// Yenile.
TDokYonet* dokumanPaneli(QWidget* sayfa, DataSet& baslik, const QString& baslikAlanlari, const QString& belgeAlanlari)
{
    auto* l = new QVBoxLayout(sayfa);
    l->setContentsMargins(0, 0, 0, 0);
    auto* d = new TDokYonet(sayfa);
    d->setObjectName(QStringLiteral("DokYonet1"));
    d->DokMasterDataSet = &baslik;
    d->DokMasterDataSetFields = baslikAlanlari;
    d->DokBelgeDataSetFields = belgeAlanlari;
    l->addWidget(d);
    return d;
}

} // namespace vx
