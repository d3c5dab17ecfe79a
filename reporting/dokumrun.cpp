/*
 * Shared steps of the document outputs: picking a target and its template, filling a copy beside
 * the target, putting the datasets back afterwards, and reading the terms of a template.
 * chooseTarget yields the two paths, PartialCopy::copyFrom makes the file to fill at path(), and
 * place comes last, so the target stays untouched while the copy is being filled. A DokumRun kept
 * alive across that work does its restoring in the destructor, so early returns and exceptions are
 * covered too. The dokum helpers keep no state; those that parse numbers throw std::runtime_error
 * on bad text.
 */
#include "reporting/dokumrun.h"

#include "core/dataset/dataset.h"
#include "core/dmderi.h"
#include "core/dataset/dbdataset.h"
#include "core/u4genel.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/u4coklusecenek.h"
#include "reporting/belgesec.h"
#include "reporting/formyazdir.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <stdexcept>

namespace vx {

PartialCopy::PartialCopy(const QString& target) : m_target(target)
{
    // The copy shares the target's folder so that place() can simply rename it: "/a/x.docx" is
    // filled as "/a/.x.docx.vxpart".
    const QFileInfo info(target);
    m_existed = info.exists();
    m_path = info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".vxpart");
}

PartialCopy::~PartialCopy()
{
    if (!m_placed) QFile::remove(m_path);
}

bool PartialCopy::copyFrom(const QString& templatePath)
{
    // QFile::copy refuses to overwrite, so a copy left by an interrupted run has to go first.
    QFile::remove(m_path);
    if (!QFile::copy(templatePath, m_path)) {
        u4Uyari(QStringLiteral("Şablon kopyalanamadı: ") + m_target);
        return false;
    }
    // The copy inherits the template's permissions; without this a read-only template would give a
    // file that cannot be filled.
    QFile::setPermissions(m_path, QFile::permissions(m_path) | QFileDevice::WriteOwner);
    return true;
}

bool PartialCopy::place(Tfbelgesec& chooser)
{
    // QFile::rename does not replace an existing file either, hence the removal before it.
    if (m_existed && !QFile::remove(m_target)) throw std::runtime_error(("Dosya yazılamadı: " + m_target).toStdString());
    if (!QFile::rename(m_path, m_target)) throw std::runtime_error(("Dosya yazılamadı: " + m_target).toStdString());
    // From here the file belongs to the target's name and the destructor leaves it alone.
    m_placed = true;
    bool registered = false;
    try {
        registered = chooser.Kaydet();
    } catch (...) {
        // Only a target that was new is taken back; one that replaced an older document stays.
        if (!m_existed) QFile::remove(m_target);
        throw;
    }
    if (!registered && !m_existed) QFile::remove(m_target);
    return registered;
}

bool chooseTarget(Tfbelgesec& chooser, const TemplateTarget& kind, QString& target, QString& templatePath)
{
    chooser.Uzanti = kind.suffix;
    if (!belgesecGoster(chooser)) return false;
    target = chooser.DosyaYolu;
    templatePath = chooser.SablonYolu();
    const QFileInfo info(target);
    if (target.isEmpty() || info.fileName().trimmed().isEmpty()) return false;
    if (info.path().trimmed().isEmpty()) {
        u4Uyari(kind.noFolder);
        return false;
    }
    if (templatePath.isEmpty() || !QFileInfo(templatePath).isFile()) {
        u4Uyari(templatePath + QStringLiteral(" dosyası bulunamadı"));
        return false;
    }
    // A kind without a refusal function accepts the template; calling an empty std::function would
    // throw.
    if (const QString refused = kind.refusal ? kind.refusal(templatePath) : QString(); !refused.isEmpty()) {
        u4Uyari(refused);
        return false;
    }
    // Asked last, so the user is not questioned about a choice that the checks above would turn
    // down.
    return !info.exists()
           || u4Mesaj(QStringLiteral("Belirtilen dosya mevcut. Üzerine yazmak istediğinize emin misiniz?"),
                      QStringLiteral("Uyarı"), 1) == mrYes;
}

QString askOutputWay(QWidget* owner)
{
    QString way;
    u4CokluSecenekAc(owner, QStringLiteral("Döküm Yolunu Seçiniz"),
                     {QStringLiteral("Ekran"), QStringLiteral("Mail"), QStringLiteral("Fax")},
                     {QStringLiteral("E"), QStringLiteral("M"), QStringLiteral("F")}, {2, 13, 12}, 150, 250, way);
    return way;
}

QString outputSubject(const QWidget* form, double belgeNo)
{
    if (belgesecSinif(form) != QLatin1String("Tfteklif")) return QString();
    return u4DegerOku(QStringLiteral("TEKLIF"), QStringLiteral("TEKLIFKONU"), QStringLiteral("FISNO=") + dokumNumber(belgeNo));
}

