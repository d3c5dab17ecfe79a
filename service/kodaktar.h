#pragma once
#include <QDialog>
#include <QString>

class QLabel;
class QToolBar;
class QToolButton;

namespace vx {

class TaComboEdit;
struct FormOptions;

// Changes a code of `Dosya` (key `Saha`, rows of kind `Filtre`) to a new one: in every field
// the dictionary marks as referring to it, in the table itself and in its revision copies.
// With `SehirKodlu` only the rows of `Sehir` change. The checks and questions come first; the
// writes run as one transaction, so a failure leaves every table as it was. `Onay` asks before
// starting and reports the end. Yes when the change was carried out.
bool KodAktar(const QString& Dosya, const QString& Saha, const QString& Filtre, const QString& EskiKod,
              const QString& YeniKod, const QString& Sehir, bool SehirKodlu, bool Onay);

// The dictionary width of a field ("select BOY from YSAHA ..."); 0 when it has none.
int sozlukAlanBoyu(const QString& Dosya, const QString& Saha);

// "Kod Değiştir": an old and a new code of one table's key, changed across all tables.
class Tfkodaktar : public QDialog {
    Q_OBJECT
public:
    explicit Tfkodaktar(QWidget* parent = nullptr);

    // Set by the opener before the dialog shows.
    QString FormBaslik;
    QString KodDosya;
    QString KodSaha;
    QString KodFiltre;
    QString EskiKod;
    bool SehirKodlu = false;

    QToolBar* ToolBar1;
    QToolButton* ToolButton2; // "   &Değiştir   "
    QToolButton* ToolButton1; // "Çıkış"
    TaComboEdit* Edit1;       // "Eski Kod"
    TaComboEdit* Edit2;       // "Yeni Kod"
    TaComboEdit* EdtFirma;    // the city
    QLabel* lblSehir;

    void FormShow();
    void Edit1ButtonClick();
    void Edit2ButtonClick();
    bool ToolButton2Click();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void kodSec(TaComboEdit* edit);
    bool m_shown = false;
};

// The dialog while it is up, for the tests.
extern Tfkodaktar* fkodaktar;

// Shows the dialog modally; `ek` gives its fields by name ("FormBaslik", "KodDosya",
// "KodSaha", "KodFiltre", "SehirKodlu"), `kod` the old code. The contact, address and
// authorised-service flags ("YetkiliKodlu", "AdresKodlu", "YetkiliServis") change nothing in it.
void kodaktarAc(const FormOptions& Options);
// Declares the dialog, which opens by name.
void declareKodaktar();
// The boards' "Kod Değiştir": the customer code of a card.
void cariKodDegistirAc(const QString& EskiKod);

} // namespace vx
