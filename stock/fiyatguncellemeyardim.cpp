/*
 * Shows a read-only help dialog that explains how an Excel sheet must be laid out before prices
 * are updated from it. fiyatguncellemeyardimAc builds the dialog and runs it modally through the
 * dialog host, while the constructor fills the text box from yardimMetni. The exit button and the
 * key handler both close it through reject(), so it returns no data to the caller.
 */
#include "stock/fiyatguncellemeyardim.h"

#include "framework/plainform.h"
#include "core/ui/dialoghost.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

QString Tffiyatguncellemeyardim::yardimMetni()
{
    static const char* const lines[] = {
        "1. Aktarım iki şekilde yapılır.",
        "   - Stokkoduna göre eşleme yapılarak",
        "   - SAP koduna göre eşleme yapılarak",
        "   Parametrelerden bu seçeneklerden biri seçilmelidir.",
        "2. Satış fiyatları excelden aktarılacak ise parametrelerden ",
        "  'Satış fiyatı excelden mi alınacak?'  E olarak işaretlenmelidir.",
        "   Eğer excelden aktarılmayacak ise; excel de montaj,kar,masraf bilgilerinin olduğunu sutunlardan",
        "   oranlar aktarılarak satış fiyatı hesaplanır.",
        "3. Sutun sıralaması aşağıdaki gibi olmalıdır.",
        "   A = Stokkod ya da SAP kod ",
        "   B = Alış Fiyatı",
        "   Eğer Satış fiyatı excelden aktarılacak ise, C = Satış Fiyatı",
        "   Aktarılmayacak ise, C = Montaj, D = Kar, E = Masraf ",
        "   bilgileri olmalıdır. Ayrıca hesaplanan satış fiyatı 5 in katlarına yuvarlanır. ",
        "4. Aktarım 2. satırdan başlar.",
    };
    QStringList out;
    // The literals hold Turkish letters as UTF-8 bytes, so they must be decoded as UTF-8; a
    // Latin-1 conversion would garble them.
    for (const char* l : lines) out << QString::fromUtf8(l);
    return out.join(u'\n');
}

Tffiyatguncellemeyardim::Tffiyatguncellemeyardim(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ffiyatguncellemeyardim"));
    setWindowTitle(QStringLiteral("Fiyat Güncelleme Yardımı"));
    auto* bar = new BilgiGirisBar(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    btnCikis = bar->addTextButton("btnCikis", QStringLiteral("Çı&kış"), QSize(76, 44));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setPlainText(yardimMetni());
    stackBarOverPanel(*this, bar, Memo1);
    resize(640, 360);
    connect(btnCikis, &QToolButton::clicked, this, guarded([this] { reject(); }));
}

void Tffiyatguncellemeyardim::keyPressEvent(QKeyEvent* e)
{
    // formKey sees the key first and gets reject() as its callback; QDialog handles the key only
    // when formKey returns false.
    if (!formKey(e, {}, [this] { reject(); })) QDialog::keyPressEvent(e);
}

void Tffiyatguncellemeyardim::showEvent(QShowEvent* e)
{
    setListColour(*this);
    QDialog::showEvent(e);
}

void fiyatguncellemeyardimAc(QWidget* Owner)
{
    // The dialog lives on the stack and the lambda holds it by reference, so the lambda must not
    // be kept beyond this call.
    Tffiyatguncellemeyardim dlg(Owner);
    dialogHost().modal(QStringLiteral("Tffiyatguncellemeyardim"), [&dlg] { return dlg.exec(); });
}

} // namespace vx