DokumRun::DokumRun(DataSet* account, const QString& keyField, DataSet* detail)
    : m_account(account), m_keyField(keyField), m_detail(detail)
{
    if (!m_account) return;
    m_wasOpen = m_account->Active();
    // The key is read only from a dataset that was already open; one opened here is simply closed
    // again.
    if (m_wasOpen && !m_keyField.isEmpty()) m_key = m_account->FieldByName(m_keyField).value();
    if (!m_wasOpen) m_account->Open();
}

DokumRun::~DokumRun()
{
    // Destructors are noexcept by default, so an exception leaving this one would end the program.
    try {
        DataSet& adr = dbDeri().kartAdr();
        if (adr.Active()) {
            // A pending edit of the address record is dropped, not posted.
            if (dokumEditing(&adr)) adr.Cancel();
            adr.Close();
        }
        if (m_servisOpened) dbDeri().servis().Close();
        if (m_detail && m_detail->Active()) m_detail->First();
        if (!m_account) return;
        if (!m_wasOpen) m_account->Close();
        else if (!m_keyField.isEmpty()) m_account->Locate(m_keyField, m_key, loCaseInsensitive | loPartialKey);
    } catch (...) {
        // The output's own error is the one the user sees.
    }
}

void DokumRun::locate(const QString& code)
{
    if (m_account && !m_keyField.isEmpty()) m_account->Locate(m_keyField, code, loCaseInsensitive | loPartialKey);
}

bool dokumEditing(const DataSet* d)
{
    return d && (d->State() == DataSetState::Edit || d->State() == DataSetState::Insert);
}

QString dokumNumber(double v)
{
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 gives "0.3". From 1e15 on the
    // exponent form appears.
    return QString::number(v, 'g', 15).replace(u',', u'.');
}

double dokumTermNumber(const QString& text)
{
    bool ok = false;
    // " 2,5 " reads as 2.5; "1.234,5" turns into "1.234.5" and is rejected, as is empty text.
    const double v = QString(text.trimmed()).replace(u',', u'.').toDouble(&ok);
    if (!ok) throw std::runtime_error(QStringLiteral("'%1' geçerli bir sayı değil").arg(text.trimmed()).toStdString());
    return v;
}

bool dokumIs(const QString& term, const char* word)
{
    return term.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

bool dokumStarts(const QString& term, const char* word)
{
    return term.startsWith(QLatin1String(word), Qt::CaseInsensitive);
}

int dokumWholeNumber(const QString& text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (!ok) throw std::runtime_error(QStringLiteral("'%1' geçerli bir tam sayı değil").arg(text.trimmed()).toStdString());
    return v;
}

QString dokumCopy(const QString& text, int from, int count)
{
    if (count <= 0) return QString();
    // dokumCopy("ABCDE", 2, 3) gives "BCD"; a start past the end gives an empty text.
    return text.mid(std::max(from, 1) - 1, count);
}

QString dokumSubstr(const QString& term, DataSet& d)
{
    // 7 is the length of "SUBSTR(". "SUBSTR(ADI,3,4)" splits into "ADI" and "3,4", then into "3"
    // and "4". A missing argument arrives as an empty part, which dokumWholeNumber rejects.
    const QStringList a = dokumSplitFirst(dokumInner(term, 7), u',');
    const QStringList sn = dokumSplitFirst(a[1], u',');
    return dokumCopy(d.FieldByName(a[0].trimmed()).asString(), dokumWholeNumber(sn[0]), dokumWholeNumber(sn[1]));
}

QString dokumInner(const QString& term, int nameLength)
{
    QString inner = term.mid(nameLength);
    if (inner.endsWith(u')')) inner.chop(1);
    return inner;
}

QStringList dokumSplitFirst(const QString& inner, QChar sep)
{
    const qsizetype i = inner.indexOf(sep);
    // Two parts come back even without a separator, so callers may index [1] unchecked.
    if (i < 0) return {inner, QString()};
    return {inner.left(i), inner.mid(i + 1)};
}

bool dokumQuoted(const QString& term)
{
    return term.startsWith(u'"') || term.startsWith(u'\'');
}

QString dokumUnquote(const QString& term)
{
    return term.size() >= 2 ? term.mid(1, term.size() - 2) : QString();
}

QString dokumDataSetName(const PrintOwner* owner, const DataSet* d)
{
    if (!owner || !d) return QString();
    for (const auto& [name, set] : owner->dataSets)
        if (set == d) return name;
    return QString();
}

QString dokumFolder(const QString& folder)
{
    QString f = folder.trimmed();
    f.replace(u'\\', u'/');
    // An empty folder stays empty; a slash added to it would mean the root.
    if (!f.isEmpty() && !f.endsWith(u'/')) f += u'/';
    return f;
}

} // namespace vx
