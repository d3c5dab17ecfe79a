/*
 * Edits the SERPRIMKOD code table on top of TfKodTablosu and can open on a new record that already
 * holds a given code. servisprimkodlariAc takes the code out of the form options and puts it in
 * VarsayilanKod instead. When the form is shown, MasterShow hands it to KodOnDegeri, which clears
 * it, turns to the entry page and writes it to PRIMKOD.
 */
#include "service/servisprimkodlari.h"

#include "framework/openform.h"

#include <QTabWidget>

namespace vx {

const FormDeclaration& Tfservisprimkodlari::declaration()
{
    static const FormDeclaration d{.formClass = QStringLiteral("Tfservisprimkodlari"),
                                   .table = QStringLiteral("SERPRIMKOD"),
                                   .module = QString(),
                                   .screen = QStringLiteral("1366"),
                                   .caption = QStringLiteral("Prim Kodları"),
                                   .returnField = QStringLiteral("PRIMKOD"),
                                   .menuCodes = {QStringLiteral("311316")},
                                   .menuModule = QStringLiteral("M_SRV_PRIMKOD"),
                                   .newRecordTables = {QStringLiteral("SERPRIMKOD")}};
    return d;
}

Tfservisprimkodlari::Tfservisprimkodlari(QWidget* parent) : TfKodTablosu(parent, declaration())
{
    const QString kullaniliyor = QStringLiteral("Prim Kodu Kullanılmaktadır.");
    deleteGuards = {{QStringLiteral("ARZ"), QStringLiteral("PRIMKOD"), kullaniliyor},
                    {QStringLiteral("SERPRIM"), QStringLiteral("PRIMKOD"), kullaniliyor}};
}

void Tfservisprimkodlari::MasterShow()
{
    // Set before the base MasterShow runs, so that the base already finds this list code.
    ListeKodu = QStringLiteral("L_SERVISPRIMKOD");
    TfKodTablosu::MasterShow();
    setWindowTitle(declaration().caption);
    // The copy is needed: KodOnDegeri takes a reference and clears VarsayilanKod first, so passing
    // the member itself would leave an empty code to write.
    if (!VarsayilanKod.trimmed().isEmpty()) KodOnDegeri(QString(VarsayilanKod));
}

void Tfservisprimkodlari::KodOnDegeri(const QString& kod)
{
    VarsayilanKod.clear();
    if (PageControl1->currentWidget() != TabSheet1) showPage(TabSheet1);
    if (int i = PageGiris->indexOf(TabGiris1); i >= 0) PageGiris->setCurrentIndex(i);
    onDegerYaz(*this, {{QStringLiteral("PRIMKOD"), kod}});
}

Tfservisprimkodlari* servisprimkodlariAc(const FormOptions& options)
{
    FormOptions o = options;
    o.kod.clear();
    return openForm<Tfservisprimkodlari>(o, [&options](Tfservisprimkodlari& f) { f.VarsayilanKod = options.kod; });
}

void declareServisprimkodlari()
{
    declareForm<Tfservisprimkodlari>();
}

} // namespace vx
