/*
 * Runs the card form of the cash boxes in KASAM on top of the general code-table form. A code
 * handed to kasamAc travels through KasaKod and is written into the card when the form is shown.
 * Saving checks authority, ledger account and cost centre in that order, each able to abort. The
 * delete guard ties a card to its KASAH movements.
 */
#include "finance/kasam.h"

#include "core/u4yetki.h"
#include "core/ui/dialoghost.h"
#include "finance/financeshared.h"
#include "framework/openform.h"

namespace vx {

const FormDeclaration& TfKasam::declaration()
{
    static const FormDeclaration d{.formClass = QStringLiteral("TfKasam"),
                                   .table = QStringLiteral("KASAM"),
                                   .module = QStringLiteral("M_KASA_KART"),
                                   .screen = QStringLiteral("0078"),
                                   .caption = QStringLiteral("Kasa Kartları"),
                                   .returnField = QStringLiteral("KASAKOD"),
                                   .menuCodes = {QStringLiteral("161502")},
                                   .newRecordTables = {QStringLiteral("KASAM")}};
    return d;
}

TfKasam::TfKasam(QWidget* parent) : TfKodTablosu(parent, declaration())
{
    // Checked before the delete's question.
    deleteGuards = {{QStringLiteral("KASAH"), QStringLiteral("KASAKOD"), QStringLiteral("Kasa kartı hareket kayıtları var!")}};
}

void TfKasam::MasterShow()
{
    TfKodTablosu::MasterShow();
    // Follows the base's MasterShow, so the code is written into a form that is already set up; a
    // blank KasaKod writes nothing.
    if (!KasaKod.trimmed().isEmpty()) onDegerYaz(*this, {{QStringLiteral("KASAKOD"), KasaKod}});
    pointAuthorityLookups(*this, false);
}

void TfKasam::dSetNewRecord()
{
    TfKodTablosu::dSetNewRecord();
    const QString yetki = firstAuthorityCode();
    // Written only when there is a code, so a blank result does not overwrite what the base set.
    if (!yetki.isEmpty()) dSet.FieldByName(QStringLiteral("YETKIKODU")).setValue(yetki);
}

// The checks read and may offer a new card: they run before the save's transaction.
void TfKasam::saveQuestions()
{
    TfKodTablosu::saveQuestions();
    if (!u4YetkiKontrol(dSet.FieldByName(QStringLiteral("YETKIKODU")).asString(), true)) Abort();
    checkLedgerAccount(dSet.FieldByName(QStringLiteral("MUHKODU")).asString());
    // The cost centre is looked up after the authority and the ledger account.
    requireExistingCode(QStringLiteral("MHMASRAF"), QStringLiteral("MASMERKOD"), dSet.FieldByName(QStringLiteral("MASMERKOD")).asString());
}

TfKasam* kasamAc(const FormOptions& options)
{
    FormOptions o = options;
    o.filtre = joinConditions(options.filtre, u4YetkiFiltre(QString()));
    // The code is taken out of the options because it reaches the form through KasaKod instead;
    // the setup callback reads it from the caller's untouched `options`.
    o.kod.clear();
    return openForm<TfKasam>(o, [&options](TfKasam& f) { f.KasaKod = options.kod; });
}

void declareKasam()
{
    declareForm(DeclaredForm{TfKasam::declaration(),
                             [](const FormOptions& o) -> QWidget* {
                                 // Passes on these four options alone; others, such as the query
                                 // mode, keep their defaults.
                                 return kasamAc({.yeni = o.yeni, .filtre = o.filtre, .liste = o.liste, .kod = o.kod});
                             },
                             [](const QString&, const QString& kod, const QString&, QWidget*) -> QWidget* {
                                 // This opener serves a caller that needs a card for a code: it
                                 // starts a new record with that code filled in.
                                 return kasamAc({.yeni = true, .kod = kod});
                             }});
}

} // namespace vx
