/*
 * Defines the chart of accounts form and the checks that keep an account in use from being
 * deleted. The declaration and the account tree go to LedgerCodeForm; this class adds the guard
 * list, the summary menu item and a second check inside the delete. The guard list is built once
 * and copied into each form's deleteGuards.
 */
#include "ledger/mhhesplan.h"

#include "core/db/database.h"
#include "ledger/ledgerseams.h"

namespace vx {

const QList<DeleteGuard>& accountUseGuards()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. A table is listed once per column that can hold an account, as STOK is four times,
    // because a guard names a single column.
    static const QList<DeleteGuard> guards = [] {
        const QString used = QStringLiteral("Hesap kodu kullanılmaktadır.\r\n");
        const QString field = QStringLiteral("HESAPKODU");
        const struct {
            const char* table;
            const char* column;
            const char* label;
        } uses[] = {
            {"BANKA", "MUHKODU", "BANKA"},
            {"BANKA", "MUHKODU52", "BANKA"},
            {"BANKA", "MUHKODU53", "BANKA"},
            {"BANKA", "MUHKODU55", "BANKA"},
            {"BANKA", "MUHKODU56", "BANKA"},
            {"BANKA", "MUHKODU41", "BANKA"},
            {"KART", "MUHKODU", "CARI KART"},
            {"KASAM", "MUHKODU", "KASA"},
            {"MHENTEGRE", "HESAPKODU", "ENTEGRASYON BİLGİLERİ"},
            {"MHMALIH", "HESAPKODU1", "MALİ TABLOLAR"},
            {"MHMALIH", "HESAPKODU2", "MALİ TABLOLAR"},
            {"STOK", "MUHKODUA", "STOK"},
            {"STOK", "MUHKODUS", "STOK"},
            {"STOK", "MUHKODUIA", "STOK"},
            {"STOK", "MUHKODUIV", "STOK"},
            {"BANKA", "MUHKODU92", "BANKA"},
            {"BANKA", "MUHKODU93", "BANKA"},
        };
        QList<DeleteGuard> out;
        // Some labels hold Turkish letters and must be read as UTF-8; the table and column names
        // are plain ASCII, so Latin-1 is enough for them.
        for (const auto& u : uses)
            out.append({QString::fromLatin1(u.table), QString::fromLatin1(u.column), used + QString::fromUtf8(u.label),
                        field});
        return out;
    }();
    return guards;
}

const FormDeclaration& TfMhHesPlan::declaration()
{
    // No rights module: the menu's right governs the form.
    static const FormDeclaration d{.formClass = QStringLiteral("TfMhHesPlan"),
                                   .table = QStringLiteral("MHHESAPPLAN"),
                                   .screen = QStringLiteral("1250"),
                                   .caption = QStringLiteral("Hesap Planı"),
                                   .returnField = QStringLiteral("HESAPKODU"),
                                   .menuCodes = {QStringLiteral("2202")},
                                   .menuModule = QStringLiteral("M_MUH_HESPLAN"),
                                   .newRecordTables = {QStringLiteral("MHHESAPPLAN")}};
    return d;
}

TfMhHesPlan::TfMhHesPlan(QWidget* parent) : LedgerCodeForm(parent, declaration(), accountTree())
{
    deleteGuards = accountUseGuards();
}

void TfMhHesPlan::MasterShow()
{
    LedgerCodeForm::MasterShow();
    Hesapzeti1 = addMenuItem("Hesapzeti1", QStringLiteral("Hesap Özeti"), QKeySequence(Qt::Key_F8),
                             [this] { Hesapzeti1Click(); });
}

void TfMhHesPlan::Hesapzeti1Click()
{
    const QString kod = currentCode();
    if (!kod.trimmed().isEmpty()) mhHesapOzetiAcSeam()(kod, this);
}

void TfMhHesPlan::dSetBeforeDelete()
{
    LedgerCodeForm::dSetBeforeDelete();
    // Read again inside the delete's transaction: a line or sub-account added since the
    // first check still refuses.
    checkCodeForDelete(codeDb(), m_tree, currentCode());
    // The check's result isn't used above, so a refusal has to leave by an exception. That skips
    // this call, and the log gets no entry here for a refused delete.
    logDelete();
}

TfMhHesPlan* mhHesPlanAc(const FormOptions& options)
{
    return openForm<TfMhHesPlan>(options);
}

} // namespace vx
