#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class QWidget;

namespace vx {

class DataSet;
class Tfbelgesec;
struct PrintOwner;

// Puts the account, the address record, the firm record and the detail cursor back however
// an output of a document ends: the account open at the key it stood on (or closed again),
// the detail dataset on its first record, servis and kartAdr closed.
class DokumRun {
public:
    DokumRun(DataSet* account, const QString& keyField, DataSet* detail);
    ~DokumRun();
    DokumRun(const DokumRun&) = delete;
    DokumRun& operator=(const DokumRun&) = delete;
    // Locates the account code in the key field (case-insensitive, as a partial key).
    void locate(const QString& code);
    void servisOpened() { m_servisOpened = true; }

private:
    DataSet* m_account;
    QString m_keyField;
    DataSet* m_detail;
    bool m_wasOpen = false;
    bool m_servisOpened = false;
    QVariant m_key;
};

// The copy of a template that an output fills beside its target: removed however the output
// ends, unless it was placed under the target's name.
class PartialCopy {
public:
    explicit PartialCopy(const QString& target);
    ~PartialCopy();
    PartialCopy(const PartialCopy&) = delete;
    PartialCopy& operator=(const PartialCopy&) = delete;
    const QString& path() const { return m_path; }
    // The template copied, writable; false (after the message) when it could not be.
    bool copyFrom(const QString& templatePath);
    // The filled copy takes the target's name, replacing a file that was there, and the
    // chooser registers it; false when the chooser did not (a new target is removed again).
    // A file that cannot be written raises an error.
    bool place(Tfbelgesec& chooser);

private:
    QString m_target, m_path;
    bool m_existed = false;
    bool m_placed = false;
};

// What a template output asks of the chooser's answer: the document's kind, the message for a
// missing document folder, and the message that refuses a template of another kind (empty:
// the template is accepted).
struct TemplateTarget {
    QString suffix; // "xlsx", "docx"
    QString noFolder;
    std::function<QString(const QString& templatePath)> refusal;
};
// Shows the chooser (the caller has set it) and checks its answer: the document's path and its
// template; false (after the message, or silently when the user stops) when nothing is to be
// written. An existing document is overwritten only when the user says so.
bool chooseTarget(Tfbelgesec& chooser, const TemplateTarget& kind, QString& target, QString& templatePath);

// "Döküm Yolunu Seçiniz" of the template outputs: "E" screen, "M" mail, "F" fax; empty when
// cancelled.
QString askOutputWay(QWidget* owner);
// The subject of a mailed output: the quotation's TEKLIFKONU when the quotation form asks.
QString outputSubject(const QWidget* form, double belgeNo);

// Yes when the dataset is being edited or a new record is being entered.
bool dokumEditing(const DataSet* d);

// A number as the outputs write it: the shortest general form, "." for the decimal point.
QString dokumNumber(double v);
// A number written in a term ("2,5" or "2.5"); raises "'x' geçerli bir sayı değil" otherwise.
double dokumTermNumber(const QString& text);

// A term's word, letter case aside: the whole term, or its beginning.
bool dokumIs(const QString& term, const char* word);
bool dokumStarts(const QString& term, const char* word);
// A whole number written in a term; raises "'x' geçerli bir tam sayı değil" otherwise.
int dokumWholeNumber(const QString& text);
// Copy(text, from, count) of the platform: positions from 1, a start below 1 reads as 1.
QString dokumCopy(const QString& text, int from, int count);

// SUBSTR(F, S, N): the text of field F of the dataset from character S, N characters.
QString dokumSubstr(const QString& term, DataSet& d);

// The arguments of a term "NAME(a;b)": the text after the opening bracket up to the last
// character (the closing ")"), cut at the first separator into two parts.
QString dokumInner(const QString& term, int nameLength);
QStringList dokumSplitFirst(const QString& inner, QChar sep);
// A quoted text ("x" or 'x') without its first and last character.
bool dokumQuoted(const QString& term);
QString dokumUnquote(const QString& term);

// The name of the dataset among the owner's datasets ("tekhar" ...), empty when absent.
QString dokumDataSetName(const PrintOwner* owner, const DataSet* d);

// A folder parameter as a path: "\" read as "/", one "/" at its end.
QString dokumFolder(const QString& folder);

} // namespace vx
