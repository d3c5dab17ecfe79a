/*
 * Edits the cost centre codes of MHMASRAF on top of LedgerCodeForm, with costCentreTree()
 * describing the tree. MasterShow adds two menu entries that hand the current code to a seam. The
 * two dSetBefore overrides add checks to those of the base: a failed check shows a warning and
 * calls Abort(), which has to leave the method, as the steps after it count on the check having
 * passed.
 */
#include "ledger/mhmasrafmerkezi.h"

#include "core/db/database.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "ledger/ledgerseams.h"

namespace vx {

// Built on the first call and shared afterwards, so the constructor can ask for it whatever the
// order in which other statics start.
const FormDeclaration& TfmhMasrafMerkezi::declaration()
{
    // No rights module: the menu's right governs the form.
    static const FormDeclaration d{.formClass = QStringLiteral("TfmhMasrafMerkezi"),
                                   .table = QStringLiteral("MHMASRAF"),
                                   .screen = QStringLiteral("1251"),
                                   .caption = QStringLiteral("Masraf Merkezi"),
                                   .returnField = QStringLiteral("MASMERKOD"),
                                   .menuCodes = {QStringLiteral("2203")},
                                   .menuModule = QStringLiteral("M_MUH_MASRAFMER"),
                                   .newRecordTables = {QStringLiteral("MHMASRAF")}};
    return d;
}

TfmhMasrafMerkezi::TfmhMasrafMerkezi(QWidget* parent) : LedgerCodeForm(parent, declaration(), costCentreTree()) {}

void TfmhMasrafMerkezi::MasterShow()
{
    LedgerCodeForm::MasterShow();
    MasrafMerkezi1 = addMenuItem("MasrafMerkezi1", QStringLiteral("Ekstre"), {}, [this] { MasrafMerkezi1Click(); });
    Hesapzeti1 = addMenuItem("Hesapzeti1", QStringLiteral("Hesap Özeti"), {}, [this] { Hesapzeti1Click(); });
}

void TfmhMasrafMerkezi::MasrafMerkezi1Click()
{
    masrafEkstresiSeam()(currentCode(), this);
}

void TfmhMasrafMerkezi::Hesapzeti1Click()
{
    mhMasrafHesapOzetiAcSeam()(currentCode(), this);
}

void TfmhMasrafMerkezi::dSetBeforePost()
{
    // A given special or authority code must be a code of OKOD (of any family).
    const struct {
        const char* field;
        const char* message;
    } codes[] = {{"MASMEROK1", "Özel Kod Bulunamadı"}, {"YETKIKODU", "Yetki Kodu Bulunamadı"}};
    // The first missing code ends the post, so with both wrong the user sees the message for
    // MASMEROK1 alone. An empty field passes, as neither code is required here.
    for (const auto& c : codes) {
        const QString v = master().FieldByName(QString::fromLatin1(c.field)).asString();
        if (v.isEmpty()) continue;
        if (codeDb().scalar(QStringLiteral("select count(*) as cnt from OKOD where OKOD=:OKOD"),
                            {{QStringLiteral("OKOD"), v}})
                .toInt()
            > 0)
            continue;
        u4Uyari(QString::fromUtf8(c.message));
        Abort();
    }
    LedgerCodeForm::dSetBeforePost();
}

void TfmhMasrafMerkezi::dSetBeforeDelete()
{
    // The base goes first here, unlike in dSetBeforePost, so a delete it refuses never reaches the
    // log row below.
    LedgerCodeForm::dSetBeforeDelete();
    // In this order: lines, the log row, children (the log row goes back with the rest).
    const QString kod = currentCode();
    if (hasLedgerLines(codeDb(), m_tree, kod)) {
        u4Uyari(m_tree.hasLines);
        Abort();
    }
    logDelete();
    if (hasChildCodes(codeDb(), m_tree, kod)) {
        u4Uyari(m_tree.hasChildren);
        Abort();
    }
}

TfmhMasrafMerkezi* mhMasrafMerkeziAc(const FormOptions& options)
{
    return openForm<TfmhMasrafMerkezi>(options);
}

} // namespace vx
